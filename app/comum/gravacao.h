#pragma once
// Recording and deleting one record from a tab's edits, the way the editing
// tabs (cross-reference, repair cases, stock, service orders) do it. Each
// write opens the table file on its own: the data set that the tab's grid
// shows moves only once the write is done, so a write that fails leaves the
// edits and the grid as they were.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "velk/db/field.h"
#include "velk/db/session.h"
#include "velk/db/table.h"

namespace comum {

// The table file a tab writes: its session, folder and file name.
struct ArquivoDeTabela {
  velk::db::Session& sessao;
  std::string pasta;
  std::string nome;
};

// Opens the table file in `tabela` (closed, of the file's session).
velk::db::Table& AbreArquivo(velk::db::Table& tabela, const ArquivoDeTabela& arquivo);

// A record as a tab's edits were filled from it: its key as stored and
// every value as read. Recording the edits again replaces that record, found
// by this key whatever form the edits give it now, and only while it still
// holds these values (another workbench on the same folder may have
// changed it since).
struct RegistroLido {
  std::vector<std::string> chave;
  std::vector<velk::db::Cell> valores;
};

// The current record of an open table; nothing when it has none.
std::optional<RegistroLido> LeRegistroAtual(velk::db::Table& tabela);

// `lido` when it is the record with key `chave` (the edits still name the
// record they were filled from), else null: a new record.
const RegistroLido* SeForOMesmo(const std::optional<RegistroLido>& lido, const std::vector<std::string>& chave);

// True when no field of the key is empty; otherwise `mensagem` is shown
// (information icon) and the command stops there.
bool ChavePreenchida(const std::vector<std::string>& chave, const char* mensagem);

// Records the edits in one post, never over a record other than the one the
// user saw:
// - with `lido`, that record is replaced;
// - without, when a record with key `chave` is stored (the edits were given
//   another record's key), `substituir` is asked first (Yes and No): No
//   writes nothing; Yes replaces that record as it stood when asked;
// - else a new record is appended.
// A record is replaced only while it still holds what the user saw (read
// into the edits, or when asked): when it was changed or deleted since,
// nothing is written, `reexibe` shows the record with that key (as stored)
// as it now is, then a message says what happened and to apply the change
// again. `preenche` writes the fields. Returns the record as written (what
// the edits hold now); empty when nothing was written.
std::optional<RegistroLido> GravaRegistro(const ArquivoDeTabela& arquivo, const RegistroLido* lido,
                                          const std::vector<std::string>& chave, const std::string& substituir,
                                          const std::function<void(velk::db::Table&)>& preenche,
                                          const std::function<void(const std::vector<std::string>&)>& reexibe);

// The question of the tabs before edits not recorded are dropped, with Yes,
// No and Cancel (question icon): Yes runs `grava` (true when it recorded
// them), No runs `descarta`. True when the edits may go now: recorded, or
// the user said No; false when the user cancelled or the recording did not
// happen, and the edits are to stay.
bool ConfirmaDescarte(const std::function<bool()>& grava, const std::function<void()>& descarta = {});

// Deletes the record with key `chave` once the user answers Yes to
// `pergunta`; `naoConsta` is shown instead when there is no such record.
// The number (1-based, in key order) the deleted record had, or 0 when
// nothing was deleted.
int ApagaRegistro(const ArquivoDeTabela& arquivo, const std::vector<std::string>& chave,
                  const std::string& naoConsta, const std::string& pergunta);

}  // namespace comum
