#pragma once
// The service-order sheet: the HTML lines the order-sheet viewer shows and
// prints, built from the order's three item lists and its labour.
#include <string>
#include <string_view>
#include <vector>

#include "velk/number_text.h"

namespace velk::app {

// The order as the form holds it: line k of each list is item k. The lists
// may differ in length (a damaged record): the parts decide the items, and a
// missing quantity or price reads as "0" or "0,00".
struct OrdemDeServico {
  std::vector<std::string> componentes;
  std::vector<std::string> quantidades;
  std::vector<std::string> precos;
  std::string maoDeObra;
};

// The sheet, one entry per line, ending in an empty line. Without items it
// is the bare page (8 lines); with items, the items table with line totals,
// the labour and the grand total ("#,###,##0.00" with `separadores`). Texts
// from the order are escaped. Prices and labour are read by
// velk::ReadDecimal (what can be read of a text that is not a number).
std::vector<std::string> LinhasDaFolhaOS(const OrdemDeServico& ordem, NumberSeparators separadores);

// `<`, `>`, `&` and `"` as entities.
std::string TextoHTML(std::string_view texto);
// The same appended to `out` (a line built in one string).
void AcrescentaTextoHTML(std::string& out, std::string_view texto);

// A whole quantity as the lists hold it: the leading digits after blanks
// (0 when there are none).
long long QuantidadeInteira(std::string_view texto);

}  // namespace velk::app
