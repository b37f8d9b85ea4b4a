/*
 * Converts between Windows-1252 bytes and UTF-8 through one table of the code points of bytes 0x80
 * to 0x9F; every other byte is its own code point. Cp1252ToUtf8 encodes each byte's code point.
 * NextUtf8Char decodes one sequence and looks the result up in the same table, so both directions
 * agree.
 */
#include "velk/cp1252.h"

namespace velk {
namespace {

// Code points of bytes 0x80..0x9F; the others equal their byte value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only the one- to three-byte forms are written, because every code point Cp1252ToUtf8 passes is
// below 0x10000.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Code points 0x80 to 0x9F are found only where the table holds them as themselves, for example
// U+0081 to 0x81. Any other unmatched value gives -1.
int ByteOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (unsigned char c : text) {
    // Byte 0xE9 is already code point 0xE9, which is written as 0xC3 0xA9.
    char32_t cp = (c >= 0x80 && c < 0xA0) ? kHigh[c - 0x80] : c;
    AppendUtf8(out, cp);
  }
  return out;
}

Utf8Char NextUtf8Char(std::string_view text, std::size_t i) {
  const size_t n = text.size();
  unsigned char c = static_cast<unsigned char>(text[i]);
  char32_t cp;
  size_t len;
  if (c < 0x80) return {c, 1, false};
  if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
  else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
  else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
  else return {'?', 1, false};
  bool ok = i + len <= n;
  for (size_t k = 1; ok && k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(text[i + k]);
    if ((cc & 0xC0) != 0x80) ok = false;
    else cp = (cp << 6) | (cc & 0x3F);
  }
  // A sequence that runs past the end, or that holds a byte that is not a continuation, gives '?'
  // and takes only its lead byte. The next byte is then read afresh.
  if (!ok) return {'?', 1, true};
  int b = ByteOf(cp);
  // For example, C3 A9 decodes to 0xE9, which ByteOf returns unchanged.
  return {b < 0 ? static_cast<unsigned char>('?') : static_cast<unsigned char>(b), len, false};
}

void Utf8ToCp1252(std::string_view text, std::string& out) {
  // One byte for each character, so never longer than the UTF-8: written in
  // place rather than appended run by run (a copy call per run of ASCII).
  out.resize(text.size());
  char* const start = out.data();
  char* o = start;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      *o++ = static_cast<char>(c);
      ++i;
      continue;
    }
    const Utf8Char u = NextUtf8Char(text, i);
    *o++ = static_cast<char>(u.byte);
    i += u.length;
  }
  // The buffer is cut to the bytes actually written.
  out.resize(static_cast<size_t>(o - start));
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  Utf8ToCp1252(text, out);
  return out;
}

}  // namespace velk
