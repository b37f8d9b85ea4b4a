#pragma once
// Conversion between the programs' 8-bit Windows-1252 text and UTF-8
// (used where text leaves the program: SQLite, files meant for other tools).
#include <cstddef>
#include <string>
#include <string_view>

namespace velk {

// Every Windows-1252 byte maps to one code point; the five undefined bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value,
// so the conversion round-trips every byte string.
std::string Cp1252ToUtf8(std::string_view text);

// Code points outside Windows-1252 and malformed UTF-8 become '?'.
std::string Utf8ToCp1252(std::string_view text);
// The same into `out`, replacing its content and keeping its storage (a
// scan of many records converts into the same strings).
void Utf8ToCp1252(std::string_view text, std::string& out);

// One character of Utf8ToCp1252's reading of `text` at byte i (i < size):
// its Windows-1252 byte and the bytes of UTF-8 it took. `truncated` tells a
// '?' for a sequence cut short, which is read so only because of the bytes
// after it (a longer text with the same start may read otherwise there).
struct Utf8Char {
  unsigned char byte;
  std::size_t length;
  bool truncated;
};
Utf8Char NextUtf8Char(std::string_view text, std::size_t i);

}  // namespace velk
