#include "comum/formatos.h"

#include <windows.h>

#include "velk/app/formatos.h"

namespace {

char SeparadorRegional(LCTYPE qual, char padrao) {
  char texto[8] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, qual, texto, sizeof(texto)) > 0 && texto[0]) return texto[0];
  return padrao;
}

}  // namespace

std::string FormataDinheiro(double valor) {
  return velk::app::FormataNumero(valor, 2, {SeparadorRegional(LOCALE_SDECIMAL, ','),
                                             SeparadorRegional(LOCALE_STHOUSAND, '.')});
}
