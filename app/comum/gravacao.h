#pragma once
// Recording and deleting one record from a tab's edits, the way the editing
// tabs (cross-reference, repair cases) do it. Each write opens the table
// file on its own: the data set that the tab's grid shows moves only once
// the write is done, so a write that fails leaves the edits and the grid as
// they were.
#include <functional>
#include <string>
#include <vector>

#include "velk/db/session.h"
#include "velk/db/table.h"

namespace comum {

// The table file a tab writes: its session, folder and file name.
struct ArquivoDeTabela {
  velk::db::Session& sessao;
  std::string pasta;
  std::string nome;
};

// True when no field of the key is empty; otherwise `mensagem` is shown
// (information icon) and the command stops there.
bool ChavePreenchida(const std::vector<std::string>& chave, const char* mensagem);

// The record with key `chave` is replaced, or a new one appended; `preenche`
// writes its fields; one post.
void GravaRegistro(const ArquivoDeTabela& arquivo, const std::vector<std::string>& chave,
                   const std::function<void(velk::db::Table&)>& preenche);

// Deletes the record with key `chave` once the user answers Yes to
// `pergunta`; `naoConsta` is shown instead when there is no such record.
// The number (1-based, in key order) the deleted record had, or 0 when
// nothing was deleted.
int ApagaRegistro(const ArquivoDeTabela& arquivo, const std::vector<std::string>& chave,
                  const std::string& naoConsta, const std::string& pergunta);

}  // namespace comum
