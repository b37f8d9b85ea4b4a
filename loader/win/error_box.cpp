/*
 * Shows an error message in a modal dialog built from an in-memory template rather than a
 * resource. Template describes the frame and three zero-sized items: an icon, the text and OK.
 * Procedure receives a Box as the creation parameter, and on WM_INITDIALOG Place fills the items,
 * measures the message, then sizes and centres everything. ShowErrorBox owns the font for the
 * whole modal loop and deletes it afterwards. When no dialog could be shown, a plain message box
 * takes its place.
 */
#include "error_box.h"

#include <algorithm>
#include <vector>

namespace velk::loader {

namespace {

// Ids Place uses to find the items again; OK carries IDOK so that Procedure's WM_COMMAND check
// catches it.
constexpr int kTextId = 0xFFFF, kIconId = 20;
constexpr int kMargin = 12, kGap = 10, kButtonWidth = 88, kButtonHeight = 26;

// Passed by address as the dialog's creation parameter; both pointees must outlive the modal loop,
// which ShowErrorBox's locals do.
struct Box {
  const std::string* message;
  HFONT font;
};

// A dialog template in memory: the frame and three items, placed for real
// when the dialog starts.
std::vector<WORD> Template(const std::string& title) {
  std::vector<WORD> t;
  auto dword = [&t](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  auto align = [&t] {
    // Each item must start on a DWORD boundary, which with WORD entries means an even count.
    if (t.size() % 2) t.push_back(0);
  };
  // Titles are Windows-1252: widened through the code page.
  auto wide = [&t](const std::string& s) {
    // With a length of -1 the count includes the terminator, so the text pushed ends in 0; a
    // failed conversion pushes a lone 0, an empty string.
    const int n = MultiByteToWideChar(1252, 0, s.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> w(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
    if (n > 0) MultiByteToWideChar(1252, 0, s.c_str(), -1, w.data(), n);
    for (wchar_t c : w) t.push_back(static_cast<WORD>(c));
  };
  dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
  dword(0);
  t.push_back(3);                       // items
  for (int i = 0; i < 4; ++i) t.push_back(0);  // x, y, cx, cy: set when shown
  t.push_back(0);                       // no menu
  t.push_back(0);                       // the dialog class
  wide(title);
  auto item = [&](DWORD style, WORD id, WORD cls, const std::string& caption) {
    align();
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    for (int i = 0; i < 4; ++i) t.push_back(0);
    t.push_back(id);
    // 0xFFFF says the next WORD is a predefined class atom: 0x0082 for static, 0x0080 for button.
    t.push_back(0xFFFF);
    t.push_back(cls);
    wide(caption);
    t.push_back(0);  // no creation data
  };
  item(SS_ICON, kIconId, 0x0082, "");
  item(SS_LEFT | SS_NOPREFIX, kTextId, 0x0082, "");
  item(BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 0x0080, "OK");
  return t;
}

void Place(HWND dialog, const Box& box) {
  HWND text = GetDlgItem(dialog, kTextId), icon = GetDlgItem(dialog, kIconId), ok = GetDlgItem(dialog, IDOK);
  SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), FALSE);
  SendMessageA(ok, WM_SETFONT, reinterpret_cast<WPARAM>(box.font), FALSE);
  SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_ERROR)), 0);
  SetWindowTextA(text, box.message->c_str());

  // The text's size with every line whole, but no wider than the screen
  // leaves room for (a longer line wraps there).
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int iconSize = GetSystemMetrics(SM_CXICON);
  // Room the text may take: the work area less both margins, the icon, the gap and both dialog
  // frames.
  const int widest = (work.right - work.left) - 2 * kMargin - iconSize - kGap - 2 * GetSystemMetrics(SM_CXDLGFRAME) - 8;
  HDC dc = GetDC(text);
  HGDIOBJ old = SelectObject(dc, box.font);
  RECT r{0, 0, widest, 0};
  DrawTextA(dc, box.message->c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(text, dc);
  // DT_CALCRECT can widen r past widest when a single word is longer than that, hence the min.
  const int textWidth = std::min<int>(r.right, widest), textHeight = r.bottom;

  const int left = kMargin + iconSize + kGap;
  MoveWindow(icon, kMargin, kMargin, iconSize, iconSize, FALSE);
  MoveWindow(text, left, kMargin, textWidth, textHeight, FALSE);
  const int contentHeight = std::max(iconSize, textHeight);
  // Example: a 32-pixel icon gives left = 54; a 40-pixel text needs 106, less than the button's
  // 112, so the client is 112 wide and OK sits at x = 12.
  const int clientWidth = std::max(left + textWidth + kMargin, kButtonWidth + 2 * kMargin);
  const int clientHeight = kMargin + contentHeight + kGap + kButtonHeight + kMargin;
  MoveWindow(ok, (clientWidth - kButtonWidth) / 2, kMargin + contentHeight + kGap, kButtonWidth, kButtonHeight, FALSE);
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(dialog, GWL_EXSTYLE)));
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(dialog, HWND_TOP, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, width, height, 0);
  SetFocus(ok);
}

INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Place(dialog, *reinterpret_cast<const Box*>(lParam));
      MessageBeep(MB_ICONHAND);
      // FALSE keeps the system from moving the focus that Place gave to OK.
      return FALSE;  // the focus is set
    case WM_COMMAND:
      // Esc and the close box send IDCANCEL; either way the result is IDOK, so a box that was
      // shown always returns a positive value.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDOK);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowErrorBox(const std::string& message, const std::string& title) {
  // The font system message boxes take.
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectA(&metrics.lfMessageFont);
  const Box box{&message, font};
  const std::vector<WORD> t = Template(title);
  const INT_PTR shown = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(t.data()),
                                                nullptr, &Procedure, reinterpret_cast<LPARAM>(&box));
  // Freed only after the modal loop, because the controls draw with this font until the dialog is
  // gone.
  DeleteObject(font);
  // Without a box (no desktop at all) the message still reaches the user.
  if (shown <= 0) MessageBoxA(nullptr, message.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace velk::loader
