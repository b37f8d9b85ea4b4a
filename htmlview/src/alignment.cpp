/*
 * Maps alignment attribute text, compared without regard to ASCII case, to the horizontal,
 * vertical or image alignment it names. Any other text, including empty text, gives nullopt, so
 * the caller keeps its own default.
 */
#include "velk/htmlview/alignment.h"

#include "velk/text_case.h"

namespace velk::htmlview {

std::optional<HorzAlign> HorzAlignOf(std::string_view text) {
  if (EqualNoCaseAscii(text, "left")) return HorzAlign::Left;
  if (EqualNoCaseAscii(text, "center")) return HorzAlign::Center;
  if (EqualNoCaseAscii(text, "right")) return HorzAlign::Right;
  return std::nullopt;
}

std::optional<VertAlign> VertAlignOf(std::string_view text) {
  // "baseline" is read as Top, since VertAlign has no baseline value.
  if (EqualNoCaseAscii(text, "top") || EqualNoCaseAscii(text, "baseline")) return VertAlign::Top;
  if (EqualNoCaseAscii(text, "middle")) return VertAlign::Middle;
  if (EqualNoCaseAscii(text, "bottom")) return VertAlign::Bottom;
  return std::nullopt;
}

std::optional<ImageAlign> ImageAlignOf(std::string_view text) {
  if (EqualNoCaseAscii(text, "top")) return ImageAlign::Top;
  // "absmiddle" is read the same as "middle".
  if (EqualNoCaseAscii(text, "middle") || EqualNoCaseAscii(text, "absmiddle")) return ImageAlign::Middle;
  if (EqualNoCaseAscii(text, "left")) return ImageAlign::Left;
  if (EqualNoCaseAscii(text, "right")) return ImageAlign::Right;
  return std::nullopt;
}

}  // namespace velk::htmlview
