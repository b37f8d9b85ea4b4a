// The data module outside the running program and without its main window:
// the opening of every table, pictures by name from a copy of the shipped
// picture table, and the pack of a table file.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "dados/modulo_de_dados.h"
#include "dados/programa.h"
#include "formulario/formulario.h"
#include "semicondutores/vista.h"
#include "velk/app/equivalencias.h"
#include "velk/imaging/jpeg.h"
#include "velk/model/tables.h"
#include "velk/probe/client.h"
#include "velk/test/temp_folder.h"
#include "velk/ui/application.h"
#include "velk/ui/form.h"
#include "velk/ui/image.h"
#include "velk/ui/std_controls.h"

using namespace velk::ui;

namespace {

class ModuloDeDadosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta = folder.text() + "\\";
    const std::string origem = velk::probe::WindowsPath(VELK_DADOS_DIR) + "\\Graficos.db";
    ASSERT_TRUE(CopyFileA(origem.c_str(), (pasta + "Graficos.db").c_str(), FALSE));
    modulo.TabelaGraficos.SetDatabaseFolder(pasta);
    modulo.TabelaGraficos.Open();
    box = new PictureBox(&form, &form);
  }
  // Damaged pictures (a truncated JPEG header) added under `nomes`. The
  // module's table is read-only: the rows go in through a table of our own.
  void NovasFigurasEstragadas(std::initializer_list<const char*> nomes) {
    velk::db::Session session;
    session.AddPassword(velk::model::kTablePassword);
    velk::db::Table graficos(session);
    graficos.SetDatabaseFolder(pasta);
    graficos.SetTableName("Graficos.db");
    graficos.Open();
    for (const char* nome : nomes) {
      graficos.Append();
      graficos.FieldByName("Identificacao").SetAsString(nome);
      graficos.FieldByName("Figura").SetBytes("\xFF\xD8\xFF\xDB cortada");
      graficos.Post();
    }
    graficos.Close();
    modulo.TabelaGraficos.Refresh();
  }
  // The globals a test may change go back, however it ends.
  void TearDown() override {
    SistemaInicializando = false;
    Application.OnException = nullptr;
  }

  velk::test::TempFolder folder;
  std::string pasta;
  TModuloDeDados modulo{nullptr};
  Form form{nullptr};
  PictureBox* box = nullptr;
};

TEST_F(ModuloDeDadosTest, APictureNamedInTheTableShowsAndAMissingOneKeepsOrClears) {
  modulo.ExibeImagem("TO-92", box, SemImagem::Limpa);
  ASSERT_TRUE(box->HasPicture());
  const std::string to92 = velk::imaging::Fingerprint(box->Picture());
  EXPECT_EQ(box->Picture().width, 160);

  modulo.ExibeImagem("NAO-EXISTE", box, SemImagem::Mantem);
  EXPECT_EQ(velk::imaging::Fingerprint(box->Picture()), to92);
  modulo.ExibeImagem("NAO-EXISTE", box, SemImagem::Limpa);
  EXPECT_FALSE(box->HasPicture());
  // The key is matched whole: trailing blanks name another picture.
  modulo.ExibeImagem("TO-92 ", box, SemImagem::Limpa);
  EXPECT_FALSE(box->HasPicture());
}

TEST_F(ModuloDeDadosTest, APictureThatCannotBeShownRaisesAndKeepsOrClears) {
  NovasFigurasEstragadas({"ESTRAGADA"});
  modulo.ExibeImagem("abertura", box, SemImagem::Mantem);
  const std::string abertura = velk::imaging::Fingerprint(box->Picture());
  try {
    modulo.ExibeImagem("ESTRAGADA", box, SemImagem::Mantem);
    ADD_FAILURE() << "no error";
  } catch (const ErroDeFigura& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Não foi possível exibir a figura \"ESTRAGADA\": ", 0), 0u) << e.what();
  }
  EXPECT_EQ(velk::imaging::Fingerprint(box->Picture()), abertura);
  EXPECT_THROW(modulo.ExibeImagem("ESTRAGADA", box, SemImagem::Limpa), ErroDeFigura);
  EXPECT_FALSE(box->HasPicture());

  // Not only a decoding error: a picture table that cannot be read clears
  // a package box too.
  modulo.ExibeImagem("TO-92", box, SemImagem::Limpa);
  ASSERT_TRUE(box->HasPicture());
  modulo.TabelaGraficos.Close();
  EXPECT_THROW(modulo.ExibeImagem("TO-92", box, SemImagem::Limpa), ErroDeFigura);
  EXPECT_FALSE(box->HasPicture());
}

// During the start-up a picture that cannot be shown raises nothing: its box
// is cleared and its error told once, however many boxes ask for it.
TEST_F(ModuloDeDadosTest, DuringTheStartUpAPictureErrorIsToldOncePerPicture) {
  NovasFigurasEstragadas({"ESTRAGADA", "OUTRA"});
  std::vector<std::string> informados;
  Application.OnException = [&](const std::exception& e) { informados.push_back(e.what()); };
  SistemaInicializando = true;
  auto* outra = new PictureBox(&form, &form);
  for (PictureBox* caixa : {box, outra, box}) {
    modulo.ExibeImagem("TO-92", caixa, SemImagem::Limpa);
    ASSERT_TRUE(caixa->HasPicture());
    modulo.ExibeImagem("ESTRAGADA", caixa, SemImagem::Limpa);
    EXPECT_FALSE(caixa->HasPicture());
  }
  modulo.ExibeImagem("OUTRA", box, SemImagem::Mantem);
  SistemaInicializando = false;
  ASSERT_EQ(informados.size(), 2u);
  EXPECT_NE(informados[0].find("\"ESTRAGADA\""), std::string::npos) << informados[0];
  EXPECT_NE(informados[1].find("\"OUTRA\""), std::string::npos) << informados[1];

  // Once the start-up is over, each failure raises again.
  EXPECT_THROW(modulo.ExibeImagem("ESTRAGADA", box, SemImagem::Limpa), ErroDeFigura);
}

// A semiconductor tab's search view before its controls exist keeps what
// the start-up and the scroll handlers show, and hands it to the controls
// once they are made without running the quick search again; from then on
// every read and write goes to the controls.
TEST_F(ModuloDeDadosTest, ASearchViewKeepsWhatItShowsUntilItsControlsAreMade) {
  using semicondutores::Vista;
  NovasFigurasEstragadas({"ESTRAGADA"});
  int mudancas = 0;
  Vista vista("TBBuscaRapida", [&] { ++mudancas; });
  vista.EscreveBusca("BC547");
  vista.EscreveBusca("BC547");
  EXPECT_EQ(mudancas, 1);  // only a new text is a change
  EXPECT_EQ(vista.TextoDaBusca(), "BC547");
  // Every criterion applies, with no percentage until the start-up picks
  // the combos' first item.
  EXPECT_TRUE(vista.Marcado("CBPesquisarTBPd"));
  EXPECT_EQ(vista.Percentual("PesquisarTBPd"), 0);
  vista.SelecionaPercentuaisIniciais();
  const int primeiro = semicondutores::Percentual(velk::app::ItensPercentuais().front());
  EXPECT_EQ(vista.Percentual("PesquisarTBPd"), primeiro);

  vista.ExibeFigura(modulo, Vista::Figura::Original, "TO-92");
  vista.ExibeFigura(modulo, Vista::Figura::Equivalente, "TO-92");
  vista.LimpaFigura(Vista::Figura::Equivalente);
  // A picture that fails leaves no previous part's picture behind.
  vista.ExibeFigura(modulo, Vista::Figura::Equivalente, "TO-92");
  EXPECT_THROW(vista.ExibeFigura(modulo, Vista::Figura::Equivalente, "ESTRAGADA"), ErroDeFigura);
  EXPECT_FALSE(vista.Feita());

  auto* edit = new Edit(&form, &form);
  bool ativa = true;
  int buscas = 0;
  edit->OnChange = [&](Component*) {
    if (ativa) ++buscas;
  };
  auto* caixa = new CheckBox(&form, &form);
  caixa->SetName("CBPesquisarTBPd");
  auto* combo = new ComboBox(&form, &form, ComboStyle::DropDownList, false);
  combo->SetName("PesquisarTBPd");
  combo->Items().Assign(velk::app::ItensPercentuais());
  auto* equivalente = new PictureBox(&form, &form);
  vista.Liga(form, *edit, {combo}, *box, *equivalente, ativa);
  EXPECT_TRUE(vista.Feita());
  EXPECT_EQ(edit->Text(), "BC547");
  EXPECT_EQ(buscas, 0);
  EXPECT_TRUE(ativa);
  EXPECT_EQ(combo->ItemIndex(), 0);
  velk::imaging::Image to92;
  ASSERT_TRUE(modulo.LeImagem("TO-92", to92));
  EXPECT_EQ(velk::imaging::Fingerprint(box->Picture()), velk::imaging::Fingerprint(to92));
  EXPECT_FALSE(equivalente->HasPicture());

  vista.EscreveBusca("2N3055");
  EXPECT_EQ(edit->Text(), "2N3055");
  EXPECT_EQ(buscas, 1);
  EXPECT_EQ(mudancas, 1);  // the edit's own handler ran, not the kept one
  EXPECT_FALSE(vista.Marcado("CBPesquisarTBPd"));
  vista.LimpaFigura(Vista::Figura::Original);
  EXPECT_FALSE(box->HasPicture());
}

// No window exists: the module opens, moves and closes every data set on its
// own. The data sets carry no handler of a window; one installed by the
// caller runs.
class ModuloDeDadosSemJanela : public ::testing::Test {
 protected:
  void TearDown() override { DiretorioDoPrograma.clear(); }
  velk::test::TempFolder programa;
};

TEST_F(ModuloDeDadosSemJanela, OpensMovesAndClosesEveryDataSet) {
  ASSERT_EQ(Formulario, nullptr);
  std::filesystem::copy(velk::probe::WindowsPath(VELK_DADOS_DIR), programa / "dados");
  DiretorioDoPrograma = programa.text();
  TModuloDeDados modulo(nullptr);
  modulo.AbreBancosDeDados();

  EXPECT_TRUE(std::filesystem::is_directory(programa / "dados" / "temp"));
  velk::db::Table* tabelas[] = {&modulo.TabelaGraficos,     &modulo.TabelaBDR,      &modulo.TabelaTransistores,
                                &modulo.TabelaDiodosR,      &modulo.TabelaDiodosZ,  &modulo.TabelaIntegrados,
                                &modulo.TabelaEstoque,      &modulo.TabelaOS};
  for (velk::db::Table* t : tabelas) {
    SCOPED_TRACE(t->TableName());
    ASSERT_TRUE(t->Active());
    t->Last();
    t->First();
  }
  EXPECT_GT(modulo.TabelaTransistores.RecordCount(), 1);
  EXPECT_TRUE(modulo.PesquisarDS.Active());
  for (velk::db::Query* q : {&modulo.PesquisarTransistores, &modulo.PesquisarDiodosR, &modulo.PesquisarDiodosZ}) {
    q->Open();
    q->Last();
  }

  int rolagens = 0;
  modulo.TabelaTransistores.SetAfterScroll([&](velk::db::DataSet&) { ++rolagens; });
  modulo.TabelaTransistores.Next();
  EXPECT_EQ(rolagens, 1);

  modulo.FechaConjuntosDeDados();
  for (velk::db::Table* t : tabelas) EXPECT_FALSE(t->Active()) << t->TableName();
}

// The key orders of the tables larger than their first rows at open (the
// shipped transistors and ICs) are read ahead a slice of one table a call,
// then nothing is left; the order read ahead is the one a move finds.
TEST_F(ModuloDeDadosSemJanela, ReadsTheTablesOrdersAheadASliceOfOneTableACall) {
  std::filesystem::copy(velk::probe::WindowsPath(VELK_DADOS_DIR), programa / "dados");
  DiretorioDoPrograma = programa.text();
  TModuloDeDados modulo(nullptr);
  modulo.AbreBancosDeDados();
  const int linhas = modulo.TabelaTransistores.RecordCount() + modulo.TabelaIntegrados.RecordCount();
  ASSERT_GT(modulo.TabelaTransistores.RecordCount(), 256);
  ASSERT_GT(modulo.TabelaIntegrados.RecordCount(), 256);
  int chamadas = 0;
  while (modulo.AdiantaAsOrdens(64)) ASSERT_LT(++chamadas, 100) << "the reading ahead never ends";
  // Each call reads at most 64 rows of one table (the last slice of one and
  // the first of the next may share a call).
  EXPECT_GE(chamadas, linhas / 64 - 2);
  EXPECT_LE(chamadas, linhas / 64 + 2);
  EXPECT_FALSE(modulo.AdiantaAsOrdens(64));

  modulo.TabelaTransistores.Last();
  const std::string ultimo = modulo.TabelaTransistores.FieldAt(0).AsString();
  const int recno = modulo.TabelaTransistores.RecNo();
  modulo.FechaConjuntosDeDados();
  velk::db::Session sessao;
  sessao.AddPassword(velk::model::kTablePassword);
  velk::db::Table tabela(sessao);
  tabela.SetDatabaseFolder((programa / "dados").string());
  tabela.SetTableName("Transistores.db");
  tabela.Open();
  tabela.Last();
  EXPECT_EQ(ultimo, tabela.FieldAt(0).AsString());
  EXPECT_EQ(recno, tabela.RecNo());
}

// Another area's move of the stock table is announced before and after,
// also when the move fails; subscribers run in order until forgotten.
TEST(EventosDoModulo, AMoveOfTheStockByAnotherAreaIsAnnouncedAroundItHoweverItEnds) {
  TModuloDeDados modulo(nullptr);
  std::vector<std::string> vistos;
  modulo.EstoqueMovidoPorOutraArea.Assina([&](bool movendo) { vistos.push_back(movendo ? "1a" : "0a"); });
  modulo.EstoqueMovidoPorOutraArea.Assina([&](bool movendo) { vistos.push_back(movendo ? "1b" : "0b"); });

  {
    const auto movendo = modulo.MovendoEstoquePorOutraArea();
    vistos.push_back("move");
  }
  EXPECT_EQ(vistos, (std::vector<std::string>{"1a", "1b", "move", "0a", "0b"}));

  vistos.clear();
  EXPECT_THROW(
      {
        const auto movendo = modulo.MovendoEstoquePorOutraArea();
        throw std::runtime_error("tabela fechada");
      },
      std::runtime_error);
  EXPECT_EQ(vistos, (std::vector<std::string>{"1a", "1b", "0a", "0b"}));

  vistos.clear();
  modulo.EsqueceAssinantes();
  { const auto movendo = modulo.MovendoEstoquePorOutraArea(); }
  EXPECT_TRUE(vistos.empty());
}

// Whoever keeps the module hears that it goes, while its members are whole.
TEST(EventosDoModulo, AModuleBeingFreedTellsItsSubscribers) {
  auto* modulo = new TModuloDeDados(nullptr);
  TModuloDeDados* guardado = modulo;
  bool tabelaAindaLa = false;
  modulo->Liberado.Assina([&] {
    tabelaAindaLa = guardado->TabelaEstoque.TableName() == "Estoque.db";
    guardado = nullptr;
  });
  delete modulo;
  EXPECT_EQ(guardado, nullptr);
  EXPECT_TRUE(tabelaAindaLa);
}

TEST(PackParadox, RebuildsTheTableWithItsRecordsAndLeavesItClosed) {
  velk::test::TempFolder folder;
  TModuloDeDados modulo(nullptr);
  velk::db::Table& tabela = modulo.TabelaBackup;  // a table without a scroll handler
  tabela.SetTableName("Estoque.db");
  tabela.SetDatabaseFolder(folder.text());
  tabela.CreateTable(velk::model::FindTableLayout("Estoque.db")->def);
  tabela.Open();
  tabela.StartTransaction();
  for (int i = 0; i < 200; ++i) {
    tabela.Append();
    tabela.FieldByName("Ordem").SetAsString("AA." + std::to_string(10000 + i));
    tabela.FieldByName("Descricao").SetAsString(std::string(70, 'x'));
    tabela.Post();
  }
  tabela.Commit();
  tabela.First();
  for (int i = 0; i < 150; ++i) tabela.Delete();
  const auto arquivo = folder / "Estoque.db";
  const auto antes = std::filesystem::file_size(arquivo);

  modulo.PackParadox(tabela);
  EXPECT_FALSE(tabela.Active());
  EXPECT_LT(std::filesystem::file_size(arquivo), antes);
  tabela.Open();
  EXPECT_EQ(tabela.RecordCount(), 50);
  EXPECT_EQ(tabela.FieldByName("Ordem").AsString(), "AA.10150");
}

}  // namespace
