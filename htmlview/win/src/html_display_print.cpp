// THtmlDisplay on paper: the document laid out for a page's printable width
// and painted page by page, cut between lines.
//
// The page's context is mapped to the screen's units (its origin at the
// printable area's corner): the shared fonts are made at the screen's
// resolution, so the document is measured and painted in those units and
// the device scales them to its own.
#include <algorithm>
#include <exception>
#include <vector>

#include "velk/htmlview/gdi_canvas.h"
#include "velk/htmlview/html_display.h"
#include "velk/htmlview/html_print.h"
#include "velk/htmlview/page_cuts.h"
#include "velk/scope_guard.h"
#include "velk/win_handles.h"

namespace velk::htmlview {

namespace {

SIZE ScreenPixelsPerInch() {
  const win::WindowDC screen(nullptr);
  return {GetDeviceCaps(screen.Get(), LOGPIXELSX), GetDeviceCaps(screen.Get(), LOGPIXELSY)};
}

// Maps the page's context and returns the printable area's size in the
// screen's units.
SIZE MapPage(HDC dc, const RECT& area, SIZE screen) {
  const SIZE device{GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)};
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, screen.cx, screen.cy, nullptr);
  SetViewportExtEx(dc, device.cx, device.cy, nullptr);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetViewportOrgEx(dc, area.left, area.top, nullptr);
  return {MulDiv(area.right - area.left, screen.cx, device.cx), MulDiv(area.bottom - area.top, screen.cy, device.cy)};
}

// The fonts a page canvas was asked for by description; released after the
// canvas has put the context's own font back (a base is destroyed after
// the bases declared after it).
struct HeldFonts {
  std::vector<FontRef> fonts;
};

// A canvas on a mapped page: a font asked for by description comes from the
// shared cache too, made at the screen's resolution like the others, not
// at the device's (which the mapping would scale a second time).
class PageCanvas : private HeldFonts, public GdiCanvas {
 public:
  explicit PageCanvas(HDC dc) : GdiCanvas(dc) {}
  void SetFont(const FontDesc& font) override {
    fonts.push_back(GdiFontCache().Acquire(font));
    SelectFont(*fonts.back());
  }
};

}  // namespace

int THtmlDisplay::Print(PageTarget& target, int copies) {
  if (processing_) return 0;
  SetProcessing(true);
  const auto off = OnScopeExit([this] { SetProcessing(false); });
  const DocPosition position = GetDocPosition();
  const SIZE screen = ScreenPixelsPerInch();
  std::vector<Band> pages;
  bool laidOut = false;
  // The screen's layout back, and the panel painted from it.
  const auto restore = [&] {
    paintSuppress_ = false;
    if (!laidOut) return;
    Layout();
    SetDocPosition(position);
    InvalidateRect(panel_->Handle(), nullptr, FALSE);
  };
  try {
    // The panel must not paint the paper's layout.
    paintSuppress_ = true;
    for (int copy = 0; copy < std::max(copies, 1); ++copy) {
      for (std::size_t p = 0; p == 0 || p < pages.size(); ++p) {
        HDC dc = target.BeginPage();
        const SIZE page = MapPage(dc, target.PrintableArea(), screen);
        {
          // Gone before the page ends: the context gets its own objects back.
          PageCanvas canvas(dc);
          if (!laidOut) {
            // Laid out on the first page's context, which measures as the
            // device prints.
            laidOut = true;
            int index = 0, widest = 0;
            const int width = std::max(1, static_cast<int>(page.cx) - 2 * marginWidth_);
            const int height = document_->LayoutCell(canvas, marginHeight_, index, widest, width) + marginHeight_;
            pages = CutPages(UncuttableBands(*document_), 0, height, page.cy);
          }
          const Band& slice = pages[p];
          document_->SetScrollOffset(slice.Top);
          // What lies below the cut is the next page's: clipped away here.
          const Rect clip{0, 0, page.cx, std::min(slice.Bottom - slice.Top, static_cast<int>(page.cy))};
          canvas.PushClip(clip);
          document_->DrawCell(canvas, clip, marginHeight_, marginWidth_, kMaxWidestLine);
          canvas.PopClip();
        }
        target.EndPage();
      }
    }
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return static_cast<int>(pages.size());
}

}  // namespace velk::htmlview
