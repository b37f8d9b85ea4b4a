/*
 * Changes letter case byte by byte. The ASCII forms touch only A to Z and a to z. The Windows-1252
 * forms shift the Latin-1 letter ranges by 0x20 and use a four-pair table for the letters outside
 * that block. CompareNoCase orders texts by their upper-cased bytes, and EqualNoCase builds on it.
 */
#include "velk/text_case.h"

#include <algorithm>

namespace velk {

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

bool EqualNoCaseAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

namespace {

// The letters outside the Latin-1 block, capital and small: Š, Œ, Ž, Ÿ.
struct Pair {
  unsigned char capital, small;
};
constexpr Pair kOtherLetters[] = {{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};

}  // namespace

unsigned char UpperCp1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  // 0xF7 is skipped. ÿ (0xFF) lies outside this range and is taken by the table, and ß (0xDF) lies
  // below it, so it stays unchanged.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  for (const Pair& p : kOtherLetters)
    if (c == p.small) return p.capital;
  return c;
}

unsigned char LowerCp1252(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  // 0xD7 is skipped, and 0xDF lies past 0xDE, so it is not lowered.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
  for (const Pair& p : kOtherLetters)
    if (c == p.capital) return p.small;
  return c;
}

std::string UpperCp1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(UpperCp1252(static_cast<unsigned char>(c)));
  return out;
}

std::string LowerCp1252(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(LowerCp1252(static_cast<unsigned char>(c)));
  return out;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = UpperCp1252(static_cast<unsigned char>(a[i]));
    const unsigned char y = UpperCp1252(static_cast<unsigned char>(b[i]));
    // The bytes compare unsigned, so É (0xC9) sorts after Z (0x5A).
    if (x != y) return x < y ? -1 : 1;
  }
  // "AB" against "abc" matches for two bytes, and the shorter text sorts first, giving -1.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  // The size check answers texts of different lengths without running the loop.
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

}  // namespace velk
