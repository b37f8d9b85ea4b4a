/*
 * Writes every table layout of the model as JSON text. LayoutsJson walks TableLayouts in order and
 * writes one object per table: its CSV name from CsvFileName (null for the picture table), its
 * flags, its key and each field's name, type code and size. Quoted turns each Windows-1252 name
 * into a UTF-8 JSON string.
 */
#include <string>
#include <string_view>

#include "generator.h"
#include "velk/cp1252.h"

namespace velk::tablegen {
namespace {

// A JSON string of Windows-1252 text.
std::string Quoted(std::string_view cp1252) {
  std::string out = "\"";
  for (char c : Cp1252ToUtf8(cp1252)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      static const char hex[] = "0123456789abcdef";
      out += "\\u00";
      out += hex[(c >> 4) & 0xF];
      out += hex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out + '"';
}

const char* Flag(bool b) { return b ? "true" : "false"; }

}  // namespace

std::string LayoutsJson() {
  std::string out = "{\"tables\": [";
  // The first table follows "[" with only a line break, each later one with ",\n", so the list
  // never ends with a comma.
  const char* tableSeparator = "\n";
  for (const model::TableLayout& t : model::TableLayouts()) {
    const std::string csv = CsvFileName(t);
    out += tableSeparator;
    tableSeparator = ",\n";
    out += " {\"file\": " + Quoted(t.fileName) + ", \"csv\": " + (csv.empty() ? "null" : Quoted(csv)) +
           ", \"passwordProtected\": " + Flag(t.passwordProtected) +
           ", \"userMaintained\": " + Flag(t.userMaintained) + ", \"key\": [";
    for (std::size_t k = 0; k < t.def.key.size(); ++k) out += (k ? ", " : "") + Quoted(t.def.key[k]);
    out += "], \"fields\": [";
    for (std::size_t f = 0; f < t.def.fields.size(); ++f) {
      const db::FieldDef& d = t.def.fields[f];
      // The FieldType value is written as a one-character string.
      out += (f ? ", " : "") + std::string("{\"name\": ") + Quoted(d.name) + ", \"type\": " +
             Quoted(std::string(1, static_cast<char>(d.type))) + ", \"size\": " + std::to_string(d.size) + "}";
    }
    out += "]}";
  }
  return out + "\n]}\n";
}

}  // namespace velk::tablegen
