/*
 * Sets up the data module, then opens, maintains and closes its data. The constructor names the
 * session, points each table at its file and each query at its SQL, and wraps eleven of those data
 * sets in data sources that the module owns. AbreBancosDeDados makes the session's private folder,
 * then closes, relocates and reopens every startup table, and reopens one query, in the program's
 * "dados" folder. While the program runs, AdiantaAsOrdens and SegueOsArquivos read key orders
 * ahead and reload changed files; their errors go to the trace instead of being raised.
 * FechaConjuntosDeDados closes every data set and drops the session's passwords, and the
 * destructor announces Liberado before deleting what the module owns.
 */
#include "dados/modulo_de_dados.h"

#include <windows.h>

#include "dados/programa.h"
#include "velk/model/tables.h"
#include "velk/trace.h"
#include "velk/ui/application.h"
#include "velk/ui/message_box.h"

using namespace velk;
using namespace velk::ui;

// The one module that the other areas reach. It stays null until something assigns it, and the
// destructor resets it only while it still points at the module being freed.
TModuloDeDados* ModuloDeDados = nullptr;

TModuloDeDados::TModuloDeDados(Component* owner) : Component(owner) {
  SetName("ModuloDeDados");
  Session1.SetName("SessionCorrente");
  // The lambda captures this, so every password request from the session runs Session1Password on
  // this module.
  Session1.SetOnPassword([this](db::Session& session, bool& retry) { Session1Password(session, retry); });

  TabelaTransistores.SetTableName("Transistores.db");
  TabelaDiodosR.SetTableName("DiodosR.db");
  TabelaDiodosZ.SetTableName("DiodosZ.db");
  TabelaIntegrados.SetTableName("Integrados.db");
  TabelaGraficos.SetTableName("Graficos.db");
  // The picture table is opened read-only, and AbreBancosDeDados does not move it to its first
  // record as it does the other tables.
  TabelaGraficos.SetReadOnly(true);
  TabelaBDR.SetTableName("Reparos.db");
  TabelaEstoque.SetTableName("Estoque.db");
  TabelaOS.SetTableName("OS.db");
  // Here the queries only get their SQL. AbreBancosDeDados gives them their folder but opens only
  // PesquisarDS.
  PesquisarTransistores.SetSql("select * from transistores.db");
  PesquisarDiodosR.SetSql("select * from diodosr.db");
  PesquisarDiodosZ.SetSql("select * from diodosz.db");
  PesquisarEstoque.SetSql("select * from estoque.db");
  PesquisarDS.SetSql("select * from ds.db");

  // Each data source is owned by this module, so the destructor's deletion loop frees it. It
  // refers to a member data set, which is destroyed only after the destructor body has run.
  FonteDeDadosTransistores = NovaFonte("FonteDeDadosTransistores", TabelaTransistores);
  FonteDeDadosDiodosR = NovaFonte("FonteDeDadosDiodosR", TabelaDiodosR);
  FonteDeDadosDiodosZ = NovaFonte("FonteDeDadosDiodosZ", TabelaDiodosZ);
  FonteDeDadosBDR = NovaFonte("FonteDeDadosBDR", TabelaBDR);
  FonteDeDadosEstoque = NovaFonte("FonteDeDadosEstoque", TabelaEstoque);
  FonteDeDadosTabelaOS = NovaFonte("FonteDeDadosTabelaOS", TabelaOS);
  FonteDeDadosPesquisarTransistores = NovaFonte("FonteDeDadosPesquisarTransistores", PesquisarTransistores);
  FonteDeDadosPesquisarDiodosR = NovaFonte("FonteDeDadosPesquisarDiodosR", PesquisarDiodosR);
  FonteDeDadosPesquisarDiodosZ = NovaFonte("FonteDeDadosPesquisarDiodosZ", PesquisarDiodosZ);
  FontedeDadosPesquisarEstoque = NovaFonte("FontedeDadosPesquisarEstoque", PesquisarEstoque);
  FonteDeDadosPesquisarDS = NovaFonte("FonteDeDadosPesquisarDS", PesquisarDS);
}

TModuloDeDados::~TModuloDeDados() {
  // Subscribers hear Liberado while every table and data source still exists, so they can drop
  // their references first.
  Liberado.Dispara();
  // The data sources go before the data sets they join to the controls.
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  if (ModuloDeDados == this) ModuloDeDados = nullptr;
}

// The data source keeps the address of `dados`, so that data set must outlive it. For this
// module's members it does.
DataSource* TModuloDeDados::NovaFonte(const char* nome, db::DataSet& dados) {
  auto* fonte = new DataSource(this, &dados);
  fonte->SetName(nome);
  return fonte;
}

// For example, a program folder of "C:\Oficina" gives "C:\Oficina\dados\". The trailing backslash
// lets a table name follow directly.
std::string TModuloDeDados::DiretorioDosDados() { return DiretorioDoPrograma + "\\dados\\"; }

// Clears all five events, so a later Dispara call, including Liberado's call in the destructor,
// reaches no area that has been freed.
void TModuloDeDados::EsqueceAssinantes() {
  EstoqueGravado.Esquece();
  EstoqueMovidoPorOutraArea.Esquece();
  ReferenciaCruzadaLiberada.Esquece();
  ConfereAlteracoesPendentes.Esquece();
  Liberado.Esquece();
}

namespace {

const char kErroDiretorioTemporario[] = "Ocorreu um erro ao criar diretório temporário.";

// The private folder (one level: "dados" itself must exist). Something that
// is there but is not a folder counts as a failure too.
bool CriaDiretorioTemporario(const std::string& pasta) {
  // A path that exists counts as success only if it is a folder. A missing path is created.
  DWORD atributos = GetFileAttributesA(pasta.c_str());
  if (atributos != INVALID_FILE_ATTRIBUTES) return (atributos & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return CreateDirectoryA(pasta.c_str(), nullptr) != FALSE;
}

}  // namespace

void TModuloDeDados::AbreBancosDeDados() {
  // The session's private folder sits inside the tables' folder, "<program folder>\dados\temp".
  const std::string temporario = DiretorioDoPrograma + "\\dados\\temp";
  if (!CriaDiretorioTemporario(temporario)) {
    ShowMessageBox(kErroDiretorioTemporario, MessageKind::Error);
    // The opening goes on (the tables may well be there: only the private
    // folder is missing); the program ends once control is back in its
    // message loop.
    Application.Terminate();
  }
  // This is set even after a failure above, because the opening goes on until the message loop
  // ends the program.
  Session1.SetPrivateFolder(temporario);
  Session1.SetName("SessionCorrente");

  const std::string pasta = DiretorioDosDados();
  const auto tabelas = TabelasAbertasNoInicio();
  // The tables are handled in the order of TabelasAbertasNoInicio, so the picture table comes
  // first. Each one is closed before its folder and name are set, so a second call reopens it from
  // those values.
  for (const auto& t : tabelas) {
    t.tabela->Close();
    t.tabela->SetDatabaseFolder(pasta);
    t.tabela->SetTableName(t.nome);
    // The "abre"/"abre-fim" pair in the trace shows how long each opening took. If Open throws, a
    // table with no "abre-fim" marks the one that failed.
    Trace("abre", t.nome);
    t.tabela->Open();
    Trace("abre-fim", t.nome);
    if (t.tabela != &TabelaGraficos) t.tabela->First();
  }
  // The five queries are only closed and given the folder. All but PesquisarDS stay closed until
  // an area opens them.
  for (db::Query* consulta :
       {&PesquisarTransistores, &PesquisarDiodosR, &PesquisarDiodosZ, &PesquisarEstoque, &PesquisarDS}) {
    consulta->Close();
    consulta->SetDatabaseFolder(pasta);
  }
  PesquisarDS.Open();
  // TabelaAtualiza is given only a folder and is left closed.
  TabelaAtualiza.Close();
  TabelaAtualiza.SetDatabaseFolder(pasta);
}

// The list is built anew on each call. It holds pointers to this module's members, so it is valid
// only while the module lives. AdiantaAsOrdens walks the same list in the same order.
std::array<TModuloDeDados::TabelaDoModulo, 8> TModuloDeDados::TabelasAbertasNoInicio() {
  return {{
      {&TabelaGraficos, "Graficos.db"},   {&TabelaBDR, "Reparos.db"},        {&TabelaTransistores, "Transistores.db"},
      {&TabelaDiodosR, "DiodosR.db"},     {&TabelaDiodosZ, "DiodosZ.db"},    {&TabelaIntegrados, "Integrados.db"},
      {&TabelaEstoque, "Estoque.db"},     {&TabelaOS, "OS.db"},
  }};
}

// Closed tables, and tables already in ordemFalhou_, are passed over. The method returns true as
// soon as one table reports rows still to read, so the idle caller calls again. It returns false
// once every active table is done or has failed.
bool TModuloDeDados::AdiantaAsOrdens(std::size_t linhas) {
  for (const TabelaDoModulo& t : TabelasAbertasNoInicio()) {
    if (!t.tabela->Active() || ordemFalhou_.count(t.tabela)) continue;
    bool falta = false;
    try {
      falta = t.tabela->ReadOrderAhead(linhas);
    } catch (const db::Error& e) {
      // Said when the user next reaches the table; it is not read ahead again.
      Trace("ordem", std::string(t.nome) + " " + e.what());
      // Kept by pointer for the rest of the module's life; nothing here ever removes an entry.
      ordemFalhou_.insert(t.tabela);
      continue;
    }
    if (falta) return true;  // one table a call, so a call stays short
  }
  return false;
}

void TModuloDeDados::Session1Password(db::Session& session, bool& retry) {
  session.AddPassword(model::kTablePassword);
  retry = true;
}

// Each table is tried on its own, so an error in one does not stop the others being checked on the
// same call.
void TModuloDeDados::SegueOsArquivos() {
  const struct {
    db::Table* tabela;
    const char* nome;
  } tabelas[] = {{&TabelaBDR, "TabelaBDR"}, {&TabelaEstoque, "TabelaEstoque"}, {&TabelaOS, "TabelaOS"}};
  for (const auto& t : tabelas) {
    bool mudou = false;
    try {
      mudou = t.tabela->FollowFile();
    } catch (const db::Error& e) {
      // Said when the user next reaches the table, not every time it is looked at.
      Trace("arquivos", std::string(t.nome) + " " + e.what());
      continue;
    }
    // The record count is traced only when FollowFile reports that the file was read again.
    if (mudou) Trace("arquivos", std::string(t.nome) + " lida de novo " + std::to_string(t.tabela->RecordCount()));
  }
}

// The eight tables are closed first, then the five queries. TabelaBackup and TabelaAtualiza are
// not in the list and are left as they are.
void TModuloDeDados::FechaConjuntosDeDados() {
  struct {
    db::DataSet* dados;
    const char* nome;
  } ordem[] = {
      {&TabelaTransistores, "TabelaTransistores"},
      {&TabelaDiodosR, "TabelaDiodosR"},
      {&TabelaDiodosZ, "TabelaDiodosZ"},
      {&TabelaBDR, "TabelaBDR"},
      {&TabelaGraficos, "TabelaGraficos"},
      {&TabelaIntegrados, "TabelaIntegrados"},
      {&TabelaOS, "TabelaOS"},
      {&TabelaEstoque, "TabelaEstoque"},
      {&PesquisarTransistores, "PesquisarTransistores"},
      {&PesquisarDiodosR, "PesquisarDiodosR"},
      {&PesquisarDiodosZ, "PesquisarDiodosZ"},
      {&PesquisarEstoque, "PesquisarEstoque"},
      {&PesquisarDS, "PesquisarDS"},
  };
  for (const auto& d : ordem) {
    d.dados->Close();
    Trace("fecha", d.nome);
  }
  // The passwords are removed only after all thirteen data sets are closed.
  Session1.RemoveAllPasswords();
  Trace("fecha", "Session1 senhas");
}
