#pragma once
// The IC search's fixture that both the page's own test and the tab's test
// through the probe use: the records of the small IC table, the page when
// nothing is found, and a cell of the result table.
#include <string>
#include <vector>

namespace velk::test {

struct RegistroDeIntegrado {
  const char* identificacao;
  const char* descricao;
  const char* fabricante;
};

// In the order the records are added (the table has no key): three hits for
// "741" from two makers, a maker without templates, and texts to escape.
inline constexpr RegistroDeIntegrado kRegistrosDeIntegrados[] = {
    {"LM741", "Amplificador operacional único", "NS"},
    {"SN741X", "Amplificador operacional duplo", "TI"},
    {"UA741", "Amplificador operacional de uso geral", "TI"},
    {"74LS00", "Quatro portas NAND", "TI"},
    {"calc", "Peça de fabricante sem modelos", "ST"},
    {"Q<&\"9", "Fim <!-- de \"página\" & <b>", "A&B"},
};

// The eleven lines of the page for a search that finds nothing.
inline const std::vector<std::string> kPaginaSemIntegrados = {
    "<html>",
    "<head>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
    "",
    "</head>",
    "<body bgcolor=\"#FFFFFF\">",
    "Sua pesquisa retornou o seguinte resultado:",
    "<p>",
    "0 itens localizados.",
    "</body>",
    "</html>"};

// A cell of the result table holding `texto`, as one line.
inline std::string CelulaDeIntegrado(const std::string& texto) {
  return "<td><font face=\"Verdana, Arial, Helvetica, sans-serif\" size=\"-2\">" + texto + "</font></td>";
}

}  // namespace velk::test
