// The data module outside the running program: pictures by name from a copy
// of the shipped picture table, and the pack of a table file.
#include <gtest/gtest.h>
#include <windows.h>

#include "dados/modulo_de_dados.h"
#include "velk/imaging/jpeg.h"
#include "velk/model/tables.h"
#include "velk/probe/client.h"
#include "velk/test/temp_folder.h"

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

TEST_F(ModuloDeDadosTest, APictureThatCannotBeDecodedRaisesAndKeepsOrClears) {
  // The read-only table is opened again writable for the damaged row.
  velk::db::Session session;
  session.AddPassword(velk::model::kTablePassword);
  velk::db::Table graficos(session);
  graficos.SetDatabaseFolder(pasta);
  graficos.SetTableName("Graficos.db");
  graficos.Open();
  graficos.Append();
  graficos.FieldByName("Identificacao").SetAsString("ESTRAGADA");
  graficos.FieldByName("Figura").SetBytes("\xFF\xD8\xFF\xDB cortada");
  graficos.Post();
  graficos.Close();
  modulo.TabelaGraficos.Refresh();

  modulo.ExibeImagem("abertura", box, SemImagem::Mantem);
  const std::string abertura = velk::imaging::Fingerprint(box->Picture());
  try {
    modulo.ExibeImagem("ESTRAGADA", box, SemImagem::Mantem);
    ADD_FAILURE() << "no error";
  } catch (const velk::imaging::JpegError& e) {
    EXPECT_NE(std::string(e.what()).find("\"ESTRAGADA\""), std::string::npos) << e.what();
  }
  EXPECT_EQ(velk::imaging::Fingerprint(box->Picture()), abertura);
  EXPECT_THROW(modulo.ExibeImagem("ESTRAGADA", box, SemImagem::Limpa), velk::imaging::JpegError);
  EXPECT_FALSE(box->HasPicture());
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
