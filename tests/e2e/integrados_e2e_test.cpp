// The tab "CI's", driven through the probe: the search over a small IC
// table, the page kept in CodigoFonte against the golden page, the search
// text's rules, links with each maker's templates from velk.ini (or the
// bare part name), escaping, the viewer's document, a click on a link
// through the shell's "open" handler, and a page far beyond an edit's 32 K.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>

#include "areas_fixture.h"
#include "auxiliar.h"
#include "velk/lines.h"
#include "velk/test/files.h"
#include "velk/test/pesquisa_de_integrados.h"

namespace {

using namespace startup;

using Integrado = velk::test::RegistroDeIntegrado;
using velk::test::CelulaDeIntegrado;
const auto& kTabela = velk::test::kRegistrosDeIntegrados;
const std::vector<std::string>& kNada = velk::test::kPaginaSemIntegrados;

constexpr char kIni[] =
    "[Versao]\r\nBancoDeDados=1.0\r\n[Links]\r\nNS1=http://www.ns.example/pf/\r\nNS2=.html\r\n"
    "TI1=https://www.ti.example/product/\r\nTI2=/datasheet?lang=pt&fmt=pdf\r\n";

std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas = velk::SplitLines(texto);
  // The memo's text ends with a line break after the last line.
  if (!linhas.empty() && linhas.back().empty()) linhas.pop_back();
  return linhas;
}

std::vector<std::string> Golden() {
  return Linhas(velk::test::Golden(std::string(VELK_GOLDEN_PAGINAS) + "/integrados_741.html"));
}

class Integrados : public areas::Areas {
 protected:
  // The IC table holds only `registros`, in this order.
  void Tabela(const std::vector<Integrado>& registros) {
    auto t = Tabelas(Dados()).Abre("Integrados.db");
    t->First();
    while (t->RecordCount() > 0) t->Delete();
    for (const Integrado& r : registros) {
      t->Append();
      t->FieldByName("Identificacao").SetAsString(r.identificacao);
      t->FieldByName("Descricao").SetAsString(r.descricao);
      t->FieldByName("Fabricante").SetAsString(r.fabricante);
      t->Post();
    }
  }
  void Ini() { std::ofstream(folder_ + "\\velk.ini", std::ios::binary) << kIni; }
  // The viewer's document as its dump tells it, one line per entry.
  std::vector<std::string> Dump() {
    std::vector<std::string> linhas;
    for (const Row& r : app.Send({"get", "VisualizadorHTML", "dump"}).rows)
      if (!r.empty()) linhas.push_back(r[0]);
    return linhas;
  }
  static int Quantas(const std::vector<std::string>& dump, const std::string& trecho) {
    int n = 0;
    for (const std::string& l : dump) n += l.find(trecho) != std::string::npos;
    return n;
  }
  // Where the first line of a table cell's text is, in the viewer's client
  // area (from its dump, once the viewer has painted what it shows): a
  // point a few pixels into the line, half its height down. False if the
  // dump has no such cell.
  bool PontoDaCelula(const std::string& celula, int& x, int& y) {
    if (!app.Command({"update", "VisualizadorHTML"})) return false;
    const std::vector<std::string> dump = Dump();
    if (dump.empty()) return false;
    int posicao = 0, painelX = 0, painelY = 0;
    if (std::sscanf(dump[0].c_str(), "document height %*d position %d panel %d %d", &posicao, &painelX,
                    &painelY) != 3)
      return false;
    bool naCelula = false;
    for (const std::string& l : dump) {
      if (l.find("cell ") != std::string::npos && l.find(" box ") != std::string::npos) {
        naCelula = l.find("cell " + celula + " box ") != std::string::npos;
        continue;
      }
      const size_t linha = l.find("line "), em = l.rfind(" at ");
      if (!naCelula || linha == std::string::npos || em == std::string::npos) continue;
      int altura = 0, docX = 0, docY = 0;
      if (std::sscanf(l.c_str() + l.find(" height "), " height %d", &altura) != 1 ||
          std::sscanf(l.c_str() + em, " at %d %d", &docX, &docY) != 2)
        return false;
      x = painelX + docX + 3;
      y = painelY + docY - posicao + altura / 2;
      return true;
    }
    return false;
  }
  std::vector<std::string> Busca(const std::string& texto) {
    Digita("CIPesquisa", texto);
    Clica("Buscar");
    return Linhas(Get("CodigoFonte", "text"));
  }
};

TEST_F(Integrados, TheTabAndTheSearchTextRules) {
  Tabela({std::begin(kTabela), std::end(kTabela)});
  Ini();
  StartAndWait();
  EXPECT_EQ(Get("RotuloPesquisa", "caption"),
            "Digite abaixo sua pesquisa. Utilize apenas uma única palavra (p. ex. 741); não são permitidos "
            "caracteres curinga (p. ex. * e ?).");
  EXPECT_EQ(Get("Buscar", "caption"), "Buscar");
  EXPECT_EQ(Get("CodigoFonte", "visible"), "0");

  const std::vector<std::string> golden = Golden();
  ASSERT_EQ(golden.size(), 8u + 16u + 18u + 4u);
  EXPECT_EQ(Busca("741"), golden);
  {
    // One table of four columns: the head and three rows, each part name a
    // link with its maker's templates; the page shown from its top.
    const std::vector<std::string> dump = Dump();
    ASSERT_FALSE(dump.empty());
    EXPECT_EQ(dump[0].rfind("document height ", 0), 0u);
    EXPECT_NE(dump[0].find(" position 0"), std::string::npos) << dump[0];
    EXPECT_EQ(Quantas(dump, "table spacing "), 1);
    for (const std::string& l : dump)
      if (l.find("table spacing ") != std::string::npos) {
        std::istringstream colunas(l.substr(l.find(" columns ") + 9));
        int largura = 0, n = 0;
        while (colunas >> largura) ++n;
        EXPECT_EQ(n, 4) << l;
      }
    for (int linha = 0; linha < 4; ++linha)
      for (int coluna = 0; coluna < 4; ++coluna)
        EXPECT_EQ(Quantas(dump, "cell " + std::to_string(linha) + " " + std::to_string(coluna) + " box "), 1)
            << linha << " " << coluna;
    EXPECT_EQ(Quantas(dump, "cell 4 "), 0);
    EXPECT_GE(Quantas(dump, "link \"https://www.ti.example/product/SN741X/datasheet?lang=pt&fmt=pdf\""), 1);
    EXPECT_GE(Quantas(dump, "link \"http://www.ns.example/pf/LM741.html\""), 1);
  }
  for (const char* texto : {"", "   ", "lm741"}) EXPECT_EQ(Busca(texto), kNada) << "[" << texto << "]";
  // A second search replaces the page.
  EXPECT_EQ(Busca(" 741 "), golden);

  // Fields and the address as entities; the maker's name too.
  const std::vector<std::string> escapada = Busca("<&");
  ASSERT_EQ(escapada.size(), 8u + 16u + 6u + 4u);
  EXPECT_EQ(escapada[26], CelulaDeIntegrado("<a href=\"Q%3C%26%229\">Q&lt;&amp;&quot;9</a>"));
  EXPECT_EQ(escapada[27], CelulaDeIntegrado("Fim &lt;!-- de &quot;página&quot; &amp; &lt;b&gt;"));
  EXPECT_EQ(escapada[28], CelulaDeIntegrado("A&amp;B"));
  // The viewer shows the fields as stored: the comment opener is text.
  const std::vector<std::string> dump = Dump();
  EXPECT_GE(Quantas(dump, "\"Q<&"), 1);  // the text, and the link as composed
  EXPECT_EQ(Quantas(dump, "\"Fim <!-- de "), 1);
  EXPECT_EQ(Quantas(dump, "\"A&B\""), 1);
  // A maker without templates: the bare part name.
  EXPECT_EQ(Busca("calc").at(26), CelulaDeIntegrado("<a href=\"calc\">calc</a>"));
  EXPECT_EQ(Caixas(), "0");
}

TEST_F(Integrados, AClickOnALinkOpensItsAddressThroughTheShellAndTheViewerFollowsNothing) {
  Tabela({std::begin(kTabela), std::end(kTabela)});
  Ini();
  ASSERT_TRUE(auxiliar::RegistraAbridorDeEnderecos());
  const std::string abertos = folder_ + "\\abertos.txt";
  SetEnvironmentVariableA("VELK_ABERTOS", abertos.c_str());
  StartAndWait();
  SetEnvironmentVariableA("VELK_ABERTOS", nullptr);
  Escolhe("PageControl1", "CI's");
  const auto Lidos = [&] {
    std::ifstream arquivo(abertos, std::ios::binary);
    std::stringstream texto;
    texto << arquivo.rdbuf();
    return texto.str();
  };

  // The second row's part name: its maker's templates around it.
  ASSERT_EQ(Busca("741").size(), 8u + 16u + 18u + 4u);
  int x = 0, y = 0;
  ASSERT_TRUE(PontoDaCelula("2 1", x, y));
  const std::vector<std::string> antes = Dump();
  ASSERT_TRUE(app.Command({"mouseclick", "VisualizadorHTML", std::to_string(x), std::to_string(y)}));
  const std::string endereco = "https://www.ti.example/product/SN741X/datasheet?lang=pt&fmt=pdf";
  EXPECT_EQ(Get("VisualizadorHTML", "URL"), endereco);
  ASSERT_TRUE(app.WaitUntil([&] { return Lidos().find("\r\n") != std::string::npos; })) << Lidos();
  EXPECT_EQ(Lidos(), endereco + "\r\n");
  // Nothing followed, nothing loaded.
  EXPECT_EQ(Dump(), antes);
  EXPECT_EQ(Get("VisualizadorHTML", "CurrentFile"), "");
  EXPECT_EQ(Caixas(), "0");
}

TEST_F(Integrados, WithoutVelkIniEveryLinkIsTheBarePartName) {
  Tabela({std::begin(kTabela), std::end(kTabela)});
  StartAndWait();
  const std::vector<std::string> pagina = Busca("741");
  ASSERT_EQ(pagina.size(), 8u + 16u + 18u + 4u);
  EXPECT_EQ(pagina[26], CelulaDeIntegrado("<a href=\"LM741\">LM741</a>"));
  EXPECT_EQ(pagina[32], CelulaDeIntegrado("<a href=\"SN741X\">SN741X</a>"));
  EXPECT_EQ(pagina[38], CelulaDeIntegrado("<a href=\"UA741\">UA741</a>"));

  // A click on a bare part name hands nothing to the shell and says which
  // maker has no address and where it is set.
  Escolhe("PageControl1", "CI's");
  ASSERT_TRUE(app.Send({"shellrecord"}));
  for (const auto& [celula, nome, fabricante] :
       {std::tuple{"1 1", "LM741", "NS"}, std::tuple{"2 1", "SN741X", "TI"}}) {
    int x = 0, y = 0;
    ASSERT_TRUE(PontoDaCelula(celula, x, y));
    ASSERT_TRUE(app.Send({"mouseclick", "VisualizadorHTML", std::to_string(x), std::to_string(y)}));
    const std::string f = fabricante;
    EXPECT_EQ(RespondeCaixa("information", "", "ok"),
              (Row{kTitle, "information",
                   "Não há endereço de folha de dados configurado para o fabricante \"" + f +
                       "\". Para configurá-lo, edite o arquivo \"" + folder_ + "\\velk.ini\": na seção [Links], "
                       "a chave \"" + f + "1\" guarda o início do endereço (até o nome da peça), e a chave \"" + f +
                       "2\" o que vem depois dele.",
                   "ok"}));
    EXPECT_EQ(Get("VisualizadorHTML", "URL"), nome);
  }
  EXPECT_TRUE(app.Send({"shelllog"}).rows.empty());
}

// The templates are kept between searches only while velk.ini stays as it
// was: an edit, or the file taken away, reaches the next page.
TEST_F(Integrados, AChangeOfVelkIniBetweenSearchesReachesTheNextPage) {
  Tabela({std::begin(kTabela), std::end(kTabela)});
  Ini();
  StartAndWait();
  EXPECT_EQ(Busca("741")[26], CelulaDeIntegrado("<a href=\"http://www.ns.example/pf/LM741.html\">LM741</a>"));
  EXPECT_EQ(Busca("741")[26], CelulaDeIntegrado("<a href=\"http://www.ns.example/pf/LM741.html\">LM741</a>"));
  std::ofstream(folder_ + "\\velk.ini", std::ios::binary) << "[Links]\r\nNS1=ftp://arquivos.example/\r\nNS2=.pdf\r\n";
  EXPECT_EQ(Busca("741")[26], CelulaDeIntegrado("<a href=\"ftp://arquivos.example/LM741.pdf\">LM741</a>"));
  ASSERT_TRUE(DeleteFileA((folder_ + "\\velk.ini").c_str()));
  EXPECT_EQ(Busca("741")[26], CelulaDeIntegrado("<a href=\"LM741\">LM741</a>"));
}

TEST_F(Integrados, TheShippedVelkIniLinksEveryPartToAnAddressWithItsNameEncoded) {
  ASSERT_TRUE(CopyFileA(velk::probe::WindowsPath(VELK_SHIP_INI).c_str(), (folder_ + "\\velk.ini").c_str(), FALSE));
  Tabela({{"TDA4601", "Controlador de fonte chaveada", "Siemens"},
          {"AN 7522/N+#", "Amplificador de áudio", "Panasonic"}});
  StartAndWait();
  Escolhe("PageControl1", "CI's");
  ASSERT_TRUE(app.Send({"shellrecord"}));
  const struct {
    const char* pesquisa;
    const char* endereco;
  } casos[] = {
      {"TDA4601", "https://www.alldatasheet.com/view.jsp?Searchword=TDA4601"},
      {"7522", "https://www.alldatasheet.com/view.jsp?Searchword=AN%207522%2FN%2B%23"},
  };
  for (const auto& c : casos) {
    ASSERT_EQ(Busca(c.pesquisa).size(), 8u + 16u + 6u + 4u) << c.pesquisa;
    int x = 0, y = 0;
    ASSERT_TRUE(PontoDaCelula("1 1", x, y));
    ASSERT_TRUE(app.Command({"mouseclick", "VisualizadorHTML", std::to_string(x), std::to_string(y)}));
    EXPECT_EQ(Get("VisualizadorHTML", "URL"), c.endereco);
  }
  Rows abertos = app.Send({"shelllog"}).rows;
  ASSERT_EQ(abertos.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(abertos[i].at(1), casos[i].endereco);
  EXPECT_EQ(Caixas(), "0");
}

TEST_F(Integrados, APageFarBeyondThirtyTwoKilobytesIsKeptWhole) {
  std::vector<std::string> nomes;
  std::vector<Integrado> registros;
  for (int i = 0; i < 400; ++i) nomes.push_back("X741-" + std::to_string(i));
  for (const std::string& n : nomes) registros.push_back({n.c_str(), "Amplificador operacional", "TI"});
  Tabela(registros);
  Ini();
  StartAndWait();
  const std::vector<std::string> pagina = Busca("741");
  ASSERT_EQ(pagina.size(), 8u + 16u + 6u * 400 + 4u);
  EXPECT_EQ(pagina[24 + 6 * 399 + 1], CelulaDeIntegrado("400"));
  EXPECT_EQ(pagina[24 + 6 * 399 + 2],
            CelulaDeIntegrado(
                "<a href=\"https://www.ti.example/product/X741-399/datasheet?lang=pt&amp;fmt=pdf\">X741-399</a>"));
  EXPECT_EQ(pagina.back(), "</html>");
}

TEST_F(Integrados, TheProbeWritesThePageToANewFileAndReplacesNone) {
  Tabela({std::begin(kTabela), std::end(kTabela)});
  Ini();
  StartAndWait();
  Busca("741");
  const std::string arquivo = folder_ + "\\pagina.htm";
  ASSERT_TRUE(app.Command({"savetext", "CodigoFonte", arquivo}));
  std::string esperado;
  for (const std::string& linha : Golden()) esperado += linha + "\r\n";
  EXPECT_EQ(velk::test::FileBytes(arquivo), esperado);
  // A file that is there already is left as it is.
  std::ofstream(arquivo, std::ios::binary) << "outro";
  EXPECT_FALSE(app.Command({"savetext", "CodigoFonte", arquivo}));
  EXPECT_EQ(velk::test::FileBytes(arquivo), "outro");
}

}  // namespace
