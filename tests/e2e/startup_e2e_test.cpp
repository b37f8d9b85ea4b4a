// velkapp's start-up, data module and link labels, driven through the probe
// in a program folder holding a copy of the shipped tables: what the main
// window shows once started, the scroll handlers of the semiconductor
// tables, the close order of the data sets (read from the trace file) and
// the links.
#include "startup_fixture.h"

namespace {

using namespace startup;

TEST_F(Inicio, ShowsTheShippedTablesAndClosesTheDataSetsInOrder) {
  StartAndWait();
  Tabelas tabelas(Dados());
  const struct {
    const char* rotulo;
    const char* tabela;
  } contagens[] = {{"QtdeTR", "Transistores.db"}, {"QtdeDR", "DiodosR.db"}, {"QtdeDZ", "DiodosZ.db"},
                   {"QtdeCI", "Integrados.db"}};
  for (const auto& c : contagens) {
    EXPECT_EQ(Get(c.rotulo, "showing"), "1") << c.rotulo;
    EXPECT_EQ(Get(c.rotulo, "text"), std::to_string(tabelas.Contagem(c.tabela))) << c.rotulo;
  }
  EXPECT_EQ(Get("Aviso", "showing"), "1");
  EXPECT_EQ(Get("Aviso2", "showing"), "1");
  EXPECT_EQ(Get("ImagemAbertura", "picture"), tabelas.Impressao("abertura"));
  EXPECT_NE(Get("ImagemAbertura", "picture"), "none");
  EXPECT_EQ(Get("ImagemResistor", "picture"), tabelas.Impressao("resistor"));
  EXPECT_EQ(Get("ImagemCapacitor", "picture"), tabelas.Impressao("cap_poli"));

  for (const Semicondutor& s : kSemicondutores) {
    SCOPED_TRACE(s.tabela);
    const std::string primeiro = tabelas.Campo(s.tabela, 0, "Identificacao");
    EXPECT_EQ(Get(s.grade, "rows"), std::to_string(tabelas.Contagem(s.tabela)));
    EXPECT_EQ(Get(s.grade, "selected"), "0");
    EXPECT_EQ(Get(s.grade, "titles"), "0");
    EXPECT_EQ(Cell(s.grade, 0, 0), primeiro);
    EXPECT_EQ(Get(s.buscaRapida, "text"), primeiro);
    std::string pacote = tabelas.Campo(s.tabela, 0, "Encapsulamento");
    if (s.semBrancos) pacote = Trim(pacote);
    const std::string esperada = tabelas.Impressao(pacote);
    EXPECT_NE(esperada, "none") << pacote;
    EXPECT_EQ(Get(s.imagem1, "picture"), esperada);
    EXPECT_EQ(Get(s.imagem2, "picture"), esperada);
  }
  // Numbers show with the regional decimal comma (a transistor's Pd, sheet 2).
  const std::string pd = tabelas.Campo("Transistores.db", 0, "Pd");
  std::string comVirgula = pd;
  for (char& c : comVirgula)
    if (c == '.') c = ',';
  EXPECT_EQ(Cell("DBGridTO4", 0, 0), comVirgula);
  // The start-up's equivalence searches (every criterion at 0 %) find at
  // least the reference part itself.
  EXPECT_NE(Get("DBGridT1", "rows"), "0");

  DWORD temp = GetFileAttributesA((Dados() + "\\temp").c_str());
  ASSERT_NE(temp, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(temp & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(app.Send({"boxcount"}).Value(), "0");
  EXPECT_EQ(TraceLines("inicio"), std::vector<std::string>{"InicializaSistema fim"});

  // Closing the window closes every data set, in order, and then the
  // session forgets its passwords.
  EXPECT_EQ(app.Close(), std::optional<DWORD>(0));
  const std::vector<std::string> esperado = {
      "TabelaTransistores",    "TabelaDiodosR",    "TabelaDiodosZ",    "TabelaBDR",
      "TabelaGraficos",        "TabelaIntegrados", "TabelaOS",         "TabelaEstoque",
      "PesquisarTransistores", "PesquisarDiodosR", "PesquisarDiodosZ", "PesquisarEstoque",
      "PesquisarDS",           "Session1 senhas"};
  EXPECT_EQ(TraceLines("fecha"), esperado);
}

TEST_F(Inicio, ScrollingShowsThePackageAndWritesTheQuickSearchWithoutRunningIt) {
  Tabelas tabelas(Dados());
  // Records 1-4 of the transistors: a package without a picture, a package
  // name with trailing blanks, a picture that cannot be decoded, a plain one.
  const std::string pacote3 = Trim(tabelas.Campo("Transistores.db", 2, "Encapsulamento"));
  tabelas.Altera("Transistores.db", 1, "Encapsulamento", "SEM FIGURA");
  tabelas.Altera("Transistores.db", 2, "Encapsulamento", pacote3 + "  ");
  tabelas.NovaFigura("CORROMPIDA", "\xFF\xD8\xFF\xE0 isto nao e um JPEG");
  tabelas.Altera("Transistores.db", 3, "Encapsulamento", "CORROMPIDA");
  // Record 6: a picture of more pixels than the decoder takes even at an eighth.
  tabelas.NovaFigura("GIGANTE", ComTamanho(tabelas.Figura("abertura"), 40000, 40000));
  tabelas.Altera("Transistores.db", 5, "Encapsulamento", "GIGANTE");
  // A rectifier takes its package name as stored: trailing blanks find no picture.
  const std::string pacoteDR = Trim(tabelas.Campo("DiodosR.db", 1, "Encapsulamento"));
  tabelas.Altera("DiodosR.db", 1, "Encapsulamento", pacoteDR + " ");
  StartAndWait();
  const size_t buscasNoInicio = TraceLines("busca-rapida").size();

  const struct {
    const char* grade;
    const char* tabela;
    int linha;
    const char* imagem;
    const char* buscaRapida;
    std::string figura;  // "" : none
  } casos[] = {
      {"DBGridTO1", "Transistores.db", 1, "ImagemTransistor1", "TBBuscaRapida", ""},
      {"DBGridTO1", "Transistores.db", 2, "ImagemTransistor1", "TBBuscaRapida", pacote3},
      {"DBGridTO1", "Transistores.db", 4, "ImagemTransistor1", "TBBuscaRapida",
       Trim(tabelas.Campo("Transistores.db", 4, "Encapsulamento"))},
      {"DBGridDRO1", "DiodosR.db", 1, "ImagemDiodoR1", "DRBuscaRapida", ""},
      {"DBGridDRO1", "DiodosR.db", 2, "ImagemDiodoR1", "DRBuscaRapida",
       tabelas.Campo("DiodosR.db", 2, "Encapsulamento")},
      {"DBGridDZO1", "DiodosZ.db", 3, "ImagemDiodoZ1", "DZBuscaRapida",
       Trim(tabelas.Campo("DiodosZ.db", 3, "Encapsulamento"))},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.grade) + " row " + std::to_string(c.linha));
    SelectRow(c.grade, c.linha);
    EXPECT_EQ(Get(c.buscaRapida, "text"), tabelas.Campo(c.tabela, c.linha, "Identificacao"));
    const std::string esperada = c.figura.empty() ? "none" : tabelas.Impressao(c.figura);
    if (!c.figura.empty()) {
      EXPECT_NE(esperada, "none") << c.figura;
    }
    EXPECT_EQ(Get(c.imagem, "picture"), esperada);
  }
  EXPECT_EQ(app.Send({"boxcount"}).Value(), "0");

  // The picture that cannot be decoded: one error, the rest of the scroll done.
  SelectRow("DBGridTO1", 3);
  WaitForBox();
  Row box = Box();
  EXPECT_EQ(box.at(2), "error");
  EXPECT_NE(box.at(3).find("CORROMPIDA"), std::string::npos) << box.at(3);
  EXPECT_EQ(Get("TBBuscaRapida", "text"), tabelas.Campo("Transistores.db", 3, "Identificacao"));
  EXPECT_EQ(Get("ImagemTransistor1", "picture"), "none");
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  ASSERT_TRUE(app.WaitUntil([&] { return Box().at(0) == "none"; }));
  ASSERT_TRUE(app.Settle());
  EXPECT_EQ(app.Send({"boxcount"}).Value(), "1");

  // The picture too large is refused from its header with the picture
  // message, and the box the previous part's package showed is cleared.
  SelectRow("DBGridTO1", 4);
  ASSERT_NE(Get("ImagemTransistor1", "picture"), "none");
  SelectRow("DBGridTO1", 5);
  WaitForBox();
  box = Box();
  EXPECT_EQ(box.at(2), "error");
  EXPECT_EQ(box.at(3).rfind(MensagemDaFigura("GIGANTE"), 0), 0u) << box.at(3);
  EXPECT_NE(box.at(3).find("40000 x 40000"), std::string::npos) << box.at(3);
  EXPECT_EQ(Get("ImagemTransistor1", "picture"), "none");
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  ASSERT_TRUE(app.WaitUntil([&] { return Box().at(0) == "none"; }));
  ASSERT_TRUE(app.Settle());
  EXPECT_EQ(app.Send({"boxcount"}).Value(), "2");

  // No scroll ran a quick search; typing still does (its flag is set again).
  EXPECT_EQ(TraceLines("busca-rapida").size(), buscasNoInicio);
  ASSERT_TRUE(app.Command({"settext", "TBBuscaRapida", "BC5"}));
  std::vector<std::string> buscas = TraceLines("busca-rapida");
  ASSERT_EQ(buscas.size(), buscasNoInicio + 1);
  EXPECT_EQ(buscas.back(), "TBBuscaRapida BC5");
}

TEST_F(Inicio, EmptyUserTablesFillTheFormsWithEmptyTextsAndZeros) {
  Tabelas tabelas(Dados());
  for (const char* nome : {"Reparos.db", "Estoque.db", "OS.db"}) {
    auto t = tabelas.Abre(nome);
    while (t->RecordCount() > 0) t->Delete();
  }
  StartAndWait();
  const struct {
    const char* nome;
    const char* texto;
  } campos[] = {
      {"BDRFabricante", ""}, {"BDRDescricao", ""}, {"BDRBuscaRapida", ""}, {"EstOrdem1", ""},
      {"EstCodigo", ""},     {"EstCusto", "0,00"}, {"EstVenda", "0,00"},   {"EstEstoque", "0"},
      {"EstRetirar", "0"},   {"MaoDeObraOS", ""},  {"ComponentesOS", ""},
  };
  for (const auto& c : campos) EXPECT_EQ(Get(c.nome, "text"), c.texto) << c.nome;
  EXPECT_EQ(Get("CBComponenteOS", "count"), "0");
  EXPECT_EQ(Get("DBGridBDR1", "rows"), "0");
  EXPECT_EQ(app.Send({"boxcount"}).Value(), "0");
}

TEST_F(Inicio, LinksAndHelpOpenThroughTheShell) {
  StartAndWait();
  for (const char* link : {"LinkEmail", "LinkPagina"}) {
    EXPECT_EQ(Get(link, "underline"), "1") << link;
    EXPECT_EQ(Get(link, "fontcolor"), "FF0000") << link;  // blue, as blue-green-red
    EXPECT_EQ(Get(link, "linkcolor"), "FF0000") << link;
    EXPECT_EQ(Get(link, "cursor"), "1") << link;
  }
  const std::string email = Get("LinkEmail", "linkto");
  EXPECT_EQ(email, "mailto:" + Get("LinkEmail", "text"));
  const std::string pagina = Get("LinkPagina", "linkto");
  EXPECT_EQ(pagina.rfind("http://", 0), 0u) << pagina;

  ASSERT_TRUE(app.Send({"shellrecord"}));
  ASSERT_TRUE(app.Command({"mouseclick", "LinkEmail"}));
  ASSERT_TRUE(app.Command({"mouseclick", "LinkPagina"}));
  ASSERT_TRUE(app.Command({"menuclick", "&Ajuda|&Conteúdo"}));
  const std::string ajuda = folder_ + "\\Help";
  const Rows esperado = {
      {"open", email, "", "", std::to_string(SW_SHOWNORMAL)},
      {"open", pagina, "", "", std::to_string(SW_SHOWNORMAL)},
      // The help page with its default action (no verb named).
      {"", "visao_geral.html", "", ajuda, std::to_string(SW_SHOWMAXIMIZED)},
  };
  EXPECT_EQ(app.Send({"shelllog"}).rows, esperado);
}

}  // namespace
