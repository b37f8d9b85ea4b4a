#pragma once
// Letter case, two rules and nothing else:
// - ASCII: only A-Z and a-z change; for names a program reads (protocol and
//   header names, SQL keywords, HTML tags and attribute values, file
//   extensions, device names). Every other byte stays as it is.
// - Windows-1252: the letters of the programs' 8-bit text, accented ones
//   too, for what a user types and sees. The pairs are A-Z/a-z, 0xC0-0xDE/
//   0xE0-0xFE except the signs 0xD7 (×) and 0xF7 (÷), and Š/š (0x8A/0x9A),
//   Œ/œ (0x8C/0x9C), Ž/ž (0x8E/0x9E), Ÿ/ÿ (0x9F/0xFF). ß (0xDF), µ (0xB5) and
//   ª º have no partner in Windows-1252 and stay as they are.
#include <string>
#include <string_view>

namespace velk {

constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);
// Equal once both are in ASCII upper case (the other bytes must match exactly).
bool EqualNoCaseAscii(std::string_view a, std::string_view b);

unsigned char UpperCp1252(unsigned char c);
unsigned char LowerCp1252(unsigned char c);
std::string UpperCp1252(std::string_view text);
std::string LowerCp1252(std::string_view text);

// Compare the Windows-1252 upper case of both texts, byte by byte (a
// shorter text that starts the longer one sorts first); the case-insensitive
// order of keys and names.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace velk
