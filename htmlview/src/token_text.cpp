/*
 * Turns the tokenizer's current token into one printable line: the symbol name, the heading level
 * and the quoted text, then, for start tags, each attribute as name=value,"text". EscapeText
 * writes any byte outside printable ASCII, and any double quote or backslash, as \xHH, e.g. a
 * quote becomes \x22.
 */
#include "velk/htmlview/token_text.h"

#include <cstdio>

#include "velk/htmlview/vocabulary.h"

namespace velk::htmlview {

std::string EscapeText(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 32 && c < 127 && c != '"' && c != '\\') {
      out += ch;
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    }
  }
  return out;
}

std::string TokenLine(const Tokenizer& tokenizer) {
  const Symbol sy = tokenizer.Sy();
  std::string line = std::string(SymbolName(sy)) + " " + std::to_string(tokenizer.HeadingLevel()) + " \"" +
                     EscapeText(tokenizer.TokenText()) + "\"";
  if (IsStartTag(sy)) {
    for (const TAttribute& a : tokenizer.Attributes())
      line += " " + std::string(AttributeName(a.Code)) + "=" + std::to_string(a.Value) + ",\"" +
              EscapeText(a.Text) + "\"";
  }
  return line;
}

}  // namespace velk::htmlview
