// Fuzz target for the local SQL parser. Besides not crashing, a text that is
// accepted must print back to a text that parses to the same statement, and
// a refusal must point inside the text.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "velk/db/sql.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::string Print(const velk::db::sql::Select& s) {
  std::string out = "select * from " + s.table + ".db";
  for (std::size_t i = 0; i < s.where.size(); ++i) {
    const auto& c = s.where[i];
    out += i ? " and " : " where ";
    out += c.field + " " + velk::db::sql::OpText(c.op) + " ";
    if (const double* d = std::get_if<double>(&c.value)) {
      char buf[512];
      auto r = std::to_chars(buf, buf + sizeof buf, *d, std::chars_format::fixed);
      out.append(buf, r.ptr);
    } else {
      out += '"';
      for (char ch : std::get<std::string>(c.value)) {
        out += ch;
        if (ch == '"') out += '"';
      }
      out += '"';
    }
  }
  return out;
}

bool Same(const velk::db::sql::Select& a, const velk::db::sql::Select& b) {
  if (a.table != b.table || a.where.size() != b.where.size()) return false;
  for (std::size_t i = 0; i < a.where.size(); ++i) {
    const auto& x = a.where[i];
    const auto& y = b.where[i];
    if (x.field != y.field || x.op != y.op || x.value != y.value) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  velk::db::sql::Select parsed;
  try {
    parsed = velk::db::sql::Parse(text);
  } catch (const velk::db::sql::SyntaxError& e) {
    Check(e.position() <= size);
    return 0;
  }
  Check(!parsed.table.empty());
  for (const auto& c : parsed.where) Check(!c.field.empty());
  const std::string printed = Print(parsed);
  Check(Same(velk::db::sql::Parse(printed), parsed));
  return 0;
}
