/*
 * Reads the published version text and compares it with the running program and database versions.
 * LeVersao takes only an optional sign, digits and one point, so strtod never meets a separator it
 * reads differently. VerificaVersoes needs the first two lines to read as numbers, treats a
 * published 0 as the end of updates, and otherwise writes one message line for each comparison.
 */
#include "velk/app/atualizacao.h"

#include <cstdlib>
#include <vector>

#include "velk/lines.h"

namespace velk::app {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool LeVersao(std::string_view text, double& value) {
  text = Trim(text);
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  int digits = 0, points = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') ++digits;
    else if (text[i] == '.' && ++points == 1) continue;
    else return false;
  }
  // A bare sign or a lone point has no digits and is refused.
  if (digits == 0 || digits > 30) return false;
  // Only digits and one point are left: strtod reads them the same in every
  // C locale the program runs under ("C": the point is the separator).
  const std::string copy(text);
  value = std::strtod(copy.c_str(), nullptr);
  return true;
}

double VersaoOuZero(std::string_view text) {
  double value = 0;
  return LeVersao(text, value) ? value : 0;
}

ResultadoDaVerificacao VerificaVersoes(std::string_view versaoCorrente, std::string_view versaoCorrenteBD,
                                       std::string_view textoPublicado) {
  const std::vector<std::string> linhas = SplitLines(textoPublicado);
  double disponivel = 0, disponivelBD = 0;
  if (linhas.size() < 2 || !LeVersao(linhas[0], disponivel) || !LeVersao(linhas[1], disponivelBD))
    return {Veredito::ErroDoServidor, kErroDoServidorDeAtualizacao, {}, {}};
  // Checked before any comparison, so a published 0 ends the check whatever the current versions
  // are.
  if (disponivel == 0 || disponivelBD == 0) return {Veredito::SemAtualizacoes, kSemAtualizacoes, {}, {}};
  std::string mensagem = "Existem atualizações no Servidor:\r\n\r\n";
  // A current version that is no number reads 0, so any published version above 0 counts as newer.
  // "2.1" against a published "2.10" compares 2.1 with 2.1 and reports the copy as up to date.
  mensagem += VersaoOuZero(versaoCorrente) < disponivel ? "A versão do software no site da Web é mais recente."
                                                        : "Sua cópia do software já está atualizada.";
  mensagem += "\r\n";
  mensagem += VersaoOuZero(versaoCorrenteBD) < disponivelBD
                  ? "A versão do Banco de Dados no site da Web é mais recente."
                  : "Sua cópia do Banco de Dados já está atualizada.";
  // The trimmed line texts are returned, not the numbers, so "2.10" stays "2.10".
  return {Veredito::Atualizacoes, mensagem, std::string(Trim(linhas[0])), std::string(Trim(linhas[1]))};
}

}  // namespace velk::app
