#pragma once
// Plain text routines of the installer: delimited fields, trailing
// backslashes, file-name cleaning. Fields are counted from 1.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velk::installer {

// The number of delimiter characters, plus one when the text is not empty
// and does not end with the delimiter: "a;b" and "a;b;" both give 2, "" 0.
int CountDelimitedFields(std::string_view text, char delimiter);

// Field n (n of 1 or less gives the first): the part between the (n-1)-th
// and the n-th delimiter, or up to the end; empty when there are fewer
// than n-1 delimiters.
std::string GetDelimitedField(std::string_view text, int n, char delimiter);

// Fields 1 .. CountDelimitedFields, in order.
std::vector<std::string> SplitDelimitedText(std::string_view text, char delimiter);

// Appends "\" unless the text is empty or already ends with one.
std::string AddTrailingBackslash(std::string_view text);
// Removes one final "\" at most.
std::string RemoveTrailingBackslash(std::string_view text);

// The text after the first ":"; empty when there is none.
std::string TextAfterColon(std::string_view text);

// "/" becomes "-"; the characters " * : ; < > ? \ | are dropped; every
// other byte (control and 8-bit characters included) stays.
std::string StripInvalidFileNameChars(std::string_view text);

// Without the blanks and control characters (bytes up to 0x20) at both ends.
std::string Trim(std::string_view text);

// A whole decimal integer in the 32-bit range, with an optional sign;
// false for anything else (blanks included).
bool TryParseInt(std::string_view text, int& value);

// "%p" (either case) stands for the path, "%%" for "%", "%" and any other
// character for that character; a final lone "%" is dropped.
std::string ExpandPercentP(const std::string& templ, const std::string& path);
// A counter kept as text: a missing or non-numeric text counts as 0.
int CounterValue(const std::optional<std::string>& text);
}  // namespace velk::installer
