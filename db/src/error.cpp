/*
 * Builds and throws the errors of the data layer, each message in the form "Não foi possível
 * <action> <subject>: <cause>." Subjects name a table or a query by their quoted text.
 */
#include "velk/db/error.h"

#include "messages.h"

namespace velk::db {
namespace {

std::string Quoted(std::string_view text) {
  // Very long texts (a query's SQL) are cut so messages stay readable.
  constexpr std::size_t kMax = 400;
  std::string out = "\"";
  // Example: 500 characters of SQL give the first 400 followed by "...".
  out += text.size() > kMax ? std::string(text.substr(0, kMax)) + "..." : std::string(text);
  out += '"';
  return out;
}

std::string Message(std::string_view action, std::string_view subject, std::string_view cause) {
  std::string msg = "Não foi possível ";
  msg += action;
  msg += ' ';
  msg += subject;
  msg += ": ";
  msg += cause;
  // A cause already ending in a period is not given a second one.
  if (msg.back() != '.') msg += '.';
  return msg;
}

}  // namespace

std::string TableSubject(std::string_view fileName) { return "tabela " + Quoted(fileName); }

std::string QuerySubject(std::string_view sql) { return "consulta " + Quoted(sql); }

void Fail(std::string_view action, std::string_view subject, std::string_view cause) {
  throw Error(Message(action, subject, cause));
}

// Throws RecordChanged rather than Error, with a post action and a fixed cause.
void FailRecordChanged(std::string_view subject) {
  throw RecordChanged(Message(detail::action::kPost, subject,
                              "outro usuário alterou ou excluiu o registro depois que ele foi lido, e nada foi "
                              "gravado. Recarregue o registro e aplique a alteração de novo"));
}

}  // namespace velk::db
