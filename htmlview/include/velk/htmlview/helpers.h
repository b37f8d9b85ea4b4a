#pragma once
// Text helpers shared by the viewer's modules.
#include <string>
#include <string_view>

namespace velk::htmlview {

// Without leading and trailing characters of codes 0 to 32.
std::string_view TrimmedView(std::string_view text);
std::string TrimBlanks(std::string_view text);
// The same on the string itself, without a copy.
void TrimBlanksInPlace(std::string& text);

// velk::MulDiv (velk/mul_div.h). Every scaling by font size or percentage
// goes through here.
int MulDivRound(int a, int b, int c);

// The decimal number the whole text is (an optional sign, then digits);
// 0 when it is not one or does not fit in 32 bits. Never throws.
int IntOrZero(std::string_view text);

// A URL or a path with "/" as a local path. "%XX" escapes are decoded once,
// left to right ("%" as the first character, a bad escape or the end stop
// the decoding; "%00" stays as written). Then, when the text holds a "/":
// lower case, the first "file:///" (else "file://") removed, "|" becomes
// ":" and "/" becomes "\".
std::string UrlToDosPath(std::string_view url);

// UrlToDosPath, with `base` put in front of a result that begins with "\".
std::string ExpandRelativePath(std::string_view base, std::string_view url);

}  // namespace velk::htmlview
