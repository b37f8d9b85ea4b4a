// Backup (F4) and restore (F5) of the tables the user maintains, driven
// through the probe: the copies byte for byte, a full disk in the middle of
// one table, the merge by key, the refusal of the data folder, a missing
// copy, and a backup right after a restore.
#include <algorithm>

#include "areas_fixture.h"
#include "velk/test/files.h"

namespace {

using namespace startup;

const char kSucesso[] = "Backup efetuado com sucesso!";
const char kFalha[] =
    "O Backup não pôde ser efetuado corretamente. Feche todos os programas, reinicie o computador e tente "
    "novamente.";
const char kRecuperado[] = "Recuperação do Backup feita com sucesso.";
const char kFalhaAoRecuperar[] =
    "Falha ao recuperar o Backup. Feche todos os programas, reinicie o computador e tente novamente";
const char* const kTabelas[] = {"Reparos.db", "Estoque.db", "OS.db", "ds.db"};

std::string Bytes(const std::string& path) { return velk::test::FileBytes(path).value_or("(ausente)"); }

using velk::LowerAscii;

class Backup : public areas::Areas {
 protected:
  void TearDown() override {
    SetEnvironmentVariableA("VELK_FALHA_DE_ESCRITA", nullptr);
    Areas::TearDown();
  }
  std::string Copia(const std::string& tabela) { return Dados() + "\\backup\\" + LowerAscii(tabela); }
  // F4 and its final message.
  std::string FazBackup() {
    EXPECT_TRUE(app.Command({"menuclick", "&Opções|&Fazer Backup dos Bancos de Dados"}));
    Row caixa = EsperaCaixa();
    Responde("ok");
    return caixa.size() > 2 ? caixa[2] : "";
  }
  void AbreRecuperacao() {
    ASSERT_TRUE(app.Send({"menuclick", "&Opções|&Recuperar Backup dos Bancos de Dados"}));
    ASSERT_TRUE(app.WaitUntil([&] { return Get("CaixaBackup", "visible") == "1"; }));
  }
  // OK, "Restaurar os arquivos de Backup?" answered OK, and the final message.
  std::string Recupera() {
    EXPECT_TRUE(app.Command({"click", "OK"}));
    Row pergunta = EsperaCaixa();
    EXPECT_EQ(pergunta, (Row{startup::kTitle, "question", "Restaurar os arquivos de Backup?", "okcancel"}));
    // The restore runs as the question closes, and its message follows at once.
    EXPECT_TRUE(app.Send({"boxpress", "ok"}));
    EXPECT_TRUE(app.WaitUntil([&] {
      Row box = Box();
      return box.size() == 5 && box[3] != "Restaurar os arquivos de Backup?";
    }, 30000));
    Row caixa = EsperaCaixa();
    Responde("ok");
    return caixa.size() > 2 ? caixa[2] : "";
  }
  std::vector<std::string> Ordens() {
    std::vector<std::string> ordens;
    auto t = startup::Tabelas(Dados()).Abre("Estoque.db");
    for (t->First(); !t->Eof(); t->Next()) ordens.push_back(t->FieldByName("Ordem").AsString() + "|" +
                                                             t->FieldByName("Nome").AsString());
    return ordens;
  }
};

TEST_F(Backup, CopiesEveryTableAndAFullDiskKeepsTheLastGoodCopy) {
  StartAndWait();
  EXPECT_EQ(FazBackup(), kSucesso);
  for (const char* tabela : kTabelas) {
    EXPECT_EQ(Bytes(Copia(tabela)), Bytes(Dados() + "\\" + tabela)) << tabela;
    EXPECT_NE(Bytes(Copia(tabela)), "(ausente)") << tabela;
  }
  app.Close();
  const std::string osAntes = Bytes(Copia("OS.db"));

  // Every live table changes; the copy of "os.db" meets a full disk.
  startup::Tabelas tabelas(Dados());
  tabelas.Altera("OS.db", 0, "Cliente", "Cliente alterado");
  tabelas.Altera("Estoque.db", 0, "Nome", "Nome alterado");
  SetEnvironmentVariableA("VELK_FALHA_DE_ESCRITA", "os.db");
  StartAndWait();
  EXPECT_EQ(FazBackup(), kFalha);
  EXPECT_EQ(Bytes(Copia("OS.db")), osAntes);
  EXPECT_NE(Bytes(Dados() + "\\OS.db"), osAntes);
  for (const char* tabela : {"Reparos.db", "Estoque.db", "ds.db"})
    EXPECT_EQ(Bytes(Copia(tabela)), Bytes(Dados() + "\\" + tabela)) << tabela;
  WIN32_FIND_DATAA achado{};
  HANDLE busca = FindFirstFileA((Dados() + "\\backup\\*").c_str(), &achado);
  std::vector<std::string> arquivos;
  do arquivos.push_back(LowerAscii(achado.cFileName));
  while (FindNextFileA(busca, &achado));
  FindClose(busca);
  std::sort(arquivos.begin(), arquivos.end());
  EXPECT_EQ(arquivos, (std::vector<std::string>{".", "..", "ds.db", "estoque.db", "os.db", "reparos.db"}));
}

TEST_F(Backup, RestoreMergesByKeyRefusesTheDataFolderAndReportsAMissingCopy) {
  StartAndWait();
  EXPECT_EQ(FazBackup(), kSucesso);
  app.Close();
  const std::vector<std::string> antes = Ordens();
  ASSERT_GE(antes.size(), 4u);

  // Two stock items deleted, a third changed, one cross-reference entry deleted.
  {
    auto t = startup::Tabelas(Dados()).Abre("Estoque.db");
    t->MoveTo(2);
    t->Delete();
    t->MoveTo(2);
    t->Delete();
  }
  startup::Tabelas(Dados()).Altera("Estoque.db", 0, "Nome", "Mudado");
  const int entradas = startup::Tabelas(Dados()).Contagem("ds.db");
  {
    auto t = startup::Tabelas(Dados()).Abre("ds.db");
    t->First();
    t->Delete();
  }
  std::vector<std::string> esperado = antes;
  esperado[0] = esperado[0].substr(0, esperado[0].find('|') + 1) + "Mudado";

  StartAndWait();
  EXPECT_EQ(app.Send({"get", "CBComponenteOS", "items"}).rows.size(), antes.size() - 2);
  AbreRecuperacao();
  EXPECT_EQ(Get("CaixaBackup", "caption"), "Backup dos Bancos de Dados");
  EXPECT_EQ(LowerAscii(Get("DirectoryListBox1", "directory")), LowerAscii(folder_ + "\\dados\\backup"));

  // The data folder itself, in whatever letter case, is refused.
  Escolhe("DirectoryListBox1", "DADOS");
  EXPECT_EQ(LowerAscii(Get("DirectoryListBox1", "directory")), LowerAscii(folder_ + "\\dados"));
  ASSERT_TRUE(app.Command({"click", "OK"}));
  Row recusa = EsperaCaixa();
  EXPECT_EQ(recusa.at(1), "information");
  EXPECT_EQ(recusa.at(2).rfind("O diretório selecionado é o próprio diretório de dados deste programa.", 0), 0u);
  Responde("ok");
  EXPECT_EQ(Get("CaixaBackup", "visible"), "1");

  // From "backup": both items back, the change kept; the part list follows.
  Escolhe("DirectoryListBox1", "backup");
  EXPECT_EQ(Recupera(), kRecuperado);
  EXPECT_EQ(Ordens(), esperado);
  EXPECT_EQ(startup::Tabelas(Dados()).Contagem("ds.db"), entradas);
  EXPECT_EQ(app.Send({"get", "CBComponenteOS", "items"}).rows.size(), antes.size());
  // A second restore adds nothing.
  EXPECT_EQ(Recupera(), kRecuperado);
  EXPECT_EQ(Ordens(), esperado);
  EXPECT_EQ(startup::Tabelas(Dados()).Contagem("ds.db"), entradas);

  // Without the stock copy: the failure, and the other tables still merge.
  ASSERT_TRUE(DeleteFileA((Dados() + "\\backup\\estoque.db").c_str()));
  {
    auto t = startup::Tabelas(Dados()).Abre("ds.db");
    t->First();
    t->Delete();
  }
  EXPECT_EQ(Recupera(), kFalhaAoRecuperar);
  EXPECT_EQ(startup::Tabelas(Dados()).Contagem("ds.db"), entradas);

  // A backup right after a restore: every table can be opened again.
  ASSERT_TRUE(app.Command({"click", "Cancelar"}));
  ASSERT_TRUE(app.WaitUntil([&] { return Get("CaixaBackup", "visible") != "1"; }));
  EXPECT_EQ(FazBackup(), kSucesso);
  EXPECT_EQ(Bytes(Copia("ds.db")), Bytes(Dados() + "\\ds.db"));
}

TEST_F(Backup, UnsavedRepairEditsAreAskedAboutBeforeABackupAndBeforeARestore) {
  const char kPergunta[] = "Foram feitas modificações. Deseja grava-las antes de fazer o backup?";
  // A copy to restore from, one stock item short in the live table.
  CreateDirectoryA((Dados() + "\\backup").c_str(), nullptr);
  for (const char* tabela : kTabelas)
    ASSERT_TRUE(CopyFileA((Dados() + "\\" + tabela).c_str(), Copia(tabela).c_str(), FALSE)) << tabela;
  const int itens = startup::Tabelas(Dados()).Contagem("Estoque.db");
  {
    auto t = startup::Tabelas(Dados()).Abre("Estoque.db");
    t->First();
    t->Delete();
  }
  const std::string copiaAntes = Bytes(Copia("Reparos.db"));
  StartAndWait();
  Digita("BDREquipamento", "Rádio");

  // Yes: the case is to be recorded first; the backup copies nothing and says nothing.
  const std::string caixasAntes = Caixas();
  ASSERT_TRUE(app.Command({"menuclick", "&Opções|&Fazer Backup dos Bancos de Dados"}));
  EXPECT_EQ(EsperaCaixa(), (Row{startup::kTitle, "question", kPergunta, "yesno"}));
  Responde("yes");
  ASSERT_TRUE(app.Settle());
  EXPECT_EQ(Caixas(), std::to_string(std::stoi(caixasAntes) + 1));
  EXPECT_EQ(Bytes(Copia("Reparos.db")), copiaAntes);

  // The same question before a restore: Yes restores nothing.
  AbreRecuperacao();
  ASSERT_TRUE(app.Command({"click", "OK"}));
  EXPECT_EQ(EsperaCaixa().at(2), "Restaurar os arquivos de Backup?");
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  ASSERT_TRUE(app.WaitUntil([&] {
    Row box = Box();
    return box.size() == 5 && box[3] == kPergunta;
  }));
  Responde("yes");
  ASSERT_TRUE(app.Settle());
  EXPECT_EQ(Box().at(0), "none");
  EXPECT_EQ(startup::Tabelas(Dados()).Contagem("Estoque.db"), itens - 1);
  // No: the restore goes on.
  EXPECT_TRUE(app.Command({"click", "OK"}));
  EsperaCaixa();
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  ASSERT_TRUE(app.WaitUntil([&] {
    Row box = Box();
    return box.size() == 5 && box[3] == kPergunta;
  }));
  ASSERT_TRUE(app.Send({"boxpress", "no"}));
  ASSERT_TRUE(app.WaitUntil([&] {
    Row box = Box();
    return box.size() == 5 && box[3] == kRecuperado;
  }, 30000));
  Responde("ok");
  EXPECT_EQ(startup::Tabelas(Dados()).Contagem("Estoque.db"), itens);
}

TEST_F(Backup, AFolderThatCannotBeMadeAndATableHeldForWritingAreTold) {
  // "backup" taken by a file: the folder cannot be made.
  const std::string pasta = Dados() + "\\backup";
  CloseHandle(CreateFileA(pasta.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  StartAndWait();
  EXPECT_EQ(FazBackup(),
            "Não foi possível criar o diretório de Backup. Feche todos os programas, reinicie o computador e tente "
            "novamente.");
  ASSERT_TRUE(DeleteFileA(pasta.c_str()));

  // Another program writing the stock table: its copy cannot be opened, the
  // others are made.
  HANDLE escrevendo = CreateFileA((Dados() + "\\Estoque.db").c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(escrevendo, INVALID_HANDLE_VALUE) << GetLastError();
  ASSERT_TRUE(app.Command({"menuclick", "&Opções|&Fazer Backup dos Bancos de Dados"}));
  Row aviso = EsperaCaixa();
  EXPECT_EQ(aviso, (Row{startup::kTitle, "information",
                        "Não foi possível abrir o arquivo [" + Dados() + "\\Estoque.db] para cópia.", "ok"}));
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  ASSERT_TRUE(app.WaitUntil([&] {
    Row box = Box();
    return box.size() == 5 && box[3] == kFalha;
  }, 30000));
  Responde("ok");
  CloseHandle(escrevendo);
  EXPECT_EQ(Bytes(Copia("Estoque.db")), "(ausente)");
  EXPECT_EQ(Bytes(Copia("Reparos.db")), Bytes(Dados() + "\\Reparos.db"));
}

}  // namespace
