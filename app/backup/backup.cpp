#include "backup/backup.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "dados/modulo_de_dados.h"
#include "dados/programa.h"
#include "velk/db/table.h"
#include "velk/model/tables.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"
#include "velk/trace.h"
#include "velk/ui/application.h"
#include "velk/ui/message_box.h"

using namespace velk::ui;

namespace {

const char kPerguntaGravarAntesDoBackup[] = "Foram feitas modificações. Deseja grava-las antes de fazer o backup?";
const char kBackupComSucesso[] = "Backup efetuado com sucesso!";
const char kBackupFalhou[] =
    "O Backup não pôde ser efetuado corretamente. Feche todos os programas, reinicie o computador e tente "
    "novamente.";
const char kRecuperacaoComSucesso[] = "Recuperação do Backup feita com sucesso.";
const char kRecuperacaoFalhou[] =
    "Falha ao recuperar o Backup. Feche todos os programas, reinicie o computador e tente novamente";

constexpr DWORD kBloco = 8192;

std::string NomeDoArquivo(const std::string& caminho) {
  const std::size_t barra = caminho.find_last_of("\\/");
  return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

bool FalhaSimulada(const std::string& origem) {
  char nome[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableA(kFalhaDeEscritaSimulada, nome, sizeof(nome));
  return n > 0 && n < sizeof(nome) && velk::EqualNoCase(nome, NomeDoArquivo(origem));
}

bool Existe(const std::string& caminho) { return GetFileAttributesA(caminho.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool EhPasta(const std::string& caminho) {
  const DWORD atributos = GetFileAttributesA(caminho.c_str());
  return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY);
}

// The user answers about unsaved edits (the repair case's): true when they
// should be recorded first (the backup or restore stops).
bool GravarAntes(TModuloDeDados& dados) {
  bool pendentes = false;
  dados.ConfereAlteracoesPendentes.Dispara(pendentes);
  return pendentes &&
         ShowMessageBox(kPerguntaGravarAntesDoBackup, MessageKind::Question, MessageButtons::YesNo) ==
             MessageResult::Yes;
}

std::string PastaDoBackup() { return DiretorioDoPrograma + "\\dados\\backup"; }

// The files of one table copied beside their old copies under temporary
// names, then moved over them once every one is whole: a failure leaves the
// last good copy as it was and no temporary file behind.
bool CopiaTabela(const std::string& tabela) {
  const std::string dados = DiretorioDoPrograma + "\\dados\\";
  const std::string destino = PastaDoBackup() + "\\";
  std::vector<std::string> novos;
  bool copiou = true;
  for (const std::string& arquivo : velk::db::TableFiles(tabela)) {
    const std::string final = destino + velk::LowerCp1252(arquivo);
    const std::string novo = final + ".novo";
    if (!CopyFile(dados + arquivo, novo, final)) {
      copiou = false;
      break;
    }
    novos.push_back(novo);
  }
  if (copiou) {
    for (const std::string& novo : novos) {
      const std::string final = novo.substr(0, novo.size() - 5);
      if (!MoveFileExA(novo.c_str(), final.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        copiou = false;
        break;
      }
    }
  }
  for (const std::string& novo : novos) DeleteFileA(novo.c_str());
  velk::Trace("backup", tabela + (copiou ? " copiada" : " falhou"));
  return copiou;
}

// How a table is restored: its file, the key looked up in the live table,
// and the fields an appended record takes from the copy, by type.
using Campos = std::vector<const char*>;
struct Mesclagem {
  const char* nome;
  Campos chave, texto, numeros, inteiros;
};

// One record of the copy, in the order of the Mesclagem's lists.
struct Registro {
  std::vector<std::string> chave, texto;
  std::vector<double> numeros;
  std::vector<std::int32_t> inteiros;
};

bool CopiaPresente(const std::string& pasta, const std::string& tabela) {
  for (const std::string& arquivo : velk::db::TableFiles(tabela))
    if (!Existe(pasta + "\\" + velk::LowerCp1252(arquivo))) return false;
  return true;
}

// The copy of `tabela` in `pasta`, read-only, as the data module's backup table.
velk::db::Table& AbreCopia(TModuloDeDados& dados, const std::string& pasta, const std::string& tabela) {
  velk::db::Table& copia = dados.TabelaBackup;
  copia.Close();
  copia.SetReadOnly(true);
  copia.SetDatabaseFolder(pasta + "\\");
  copia.SetTableName(tabela);
  copia.Open();
  return copia;
}

std::string CopiaIlegivel(const std::string& arquivo, const char* tabela) {
  return "A cópia de segurança \"" + arquivo + "\" está danificada ou não é uma cópia da tabela \"" + tabela +
         "\", e não pôde ser lida. Essa tabela fica como estava; as demais tabelas são recuperadas. Faça um "
         "novo backup ou escolha a pasta de outra cópia.";
}

// Every record of the copy, read whole before the live table is touched, so
// a damaged copy changes nothing. A copy that cannot be read is told,
// naming the copy's file (the data layer would name the table, as if the
// live one were damaged), and gives false.
bool LeCopia(TModuloDeDados& dados, const std::string& pasta, const Mesclagem& m, std::vector<Registro>& registros) {
  velk::db::Table& copia = dados.TabelaBackup;
  try {
    AbreCopia(dados, pasta, m.nome);
    {
      const velk::db::ScopedRead leitura(copia);
      for (copia.First(); !copia.Eof(); copia.Next()) {
        Registro& r = registros.emplace_back();
        for (const char* campo : m.chave) r.chave.push_back(copia.FieldByName(campo).AsString());
        for (const char* campo : m.texto) r.texto.push_back(copia.FieldByName(campo).AsString());
        for (const char* campo : m.numeros) r.numeros.push_back(copia.FieldByName(campo).AsFloat());
        for (const char* campo : m.inteiros) r.inteiros.push_back(copia.FieldByName(campo).AsInteger());
      }
    }
    copia.Close();
    return true;
  } catch (const velk::db::Error& e) {
    velk::Trace("restauracao", std::string(m.nome) + " copia ilegivel: " + e.what());
    copia.Close();
    registros.clear();
    ShowMessageBox(CopiaIlegivel(pasta + "\\" + velk::LowerCp1252(m.nome), m.nome), MessageKind::Warning);
    return false;
  }
}

// Appends to the table file each record of the copy whose key the file
// lacks, through `escrita`, a table of its own opened on the file now: what
// is put back is decided by what the file holds, not by a data set that may
// still list rows another program or workbench deleted since it read them.
// All in one transaction: a failure (a locked table, a full disk, a folder
// or file that cannot be written) is shown as the data layer tells it,
// naming the table and the cause, and rolls every append back, so the file
// is left as it was.
bool Mescla(const std::vector<Registro>& registros, velk::db::Table& escrita, const Mesclagem& m) {
  try {
    escrita.Close();
    escrita.SetDatabaseFolder(TModuloDeDados::DiretorioDosDados());
    escrita.SetTableName(m.nome);
    escrita.Open();
    // The transaction (the file's write lock) begins with the first record
    // to put back, whose key is looked up again under it: a table that
    // lacks nothing is not written at all.
    int acrescentados = 0;
    for (const Registro& r : registros) {
      if (escrita.FindKey(r.chave)) continue;
      if (!escrita.InTransaction()) {
        escrita.StartTransaction();
        if (escrita.FindKey(r.chave)) continue;
      }
      escrita.Append();
      for (std::size_t i = 0; i < m.texto.size(); ++i) escrita.FieldByName(m.texto[i]).SetAsString(r.texto[i]);
      for (std::size_t i = 0; i < m.numeros.size(); ++i)
        escrita.FieldByName(m.numeros[i]).SetAsFloat(r.numeros[i]);
      for (std::size_t i = 0; i < m.inteiros.size(); ++i)
        escrita.FieldByName(m.inteiros[i]).SetAsInteger(r.inteiros[i]);
      escrita.Post();
      ++acrescentados;
    }
    if (escrita.InTransaction()) escrita.Commit();
    velk::Trace("restauracao", std::string(m.nome) + " " + std::to_string(acrescentados) + " acrescentados");
    escrita.Close();
    return true;
  } catch (const velk::db::Error& e) {
    velk::Trace("restauracao", std::string(m.nome) + " nao mesclada: " + e.what());
    if (escrita.Active() && escrita.InTransaction()) {
      try {
        escrita.Rollback();
      } catch (const velk::db::Error& r) {
        // The connection drops an unfinished transaction when it closes.
        velk::Trace("restauracao", std::string("rollback: ") + r.what());
      }
    }
    escrita.Close();
    Application.HandleException(e);
    return false;
  }
}

// The data module's table of a restored file reads the file again, so its
// grids show what the file holds now (rows deleted elsewhere gone, the
// appended ones in), on its first record.
void LeDeNovo(velk::db::Table& viva) {
  if (!viva.Active()) viva.Open();
  viva.Refresh();
  viva.First();
}

}  // namespace

bool CopyFile(const std::string& origem, const std::string& destino, const std::string& nomeDoDestino) {
  HANDLE fonte = CreateFileA(origem.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (fonte == INVALID_HANDLE_VALUE) {
    ShowMessageBox("Não foi possível abrir o arquivo [" + origem + "] para cópia.", MessageKind::Information);
    return false;
  }
  const auto fechaFonte = velk::OnScopeExit([&fonte] {
    if (fonte != INVALID_HANDLE_VALUE) CloseHandle(fonte);
  });
  HANDLE alvo = CreateFileA(destino.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (alvo == INVALID_HANDLE_VALUE) {
    // The table is free again while the message waits for the user.
    CloseHandle(fonte);
    fonte = INVALID_HANDLE_VALUE;
    ShowMessageBox("Não foi possível abrir o arquivo de destino: " + (nomeDoDestino.empty() ? destino : nomeDoDestino) +
                       ".",
                   MessageKind::Information);
    return false;
  }
  const bool simulada = FalhaSimulada(origem);
  bool certo = true;
  std::vector<char> bloco(kBloco);
  for (;;) {
    DWORD lidos = 0;
    if (!ReadFile(fonte, bloco.data(), kBloco, &lidos, nullptr)) {
      certo = false;
      break;
    }
    if (lidos > 0) {
      DWORD gravados = 0;
      if (simulada || !WriteFile(alvo, bloco.data(), lidos, &gravados, nullptr) || gravados != lidos) {
        certo = false;
        break;
      }
    }
    if (lidos < kBloco) break;
  }
  if (certo && !FlushFileBuffers(alvo)) certo = false;
  if (!CloseHandle(alvo)) certo = false;
  if (!certo) DeleteFileA(destino.c_str());
  return certo;
}

void BackupGeral(TModuloDeDados& dados) {
  if (GravarAntes(dados)) return;
  const std::string pasta = PastaDoBackup();
  // Something else by that name (a file) counts as a folder that cannot be made.
  if (!EhPasta(pasta) && !CreateDirectoryA(pasta.c_str(), nullptr)) {
    ShowMessageBox(
        "Não foi possível criar o diretório de Backup. Feche todos os programas, reinicie o computador e tente "
        "novamente.",
        MessageKind::Information);
    return;
  }
  bool falhou = false;
  const struct {
    velk::db::Table* tabela;
    const char* nome;
  } tabelas[] = {{&dados.TabelaBDR, "Reparos.db"}, {&dados.TabelaEstoque, "Estoque.db"}, {&dados.TabelaOS, "OS.db"}};
  for (const auto& t : tabelas) {
    t.tabela->Close();
    if (!CopiaTabela(t.nome)) falhou = true;
    t.tabela->SetDatabaseFolder(TModuloDeDados::DiretorioDosDados());
    t.tabela->SetTableName(t.nome);
    t.tabela->Open();
    t.tabela->First();
  }
  dados.PesquisarDS.Close();
  dados.TabelaAtualiza.Close();
  if (!CopiaTabela("ds.db")) falhou = true;
  dados.ReferenciaCruzadaLiberada.Dispara();
  ShowMessageBox(falhou ? kBackupFalhou : kBackupComSucesso, MessageKind::Information);
}

bool RecuperaBackupGeral(TModuloDeDados& dados, const std::string& pastaEscolhida) {
  if (GravarAntes(dados)) return false;
  std::string pasta = pastaEscolhida;
  while (pasta.size() > 3 && pasta.back() == '\\') pasta.pop_back();
  // The copy and the live cross-reference are closed however the merge
  // ends, so the next backup can open "ds.db".
  const auto fecha = velk::OnScopeExit([&dados] {
    dados.TabelaBackup.Close();
    dados.TabelaAtualiza.Close();
  });
  // A table whose copy is missing, cannot be read or cannot be merged is
  // left as it was; the others are still restored.
  bool falhou = false;
  const auto recupera = [&](const Mesclagem& m, velk::db::Table& escrita) {
    std::vector<Registro> registros;
    if (!CopiaPresente(pasta, m.nome)) {
      velk::Trace("restauracao", std::string(m.nome) + " ausente");
    } else if (LeCopia(dados, pasta, m, registros) && Mescla(registros, escrita, m)) {
      return true;
    }
    falhou = true;
    return false;
  };

  // The cross-reference is written through TabelaAtualiza; its query is
  // closed meanwhile and given back afterwards.
  const Mesclagem referencia{"ds.db", {"Original", "Fabricante"},
                             {"Original", "Fabricante", "Descricao", "Similar", "Equivalente"}, {}, {}};
  const bool referenciaPresente = CopiaPresente(pasta, referencia.nome);
  if (referenciaPresente) dados.PesquisarDS.Close();
  recupera(referencia, dados.TabelaAtualiza);
  if (referenciaPresente) dados.ReferenciaCruzadaLiberada.Dispara();

  const struct {
    velk::db::Table* viva;
    Mesclagem m;
  } tabelas[] = {
      {&dados.TabelaBDR,
       {"Reparos.db", {"Fabricante", "Equipamento", "Modelo", "Defeito"},
        {"Fabricante", "Equipamento", "Modelo", "Defeito", "Descricao"}, {}, {}}},
      {&dados.TabelaEstoque,
       {"Estoque.db", {"Ordem"}, {"Ordem", "Ordem1", "Ordem2", "Codigo", "Nome", "Unidade", "Descricao"},
        {"Custo", "Venda"}, {"Estoque"}}},
      {&dados.TabelaOS,
       {"OS.db", {"Serie"},
        {"Serie", "Cliente", "Endereco", "Telefone", "Equipamento", "Defeito", "MaoDeObra", "Data", "Peca",
         "Quantidade", "Valor"},
        {}, {}}},
  };
  for (const auto& t : tabelas) {
    velk::db::Table escrita(dados.Session1);
    recupera(t.m, escrita);
    // Whether or not anything was put back, the grids show the file: rows
    // deleted under them are gone from them too.
    try {
      LeDeNovo(*t.viva);
    } catch (const velk::db::Error& e) {
      falhou = true;
      Application.HandleException(e);
    }
    if (t.viva == &dados.TabelaEstoque) dados.EstoqueGravado.Dispara();
  }
  ShowMessageBox(falhou ? kRecuperacaoFalhou : kRecuperacaoComSucesso, MessageKind::Information);
  return !falhou;
}
