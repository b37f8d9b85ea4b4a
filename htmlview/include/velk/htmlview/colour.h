#pragma once
// Viewer colours are Windows colour values: red in the low byte, blue in the
// third; a system colour is 0x80000000 plus the system colour index. Colours
// that a document sets are used palette-relative (kPaletteRelative added).
#include <cstdint>
#include <optional>
#include <string_view>

namespace velk::htmlview {

using TColor = std::uint32_t;

inline constexpr TColor kPaletteRelative = 0x02000000;
inline constexpr TColor kSystemColour = 0x80000000;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clWindow = kSystemColour | 5;
inline constexpr TColor clWindowText = kSystemColour | 8;
inline constexpr TColor clBtnFace = kSystemColour | 15;
inline constexpr TColor clBtnShadow = kSystemColour | 16;
inline constexpr TColor clBtnHighlight = kSystemColour | 20;

// An RGB value written as in HTML (0xRRGGBB) as a Windows colour (0xBBGGRR).
constexpr TColor FromHtmlRgb(std::uint32_t rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// A plain Windows colour as a picture's pixel (0x00RRGGBB): the same swap.
constexpr std::uint32_t PixelOf(TColor colour) { return FromHtmlRgb(colour & 0xFFFFFF); }

// A colour name of the table or a hexadecimal RRGGBB (one "#" removed), as a
// plain Windows colour (the caller adds kPaletteRelative). Empty text, text
// that is not hexadecimal and a value above FFFFFF (which would reach the
// byte that marks system colours) are not found.
std::optional<TColor> ColorFromText(std::string_view text);

// A colour the document sets: when `text` is one (ColorFromText), `colour`
// gets it palette-relative and `set` is raised, and the answer is true;
// otherwise both stay as they were.
bool ReadDocumentColor(std::string_view text, TColor& colour, bool& set);

}  // namespace velk::htmlview
