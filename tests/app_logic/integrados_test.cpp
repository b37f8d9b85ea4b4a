// The IC search's page against a golden page written from the layout it
// must have, the search text's rules, escaping, the templates read once per
// maker, and which link addresses reach the shell.
#include "velk/app/integrados.h"

#include <gtest/gtest.h>

#include <map>

#include "velk/lines.h"
#include "velk/test/files.h"
#include "velk/test/pesquisa_de_integrados.h"

namespace {

using velk::app::Integrado;
using velk::app::ModelosDeLink;
using velk::test::JoinedLines;
using velk::test::CelulaDeIntegrado;

// The fixture table, in the order its records were added.
const std::vector<Integrado> kTabela = [] {
  // Copies each fixture record's identification, description and maker in fixture order, so the
  // golden pages can depend on table order.
  std::vector<Integrado> tabela;
  for (const auto& r : velk::test::kRegistrosDeIntegrados)
    tabela.push_back({r.identificacao, r.descricao, r.fabricante});
  return tabela;
}();

// Holds what one search left behind: how often each maker's link templates were asked for, how
// many records the reader handed out, and the page's lines.
struct Pesquisa {
  std::map<std::string, int> leituras;  // templates read, per maker
  std::size_t lidos = 0;                // records read
  std::vector<std::string> linhas;
};

// Runs the search with a reader that fills the next table record and returns false once the table
// is spent. The template lookup counts each request and answers NS and TI with an address prefix
// and suffix, and any other maker with an empty pair.
Pesquisa Busca(std::string_view texto, const std::vector<Integrado>& tabela = kTabela) {
  Pesquisa p;
  p.linhas = velk::app::LinhasDaPesquisaDeIntegrados(
      texto,
      [&](Integrado& r) {
        // Returning false is how the search learns the table has no more records.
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

// Golden pages are read from the folder the build passes as VELK_GOLDEN_DIR.
std::string Golden(const char* nome) { return velk::test::Golden(std::string(VELK_GOLDEN_DIR) + "/" + nome); }

TEST(PesquisaDeIntegrados, HitsAnywhereInTheNameInTableOrderMatchTheGoldenPage) {
  const std::string golden = Golden("integrados_741.html");
  // Blanks and tabs around the text are ignored, so all three spellings give the same page.
  for (const char* texto : {"741", " 741 ", "\t741"}) {
    const Pesquisa p = Busca(texto);
    EXPECT_EQ(JoinedLines(p.linhas), golden) << texto;
    EXPECT_EQ(p.lidos, kTabela.size()) << "the table is read to its end";
    // Two makers, each pair of templates read once.
    EXPECT_EQ(p.leituras, (std::map<std::string, int>{{"NS", 1}, {"TI", 1}}));
  }
}

// The page as one text is the page's lines, each followed by CR LF, with
// hits, without, and with a record whose text has line breaks of its own.
TEST(PesquisaDeIntegrados, ThePageAsOneTextIsItsLinesEachEndedByCrLf) {
  // Adds a hit whose description holds its own CR LF. The single-text form must keep it and still
  // end every page line with CR LF.
  std::vector<Integrado> quebrada = kTabela;
  quebrada.push_back({"LM7410", "linha\r\noutra", "NS"});
  const auto modelos = [](const std::string& fabricante) {
    return fabricante == "NS" ? ModelosDeLink{"http://www.ns.example/pf/", ".html"} : ModelosDeLink{};
  };
  for (const auto& [texto, tabela] :
       {std::pair{"741", kTabela}, std::pair{"nada", kTabela}, std::pair{"7410", quebrada}}) {
    SCOPED_TRACE(texto);
    std::size_t lidos = 0;
    // One reader serves both calls, sharing the lidos counter.
    const auto proximo = [&](Integrado& r) {
      if (lidos == tabela.size()) return false;
      r = tabela[lidos++];
      return true;
    };
    const std::vector<std::string> linhas = velk::app::LinhasDaPesquisaDeIntegrados(texto, proximo, modelos);
    // Without this reset, the second call would see the table already spent.
    lidos = 0;
    // Starts non-empty, so the equality below shows the call replaces the string's contents.
    std::string unico = "o que havia antes";
    const std::size_t contadas = velk::app::TextoDaPesquisaDeIntegrados(texto, proximo, modelos, unico);
    EXPECT_EQ(unico, velk::JoinLines(linhas, velk::Breaks::AfterEach));
    // The returned count equals the number of page lines, not the number of hits.
    EXPECT_EQ(contadas, linhas.size());
    // Even "nada", with no hit, gives more than ten lines, because the page without hits alone has
    // eleven.
    EXPECT_GT(linhas.size(), 10u);
  }
}

TEST(PesquisaDeIntegrados, OnlyTheHitsAreReadWhole) {
  // The records give their identification only; the rest is read for a hit.
  std::size_t lidos = 0, completados = 0;
  // The reader gives only identifications. The fourth argument, the callback for addresses that
  // cannot be opened, is left null. The fifth fills in a record the search has matched.
  const auto linhas = velk::app::LinhasDaPesquisaDeIntegrados(
      "741",
      [&](Integrado& r) {
        if (lidos == kTabela.size()) return false;
        r = {kTabela[lidos++].identificacao, "", ""};
        return true;
      },
      [](const std::string& fabricante) {
        if (fabricante == "NS") return ModelosDeLink{"http://www.ns.example/pf/", ".html"};
        if (fabricante == "TI") return ModelosDeLink{"https://www.ti.example/product/", "/datasheet?lang=pt&fmt=pdf"};
        return ModelosDeLink{};
      },
      nullptr,
      [&](Integrado& r) {
        ++completados;
        // lidos has already moved past the hit, so lidos - 1 is the record just handed out.
        r = kTabela[lidos - 1];
      });
  EXPECT_EQ(JoinedLines(linhas), Golden("integrados_741.html"));
  EXPECT_EQ(lidos, kTabela.size());
  std::size_t acertos = 0;
  for (const Integrado& r : kTabela) acertos += r.identificacao.find("741") != std::string::npos;
  // The completer runs once per hit and never for a miss, and the page still equals the golden
  // page built from whole records.
  EXPECT_EQ(completados, acertos);
}

TEST(PesquisaDeIntegrados, NothingFoundGivesTheElevenLinePage) {
  const std::vector<std::string>& vazia = velk::test::kPaginaSemIntegrados;
  // Empty and blank texts match nothing; the case of letters counts.
  for (const char* texto : {"", "   ", "lm741", "ua741", "741x"}) {
    const Pesquisa p = Busca(texto);
    EXPECT_EQ(p.linhas, vazia) << texto;
    EXPECT_EQ(p.lidos, kTabela.size()) << texto;
    // With no hit, no maker's templates are asked for.
    EXPECT_TRUE(p.leituras.empty()) << texto;
  }
  // An empty table gives the same eleven-line page.
  EXPECT_EQ(Busca("741", {}).linhas, vazia);
}

TEST(PesquisaDeIntegrados, FieldsAndAddressesAreEscapedAndAMakerWithoutTemplatesLinksTheBareName) {
  // The page has 8 + 16 lines before the first hit, 6 per hit and 4 after, so the size check below
  // means exactly one hit. Within that hit's block, the lines after the first hold its number,
  // name, description and maker.
  const Pesquisa p = Busca("<&");
  ASSERT_EQ(p.linhas.size(), 8u + 16u + 6u + 4u);
  EXPECT_EQ(p.linhas[25], CelulaDeIntegrado("1"));
  // The part name is encoded in the address and escaped in the text.
  EXPECT_EQ(p.linhas[26], CelulaDeIntegrado("<a href=\"Q%3C%26%229\">Q&lt;&amp;&quot;9</a>"));
  // Comment markers, quotes and tags in the description are turned into entities as well.
  EXPECT_EQ(p.linhas[27], CelulaDeIntegrado("Fim &lt;!-- de &quot;página&quot; &amp; &lt;b&gt;"));
  // The maker "A&B" gets no templates from the lookup, so the name's address above is the encoded
  // name alone.
  EXPECT_EQ(p.linhas[28], CelulaDeIntegrado("A&amp;B"));

  const Pesquisa calc = Busca("calc");
  // ST has no templates, so the link is the encoded bare name, and ST's templates are asked for
  // once.
  EXPECT_EQ(calc.linhas[26], CelulaDeIntegrado("<a href=\"calc\">calc</a>"));
  EXPECT_EQ(calc.leituras, (std::map<std::string, int>{{"ST", 1}}));
}

TEST(PesquisaDeIntegrados, CountsEveryHitAndReadsEachMakerOnce) {
  std::vector<Integrado> tabela;
  // Gives 2500 hits alternating between two makers.
  for (int i = 0; i < 2500; ++i) tabela.push_back({"X741-" + std::to_string(i), "d", i % 2 ? "NS" : "TI"});
  const Pesquisa p = Busca("741", tabela);
  ASSERT_EQ(p.linhas.size(), 8u + 16u + 6u * tabela.size() + 4u);
  // Hit n's block starts at 24 + 6 × (n − 1), and its second line is the running number, so the
  // last block reads 2500.
  EXPECT_EQ(p.linhas[24 + 6 * 2499 + 1], CelulaDeIntegrado("2500"));
  // The templates are still read only once per maker, however many hits share it.
  EXPECT_EQ(p.leituras, (std::map<std::string, int>{{"NS", 1}, {"TI", 1}}));
}

// In these cases letters, digits, '-', '.', '_' and '~' pass unchanged, while spaces, slashes,
// '+', '#', '%', '?', '=', '&', quotes and angle brackets become %XX in upper-case hex. An empty
// name stays empty.
TEST(CodificaNoEndereco, APartNameStaysWholeInsideTheAddress) {
  const struct {
    const char* nome;
    const char* codificado;
  } casos[] = {
      {"LM741", "LM741"},
      {"STR-A6059H", "STR-A6059H"},
      {"a.b_c~d", "a.b_c~d"},
      {"", ""},
      {"AN 7522", "AN%207522"},
      {"TA7698AP/N", "TA7698AP%2FN"},
      {"A+B", "A%2BB"},
      {"X#1", "X%231"},
      {"50%", "50%25"},
      {"a?b=c&d", "a%3Fb%3Dc%26d"},
      {"Q<\"9>", "Q%3C%229%3E"},
      // Accented letters and signs (Windows-1252 here, as every literal) go
      // as their UTF-8 bytes.
      {"Peça", "Pe%C3%A7a"},
      {"µA741", "%C2%B5A741"},
      {"€", "%E2%82%AC"},
      {"\x01\x7F", "%01%7F"},
  };
  for (const auto& c : casos) EXPECT_EQ(velk::app::CodificaNoEndereco(c.nome), c.codificado) << c.nome;
  // The address is the prefix, the encoded name and the suffix. Only the name is encoded, so "?q="
  // and "&t=pdf" pass untouched.
  EXPECT_EQ(velk::app::EnderecoDoLink({"https://d.example/busca?q=", "&t=pdf"}, "AN 7522/N"),
            "https://d.example/busca?q=AN%207522%2FN&t=pdf");
}

TEST(PesquisaDeIntegrados, LinksWithoutAnAddressToOpenAreToldWithTheirMaker) {
  const std::vector<Integrado> tabela = {
      {"LM741", "d", "NS"}, {"calc 1", "d", "ST"}, {"X741", "d", "Sem esquema"}, {"calc 2", "d", "ST"}};
  // Runs a search and collects the address and maker of each hit the third callback is told about.
  const auto semEndereco = [&](std::string_view texto) {
    std::vector<std::pair<std::string, std::string>> contados;
    std::size_t lidos = 0;
    velk::app::LinhasDaPesquisaDeIntegrados(
        texto,
        [&](Integrado& r) {
          if (lidos == tabela.size()) return false;
          r = tabela[lidos++];
          return true;
        },
        [](const std::string& fabricante) {
          if (fabricante == "NS") return ModelosDeLink{"http://www.ns.example/pf/", ".html"};
          if (fabricante == "Sem esquema") return ModelosDeLink{"www.x.example/", ""};
          return ModelosDeLink{};
        },
        [&](const std::string& e, const std::string& f) { contados.emplace_back(e, f); });
    return contados;
  };
  using Contados = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(semEndereco("741"), (Contados{{"www.x.example/X741", "Sem esquema"}}));
  // Each ST hit's bare encoded name is reported once, in table order.
  EXPECT_EQ(semEndereco("calc"), (Contados{{"calc%201", "ST"}, {"calc%202", "ST"}}));
  // An empty text finds nothing, so nothing is reported.
  EXPECT_EQ(semEndereco(""), Contados{});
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
  // The cases accept http, https, ftp, mailto and file in any letter case. They refuse commands,
  // paths, javascript:, a near-miss scheme, empty text and a colon with nothing before it.
  for (const auto& c : casos) EXPECT_EQ(velk::app::EnderecoAbrivel(c.endereco), c.abre) << c.endereco;
}

}  // namespace
