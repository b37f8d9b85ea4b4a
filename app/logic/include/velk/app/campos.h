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

// A money edit checked: its text as written back and the value that text
// stands for (0 when invalid), so a command reads the number once.
struct VerificacaoDeDinheiro : Verificacao {
  double valor = 0;
};

// A quantity edit checked: its text and the whole number it holds (0 when
// invalid), so no command parses the text a second time.
struct VerificacaoDeQuantidade : Verificacao {
  long numero = 0;
};

// Money: empty (blanks only) is "0,00"; a text that does not read whole as
// a number is invalid and becomes "0,00"; so is a typed text of more than
// ten characters (not counting grouping separators, so "1.000.000,00"
// stays valid). A text that is already the value formatted "###,##0.00",
// with or without its groups, is valid whatever its length: what the
// program writes it accepts again ("9999999999" gives "9.999.999.999,00",
// which stays). Else the value formatted "###,##0.00".
VerificacaoDeDinheiro VerificaDinheiro(std::string_view texto, NumberSeparators separadores);

// Quantities: empty is "0"; up to six digits become the whole number they
// hold ("007" is "7"); anything else (more digits, a comma, letters) is
// invalid and becomes "0".
VerificacaoDeQuantidade VerificaQuantidade(std::string_view texto);

}  // namespace velk::app
