/*
 * Turns a TMyFont's face, size, style and character set into the FontDesc the font cache keys on,
 * and Refresh re-derives those values from the document's defaults.
 */
#include "velk/htmlview/fonts.h"

#include "velk/htmlview/helpers.h"
#include "velk/htmlview/section_list.h"

namespace velk::htmlview {

void TMyFont::SetRelativeSize(int n, int baseSize) {
  RelativeSize = n;
  // Size is scaled with 12 as the unit: relative size 18 on a base of 10 gives MulDivRound(10, 18,
  // 12) = 15.
  Size = MulDivRound(baseSize, n, 12);
}

FontDesc TMyFont::Desc() const {
  FontDesc d;
  d.Name = Name;
  d.Size = Size;
  d.Bold = Style.Bold;
  d.Italic = Style.Italic;
  d.Underline = Style.Underline;
  d.StrikeOut = Style.StrikeOut;
  d.CharSet = CharSet;
  return d;
}

void TMyFont::Refresh(const TSectionList& document, bool inLink) {
  // Once FaceSet or ColorSet is true, that face or colour survives a refresh. Otherwise it follows
  // the document, and links take HotSpotColor.
  if (!FaceSet) Name = Fixed ? document.PreFontName : document.FontName;
  CharSet = document.CharSet;
  SetRelativeSize(RelativeSize, document.FontSize);
  if (!ColorSet) Color = PaletteColour(inLink ? document.HotSpotColor : document.FontColor);
}

// System colours pass unchanged, and any other colour gets the palette-relative bit.
TColor PaletteColour(TColor colour) { return (colour & kSystemColour) ? colour : colour | kPaletteRelative; }

const CachedFont& KeptFont::Resolve(FontCache& cache) const {
  // The font is acquired on first use and held by cached_, so later calls skip the cache lookup.
  if (!cached_) cached_ = cache.Acquire(Desc());
  return *cached_;
}

const TUrlTarget& TFontObj::NoLink() {
  static const TUrlTarget none;
  return none;
}

}  // namespace velk::htmlview
