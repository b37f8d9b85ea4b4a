#pragma once
// The rules of the numeric and order-number edits of the stock and
// service-order tabs: which keys each kind of edit takes, and what a money
// or quantity edit holds once the user leaves it.
#include <string>
#include <string_view>

#include "velk/number_text.h"

namespace velk::app {

enum class FiltroDeTecla {
  Letras,     // letters A-Z and a-z (the order number's two letters)
  Digitos,    // digits (quantities, order numbers, years)
  Ordem,      // digits, letters and the point (the stock quick search)
  Dinheiro,   // digits and one comma
  Pesquisa,   // digits and commas (the quantity search)
};

constexpr char kBackspace = '\b';

// Whether `tecla` may go into an edit of that kind holding `texto`;
// backspace always may.
bool TeclaAceita(FiltroDeTecla filtro, char tecla, std::string_view texto);

// What an edit holds after the user leaves it, and whether what it held was
// valid (an invalid text is replaced and the user told).
struct Verificacao {
  std::string texto;
  bool valido = true;
};

// Money: empty (blanks only) is "0,00"; more than ten characters (not
// counting grouping separators, so the edits' own "1.000.000,00" stays
// valid) or a text that does not read whole as a number is invalid and
// becomes "0,00"; else the value formatted "###,##0.00".
Verificacao VerificaDinheiro(std::string_view texto, NumberSeparators separadores);

// Quantities: empty is "0"; up to six digits become the whole number they
// hold ("007" is "7"); anything else (more digits, a comma, letters) is
// invalid and becomes "0".
Verificacao VerificaQuantidade(std::string_view texto);

}  // namespace velk::app
