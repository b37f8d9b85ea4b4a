#include "velk/htmlview/colour.h"

#include <string>

#include "velk/htmlview/vocabulary.h"
#include "velk/text_case.h"

namespace velk::htmlview {

std::optional<TColor> ColorFromText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Names are compared on at most ten characters in upper case.
  std::string key = UpperAscii(text.substr(0, 10));
  for (const ColourNameEntry& entry : ColourNameTable())
    if (entry.name == key) return FromHtmlRgb(entry.rgb);

  if (std::size_t hash = key.find('#'); hash != std::string::npos) key.erase(hash, 1);
  if (key.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : key) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
    // Past FFFFFF the value would set the byte that marks system colours.
    if (value > 0xFFFFFF) return std::nullopt;
  }
  return FromHtmlRgb(value);
}

bool ReadDocumentColor(std::string_view text, TColor& colour, bool& set) {
  const std::optional<TColor> found = ColorFromText(text);
  if (!found) return false;
  colour = *found | kPaletteRelative;
  set = true;
  return true;
}

}  // namespace velk::htmlview
