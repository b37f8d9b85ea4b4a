/*
 * Formats a number with a chosen count of decimals and chosen thousands and decimal separators, by
 * printing its absolute value and regrouping the integer digits in threes.
 */
#include "velk/app/formatos.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace velk::app {

std::string FormataNumero(double valor, int casas, Separadores separadores) {
  // Non-finite values print as 0, and the decimal count is clamped to 0..15.
  if (!std::isfinite(valor)) valor = 0;
  if (casas < 0) casas = 0;
  if (casas > 15) casas = 15;
  char digitos[400];
  // Example: 1234567.891 with 2 decimals prints "1234567.89", which becomes "1.234.567,89" with
  // '.' and ','.
  std::snprintf(digitos, sizeof digitos, "%.*f", casas, std::fabs(valor));
  const std::string_view texto = digitos;
  const size_t ponto = texto.find_first_of(".,");
  const std::string_view inteiro = texto.substr(0, ponto);
  std::string saida;
  for (size_t i = 0; i < inteiro.size(); ++i) {
    if (i > 0 && (inteiro.size() - i) % 3 == 0) saida += separadores.milhar;
    saida += inteiro[i];
  }
  if (ponto != std::string_view::npos) {
    saida += separadores.decimal;
    saida += texto.substr(ponto + 1);
  }
  // A value that rounds to zero has no sign.
  if (std::signbit(valor) && saida.find_first_of("123456789") != std::string::npos) saida.insert(0, 1, '-');
  return saida;
}

}  // namespace velk::app
