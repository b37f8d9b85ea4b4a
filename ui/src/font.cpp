/*
 * Turns a font description into a GDI font handle, creating each distinct combination of name,
 * size, bold, italic, underline and charset once and reusing it from a process-wide map. Size is
 * in points, converted to pixels with the screen's vertical resolution, which is read once and
 * falls back to 96.
 */
#include "velk/ui/font.h"

#include "velk/win_handles.h"

#include <map>
#include <tuple>

namespace velk::ui {

namespace {

using FontKey = std::tuple<std::string, int, bool, bool, bool, int>;

// Lives for the whole run (never destroyed, so controls freed at exit can
// still ask for their fonts).
std::map<FontKey, HFONT>& Cache() {
  static auto* cache = new std::map<FontKey, HFONT>();
  return *cache;
}

int PixelsPerInch() {
  static const int dpi = [] {
    const win::WindowDC dc(nullptr);
    const int value = dc ? GetDeviceCaps(dc.Get(), LOGPIXELSY) : 96;
    return value > 0 ? value : 96;
  }();
  return dpi;
}

}  // namespace

HFONT Font::Handle() const {
  FontKey key{Name, Size, Bold, Italic, Underline, Charset};
  auto& cache = Cache();
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  // The height is negated so the system matches the character height, not the cell height; e.g.
  // size 9 at 96 pixels per inch gives MulDiv(9, 96, 72) = 12, so -12.
  HFONT font = CreateFontA(-MulDiv(Size, PixelsPerInch(), 72), 0, 0, 0, Bold ? FW_BOLD : FW_NORMAL,
                           Italic, Underline, FALSE, static_cast<DWORD>(Charset), OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           Name.c_str());
  if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  cache.emplace(key, font);
  return font;
}

}  // namespace velk::ui
