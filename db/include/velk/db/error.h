#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace velk::db {

// Every failure of the data layer. The message is for the user, in
// Portuguese: what could not be done and to which table (or query), why,
// and what to do when the user can do something; technical detail (SQLite's
// own text) follows in parentheses. E.g.
//   Não foi possível alterar o campo "Nome" da tabela "Estoque.db": o texto
//   tem 25 caracteres e o campo aceita no máximo 20. Encurte o texto.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A post refused because the record is no longer as the edit read it:
// another connection changed or deleted it since. Nothing was written; the
// caller shows the record as it now is, so the user can apply the change
// again.
class RecordChanged : public Error {
 public:
  using Error::Error;
};

// What messages name: `tabela "Estoque.db"`, `consulta "select ..."`.
std::string TableSubject(std::string_view fileName);
std::string QuerySubject(std::string_view sql);

// Throws Error "Não foi possível <action> <subject>: <cause>." The action
// ends with the word the subject follows ("gravar o registro na", "abrir a");
// both subjects are feminine nouns, so one action serves tables and queries.
[[noreturn]] void Fail(std::string_view action, std::string_view subject, std::string_view cause);

// Throws RecordChanged for a post to the table or query `subject`, saying
// what happened and to reload.
[[noreturn]] void FailRecordChanged(std::string_view subject);

}  // namespace velk::db
