#include "comum/gravacao.h"

#include "velk/ui/message_box.h"

using namespace velk::ui;

namespace comum {

namespace {

velk::db::Table& Abre(velk::db::Table& tabela, const ArquivoDeTabela& arquivo) {
  tabela.SetDatabaseFolder(arquivo.pasta);
  tabela.SetTableName(arquivo.nome);
  tabela.Open();
  return tabela;
}

}  // namespace

bool ChavePreenchida(const std::vector<std::string>& chave, const char* mensagem) {
  for (const std::string& campo : chave) {
    if (campo.empty()) {
      ShowMessageBox(mensagem, MessageKind::Information);
      return false;
    }
  }
  return true;
}

void GravaRegistro(const ArquivoDeTabela& arquivo, const std::vector<std::string>& chave,
                   const std::function<void(velk::db::Table&)>& preenche) {
  velk::db::Table escrita(arquivo.sessao);
  Abre(escrita, arquivo);
  if (escrita.FindKey(chave)) escrita.Edit();
  else escrita.Append();
  preenche(escrita);
  escrita.Post();
}

int ApagaRegistro(const ArquivoDeTabela& arquivo, const std::vector<std::string>& chave,
                  const std::string& naoConsta, const std::string& pergunta) {
  velk::db::Table escrita(arquivo.sessao);
  Abre(escrita, arquivo);
  if (!escrita.FindKey(chave)) {
    ShowMessageBox(naoConsta, MessageKind::Information);
    return 0;
  }
  if (ShowMessageBox(pergunta, MessageKind::Question) != MessageResult::Yes) return 0;
  const int numero = escrita.RecNo();
  escrita.Delete();
  return numero;
}

}  // namespace comum
