#include "velk/htmlview/window_print.h"

#include <uxtheme.h>
#include <algorithm>
#include <type_traits>
#include <vssym32.h>

#include "velk/scope_guard.h"

namespace velk::htmlview {

namespace {

// The length of a scroll bar's arrow buttons: a bar's width, or half of
// what a short bar has beyond its smallest track.
int ArrowSize(int length) {
  constexpr int kSmallestTrack = 4;
  const int full = GetSystemMetrics(SM_CXVSCROLL);
  if (length > 2 * full + kSmallestTrack) return full;
  return length > kSmallestTrack ? (length - kSmallestTrack) / 2 : 0;
}

// The visual styles' scroll-bar parts, loaded on the first picture (a
// program that never prints a form does not load the library). While a
// visual style is on, the system draws window scroll bars with these.
class ScrollBarTheme {
 public:
  static ScrollBarTheme& Get() {
    static ScrollBarTheme theme;
    return theme;
  }
  // None while no visual style is on.
  HTHEME Open() const { return open_ ? open_(nullptr, L"SCROLLBAR") : nullptr; }
  void Close(HTHEME theme) const {
    if (theme) close_(theme);
  }
  void Draw(HTHEME theme, HDC dc, int part, int state, const RECT& r) const {
    if (r.right > r.left && r.bottom > r.top) draw_(theme, dc, part, state, &r, nullptr);
  }
  // The thumb's gripper fits inside its content margins.
  bool GripperFits(HTHEME theme, HDC dc, int part, int thumbPart, const RECT& thumb, bool vertical) const {
    SIZE gripper{};
    MARGINS margins{};
    if (partSize_(theme, dc, part, SCRBS_NORMAL, nullptr, TS_DRAW, &gripper) != S_OK) return false;
    if (margins_(theme, dc, thumbPart, SCRBS_NORMAL, TMT_CONTENTMARGINS, &thumb, &margins) != S_OK) return false;
    return vertical ? gripper.cy <= thumb.bottom - thumb.top - margins.cyTopHeight - margins.cyBottomHeight
                    : gripper.cx <= thumb.right - thumb.left - margins.cxLeftWidth - margins.cxRightWidth;
  }

 private:
  ScrollBarTheme() {
    HMODULE library = LoadLibraryA("uxtheme.dll");
    if (!library) return;
    const auto find = [&](auto& f, const char* name) { f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(
                                                         reinterpret_cast<void*>(GetProcAddress(library, name))); };
    find(open_, "OpenThemeData");
    find(close_, "CloseThemeData");
    find(draw_, "DrawThemeBackground");
    find(partSize_, "GetThemePartSize");
    find(margins_, "GetThemeMargins");
    if (!close_ || !draw_ || !partSize_ || !margins_) open_ = nullptr;
  }
  HTHEME(WINAPI* open_)(HWND, LPCWSTR) = nullptr;
  HRESULT(WINAPI* close_)(HTHEME) = nullptr;
  HRESULT(WINAPI* draw_)(HTHEME, HDC, int, int, const RECT*, const RECT*) = nullptr;
  HRESULT(WINAPI* partSize_)(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*) = nullptr;
  HRESULT(WINAPI* margins_)(HTHEME, HDC, int, int, int, const RECT*, MARGINS*) = nullptr;
};

// The scroll bar in the visual style's parts: arrow buttons, the track
// above and below the thumb, the thumb and its gripper.
void DrawThemedScrollBar(const ScrollBarTheme& parts, HTHEME theme, HDC dc, const SCROLLBARINFO& info,
                         const RECT& bar, bool vertical) {
  const bool off = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0;
  const auto arrowOff = [&](int part) { return off || (info.rgstate[part] & STATE_SYSTEM_UNAVAILABLE); };
  const int start = vertical ? bar.top : bar.left, end = vertical ? bar.bottom : bar.right;
  const int arrow = ArrowSize(end - start);
  // A piece of the bar from `from` to `to` along it.
  const auto piece = [&](int from, int to) {
    RECT r = bar;
    (vertical ? r.top : r.left) = from;
    (vertical ? r.bottom : r.right) = to;
    return r;
  };
  parts.Draw(theme, dc, SBP_ARROWBTN,
             vertical ? (arrowOff(1) ? ABS_UPDISABLED : ABS_UPNORMAL) : (arrowOff(1) ? ABS_LEFTDISABLED : ABS_LEFTNORMAL),
             piece(start, start + arrow));
  parts.Draw(theme, dc, SBP_ARROWBTN,
             vertical ? (arrowOff(5) ? ABS_DOWNDISABLED : ABS_DOWNNORMAL)
                      : (arrowOff(5) ? ABS_RIGHTDISABLED : ABS_RIGHTNORMAL),
             piece(end - arrow, end));
  const int track = off ? SCRBS_DISABLED : SCRBS_NORMAL;
  const int upper = vertical ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ;
  const int lower = vertical ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ;
  const int thumbPos = off ? 0 : info.xyThumbTop, thumbSize = off ? 0 : info.xyThumbBottom - info.xyThumbTop;
  if (thumbPos <= 0) {
    parts.Draw(theme, dc, upper, track, piece(start + arrow, end - arrow));
    return;
  }
  parts.Draw(theme, dc, upper, track, piece(start + arrow, start + thumbPos));
  if (thumbSize > 0) {
    const RECT thumb = piece(start + thumbPos, start + thumbPos + thumbSize);
    const int thumbPart = vertical ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ;
    const int gripper = vertical ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ;
    parts.Draw(theme, dc, thumbPart, SCRBS_NORMAL, thumb);
    if (parts.GripperFits(theme, dc, gripper, thumbPart, thumb, vertical))
      parts.Draw(theme, dc, gripper, SCRBS_NORMAL, thumb);
  }
  parts.Draw(theme, dc, lower, track, piece(start + thumbPos + std::max(thumbSize, 0), end - arrow));
}

// A window-made scroll bar as the system paints it: in the visual style's
// parts while one is on, else classic: an arrow at each end, the track in
// the scroll-bar brush, the thumb raised. `bar` and the thumb offsets are
// from SCROLLBARINFO, moved to the window's own coordinates.
void DrawScrollBar(HWND window, HDC dc, const SCROLLBARINFO& info, const RECT& bar, bool vertical) {
  if (info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) return;
  if (IsRectEmpty(&bar)) return;
  const ScrollBarTheme& parts = ScrollBarTheme::Get();
  if (HTHEME theme = parts.Open()) {
    DrawThemedScrollBar(parts, theme, dc, info, bar, vertical);
    parts.Close(theme);
    return;
  }
  const bool off = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) != 0;
  const int arrow = ArrowSize(vertical ? bar.bottom - bar.top : bar.right - bar.left);
  RECT first = bar, last = bar, track = bar;
  if (vertical) {
    first.bottom = bar.top + arrow;
    last.top = bar.bottom - arrow;
    track.top = first.bottom;
    track.bottom = last.top;
  } else {
    first.right = bar.left + arrow;
    last.left = bar.right - arrow;
    track.left = first.right;
    track.right = last.left;
  }
  const auto arrowState = [&](int part) {
    return off || (info.rgstate[part] & STATE_SYSTEM_UNAVAILABLE) ? DFCS_INACTIVE : 0u;
  };
  DrawFrameControl(dc, &first, DFC_SCROLL, (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | arrowState(1));
  DrawFrameControl(dc, &last, DFC_SCROLL, (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | arrowState(5));
  if (IsRectEmpty(&track)) return;
  // The brush and colours the system gives a window's own bars.
  const int saved = SaveDC(dc);
  const auto restore = OnScopeExit([&] { RestoreDC(dc, saved); });
  auto brush = reinterpret_cast<HBRUSH>(
      DefWindowProcA(window, WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
  SelectObject(dc, brush ? brush : GetSysColorBrush(COLOR_SCROLLBAR));
  const bool thumb = !off && info.xyThumbBottom > info.xyThumbTop && info.xyThumbTop > 0;
  if (!thumb) {
    PatBlt(dc, track.left, track.top, track.right - track.left, track.bottom - track.top, PATCOPY);
    return;
  }
  RECT knob = track;
  if (vertical) {
    knob.top = bar.top + info.xyThumbTop;
    knob.bottom = bar.top + info.xyThumbBottom;
    PatBlt(dc, track.left, track.top, track.right - track.left, knob.top - track.top, PATCOPY);
    PatBlt(dc, track.left, knob.bottom, track.right - track.left, track.bottom - knob.bottom, PATCOPY);
  } else {
    knob.left = bar.left + info.xyThumbTop;
    knob.right = bar.left + info.xyThumbBottom;
    PatBlt(dc, track.left, track.top, knob.left - track.left, track.bottom - track.top, PATCOPY);
    PatBlt(dc, knob.right, track.top, track.right - knob.right, track.bottom - track.top, PATCOPY);
  }
  DrawEdge(dc, &knob, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

}  // namespace

void PrintWholeWindow(HWND window, HDC dc, int x, int y) {
  RECT outer{}, client{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  const int clientX = origin.x - outer.left, clientY = origin.y - outer.top;
  if (width <= 0 || height <= 0) return;

  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, width, height) : nullptr;
  const auto release = OnScopeExit([&] {
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
  });
  if (!bitmap) return;
  HGDIOBJ previous = SelectObject(memory, bitmap);
  RECT all{0, 0, width, height};
  FillRect(memory, &all, GetSysColorBrush(COLOR_WINDOW));  // for what a control leaves unprinted
  // The client area at its place: a system control prints at its device
  // origin, whatever the target's viewport, so through a bitmap of its own.
  if (client.right > 0 && client.bottom > 0) {
    HDC inner = CreateCompatibleDC(dc);
    HBITMAP innerBitmap = inner ? CreateCompatibleBitmap(dc, client.right, client.bottom) : nullptr;
    if (innerBitmap) {
      HGDIOBJ old = SelectObject(inner, innerBitmap);
      FillRect(inner, &client, GetSysColorBrush(COLOR_WINDOW));
      SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(inner), PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
      BitBlt(memory, clientX, clientY, client.right, client.bottom, inner, 0, 0, SRCCOPY);
      SelectObject(inner, old);
      DeleteObject(innerBitmap);
    }
    if (inner) DeleteDC(inner);
  }
  // The frame, as the system draws it round the client area.
  const LONG style = GetWindowLongA(window, GWL_STYLE), exStyle = GetWindowLongA(window, GWL_EXSTYLE);
  RECT frame = all;
  if (exStyle & WS_EX_CLIENTEDGE) DrawEdge(memory, &frame, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  // The scroll bars over the corner between them (each bar reaches one
  // pixel into the other's end).
  SCROLLBARINFO bars[2]{};
  RECT places[2]{};
  for (int i = 0; i < 2; ++i) {
    bars[i].cbSize = sizeof bars[i];
    if (!GetScrollBarInfo(window, i == 0 ? OBJID_VSCROLL : OBJID_HSCROLL, &bars[i]) ||
        (bars[i].rgstate[0] & STATE_SYSTEM_INVISIBLE))
      bars[i].rgstate[0] = STATE_SYSTEM_INVISIBLE;
    places[i] = bars[i].rcScrollBar;
    OffsetRect(&places[i], -outer.left, -outer.top);
  }
  if ((style & WS_VSCROLL) && (style & WS_HSCROLL) && !(bars[0].rgstate[0] & STATE_SYSTEM_INVISIBLE) &&
      !(bars[1].rgstate[0] & STATE_SYSTEM_INVISIBLE)) {
    RECT corner{places[0].left, places[1].top, places[0].right, places[1].bottom};
    FillRect(memory, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
  for (int i = 0; i < 2; ++i) DrawScrollBar(window, memory, bars[i], places[i], i == 0);
  BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
}

}  // namespace velk::htmlview
