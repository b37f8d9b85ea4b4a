/*
 * Writes and deletes one record of a tab through a table opened for that one call by AbreArquivo,
 * talking to the user through message boxes. LeRegistroAtual captures a record's key and values
 * when the edits are filled, and SeForOMesmo passes that capture on only while the edits still
 * carry the same key. GravaRegistro then edits the stored record starting from the captured
 * values, or appends a new one. A RecordChanged failure from that write is caught there, and the
 * stored record is shown again through `reexibe`. ConfirmaDescarte and ChavePreenchida are the
 * guards a tab runs before a command, and ApagaRegistro finds the record, asks the user, then
 * deletes it.
 */
#include "comum/gravacao.h"

#include "velk/ui/message_box.h"

using namespace velk::ui;

namespace comum {

namespace {

const char kForamFeitasModificacoes[] = "Foram feitas modificações. Deseja grava-las?";
const char kRecarregado[] = "\r\n\r\nO registro foi recarregado: a tela o mostra como está gravado agora.";

}  // namespace

velk::db::Table& AbreArquivo(velk::db::Table& tabela, const ArquivoDeTabela& arquivo) {
  tabela.SetDatabaseFolder(arquivo.pasta);
  tabela.SetTableName(arquivo.nome);
  tabela.Open();
  return tabela;
}

bool ConfirmaDescarte(const std::function<bool()>& grava, const std::function<void()>& descarta) {
  // Only Yes and No are handled: Cancel, or closing the box, falls to default and keeps the edits.
  // Yes returns what `grava` returns, so a recording that failed keeps them too.
  switch (ShowMessageBox(kForamFeitasModificacoes, MessageKind::Question, MessageButtons::YesNoCancel)) {
    case MessageResult::Yes: return grava();
    case MessageResult::No:
      if (descarta) descarta();
      return true;
    default: return false;
  }
}

bool ChavePreenchida(const std::vector<std::string>& chave, const char* mensagem) {
  // An empty key vector passes, because the loop never runs; one empty field among several is
  // enough to stop.
  for (const std::string& campo : chave) {
    if (campo.empty()) {
      ShowMessageBox(mensagem, MessageKind::Information);
      return false;
    }
  }
  return true;
}

std::optional<RegistroLido> LeRegistroAtual(velk::db::Table& tabela) {
  // A closed table, or one with no current record (RecNo 0), gives nothing rather than a record
  // with empty fields.
  if (!tabela.Active() || tabela.RecNo() == 0) return std::nullopt;
  RegistroLido lido;
  // The key is read in the order the table definition lists its fields, so it compares element by
  // element with the key vectors the tabs build in that order.
  for (const std::string& campo : tabela.Definition().key) lido.chave.push_back(tabela.FieldByName(campo).AsString());
  lido.valores = tabela.CurrentValues();
  return lido;
}

const RegistroLido* SeForOMesmo(const std::optional<RegistroLido>& lido, const std::vector<std::string>& chave) {
  // Keys compare as exact strings, so {"A1"} and {"a1"} differ and the edits count as a new
  // record.
  return lido && lido->chave == chave ? &*lido : nullptr;
}

std::optional<RegistroLido> GravaRegistro(const ArquivoDeTabela& arquivo, const RegistroLido* lido,
                                          const std::vector<std::string>& chave, const std::string& substituir,
                                          const std::function<void(velk::db::Table&)>& preenche,
                                          const std::function<void(const std::vector<std::string>&)>& reexibe) {
  velk::db::Table escrita(arquivo.sessao);
  AbreArquivo(escrita, arquivo);
  // The record the user saw, which the write may replace.
  std::optional<RegistroLido> visto;
  if (lido) {
    visto = *lido;
  } else if (escrita.FindKey(chave)) {
    visto = LeRegistroAtual(escrita);
    if (ShowMessageBox(substituir, MessageKind::Question) != MessageResult::Yes) return std::nullopt;
  }
  try {
    if (visto) {
      // Gone since it was seen: as refused as a change.
      if (!escrita.FindKey(visto->chave)) velk::db::FailRecordChanged(escrita.Describe());
      escrita.EditFrom(visto->valores);
    } else {
      escrita.Append();
    }
    preenche(escrita);
    escrita.Post();
  } catch (const velk::db::RecordChanged& e) {
    // The key the record was stored under is used, not the edits' key, because the edits may have
    // renamed it.
    reexibe(visto ? visto->chave : chave);
    ShowMessageBox(std::string(e.what()) + kRecarregado, MessageKind::Warning);
    return std::nullopt;
  }
  // The record is read back from the writing table after the post, so the next save compares
  // against what was just written.
  return LeRegistroAtual(escrita);
}

int ApagaRegistro(const ArquivoDeTabela& arquivo, const std::vector<std::string>& chave,
                  const std::string& naoConsta, const std::string& pergunta) {
  velk::db::Table escrita(arquivo.sessao);
  AbreArquivo(escrita, arquivo);
  if (!escrita.FindKey(chave)) {
    ShowMessageBox(naoConsta, MessageKind::Information);
    return 0;
  }
  if (ShowMessageBox(pergunta, MessageKind::Question) != MessageResult::Yes) return 0;
  // RecNo is taken before Delete, while the cursor still stands on the record being removed.
  const int numero = escrita.RecNo();
  escrita.Delete();
  return numero;
}

}  // namespace comum
