#pragma once
// The fonts of text runs: TMyFont (a font description with the size it
// would have at base size 12 and the fixed-pitch flag), and TFontObj, one
// run of a text section in one font, which holds its font from the shared
// cache and that font's metrics.
#include <string>

#include "velk/htmlview/face_name.h"

#include "velk/htmlview/attributes.h"
#include "velk/htmlview/colour.h"
#include "velk/htmlview/font_cache.h"

namespace velk::htmlview {

class TSectionList;

struct FontStyle {
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  FontStyle& operator|=(const FontStyle& other) {
    Bold |= other.Bold;
    Italic |= other.Italic;
    Underline |= other.Underline;
    StrikeOut |= other.StrikeOut;
    return *this;
  }
};

class TMyFont {
 public:
  // Sets the relative size and the point size base x n / 12.
  void SetRelativeSize(int n, int baseSize);
  FontDesc Desc() const;
  // Takes again from the document what came from its defaults: the face
  // (default or fixed-pitch), the character set, the size from the base
  // size, and, unless the document set one, the colour (`linkColour` for
  // runs in a link, else the default font colour). What the document set
  // (FACE, COLOR) stays.
  void Refresh(const TSectionList& document, bool inLink);

  FaceName Name;
  int Size = 12;  // points
  TColor Color = clBlack;
  FontStyle Style;
  int CharSet = 1;
  int RelativeSize = 12;  // the size in points at base size 12
  bool Fixed = false;     // use the default fixed-pitch face
  bool FaceSet = false;   // the document named the face
  bool ColorSet = false;  // the document gave the colour
};

// A colour as the viewer uses a default: palette-relative unless it is a
// system colour.
TColor PaletteColour(TColor colour);

class TFontObj {
 public:
  TFontObj(int pos, const TMyFont& font, const TUrlTarget& url) : Pos(pos), Font(font), Url(url) {}

  // A new font: the run is measured again when next used.
  void SetFont(const TMyFont& font) {
    Font = font;
    cached_.Reset();
  }
  void FontChanged() { cached_.Reset(); }
  // The run's font from the cache, with its metrics taken into the run.
  const CachedFont& Resolve(FontCache& cache);

  int Pos;  // first character, from the section's start
  TMyFont Font;
  int LineHeight = 0;  // font height plus external leading
  int FontHeight = 0;
  int Overhang = 0;
  int Descent = 0;
  int SScript = 0;  // 0 none, 1 subscript, 2 superscript
  TUrlTarget Url;

 private:
  FontRef cached_;
};

}  // namespace velk::htmlview
