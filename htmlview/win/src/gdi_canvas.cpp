#include "velk/htmlview/gdi_canvas.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <tuple>

#include "velk/win_handles.h"

namespace velk::htmlview {

namespace {

// Every pen, brush, font and region made here, less those deleted.
std::atomic<int> liveObjects{0};

template <class Handle>
Handle Counted(Handle object) {
  if (object) ++liveObjects;
  return object;
}

void Release(HGDIOBJ object) {
  if (object && DeleteObject(object)) --liveObjects;
}

FontMetrics ReadMetrics(HDC dc);

int Length(std::string_view text) { return static_cast<int>(text.size()); }

HRGN MakeShape(const Region& region) {
  const Rect& b = region.Bounds();
  switch (region.GetShape()) {
    case Region::Shape::Rectangle:
      return Counted(CreateRectRgn(b.Left, b.Top, b.Right, b.Bottom));
    case Region::Shape::Ellipse:
      return Counted(CreateEllipticRgn(b.Left, b.Top, b.Right, b.Bottom));
    case Region::Shape::Polygon: {
      std::vector<POINT> points;
      for (const Point& p : region.Points()) points.push_back({p.X, p.Y});
      if (points.size() < 3) return Counted(CreateRectRgn(0, 0, 0, 0));
      return Counted(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING));
    }
  }
  return Counted(CreateRectRgn(0, 0, 0, 0));
}

HRGN MakeRegion(const Region& region) {
  HRGN rgn = MakeShape(region);
  for (const Rect& hole : region.Holes()) {
    HRGN cut = Counted(CreateRectRgn(hole.Left, hole.Top, hole.Right, hole.Bottom));
    CombineRgn(rgn, rgn, cut, RGN_DIFF);
    Release(cut);
  }
  return rgn;
}

}  // namespace

GdiCanvas::GdiCanvas(HDC dc) : dc_(dc) {}

int GdiCanvas::LiveObjects() { return liveObjects; }

GdiCanvas::~GdiCanvas() {
  while (!savedClips_.empty()) PopClip();
  if (originalFont_) SelectObject(dc_, originalFont_);
  if (originalPen_) SelectObject(dc_, originalPen_);
  if (originalBrush_) SelectObject(dc_, originalBrush_);
  if (font_) Release(font_);
  if (pen_) Release(pen_);
  if (brush_) Release(brush_);
}

void GdiCanvas::Select(HGDIOBJ object, HGDIOBJ& original) {
  HGDIOBJ previous = SelectObject(dc_, object);
  if (!original) original = previous;
}

COLORREF GdiCanvas::ColorRef(TColor colour) const {
  if (colour & kSystemColour) return GetSysColor(static_cast<int>(colour & 0xFF));
  return colour;  // the palette-relative flag is GDI's own
}

TColor GdiCanvas::ColorToRGB(TColor colour) {
  if (colour & kSystemColour) return GetSysColor(static_cast<int>(colour & 0xFF));
  return colour & 0xFFFFFF;
}

LOGFONTA GdiCanvas::LogFontFor(const FontDesc& font) const {
  return LogFontAt(font, GetDeviceCaps(dc_, LOGPIXELSY));
}

LOGFONTA LogFontAt(const FontDesc& font, int pixelsPerInch) {
  LOGFONTA lf{};
  lf.lfHeight = -MulDiv(font.Size, pixelsPerInch, 72);
  lf.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.Italic;
  lf.lfUnderline = font.Underline;
  lf.lfStrikeOut = font.StrikeOut;
  lf.lfCharSet = static_cast<BYTE>(font.CharSet);
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  const std::string face = FaceNameForFont(font.Name.Text());
  std::memcpy(lf.lfFaceName, face.c_str(), face.size() + 1);
  return lf;
}

void GdiCanvas::SetFont(const FontDesc& font) {
  if (font_ && wanted_ == font_ && font == fontDesc_) return;
  const LOGFONTA lf = LogFontFor(font);
  HFONT made = Counted(CreateFontIndirectA(&lf));
  if (!made) return;
  Select(made, originalFont_);
  if (font_) Release(font_);
  font_ = selected_ = wanted_ = made;
  fontDesc_ = font;
  measured_ = &MeasuresOf(ownExtents_, font);
}

// The cache's font goes into the context only when something needs it
// there: a layout mostly measures texts it measured before, and each
// selection is a trip through the system's font matching.
void GdiCanvas::SelectFont(const CachedFont& font) {
  HFONT cached = reinterpret_cast<HFONT>(font.Handle());
  if (!cached || cached == wanted_) return;
  wanted_ = cached;
  measured_ = &MeasuresOf(sharedExtents_, font.Desc());
}

void GdiCanvas::RealizeFont() {
  if (!wanted_ || wanted_ == selected_) return;
  Select(wanted_, originalFont_);
  selected_ = wanted_;
}

FontMetrics GdiCanvas::GetMetrics() {
  RealizeFont();
  return ReadMetrics(dc_);
}

namespace {

FontMetrics ReadMetrics(HDC dc) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  FontMetrics m;
  m.Height = tm.tmHeight;
  m.Ascent = tm.tmAscent;
  m.Descent = tm.tmDescent;
  m.Overhang = tm.tmOverhang;
  m.ExternalLeading = tm.tmExternalLeading;
  m.AveCharWidth = tm.tmAveCharWidth;
  return m;
}

}  // namespace

Size GdiCanvas::TextExtent(std::string_view text) {
  ++extentCalls_;
  FontMeasures& font = *measured_;
  if (font.additive == Additive::Unknown && !text.empty()) MeasureCharacters(font);
  if (font.additive == Additive::Yes && !text.empty()) {
    // Summed here, the text needs no font in the context: a table's cells
    // switch between a link's font and the text's, and each selection is a
    // trip through the system's font matching. Drawing and metrics select
    // it when they come.
    int width = 0;
    for (const char c : text) width += font.widths[static_cast<unsigned char>(c)];
    return {width, font.height};
  }
  if (auto found = font.texts.find(text); found != font.texts.end()) return found->second.Extent;
  RealizeFont();
  SIZE size{};
  GetTextExtentPoint32A(dc_, text.data(), Length(text), &size);
  return Entry(text, {size.cx, size.cy}).Extent;
}

namespace {

// Character sets whose texts hold two-byte characters: a byte alone has no width there.
bool MultiByte(int charset) {
  switch (charset) {
    case SHIFTJIS_CHARSET:
    case HANGUL_CHARSET:
    case JOHAB_CHARSET:
    case GB2312_CHARSET:
    case CHINESEBIG5_CHARSET:
      return true;
    default:
      return false;
  }
}

}  // namespace

// One call gives the extent up to each of the 256 characters; each
// character's width is the step to it. The font is then checked against a
// direct measurement of texts with pairs that kerning would close up: a
// font that measures them other than the sum is measured text by text.
void GdiCanvas::MeasureCharacters(FontMeasures& font) {
  font.additive = Additive::No;
  RealizeFont();
  if (MultiByte(GetTextCharset(dc_))) return;
  char all[256];
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  INT upTo[256];
  SIZE size{};
  if (!GetTextExtentExPointA(dc_, all, 256, 0, nullptr, upTo, &size)) return;
  for (int i = 0; i < 256; ++i) font.widths[i] = upTo[i] - (i > 0 ? upTo[i - 1] : 0);
  font.height = size.cy;
  for (const std::string_view sample : {"AVATAR Tome WAVE yo", "74LS00 Eletrônica, f.f; \"ff\" LT"}) {
    SIZE direct{};
    if (!GetTextExtentPoint32A(dc_, sample.data(), Length(sample), &direct)) return;
    int sum = 0;
    for (const char c : sample) sum += font.widths[static_cast<unsigned char>(c)];
    if (sum != direct.cx || direct.cy != font.height) return;
  }
  font.additive = Additive::Yes;
}

GdiCanvas::Measured& GdiCanvas::Entry(std::string_view text, Size extent) {
  char* kept = static_cast<char*>(arena_.allocate(std::max<std::size_t>(text.size(), 1), 1));
  std::memcpy(kept, text.data(), text.size());
  return measured_->texts.emplace(std::string_view(kept, text.size()), Measured{extent}).first->second;
}

// Text is drawn with each character at the advance the measuring call
// reports: left to itself the system may place glyphs at other advances
// than it measures (Wine does, by a pixel here and there), so a piece would
// end short of where the layout put the next one, leaving a wide gap before
// a change of font and an underline running past the last letter. Kept with
// the extent, measured once per text and font. Null when it cannot be had
// (the text is then drawn the system's way).
const INT* GdiCanvas::AdvancesOf(std::string_view text) {
  if (text.empty()) return nullptr;
  auto found = measured_->texts.find(text);
  if (found != measured_->texts.end() && found->second.Advances) return found->second.Advances;
  RealizeFont();
  INT* advances = static_cast<INT*>(arena_.allocate(text.size() * sizeof(INT), alignof(INT)));
  SIZE size{};
  if (!GetTextExtentExPointA(dc_, text.data(), Length(text), 0, nullptr, advances, &size)) return nullptr;
  // The call gives the extent up to each character; drawing wants each one's own.
  for (std::size_t i = text.size() - 1; i > 0; --i) advances[i] -= advances[i - 1];
  Measured& entry = found != measured_->texts.end() ? found->second : Entry(text, {size.cx, size.cy});
  entry.Advances = advances;
  return advances;
}

GdiCanvas::FontMeasures& GdiCanvas::MeasuresOf(std::map<FontDesc, FontMeasures, DescBefore>& byFont,
                                               const FontDesc& font) {
  return byFont.try_emplace(font, &arena_).first->second;
}

bool GdiCanvas::DescBefore::operator()(const FontDesc& a, const FontDesc& b) const {
  return std::tie(a.Name, a.Size, a.Bold, a.Italic, a.Underline, a.StrikeOut, a.CharSet) <
         std::tie(b.Name, b.Size, b.Bold, b.Italic, b.Underline, b.StrikeOut, b.CharSet);
}

void GdiCanvas::SetTextColor(TColor colour) { ::SetTextColor(dc_, ColorRef(colour)); }

void GdiCanvas::SetTextAlign(TextAlign align) {
  UINT mode = TA_NOUPDATECP;
  switch (align) {
    case TextAlign::LeftTop: mode |= TA_LEFT | TA_TOP; break;
    case TextAlign::LeftBaseline: mode |= TA_LEFT | TA_BASELINE; break;
    case TextAlign::RightTop: mode |= TA_RIGHT | TA_TOP; break;
    case TextAlign::RightBaseline: mode |= TA_RIGHT | TA_BASELINE; break;
  }
  ::SetTextAlign(dc_, mode);
}

void GdiCanvas::SetBackColor(TColor colour) { ::SetBkColor(dc_, ColorRef(colour)); }

void GdiCanvas::TextOut(int x, int y, std::string_view text) {
  RealizeFont();
  SetBkMode(dc_, TRANSPARENT);
  ::ExtTextOutA(dc_, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), AdvancesOf(text));
}

void GdiCanvas::ExtTextOut(int x, int y, unsigned options, const Rect& rect, std::string_view text) {
  RealizeFont();
  SetBkMode(dc_, TRANSPARENT);
  RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
  UINT flags = 0;
  if (options & kTextOpaque) flags |= ETO_OPAQUE;
  if (options & kTextClipped) flags |= ETO_CLIPPED;
  ::ExtTextOutA(dc_, x, y, flags, &r, text.data(), static_cast<UINT>(text.size()), AdvancesOf(text));
}

void GdiCanvas::SetPen(TColor colour, int width) {
  HPEN made = Counted(CreatePen(PS_SOLID, width, ColorRef(colour)));
  if (!made) return;
  Select(made, originalPen_);
  if (pen_) Release(pen_);
  pen_ = made;
}

void GdiCanvas::SetBrush(TColor colour) {
  HBRUSH made = Counted(CreateSolidBrush(ColorRef(colour)));
  if (!made) return;
  Select(made, originalBrush_);
  if (brush_) Release(brush_);
  brush_ = made;
}

void GdiCanvas::SetClearBrush() {
  Select(GetStockObject(NULL_BRUSH), originalBrush_);
  if (brush_) Release(brush_);
  brush_ = nullptr;
}

void GdiCanvas::MoveTo(int x, int y) { MoveToEx(dc_, x, y, nullptr); }
void GdiCanvas::LineTo(int x, int y) { ::LineTo(dc_, x, y); }
void GdiCanvas::Rectangle(const Rect& r) { ::Rectangle(dc_, r.Left, r.Top, r.Right, r.Bottom); }
void GdiCanvas::Ellipse(const Rect& r) { ::Ellipse(dc_, r.Left, r.Top, r.Right, r.Bottom); }

void GdiCanvas::FillRect(const Rect& r, TColor colour) {
  HBRUSH brush = Counted(CreateSolidBrush(ColorRef(colour)));
  RECT rect{r.Left, r.Top, r.Right, r.Bottom};
  ::FillRect(dc_, &rect, brush);
  Release(brush);
}

void GdiCanvas::FillRegion(const Region& region, TColor colour) {
  HRGN rgn = MakeRegion(region);
  HBRUSH brush = Counted(CreateSolidBrush(ColorRef(colour)));
  FillRgn(dc_, rgn, brush);
  Release(brush);
  Release(rgn);
}

void GdiCanvas::PushClip(const Rect& r) {
  HRGN saved = Counted(CreateRectRgn(0, 0, 0, 0));
  if (GetClipRgn(dc_, saved) != 1) {  // no clip region yet
    Release(saved);
    saved = nullptr;
  }
  savedClips_.push_back(saved);
  IntersectClipRect(dc_, r.Left, r.Top, r.Right, r.Bottom);
}

void GdiCanvas::PopClip() {
  if (savedClips_.empty()) return;
  HRGN saved = savedClips_.back();
  savedClips_.pop_back();
  SelectClipRgn(dc_, saved);  // null removes the clip
  if (saved) Release(saved);
}

PaletteHandle GdiCanvas::SelectPalette(PaletteHandle palette, bool background) {
  if (!palette) return 0;  // no palette (screens above 8 bits): nothing to select
  HPALETTE previous = ::SelectPalette(dc_, reinterpret_cast<HPALETTE>(palette), background);
  return reinterpret_cast<PaletteHandle>(previous);
}

void GdiCanvas::RealizePalette() { ::RealizePalette(dc_); }

void GdiCanvas::StretchPixels(const imaging::Bitmap32& source, const Rect& dest, imaging::RasterOp op, bool maskMode) {
  if (source.Empty() || dest.Width() <= 0 || dest.Height() <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = source.width;
  info.bmiHeader.biHeight = -source.height;  // rows from the top, as the pixels are held
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  DWORD rop = SRCCOPY;
  switch (op) {
    case imaging::RasterOp::kCopy: rop = SRCCOPY; break;
    case imaging::RasterOp::kAnd: rop = SRCAND; break;
    case imaging::RasterOp::kXor: rop = SRCINVERT; break;
    case imaging::RasterOp::kOr: rop = SRCPAINT; break;
  }
  const int oldMode = SetStretchBltMode(dc_, maskMode ? BLACKONWHITE : COLORONCOLOR);
  // 0x00RRGGBB is the layout of a 32-bit DIB's pixels (blue in the low byte).
  StretchDIBits(dc_, dest.Left, dest.Top, dest.Width(), dest.Height(), 0, 0, source.width, source.height,
                source.pixels.data(), &info, DIB_RGB_COLORS, rop);
  SetStretchBltMode(dc_, oldMode);
}

namespace {

// Fonts for the shared cache: made at the screen's resolution and measured
// once on a memory context of the screen.
class GdiFontMaker : public FontMaker {
 public:
  GdiFontMaker() : dc_(win::MemoryDC(nullptr)), pixelsPerInch_(GetDeviceCaps(dc_.Get(), LOGPIXELSY)) {}
  int HeightFor(int points) override { return -MulDiv(points, pixelsPerInch_, 72); }
  FontHandle Create(const FontDesc& font) override {
    const LOGFONTA lf = LogFontAt(font, pixelsPerInch_);
    return reinterpret_cast<FontHandle>(Counted(CreateFontIndirectA(&lf)));
  }
  FontMetrics Measure(FontHandle handle, const FontDesc& font) override {
    const win::SelectedObject withFont(dc_.Get(), reinterpret_cast<HFONT>(handle));
    return ReadMetrics(dc_.Get());
  }
  void Destroy(FontHandle handle) override {
    if (handle) Release(reinterpret_cast<HFONT>(handle));
  }

 private:
  win::OwnedDC dc_;
  int pixelsPerInch_;
};

}  // namespace

FontCache& GdiFontCache() {
  static FontCache* cache = new FontCache(std::make_unique<GdiFontMaker>());
  return *cache;
}

}  // namespace velk::htmlview
