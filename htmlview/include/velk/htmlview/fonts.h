#pragma once
// The fonts of text runs: TMyFont (a font description with the size it
// would have at base size 12 and the fixed-pitch flag), and TFontObj, one
// run of a text section in one font, which holds its font description and
// link as its document keeps them (RunPool) and its font from the shared
// cache, whose metrics are the run's.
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
  bool operator==(const FontStyle&) const = default;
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
  // Every field: fonts that compare equal are kept once per document.
  bool operator==(const TMyFont&) const = default;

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

// A font as a document's RunPool keeps it, with the cached font that its
// runs are measured and drawn in, got at the first use. Kept once per
// document, so the runs of thousands of cells share one measurement.
class KeptFont : public TMyFont {
 public:
  explicit KeptFont(const TMyFont& font) : TMyFont(font) {}
  const CachedFont& Resolve(FontCache& cache) const;
  const CachedFont* Cached() const { return cached_ ? &*cached_ : nullptr; }

 private:
  mutable FontRef cached_;
};

class TFontObj {
 public:
  // A run from `pos` in a kept font (never null) and link (null: none), as
  // its document's RunPool keeps them.
  TFontObj(int pos, const KeptFont* font, const TUrlTarget* link) : Pos(pos), font_(font), link_(link) {}

  const TMyFont& Font() const { return *font_; }
  // A new font: the run is measured in that one from now on.
  void SetFont(const KeptFont* font) { font_ = font; }
  // The run's link; an empty one when it is in none.
  const TUrlTarget& Url() const { return link_ ? *link_ : NoLink(); }
  bool HasLink() const { return link_ && !link_->Url.empty(); }
  const TUrlTarget* Link() const { return link_; }
  void SetLink(const TUrlTarget* link) { link_ = link; }

  // The run's font from the cache; the metrics below are its metrics from
  // then on (0 before).
  const CachedFont& Resolve(FontCache& cache) { return font_->Resolve(cache); }
  int LineHeight() const {
    const CachedFont* f = font_->Cached();
    return f ? f->Metrics().Height + f->Metrics().ExternalLeading : 0;
  }
  int FontHeight() const { return Metric(&FontMetrics::Height); }
  int Overhang() const { return Metric(&FontMetrics::Overhang); }
  int Descent() const { return Metric(&FontMetrics::Descent); }

  // First character, from the section's start. A section's text stays far
  // below 2^29 characters (SectionText refuses more), so the position and
  // the sub/superscript mark share a word: a page holds a run or two for
  // each of tens of thousands of cells.
  int Pos : 30;
  unsigned SScript : 2 = 0;  // 0 none, 1 subscript, 2 superscript

 private:
  static const TUrlTarget& NoLink();
  int Metric(int FontMetrics::*field) const {
    const CachedFont* f = font_->Cached();
    return f ? f->Metrics().*field : 0;
  }
  const KeptFont* font_;
  const TUrlTarget* link_;
};

}  // namespace velk::htmlview
