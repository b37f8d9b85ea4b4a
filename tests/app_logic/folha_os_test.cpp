// The service-order sheet against golden files written from the layout the
// sheet must have, and the totals it computes from the form's texts.
#include "velk/app/folha_os.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "velk/test/files.h"

namespace {

using velk::app::LinhasDaFolhaOS;
using velk::app::OrdemDeServico;

using velk::test::JoinedLines;

constexpr velk::NumberSeparators kBrasil{',', '.'};

std::string Golden(const char* nome) { return velk::test::Golden(std::string(VELK_GOLDEN_DIR) + "/" + nome); }

bool Tem(const std::vector<std::string>& linhas, const std::string& linha) {
  return std::find(linhas.begin(), linhas.end(), linha) != linhas.end();
}

std::string Celula(const std::string& texto) {
  return "<div align=\"right\"><font size=\"-1\" face=\"Courier New, Courier, mono\">" + texto + "</font></div>";
}

std::string Total(const std::string& texto) {
  return "<div align=\"right\"><font face=\"Courier New, Courier, mono\" size=\"-1\" color=\"#FF0000\"><b>" + texto +
         "</b></font></div>";
}

TEST(FolhaOS, MatchesTheGoldenSheets) {
  EXPECT_EQ(JoinedLines(LinhasDaFolhaOS({{"R1"}, {"3"}, {"2,50"}, "10,00"}, kBrasil)), Golden("folha_r1.html"));
  // No items: the bare page, whatever the labour.
  const std::vector<std::string> vazia = LinhasDaFolhaOS({{}, {}, {}, "10,00"}, kBrasil);
  EXPECT_EQ(vazia.size(), 8u);
  EXPECT_EQ(JoinedLines(vazia), Golden("folha_vazia.html"));
}

TEST(FolhaOS, ReadsPricesWithGroupingAndSumsLinesAndLabour) {
  const struct {
    OrdemDeServico ordem;
    std::vector<const char*> linhas;  // the line totals in order
    const char* total;
  } casos[] = {
      // The edits' own format with a thousands point.
      {{{"TDA7294"}, {"2"}, {"1.500,00"}, "0,00"}, {"3.000,00"}, "3.000,00"},
      {{{"A", "B"}, {"1", "4"}, {"0,10", "0,125"}, "1.234,5"}, {"0,10", "0,50"}, "1.235,10"},
      // Ties round half away from zero.
      {{{"C"}, {"1"}, {"0,005"}, "0"}, {"0,01"}, "0,01"},
      // What can be read of a text that is not a number.
      {{{"D"}, {"2x"}, {"2,5 reais"}, "abc"}, {"5,00"}, "5,00"},
      {{{"E"}, {"1"}, {"1234567,891"}, "0"}, {"1.234.567,89"}, "1.234.567,89"},
  };
  for (const auto& c : casos) {
    const std::vector<std::string> folha = LinhasDaFolhaOS(c.ordem, kBrasil);
    for (const char* linha : c.linhas) EXPECT_TRUE(Tem(folha, Celula(linha))) << linha;
    EXPECT_TRUE(Tem(folha, Total(c.total))) << c.total;
  }
}

TEST(FolhaOS, ListsOfDifferentLengthsReadMissingLinesAsZero) {
  // Three parts, two quantities, one price: the parts decide the items.
  const std::vector<std::string> folha = LinhasDaFolhaOS({{"P1", "P2", "P3"}, {"2", "3"}, {"1,00"}, "0,00"}, kBrasil);
  const std::string terceiro =
      "<td width=\"6%\"><div align=\"right\"><font size=\"-1\" face=\"Courier New, Courier, mono\">3</font></td>";
  EXPECT_TRUE(Tem(folha, terceiro));
  EXPECT_EQ(std::count(folha.begin(), folha.end(), Celula("0,00")), 4);  // P2's and P3's prices and totals
  EXPECT_EQ(std::count(folha.begin(), folha.end(), Celula("0")), 1);     // P3's quantity
  EXPECT_TRUE(Tem(folha, Total("2,00")));
  // More quantities than parts add nothing.
  EXPECT_TRUE(Tem(LinhasDaFolhaOS({{"P1"}, {"1", "9"}, {"1,00", "9,00"}, "0"}, kBrasil), Total("1,00")));
}

TEST(FolhaOS, EscapesTheOrdersTexts) {
  const std::vector<std::string> folha =
      LinhasDaFolhaOS({{"<b>R&C \"10k\"</b>"}, {"1<"}, {"2,00&"}, "0,00"}, kBrasil);
  EXPECT_TRUE(Tem(folha, "<td width=\"49%\"><font face=\"Courier New, Courier, mono\" size=\"-1\">"
                         "&lt;b&gt;R&amp;C &quot;10k&quot;&lt;/b&gt;</font></td>"));
  EXPECT_TRUE(Tem(folha, Celula("1&lt;")));
  EXPECT_TRUE(Tem(folha, Celula("2,00&amp;")));
  EXPECT_TRUE(Tem(folha, Total("2,00")));
}

TEST(FolhaOS, UsesTheSeparatorsGiven) {
  EXPECT_TRUE(Tem(LinhasDaFolhaOS({{"X"}, {"1000"}, {"2.5"}, "0"}, {'.', ','}), Total("2,500.00")));
}

}  // namespace
