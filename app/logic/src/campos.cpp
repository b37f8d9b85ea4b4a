/*
 * Key filters and the checks applied when the user leaves the stock and service-order edits.
 * TeclaAceita judges each keystroke from the filter and the edit's current text. VerificaDinheiro
 * and VerificaQuantidade then rewrite the whole text, returning both what the edit shows and the
 * number it stands for.
 */
#include "velk/app/campos.h"

#include "velk/app/sql_texto.h"

namespace velk::app {

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }
bool Letra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool TeclaAceita(FiltroDeTecla filtro, char tecla, std::string_view texto) {
  if (tecla == kBackspace) return true;
  switch (filtro) {
    case FiltroDeTecla::Letras: return Letra(tecla);
    case FiltroDeTecla::Digitos: return Digito(tecla);
    case FiltroDeTecla::Ordem: return Digito(tecla) || Letra(tecla) || tecla == '.';
    // A comma is refused while the text already holds one.
    case FiltroDeTecla::Dinheiro: return Digito(tecla) || (tecla == ',' && texto.find(',') == std::string_view::npos);
    case FiltroDeTecla::Pesquisa: return Digito(tecla) || tecla == ',';
  }
  // Reached only for a value outside the enumeration.
  return false;
}

VerificacaoDeDinheiro VerificaDinheiro(std::string_view texto, NumberSeparators separadores) {
  const auto zero = [&](bool valido) { return VerificacaoDeDinheiro{{FormatDecimal(0, 2, separadores), valido}, 0}; };
  const std::string limpo = SemBrancos(texto);
  if (limpo.empty()) return zero(true);
  const DecimalReading valor = ReadDecimal(limpo, separadores);
  if (!valor.complete) return zero(false);
  std::string formatado = FormatDecimal(valor.value, 2, separadores);
  // The limit is the typed text's: the check's own output passes again, and
  // so does the value as the order table stores it (without groups).
  if (limpo != formatado && limpo != FormatDecimal(valor.value, 2, {separadores.decimal, '\0'})) {
    size_t caracteres = 0;
    for (char c : texto)
      if (!separadores.thousands || c != separadores.thousands) ++caracteres;
    if (caracteres >= 11) return zero(false);
  }
  // The value as shown (rounded to the cent), which is what is stored.
  const double mostrado = ReadDecimal(formatado, separadores).value;
  return {{std::move(formatado), true}, mostrado};
}

VerificacaoDeQuantidade VerificaQuantidade(std::string_view texto) {
  const auto zero = [](bool valido) { return VerificacaoDeQuantidade{{std::string(1, '0'), valido}, 0}; };
  const std::string limpo = SemBrancos(texto);
  if (limpo.empty()) return zero(true);
  // The length test comes before the digit loop, so the value stays at most 999999.
  if (limpo.size() > 6) return zero(false);
  long valor = 0;
  for (char c : limpo) {
    if (!Digito(c)) return zero(false);
    valor = valor * 10 + (c - '0');
  }
  // to_string drops leading zeros: "007" is written back as "7".
  return {{std::to_string(valor), true}, valor};
}

}  // namespace velk::app
