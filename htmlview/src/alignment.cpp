#include "velk/htmlview/alignment.h"

#include "velk/cp1252.h"

namespace velk::htmlview {

std::optional<HorzAlign> HorzAlignOf(std::string_view text) {
  if (EqualNoCase(text, "left")) return HorzAlign::Left;
  if (EqualNoCase(text, "center")) return HorzAlign::Center;
  if (EqualNoCase(text, "right")) return HorzAlign::Right;
  return std::nullopt;
}

std::optional<VertAlign> VertAlignOf(std::string_view text) {
  if (EqualNoCase(text, "top") || EqualNoCase(text, "baseline")) return VertAlign::Top;
  if (EqualNoCase(text, "middle")) return VertAlign::Middle;
  if (EqualNoCase(text, "bottom")) return VertAlign::Bottom;
  return std::nullopt;
}

std::optional<ImageAlign> ImageAlignOf(std::string_view text) {
  if (EqualNoCase(text, "top")) return ImageAlign::Top;
  if (EqualNoCase(text, "middle") || EqualNoCase(text, "absmiddle")) return ImageAlign::Middle;
  if (EqualNoCase(text, "left")) return ImageAlign::Left;
  if (EqualNoCase(text, "right")) return ImageAlign::Right;
  return std::nullopt;
}

}  // namespace velk::htmlview
