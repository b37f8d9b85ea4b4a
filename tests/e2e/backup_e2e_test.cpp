// Backup (F4) and restore (F5) of the tables the user maintains, driven
// through the probe: the copies byte for byte, a full disk in the middle of
// one table, the merge by key, the refusal of the data folder, a missing
// copy, a damaged copy, and a backup right after a restore.
#include <algorithm>
#include <fstream>
#include <map>

#include "areas_fixture.h"
#include "imutavel.h"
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
const char kRestaurar[] = "Restaurar os arquivos de Backup?";

std::string Bytes(const std::string& path) { return velk::test::FileBytes(path).value_or("(ausente)"); }

using velk::LowerAscii;

void Grava(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  ASSERT_EQ(Bytes(path), bytes) << path;
}

class Backup : public areas::Areas {
 protected:
  void TearDown() override {
    SetEnvironmentVariableA("VELK_FALHA_DE_ESCRITA", nullptr);
    if (outro.Send({"ping"})) {
      outro.Send({"close"});
      DropUnsavedWork(outro);
      outro.WaitExit(5000);
    }
    outro.Kill();
    Areas::TearDown();
  }
  // A copy of every table in "dados\backup", as a backup makes it.
  void CriaCopias() {
    CreateDirectoryA((Dados() + "\\backup").c_str(), nullptr);
    for (const char* tabela : kTabelas)
      ASSERT_TRUE(CopyFileA((Dados() + "\\" + tabela).c_str(), Copia(tabela).c_str(), FALSE)) << tabela;
  }
  // The first record of every table deleted in the file, for a restore to
  // bring back; returns each table's count before.
  std::map<std::string, int> ApagaUmDeCada() {
    std::map<std::string, int> contagens;
    for (const char* tabela : kTabelas) {
      contagens[tabela] = startup::Tabelas(Dados()).Contagem(tabela);
      auto t = startup::Tabelas(Dados()).Abre(tabela);
      t->First();
      t->Delete();
    }
    return contagens;
  }
  // A second workbench on the same program folder (another counter).
  void StartOutro() {
    ASSERT_TRUE(outro.Start(velk::probe::WindowsPath(VELKAPP_EXE), folder_)) << GetLastError();
    ASSERT_TRUE(outro.WaitReady()) << "no probe window";
    ASSERT_TRUE(outro.WaitUntil([&] { return outro.Send({"get", "Aviso", "visible"}).Value() == "1"; }));
  }
  std::string NoOutro(const std::string& nome, const std::string& propriedade) {
    return outro.Send({"get", nome, propriedade}).Value();
  }
  // Deletes the stock item `ordem` with "Apagar" in `bancada`, answering Yes.
  void ApagaNaBancada(Client& bancada, const std::string& ordem) {
    ASSERT_TRUE(bancada.Command({"select", "PageControl1", "Estoque"}));
    ASSERT_TRUE(bancada.Command({"select", "PageControl8", "Editar"}));
    ASSERT_TRUE(bancada.Command({"settext", "EstOrdem2", ordem.substr(3)}));
    ASSERT_TRUE(bancada.Command({"settext", "EstOrdem1", ordem.substr(0, 2)}));
    ASSERT_TRUE(bancada.Command({"click", "ApagarEstoque"}));
    ASSERT_TRUE(bancada.WaitUntil([&] {
      Reply box = bancada.Send({"box"});
      return !box.rows.empty() && box.rows[0].size() == 5 && box.rows[0][4] == "yesno";
    }));
    ASSERT_TRUE(bancada.Send({"boxpress", "yes"}));
    ASSERT_TRUE(bancada.WaitUntil([&] { return bancada.Send({"box"}).Value() == "none"; }));
    ASSERT_TRUE(bancada.Command({"mark"}));
  }
  // Deletes the stock item `ordem` from the file, as another program would.
  void ApagaNoArquivo(const std::string& ordem) {
    auto t = startup::Tabelas(Dados()).Abre("Estoque.db");
    ASSERT_TRUE(t->FindKey({ordem})) << ordem;
    t->Delete();
  }
  std::string Ordem(int registro) { return startup::Tabelas(Dados()).Campo("Estoque.db", registro, "Ordem"); }

  Client outro;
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
    }));
    Row caixa = EsperaCaixa();
    Responde("ok");
    return caixa.size() > 2 ? caixa[2] : "";
  }
  // Once the box that shows `anterior` has been answered: the next box.
  Row CaixaSeguinte(const std::string& anterior) {
    EXPECT_TRUE(app.WaitUntil([&] {
      Row box = Box();
      return box.size() == 5 && box[3] != anterior;
    })) << "no box after " << anterior;
    return EsperaCaixa();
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
  const std::string entradas = Get("DBGridXR1", "rows");
  ASSERT_NE(entradas, "0");
  EXPECT_EQ(FazBackup(), kSucesso);
  // The cross-reference, closed for its copy, shows every entry again.
  EXPECT_EQ(Get("DBGridXR1", "rows"), entradas);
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
  EXPECT_EQ(Get("DBGridXR1", "rows"), std::to_string(entradas));
  EXPECT_EQ(app.Send({"get", "CBComponenteOS", "items"}).rows.size(), antes.size());
  // Its success box answered, the dialog has closed.
  ASSERT_TRUE(app.WaitUntil([&] { return Get("CaixaBackup", "visible") != "1"; }));
  // A second restore adds nothing.
  AbreRecuperacao();
  EXPECT_EQ(Recupera(), kRecuperado);
  EXPECT_EQ(Ordens(), esperado);
  EXPECT_EQ(startup::Tabelas(Dados()).Contagem("ds.db"), entradas);
  AbreRecuperacao();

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

TEST_F(Backup, ADamagedCopyIsNamedItsTableLeftAsItWasAndTheOthersRestored) {
  StartAndWait();
  EXPECT_EQ(FazBackup(), kSucesso);
  app.Close();
  std::map<std::string, int> contagens;
  for (const char* tabela : kTabelas) contagens[tabela] = startup::Tabelas(Dados()).Contagem(tabela);

  for (const char* danificada : kTabelas) {
    SCOPED_TRACE(danificada);
    // One record gone from every live table, for the restore to bring back.
    for (const char* tabela : kTabelas) {
      auto t = startup::Tabelas(Dados()).Abre(tabela);
      t->First();
      t->Delete();
    }
    // The copy cut short, as by a failing disk.
    const std::string copia = Copia(danificada);
    const std::string inteira = Bytes(copia);
    ASSERT_GT(inteira.size(), 3000u);
    Grava(copia, inteira.substr(0, 3000));
    const std::string viva = Bytes(Dados() + "\\" + danificada);

    StartAndWait();
    AbreRecuperacao();
    ASSERT_TRUE(app.Command({"click", "OK"}));
    ASSERT_EQ(EsperaCaixa().at(2), "Restaurar os arquivos de Backup?");
    ASSERT_TRUE(app.Send({"boxpress", "ok"}));
    const Row aviso = CaixaSeguinte("Restaurar os arquivos de Backup?");
    ASSERT_EQ(aviso.size(), 4u);
    EXPECT_EQ(aviso[1], "warning");
    // The copy's folder as the dialog names it (its letter case may differ).
    EXPECT_EQ(LowerAscii(aviso[2]),
              LowerAscii("A cópia de segurança \"" + copia + "\" está danificada ou não é uma cópia da tabela \"" +
                         danificada +
                         "\", e não pôde ser lida. Essa tabela fica como estava; as demais tabelas são "
                         "recuperadas. Faça um novo backup ou escolha a pasta de outra cópia."));
    ASSERT_TRUE(app.Send({"boxpress", "ok"}));
    const Row fim = CaixaSeguinte(aviso[2]);
    EXPECT_EQ(fim, (Row{startup::kTitle, "information", kFalhaAoRecuperar, "ok"}));
    Responde("ok");
    EXPECT_EQ(Caixas(), "3");
    EXPECT_EQ(Bytes(Dados() + "\\" + danificada), viva);
    for (const char* tabela : kTabelas)
      EXPECT_EQ(startup::Tabelas(Dados()).Contagem(tabela), contagens[tabela] - (tabela == danificada)) << tabela;
    app.Close();
    Grava(copia, inteira);
  }
}

TEST_F(Backup, ALiveTableThatCannotBeWrittenIsLeftAsItWasAndTheOthersRestored) {
  StartAndWait();
  EXPECT_EQ(FazBackup(), kSucesso);
  app.Close();
  std::map<std::string, int> contagens = ApagaUmDeCada();
  StartAndWait();
  const std::string viva = Bytes(Dados() + "\\Estoque.db");
  // Another program reading the stock table: the restore's appends are made
  // but cannot be committed.
  startup::Tabelas leitor(Dados());
  auto estoque = leitor.Abre("Estoque.db");
  estoque->BeginRead();
  estoque->First();
  ASSERT_TRUE(estoque->FindKey({estoque->FieldByName("Ordem").AsString()}));

  AbreRecuperacao();
  ASSERT_TRUE(app.Command({"click", "OK"}));
  ASSERT_EQ(EsperaCaixa().at(2), "Restaurar os arquivos de Backup?");
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  const Row erro = CaixaSeguinte("Restaurar os arquivos de Backup?");
  ASSERT_EQ(erro.size(), 4u);
  EXPECT_EQ(erro[1], "error");
  EXPECT_NE(erro[2].find("\"Estoque.db\": a tabela está em uso por outro programa"), std::string::npos) << erro[2];
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  EXPECT_EQ(CaixaSeguinte(erro[2]), (Row{startup::kTitle, "information", kFalhaAoRecuperar, "ok"}));
  Responde("ok");
  estoque->EndRead();
  estoque.reset();
  EXPECT_EQ(Bytes(Dados() + "\\Estoque.db"), viva);
  for (const char* tabela : kTabelas)
    EXPECT_EQ(startup::Tabelas(Dados()).Contagem(tabela), contagens[tabela] - (std::string(tabela) == "Estoque.db"))
        << tabela;
  // The stock grid still reads its table, and a second restore completes it.
  EXPECT_EQ(Recupera(), kRecuperado);
  EXPECT_EQ(startup::Tabelas(Dados()).Contagem("Estoque.db"), contagens["Estoque.db"]);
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
  }));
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
  }));
  Responde("ok");
  CloseHandle(escrevendo);
  EXPECT_EQ(Bytes(Copia("Estoque.db")), "(ausente)");
  EXPECT_EQ(Bytes(Copia("Reparos.db")), Bytes(Dados() + "\\Reparos.db"));
}

// Rows deleted from the stock file under open tables, one by a second
// workbench's "Apagar", one by another program: the restore puts both back,
// deciding from the file, and both workbenches' grids show the file.
TEST_F(Backup, ARestoreAfterRowsWereDeletedUnderOpenTablesPutsThemBackAndEveryGridShowsTheFile) {
  CriaCopias();
  const std::vector<std::string> antes = Ordens();
  const std::string itens = std::to_string(antes.size());
  const std::string x = Ordem(1), y = Ordem(2);
  StartAndWait();
  StartOutro();
  Escolhe("PageControl1", "Estoque");
  ASSERT_EQ(Get("DBGridEst1", "rows"), itens);
  ApagaNaBancada(outro, x);
  ApagaNoArquivo(y);
  ASSERT_EQ(startup::Tabelas(Dados()).Contagem("Estoque.db"), static_cast<int>(antes.size()) - 2);

  AbreRecuperacao();
  EXPECT_EQ(Recupera(), kRecuperado);
  EXPECT_EQ(Ordens(), antes);
  EXPECT_EQ(Get("DBGridEst1", "rows"), itens);
  // The other workbench did nothing since its "Apagar": its grid follows the file.
  EXPECT_TRUE(outro.WaitUntil([&] { return NoOutro("DBGridEst1", "rows") == itens; }, 15000))
      << NoOutro("DBGridEst1", "rows") << " rows, " << itens << " in the file";
  EXPECT_EQ(NoOutro("DBGridEst1", "rows"), itens);
}

// The tables folder and its tables made unwritable after rows were deleted
// under the open stock table: the restore reports the table it could not
// write and why, then the failure; nothing is said to be restored that is
// not in the file, and the grid shows the file. Writable again, the same
// restore puts the rows back.
TEST_F(Backup, ARestoreIntoATablesFolderThatCannotBeWrittenIsReportedAndTheGridShowsTheFile) {
  CriaCopias();
  const std::vector<std::string> antes = Ordens();
  const std::string x = Ordem(1), y = Ordem(2);
  StartAndWait();
  Escolhe("PageControl1", "Estoque");
  ASSERT_EQ(Get("DBGridEst1", "rows"), std::to_string(antes.size()));
  ApagaNoArquivo(y);
  ApagaNaBancada(app, x);
  const int noArquivo = static_cast<int>(antes.size()) - 2;
  ASSERT_EQ(startup::Tabelas(Dados()).Contagem("Estoque.db"), noArquivo);
  const std::string estoque = Bytes(Dados() + "\\Estoque.db");

  std::vector<std::string> caminhos{Dados()};
  for (const char* tabela : kTabelas) caminhos.push_back(Dados() + "\\" + tabela);
  e2e::Imutavel imutavel(caminhos);
  ASSERT_TRUE(imutavel.Pronto()) << "chattr +i";
  AbreRecuperacao();
  ASSERT_TRUE(app.Command({"click", "OK"}));
  ASSERT_EQ(EsperaCaixa().at(2), kRestaurar);
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  const Row erro = CaixaSeguinte(kRestaurar);
  ASSERT_EQ(erro.size(), 4u);
  EXPECT_EQ(erro[1], "error");
  EXPECT_EQ(erro[2].rfind("Não foi possível", 0), 0u) << erro[2];
  EXPECT_NE(erro[2].find("\"Estoque.db\""), std::string::npos) << erro[2];
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  EXPECT_EQ(CaixaSeguinte(erro[2]), (Row{startup::kTitle, "information", kFalhaAoRecuperar, "ok"}));
  Responde("ok");
  EXPECT_EQ(Bytes(Dados() + "\\Estoque.db"), estoque);
  EXPECT_EQ(Get("DBGridEst1", "rows"), std::to_string(noArquivo));

  ASSERT_TRUE(imutavel.Libera()) << "chattr -i";
  EXPECT_EQ(Recupera(), kRecuperado);
  EXPECT_EQ(Ordens(), antes);
  EXPECT_EQ(Get("DBGridEst1", "rows"), std::to_string(antes.size()));
}

// One table file that cannot be written (the folder can): that table is
// named with the cause and left as it was, the others are restored.
TEST_F(Backup, ATableFileThatCannotBeWrittenIsNamedAndTheOthersAreRestored) {
  CriaCopias();
  std::map<std::string, int> contagens = ApagaUmDeCada();
  StartAndWait();
  const std::string estoque = Bytes(Dados() + "\\Estoque.db");
  e2e::Imutavel imutavel({Dados() + "\\Estoque.db"});
  ASSERT_TRUE(imutavel.Pronto()) << "chattr +i";
  AbreRecuperacao();
  ASSERT_TRUE(app.Command({"click", "OK"}));
  ASSERT_EQ(EsperaCaixa().at(2), kRestaurar);
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  const Row erro = CaixaSeguinte(kRestaurar);
  ASSERT_EQ(erro.size(), 4u);
  EXPECT_EQ(erro[1], "error");
  EXPECT_NE(erro[2].find("\"Estoque.db\""), std::string::npos) << erro[2];
  ASSERT_TRUE(app.Send({"boxpress", "ok"}));
  EXPECT_EQ(CaixaSeguinte(erro[2]), (Row{startup::kTitle, "information", kFalhaAoRecuperar, "ok"}));
  Responde("ok");
  ASSERT_TRUE(imutavel.Libera()) << "chattr -i";
  EXPECT_EQ(Bytes(Dados() + "\\Estoque.db"), estoque);
  for (const char* tabela : kTabelas)
    EXPECT_EQ(startup::Tabelas(Dados()).Contagem(tabela), contagens[tabela] - (std::string(tabela) == "Estoque.db"))
        << tabela;
}

}  // namespace
