// The IC search's page against a golden page written from the layout it
// must have, the search text's rules, escaping, the templates read once per
// maker, and which link addresses reach the shell.
#include "velk/app/integrados.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using velk::app::Integrado;
using velk::app::ModelosDeLink;

// The fixture table, in the order its records were added.
const std::vector<Integrado> kTabela = {
    {"LM741", "Amplificador operacional único", "NS"},
    {"SN741X", "Amplificador operacional duplo", "TI"},
    {"UA741", "Amplificador operacional de uso geral", "TI"},
    {"74LS00", "Quatro portas NAND", "TI"},
    {"calc", "Peça de fabricante sem modelos", "ST"},
    {"Q<&\"9", "Fim <!-- de \"página\" & <b>", "A&B"},
};

struct Pesquisa {
  std::map<std::string, int> leituras;  // templates read, per maker
  std::size_t lidos = 0;                // records read
  std::vector<std::string> linhas;
};

Pesquisa Busca(std::string_view texto, const std::vector<Integrado>& tabela = kTabela) {
  Pesquisa p;
  p.linhas = velk::app::LinhasDaPesquisaDeIntegrados(
      texto,
      [&](Integrado& r) {
        if (p.lidos == tabela.size()) return false;
        r = tabela[p.lidos++];
        return true;
      },
      [&](const std::string& fabricante) {
        ++p.leituras[fabricante];
        if (fabricante == "NS") return ModelosDeLink{"http://www.ns.example/pf/", ".html"};
        if (fabricante == "TI") return ModelosDeLink{"https://www.ti.example/product/", "/datasheet?lang=pt&fmt=pdf"};
        return ModelosDeLink{};
      });
  return p;
}

std::string Juntas(const std::vector<std::string>& linhas) {
  std::string texto;
  for (const std::string& l : linhas) texto += l + "\n";
  return texto;
}

std::string Golden(const char* nome) {
  std::ifstream arquivo(std::string(VELK_GOLDEN_DIR) + "/" + nome, std::ios::binary);
  EXPECT_TRUE(arquivo) << nome;
  std::stringstream texto;
  texto << arquivo.rdbuf();
  return texto.str();
}

std::string Celula(const std::string& texto) {
  return "<td><font face=\"Verdana, Arial, Helvetica, sans-serif\" size=\"-2\">" + texto + "</font></td>";
}

TEST(PesquisaDeIntegrados, HitsAnywhereInTheNameInTableOrderMatchTheGoldenPage) {
  const std::string golden = Golden("integrados_741.html");
  for (const char* texto : {"741", " 741 ", "\t741"}) {
    const Pesquisa p = Busca(texto);
    EXPECT_EQ(Juntas(p.linhas), golden) << texto;
    EXPECT_EQ(p.lidos, kTabela.size()) << "the table is read to its end";
    // Two makers, each pair of templates read once.
    EXPECT_EQ(p.leituras, (std::map<std::string, int>{{"NS", 1}, {"TI", 1}}));
  }
}

TEST(PesquisaDeIntegrados, NothingFoundGivesTheElevenLinePage) {
  const std::vector<std::string> vazia = {"<html>",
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
  // Empty and blank texts match nothing; the case of letters counts.
  for (const char* texto : {"", "   ", "lm741", "ua741", "741x"}) {
    const Pesquisa p = Busca(texto);
    EXPECT_EQ(p.linhas, vazia) << texto;
    EXPECT_EQ(p.lidos, kTabela.size()) << texto;
    EXPECT_TRUE(p.leituras.empty()) << texto;
  }
  EXPECT_EQ(Busca("741", {}).linhas, vazia);
}

TEST(PesquisaDeIntegrados, FieldsAndAddressesAreEscapedAndAMakerWithoutTemplatesLinksTheBareName) {
  const Pesquisa p = Busca("<&");
  ASSERT_EQ(p.linhas.size(), 8u + 16u + 6u + 4u);
  EXPECT_EQ(p.linhas[25], Celula("1"));
  EXPECT_EQ(p.linhas[26], Celula("<a href=\"Q&lt;&amp;&quot;9\">Q&lt;&amp;&quot;9</a>"));
  EXPECT_EQ(p.linhas[27], Celula("Fim &lt;!-- de &quot;página&quot; &amp; &lt;b&gt;"));
  EXPECT_EQ(p.linhas[28], Celula("A&amp;B"));

  const Pesquisa calc = Busca("calc");
  EXPECT_EQ(calc.linhas[26], Celula("<a href=\"calc\">calc</a>"));
  EXPECT_EQ(calc.leituras, (std::map<std::string, int>{{"ST", 1}}));
}

TEST(PesquisaDeIntegrados, CountsEveryHitAndReadsEachMakerOnce) {
  std::vector<Integrado> tabela;
  for (int i = 0; i < 2500; ++i) tabela.push_back({"X741-" + std::to_string(i), "d", i % 2 ? "NS" : "TI"});
  const Pesquisa p = Busca("741", tabela);
  ASSERT_EQ(p.linhas.size(), 8u + 16u + 6u * tabela.size() + 4u);
  EXPECT_EQ(p.linhas[24 + 6 * 2499 + 1], Celula("2500"));
  EXPECT_EQ(p.leituras, (std::map<std::string, int>{{"NS", 1}, {"TI", 1}}));
}

TEST(EnderecoAbrivel, OnlyAddressesWithAKnownSchemeReachTheShell) {
  const struct {
    const char* endereco;
    bool abre;
  } casos[] = {
      {"http://www.ns.example/pf/LM741.html", true},
      {"HTTPS://www.ti.example/x", true},
      {"ftp://ftp.example/a.pdf", true},
      {"mailto:velk@velk.com.br", true},
      {"file:///C:/dados/a.pdf", true},
      {"calc", false},
      {"notepad.exe", false},
      {"C:\\windows\\notepad.exe", false},
      {"javascript:alert(1)", false},
      {"httpx://a", false},
      {"", false},
      {":http", false},
  };
  for (const auto& c : casos) EXPECT_EQ(velk::app::EnderecoAbrivel(c.endereco), c.abre) << c.endereco;
}

}  // namespace
