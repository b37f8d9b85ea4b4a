#pragma once
// The update check's reading of the version text and its verdict: the
// published program and database versions (lines 1 and 2) against the
// current ones. Versions are decimal numbers written with a point, whatever
// the user's regional settings.
#include <string>
#include <string_view>

namespace velk::app {

// The number in `text` (blanks around it allowed): digits with at most one
// point, an optional sign. Nothing else reads as a number.
bool LeVersao(std::string_view text, double& value);
// The same, 0 for a text that is no number.
double VersaoOuZero(std::string_view text);

enum class Veredito {
  ErroDoServidor,  // a line is missing or is no number
  SemAtualizacoes, // a published version is 0
  Atualizacoes,    // the comparison's message
};

struct ResultadoDaVerificacao {
  Veredito veredito;
  std::string mensagem;
  std::string versaoDisponivel;    // line 1, trimmed (for Atualizacoes)
  std::string versaoDisponivelBD;  // line 2, trimmed
};

ResultadoDaVerificacao VerificaVersoes(std::string_view versaoCorrente, std::string_view versaoCorrenteBD,
                                       std::string_view textoPublicado);

inline constexpr char kErroDoServidorDeAtualizacao[] =
    "Ocorreu um erro ao recuperar dados do Servidor da Web. Tente outro Servidor.";
inline constexpr char kSemAtualizacoes[] =
    "Esta versão do Velk Eletrônica não conta mais com atualizações. A nova versão já está disponível no site da "
    "Web.";

}  // namespace velk::app
