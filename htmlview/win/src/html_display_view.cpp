// THtmlDisplay on screen: layout for the control's size, the scroll bars,
// resizing, the view position and painting through the panel.
#include <algorithm>
#include <cstdlib>

#include "velk/htmlview/gdi_canvas.h"
#include "velk/htmlview/html_display.h"
#include "velk/htmlview/window_print.h"
#include "velk/scope_guard.h"
#include "velk/ui/application.h"

namespace velk::htmlview {

namespace {

// A device context of the panel for measuring, released when done.
class PanelDC {
 public:
  // GetDC can fail, so only a context that was got is released; copying is deleted so the context
  // is released once.
  explicit PanelDC(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~PanelDC() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  PanelDC(const PanelDC&) = delete;
  PanelDC& operator=(const PanelDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A colour with the kSystemColour bit set names a system colour by its low byte; any other keeps
// only its low three bytes as the RGB value.
COLORREF Resolve(TColor colour) {
  if (colour & kSystemColour) return GetSysColor(static_cast<int>(colour & 0xFF));
  return colour & 0xFFFFFF;
}

}  // namespace

// --- Layout ----------------------------------------------------------------

void THtmlDisplay::Layout() {
  // LayoutCell is handed widest_ to fill in, starting from zero as Print's local does;
  // ArrangeScrollBars then sizes the horizontal bar from it.
  widest_ = 0;
  {
    // While the flag is set, PaintClip returns at once, so no half-laid-out document is painted;
    // the flag is put back when this block ends.
    const auto suppress = Temporarily(paintSuppress_, true);
    PanelDC dc(panel_->Handle());
    GdiCanvas canvas(dc.Get());
    // The document's width is the control's width less the border, the margins and the bar.
    const int width = LayoutWidth(Width(), borderStyle_, marginWidth_, scrollBars_, barWidth_);
    int index = 0;
    const int height = document_->LayoutCell(canvas, marginHeight_, index, widest_, width);
    docHeight_ = htmlview::DocumentHeight(height, marginHeight_, scrollBars_);
  }
  // Arranged after the measuring context is released, from the new docHeight_ and widest_.
  ArrangeScrollBars();
}

// The position is kept as a section and an offset in it, so the view stays on the same content
// when sections change height. While processing_ is set, a Resized caused by this relayout only
// rearranges the bars.
void THtmlDisplay::RelayoutKeepingPosition() {
  if (processing_) return;
  SetProcessing(true);
  const auto off = OnScopeExit([this] { SetProcessing(false); });
  const DocPosition position = GetDocPosition();
  Layout();
  SetDocPosition(position);
}

// Nothing is done until the panel and both bars exist. The panel is placed first, then the
// horizontal bar under it and the vertical bar to its right. The horizontal position is held in
// 0..HMax-HPage: with HMax 800 and HPage 500 it is at most 300.
void THtmlDisplay::ArrangeScrollBars() {
  if (!panel_ || !vBar_ || !hBar_) return;
  const int w = Width(), h = Height();
  const ScrollArrangement a =
      htmlview::ArrangeScrollBars(w, h, borderStyle_, scrollBars_, barWidth_, marginWidth_, docHeight_, widest_);
  SetWindowPos(panel_->Handle(), nullptr, a.PanelLeft, a.PanelTop, a.PanelWidth, a.PanelHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  hBar_->LargeChange = a.HLargeChange;
  hBar_->SetParams(std::clamp(hBar_->Position(), 0, std::max(0, a.HMax - a.HPage)), a.HPage, 0, a.HMax);
  SetWindowPos(hBar_->Handle(), nullptr, a.PanelLeft, a.PanelTop + a.PanelHeight, a.PanelWidth, barWidth_,
               SWP_NOZORDER | SWP_NOACTIVATE);
  hBar_->SetVisible(a.Horizontal);
  vBar_->LargeChange = a.VLargeChange;
  vBar_->SetParams(ClampScroll(vBar_->Position(), docHeight_, a.PanelHeight), a.VPage, 0, a.VMax);
  SetWindowPos(vBar_->Handle(), nullptr, a.PanelLeft + a.PanelWidth, a.PanelTop, barWidth_, a.PanelHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
  vBar_->SetVisible(a.Vertical);
  // A hidden horizontal bar must not leave the content shifted left.
  if (!a.Horizontal && hBar_->Position() != 0) SetHPosition(0);
  // The document follows the vertical position as clamped for the new height.
  document_->SetScrollOffset(vBar_->Position());
}

// Only a change of width lays the document out again, since the height changes only the bars.
// EraseOnce has the panel's background filled once on its next erase.
void THtmlDisplay::Resized() {
  const int width = Width();
  if (processing_ || width == oldWidth_) {
    ArrangeScrollBars();
  } else {
    panel_->EraseOnce = true;
    RelayoutKeepingPosition();
    oldWidth_ = width;
  }
  // When the whole document fits, the view goes back to its top.
  if (docHeight_ < panel_->ClientHeight())
    ScrollTo(0);
  else
    ScrollTo(vBar_->Position());
  SetHPosition(hBar_->Position());
}

// --- The view position ---------------------------------------------------

int THtmlDisplay::MaxVertical() const { return ClampScroll(docHeight_, docHeight_, panel_->ClientHeight()); }

// The position is clamped to the document and the whole panel is painted again.
void THtmlDisplay::ScrollTo(int y) {
  y = ClampScroll(y, docHeight_, panel_->ClientHeight());
  vBar_->SetPosition(y);
  document_->SetScrollOffset(y);
  InvalidateRect(panel_->Handle(), nullptr, FALSE);
}

// Nothing is painted if the clamped position is unchanged. On request, or when the step is exactly
// one SmallChange, the panel's pixels are shifted by before - y (from 100 to 120 they move up 20)
// and only the uncovered strip is painted, at once through UpdateWindow.
void THtmlDisplay::MoveTo(int y, bool scrollWindow) {
  const int before = vBar_->Position();
  y = ClampScroll(y, docHeight_, panel_->ClientHeight());
  if (y == before) return;
  vBar_->SetPosition(y);
  document_->SetScrollOffset(y);
  if (scrollWindow || std::abs(y - before) == vBar_->SmallChange) {
    // Only the uncovered strip is painted again.
    ScrollWindowEx(panel_->Handle(), 0, before - y, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
    UpdateWindow(panel_->Handle());
  } else {
    InvalidateRect(panel_->Handle(), nullptr, FALSE);
  }
}

// Only the bar and a repaint are needed: PanelPaint reads the bar's position as the horizontal
// offset.
void THtmlDisplay::SetHPosition(int x) {
  const int limit = std::max(0, hBar_->Max() - hBar_->Page());
  x = std::clamp(x, 0, limit);
  if (x == hBar_->Position()) return;
  hBar_->SetPosition(x);
  InvalidateRect(panel_->Handle(), nullptr, FALSE);
}

int THtmlDisplay::HScrollBarPosition() const { return hBar_->Position(); }
int THtmlDisplay::VScrollBarPosition() const { return vBar_->Position(); }

void THtmlDisplay::SetVScrollBarPosition(int value) {
  value = ClampScroll(value, docHeight_, panel_->ClientHeight());
  if (value != vBar_->Position()) ScrollTo(value);
}

// The vertical position is taken relative to LayoutTop; if no section lies there, a default
// position is returned.
DocPosition THtmlDisplay::GetDocPosition() const {
  const auto place = document_->SectionAtY(vBar_->Position() - document_->LayoutTop);
  if (!place) return {};
  return {static_cast<int>(place->Index), vBar_->Position() - document_->LayoutTop - place->Top};
}

// A section out of range is ignored. Its top is LayoutTop plus the heights of the sections before
// it: with LayoutTop 10, heights 300 and 200, section 2 and offset 15 scroll to 525.
void THtmlDisplay::SetDocPosition(const DocPosition& position) {
  const auto& sections = document_->Sections;
  if (position.Section < 0 || position.Section >= static_cast<int>(sections.size())) return;
  int top = document_->LayoutTop;
  for (int i = 0; i < position.Section; ++i) top += sections[static_cast<std::size_t>(i)]->SectionHeight;
  ScrollTo(top + position.Offset);
}

int THtmlDisplay::Position() const { return PackPosition(GetDocPosition()); }

// The value holds the section above its low 16 bits and the offset in them: 0x20005 is section 2,
// offset 5. Negative values are ignored.
void THtmlDisplay::SetPosition(int value) {
  if (value < 0) return;
  SetDocPosition({value >> 16, value & 0xFFFF});
}

// A control whose top is in view, but not in the bottom 20 pixels, stays put; any other is
// centred. With height 400 and position 1000, tops 1000..1379 stay, and 1500 scrolls to 1300.
void THtmlDisplay::ControlFocused(int top) {
  const int height = panel_->ClientHeight();
  const int visible = vBar_->Position();
  if (top >= visible && top < visible + height - 20) return;
  ScrollTo(top - height / 2);
}

// --- Painting ----------------------------------------------------------------

void THtmlDisplay::PaintBorder(HDC dc) {
  // When not shown, the border is drawn in the panel's colour, which hides it.
  const bool shown = (hasFocus_ && borderStyle_ == THTMLBorderStyle::htFocused) ||
                     borderStyle_ == THTMLBorderStyle::htSingle;
  const COLORREF colour = shown ? GetSysColor(COLOR_BTNTEXT) : Resolve(panelColor_);
  RECT r{};
  GetClientRect(Handle(), &r);
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // With the null brush, Rectangle draws only the outline.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  // The corner between the two bars.
  if (vBar_->Visible() && hBar_->Visible()) {
    // The square where the two bars meet belongs to neither bar.
    RECT corner{vBar_->Left(), hBar_->Top(), vBar_->Left() + barWidth_, hBar_->Top() + barWidth_};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
  // The old objects go back before the pen is deleted, since a selected pen is still in use.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void THtmlDisplay::RedrawBorder() {
  if (Handle()) InvalidateRect(Handle(), nullptr, FALSE);
}

// The horizontal scroll shifts both the background and the cell's left margin by the bar's
// position.
void THtmlDisplay::PanelPaint(Canvas& canvas, const RECT& clip) {
  const Rect clipRect{clip.left, clip.top, clip.right, clip.bottom};
  document_->DrawBackground(canvas, clipRect, -hBar_->Position());
  document_->DrawCell(canvas, clipRect, marginHeight_, marginWidth_ - hBar_->Position(), kMaxWidestLine);
}

// The border first, then each visible child at its place, by moving the viewport origin and
// putting it back. The panel paints directly and its form controls' windows are added, clipped to
// it; other children get WM_PRINT.
void THtmlDisplay::PrintTo(HDC dc) {
  PaintBorder(dc);
  const auto printChild = [&](ui::Control& child) {
    if (!child.Visible()) return;
    POINT old{};
    OffsetViewportOrgEx(dc, child.Left(), child.Top(), &old);
    if (&child == panel_) {
      RECT r{0, 0, panel_->ClientWidth(), panel_->ClientHeight()};
      panel_->PaintClip(dc, r);
      // The form controls' windows on the panel, clipped to it.
      const int saved = SaveDC(dc);
      IntersectClipRect(dc, 0, 0, r.right, r.bottom);
      for (TFormControlObj* control : document_->FormControls) {
        auto* window = dynamic_cast<WinFormWindow*>(control->GetControl());
        if (!window || !window->Visible()) continue;
        // As the screen shows it, frame and scroll bars included; a radio
        // button sits at its panel's origin.
        PrintWholeWindow(window->PlacedHandle(), dc, window->Left(), window->Top());
        // A control with a separate input window prints that one too, at the same place.
        if (window->InputHandle() != window->PlacedHandle())
          PrintWholeWindow(window->InputHandle(), dc, window->Left(), window->Top());
      }
      RestoreDC(dc, saved);
    } else {
      SendMessageA(child.Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dc),
                   PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
    }
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
  };
  printChild(*panel_);
  printChild(*vBar_);
  printChild(*hBar_);
}

TPaintPanel::TPaintPanel(ui::Component* owner, ui::Control* parent, THtmlDisplay& viewer)
    : ui::Control(owner), viewer_(viewer) {
  CreateHandle(parent, {.windowClass = ui::kPanelClass,
                        .style = WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        .left = 1,
                        .top = 1,
                        .width = 148,
                        .height = 148});
}

// Painted into a bitmap the clip's size, then copied in one step, so the screen never shows a
// half-drawn frame. If the bitmap cannot be made, EOutOfResources is thrown after the memory
// context is freed. On leaving, the bitmap is deselected before it and its context are deleted.
void TPaintPanel::PaintClip(HDC dc, const RECT& clip) {
  if (viewer_.paintSuppress_) return;
  const int width = clip.right - clip.left, height = clip.bottom - clip.top;
  if (width <= 0 || height <= 0) return;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, width, height) : nullptr;
  if (!bitmap) {
    if (memory) DeleteDC(memory);
    throw EOutOfResources();
  }
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  const auto release = OnScopeExit([&] {
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
  });
  // Panel coordinates on the bitmap: its origin is the clip's corner.
  SetWindowOrgEx(memory, clip.left, clip.top, nullptr);
  HBRUSH brush = CreateSolidBrush(Resolve(viewer_.panelColor_));
  FillRect(memory, &clip, brush);
  DeleteObject(brush);
  {
    GdiCanvas canvas(memory);
    viewer_.PanelPaint(canvas, clip);
  }
  BitBlt(dc, clip.left, clip.top, width, height, memory, clip.left, clip.top, SRCCOPY);
}

// Coordinates go through short, so a point left of or above the panel, as while the mouse is
// captured, is negative. Shift adds 1, Control adds 4, and a move with the left button down adds
// 8; buttons are 1 for left and 2 for right.
LRESULT TPaintPanel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  int shift = 0;
  if (wParam & MK_SHIFT) shift |= 1;
  if (wParam & MK_CONTROL) shift |= 4;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(Handle(), &paint);
      const auto end = OnScopeExit([&] { EndPaint(Handle(), &paint); });
      PaintClip(dc, paint.rcPaint);
      return 0;
    }
    case WM_PRINTCLIENT: {
      RECT r{};
      GetClientRect(Handle(), &r);
      PaintClip(reinterpret_cast<HDC>(wParam), r);
      return 0;
    }
    // Erasing is reported done (1) without drawing, since PaintClip covers its area; only after a
    // width change is the whole panel filled once.
    case WM_ERASEBKGND:
      if (EraseOnce) {
        EraseOnce = false;
        RECT r{};
        GetClientRect(Handle(), &r);
        HBRUSH brush = CreateSolidBrush(Resolve(viewer_.panelColor_));
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        DeleteObject(brush);
      }
      return 1;
    case WM_LBUTTONDOWN:
      viewer_.PanelMouseDown(1, shift, x, y);
      return 0;
    case WM_RBUTTONDOWN:
      viewer_.PanelMouseDown(2, shift, x, y);
      return 0;
    case WM_MOUSEMOVE:
      viewer_.PanelMouseMove(shift | ((wParam & MK_LBUTTON) ? 8 : 0), x, y);
      return 0;
    case WM_LBUTTONUP:
      viewer_.PanelMouseUp(1, shift, x, y);
      return 0;
    case WM_RBUTTONUP:
      viewer_.PanelMouseUp(2, shift, x, y);
      return 0;
    case WM_LBUTTONDBLCLK:
      viewer_.PanelDoubleClick(x, y);
      return 0;
  }
  return ui::Control::WndProc(message, wParam, lParam);
}

// --- The scroll bars ---------------------------------------------------------

T32ScrollBar::T32ScrollBar(ui::Component* owner, ui::Control* parent, THtmlDisplay& viewer, bool vertical)
    : ui::Control(owner), viewer_(viewer), vertical_(vertical) {
  CreateHandle(parent, {.windowClass = "SCROLLBAR", .style = static_cast<DWORD>(vertical ? SBS_VERT : SBS_HORZ), .width = 16, .height = 16});
}

// SetScrollInfo is skipped when nothing changed, so the bar is not redrawn needlessly; a negative
// page is sent as 0.
void T32ScrollBar::SetParams(int position, int page, int minimum, int maximum) {
  if (position == position_ && page == page_ && minimum == min_ && maximum == max_) return;
  position_ = position;
  page_ = page;
  min_ = minimum;
  max_ = maximum;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  info.nMin = minimum;
  info.nMax = maximum;
  info.nPage = static_cast<UINT>(std::max(0, page));
  info.nPos = position;
  SetScrollInfo(Handle(), SB_CTL, &info, TRUE);
}

// Codes not listed, such as the end of a scroll, move nothing. The new position is not clamped
// here: MoveTo and SetHPosition clamp it, so SB_BOTTOM's max_ stops at the last page.
void T32ScrollBar::Scrolled(int code) {
  viewer_.SetFocus();
  int position = position_;
  switch (code) {
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The whole 32-bit tracking position, not the message's 16 bits.
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(Handle(), SB_CTL, &info);
      position = info.nTrackPos;
      break;
    }
    case SB_LINEUP: position -= SmallChange; break;
    case SB_LINEDOWN: position += SmallChange; break;
    case SB_PAGEUP: position -= LargeChange; break;
    case SB_PAGEDOWN: position += LargeChange; break;
    case SB_TOP: position = min_; break;
    case SB_BOTTOM: position = max_; break;
    default: return;
  }
  if (vertical_)
    viewer_.MoveTo(position, true);
  else
    viewer_.SetHPosition(position);
}

}  // namespace velk::htmlview
