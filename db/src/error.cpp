#include "velk/db/error.h"

namespace velk::db {

void Fail(std::string_view operation, std::string_view table, std::string_view cause) {
  std::string msg(operation);
  msg += " \"";
  msg += table;
  msg += "\": ";
  msg += cause;
  throw Error(msg);
}

}  // namespace velk::db
