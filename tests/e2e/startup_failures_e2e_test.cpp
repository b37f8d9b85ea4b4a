// velkapp's start-up when its tables are not as shipped: no private folder,
// a missing table, a table with another password, a picture that cannot be
// shown.
#include "startup_fixture.h"

namespace {

using namespace startup;

// Started from a folder without the program's files (a link whose working
// folder is another, "dados" missing or a file): one message that says so
// and how to start the program, then the end; nothing is opened.
TEST_F(Inicio, StartedFromAnotherFolderSaysSoOnceAndEnds) {
  for (const bool dadosEhArquivo : {false, true}) {
    SCOPED_TRACE(dadosEhArquivo ? "dados is a file" : "no dados");
    e2e::DeleteTree(folder_);
    folder_ = e2e::NewProgramFolder();
    trace_ = folder_ + "\\trace.txt";
    e2e::DeleteTree(Dados());
    if (dadosEhArquivo) {
      HANDLE file = CreateFileA(Dados().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
      CloseHandle(file);
    }
    Start();
    WaitForBox();
    const Row box = Box();
    EXPECT_EQ(box.at(1), kTitle);
    EXPECT_EQ(box.at(2), "error");
    EXPECT_EQ(box.at(3), "Os arquivos do Velk Eletrônica não estão na pasta atual (" + folder_ +
                             "): o programa foi iniciado de outra pasta. Inicie-o pelo seu atalho no menu Iniciar "
                             "ou a partir da pasta onde ele foi instalado.");
    ASSERT_TRUE(app.Send({"boxpress", "ok"}));
    // No further box: the program ends, having opened nothing.
    EXPECT_EQ(app.WaitExit(), std::optional<DWORD>(1));
    EXPECT_TRUE(TraceLines("abre").empty());
    EXPECT_TRUE(TraceLines("inicio").empty());
    app.Kill();
  }
}

// The private folder cannot be made: its error, then the opening goes on
// and the program ends.
TEST_F(Inicio, WithoutThePrivateFolderShowsItsErrorAndEnds) {
  HANDLE file = CreateFileA((Dados() + "\\temp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  Start();
  WaitForBox();
  EXPECT_EQ(Box(), (Row{"open", kTitle, "error", "Ocorreu um erro ao criar diretório temporário.", "ok"}));
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  // No further box: the program ends.
  EXPECT_EQ(app.WaitExit(), std::optional<DWORD>(0));
  // With the tables there, the rest of the start-up ran before the end.
  EXPECT_EQ(TraceLines("inicio"), std::vector<std::string>{"InicializaSistema fim"});
}

TEST_F(Inicio, AMissingTableShowsOneErrorAndTheStartUpStaysUnfinished) {
  ASSERT_TRUE(DeleteFileA((Dados() + "\\DiodosZ.db").c_str()));
  Start();
  WaitForBox();
  Row box = Box();
  EXPECT_EQ(box.at(1), kTitle);
  EXPECT_EQ(box.at(2), "error");
  EXPECT_NE(box.at(3).find("DiodosZ.db"), std::string::npos) << box.at(3);
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  ASSERT_TRUE(app.WaitUntil([&] { return Box().at(0) == "none"; }));
  ASSERT_TRUE(app.Settle());
  EXPECT_EQ(Box().at(0), "none");
  EXPECT_EQ(app.Send({"boxcount"}).Value(), "1");
  EXPECT_EQ(app.Send({"ping"}).rows.at(0).at(1), "1");  // the message loop runs

  // The steps after the failure did not run.
  for (const char* name : {"QtdeTR", "QtdeDR", "QtdeDZ", "QtdeCI", "Aviso", "Aviso2"})
    EXPECT_EQ(Get(name, "visible"), "0") << name;
  EXPECT_TRUE(TraceLines("inicio").empty());
  // The transistor table opened before the failure; while the start-up is
  // unfinished, moving it shows no picture and writes no quick search.
  ASSERT_NE(Get("DBGridTO1", "rows"), "0");
  SelectRow("DBGridTO1", 2);
  EXPECT_EQ(Get("DBGridTO1", "selected"), "2");
  EXPECT_EQ(Get("TBBuscaRapida", "text"), "");
  EXPECT_EQ(Get("ImagemTransistor1", "picture"), "none");
  EXPECT_EQ(app.Close(), std::optional<DWORD>(0));
}

// A picture that cannot be shown during the start-up (the opening picture or
// the first transistor's package, damaged or larger than a picture box
// takes): its boxes stay empty, one message names it, and the start-up runs
// to its end.
TEST_F(Inicio, APictureThatCannotBeShownGivesOneMessageAndTheStartUpCompletes) {
  std::string pacote, abertura;
  {
    Tabelas tabelas(Dados());
    pacote = Trim(tabelas.Campo("Transistores.db", 0, "Encapsulamento"));
    abertura = tabelas.Figura("abertura");
  }
  ASSERT_FALSE(abertura.empty());
  const std::vector<std::string> pacotes = {"ImagemTransistor1", "ImagemTransistor2"};
  const struct {
    const char* caso;
    std::string figura;
    std::string bytes;
    std::vector<std::string> caixas;  // left empty
    const char* motivo;               // in the message, or ""
  } casos[] = {
      {"damaged package", pacote, kFiguraCortada, pacotes, ""},
      {"damaged opening picture", "abertura", kFiguraCortada, {"ImagemAbertura"}, ""},
      {"package of 40000 x 40000 pixels", pacote, ComTamanho(abertura, 40000, 40000), pacotes, "40000 x 40000"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    e2e::DeleteTree(folder_);
    folder_ = e2e::NewProgramFolder();
    trace_ = folder_ + "\\trace.txt";
    Tabelas tabelas(Dados());
    ASSERT_FALSE(c.bytes.empty());
    ASSERT_TRUE(tabelas.TrocaFigura(c.figura, c.bytes));

    Start();
    WaitForBox();
    Row box = Box();
    EXPECT_EQ(box.at(2), "error");
    EXPECT_EQ(box.at(3).rfind(MensagemDaFigura(c.figura), 0), 0u) << box.at(3);
    EXPECT_NE(box.at(3).find(c.motivo), std::string::npos) << box.at(3);
    ASSERT_TRUE(app.Send({"boxpress", "ok"}));
    ASSERT_TRUE(app.WaitUntil([&] { return Get("Aviso", "visible") == "1"; }));
    ASSERT_TRUE(app.Settle());
    EXPECT_EQ(app.Send({"boxcount"}).Value(), "1");

    for (const std::string& caixa : c.caixas) EXPECT_EQ(Get(caixa, "picture"), "none") << caixa;
    EXPECT_EQ(Get("ImagemResistor", "picture"), tabelas.Impressao("resistor"));
    EXPECT_EQ(Get("QtdeTR", "text"), std::to_string(tabelas.Contagem("Transistores.db")));
    EXPECT_EQ(TraceLines("inicio"), std::vector<std::string>{"InicializaSistema fim"});
    // The start-up is over: scrolling to a part with another package shows it.
    int outro = 1;
    while (Trim(tabelas.Campo("Transistores.db", outro, "Encapsulamento")) == pacote) ++outro;
    SelectRow("DBGridTO1", outro);
    EXPECT_EQ(Get("TBBuscaRapida", "text"), tabelas.Campo("Transistores.db", outro, "Identificacao"));
    EXPECT_NE(Get("ImagemTransistor1", "picture"), "none");
    EXPECT_EQ(app.Send({"boxcount"}).Value(), "1");
    EXPECT_EQ(app.Close(), std::optional<DWORD>(0));
  }
}

TEST_F(Inicio, AWrongTablePasswordEndsInOneError) {
  // The transistor table protected by another password than the program's.
  velk::db::Session session;
  velk::db::Table table(session);
  table.SetDatabaseFolder(Dados());
  table.SetTableName("Transistores.db");
  table.CreateTable(velk::model::FindTableLayout("Transistores.db")->def, "outrasenha");

  Start();
  WaitForBox();
  Row box = Box();
  EXPECT_EQ(box.at(2), "error");
  EXPECT_NE(box.at(3).find("Transistores.db"), std::string::npos) << box.at(3);
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  ASSERT_TRUE(app.WaitUntil([&] { return Box().at(0) == "none"; }));
  ASSERT_TRUE(app.Settle());
  EXPECT_EQ(app.Send({"boxcount"}).Value(), "1");
  EXPECT_EQ(Get("QtdeTR", "visible"), "0");
  EXPECT_EQ(app.Close(), std::optional<DWORD>(0));
}

}  // namespace
