/*
 * Shows a tool bar of buttons drawn from 16-by-16 images; each button is a component with a
 * command id, a hint and a style. The framework panel owns the common tool bar as a child, along
 * with its image list. AddGlyph renders one character into that list, and AddButton and
 * AddSeparator append items and fit the child to the last item's right edge. Clicks reach the
 * panel as WM_COMMAND and fire the matching button's OnClick, and tooltip requests get the
 * button's hint. Each button reads and changes its enabled and checked state by querying the child
 * with its command id.
 */
#include "velk/ui/tool_bar.h"

#include <algorithm>

#include "velk/ui/application.h"

namespace velk::ui {

// The bar is a framework window holding the common control's tool bar, so
// that the tool bar's commands and its tooltips' requests come to it (a
// framework control's parent hands notifications only to framework children).

ToolBar::ToolBar(Component* owner, Control* parent) : Control(owner) {
  CreateHandle(parent, {.windowClass = kPanelClass, .style = WS_VISIBLE | WS_CLIPCHILDREN,
                        .exStyle = WS_EX_CONTROLPARENT, .width = 400, .height = 29});
  // The common control classes are registered once per process, before the first tool bar window
  // is created.
  static const bool initialised = [] {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    return InitCommonControlsEx(&init) != FALSE;
  }();
  (void)initialised;
  bar_ = CreateWindowExA(0, TOOLBARCLASSNAMEA, "",
                         WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE | CCS_NODIVIDER |
                             CCS_NOPARENTALIGN,
                         0, 0, 400, 29, Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
  // The control must be told the TBBUTTON size before any button is added.
  SendMessageA(bar_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  images_ = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 16, 8);
  SendMessageA(bar_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
}

ToolBar::~ToolBar() {
  if (images_) ImageList_Destroy(images_);
}

int ToolBar::AddGlyph(const Font& font, char glyph, COLORREF color) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // The bitmap is made compatible with the screen, not with the memory DC, whose default bitmap is
  // monochrome.
  HBITMAP picture = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldBitmap = SelectObject(dc, picture);
  RECT r{0, 0, 16, 16};
  // White fills the cell because ImageList_AddMasked below treats white as transparent, leaving
  // only the glyph's pixels.
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ oldFont = SelectObject(dc, font.Handle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  DrawTextA(dc, &glyph, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  // The bitmap is deselected before the DC is deleted and before the image list copies it.
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  const int index = ImageList_AddMasked(images_, picture, RGB(255, 255, 255));
  // The image list keeps its own copy, so the bitmap can be deleted here.
  DeleteObject(picture);
  return index;
}

ToolButton* ToolBar::AddButton(const char* name, std::string hint, int picture, ToolStyle style) {
  // Each button takes the next command number, so command ids within one bar are distinct.
  auto* button = new ToolButton(*this, std::move(hint), style, nextCommand_++);
  button->SetName(name);
  TBBUTTON b{};
  b.iBitmap = picture;
  b.idCommand = button->command_;
  b.fsState = TBSTATE_ENABLED;
  // A Toggle button checks and unchecks itself; GroupMember buttons act as radio buttons among
  // themselves.
  b.fsStyle = static_cast<BYTE>(style == ToolStyle::Toggle        ? TBSTYLE_CHECK
                                : style == ToolStyle::GroupMember ? TBSTYLE_CHECKGROUP
                                                                  : TBSTYLE_BUTTON);
  SendMessageA(bar_, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
  buttons_.push_back(button);
  FitBar();
  return button;
}

void ToolBar::AddSeparator(int width) {
  TBBUTTON b{};
  // For a separator, iBitmap holds its width in pixels.
  b.iBitmap = width;
  b.fsStyle = TBSTYLE_SEP;
  SendMessageA(bar_, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
  FitBar();
}

void ToolBar::FitBar() {
  // FitBar also runs from WM_SIZE, which can arrive during CreateHandle, before bar_ exists.
  if (!bar_) return;
  RECT client{};
  GetClientRect(Handle(), &client);
  // The child spans from the left edge to its last item's right edge, cut off at the panel's
  // width, and its height follows the panel's height.
  MoveWindow(bar_, 0, 0, std::min<int>(ButtonsRight(), client.right), client.bottom, TRUE);
}

int ToolBar::ButtonsRight() const {
  const LRESULT count = SendMessageA(bar_, TB_BUTTONCOUNT, 0, 0);
  RECT r{};
  // With no items, the rectangle stays zeroed and the width is 0.
  if (count > 0) SendMessageA(bar_, TB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&r));
  return r.right;
}

LRESULT ToolBar::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Only commands from the child bar are handled here; other commands go to the base handler.
      if (reinterpret_cast<HWND>(lParam) == bar_) {
        for (ToolButton* b : buttons_)
          if (b->command_ == LOWORD(wParam)) Fire(b->OnClick, b);  // the bar has changed its state
        return 0;
      }
      break;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // The returned text points into the button's hint, so the tooltip reads the button's own
      // string.
      if (header->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        for (ToolButton* b : buttons_)
          if (static_cast<UINT_PTR>(b->command_) == header->idFrom) info->lpszText = const_cast<char*>(b->hint_.c_str());
        return 0;
      }
      break;
    }
    case WM_SIZE:
      FitBar();
      break;
  }
  return Control::WndProc(message, wParam, lParam);
}

ToolButton::ToolButton(ToolBar& bar, std::string hint, ToolStyle style, int command)
    : Component(bar.Owner()), bar_(bar), hint_(std::move(hint)), style_(style), command_(command) {}

bool ToolButton::Enabled() const { return SendMessageA(bar_.bar_, TB_ISBUTTONENABLED, command_, 0) != 0; }

void ToolButton::SetEnabled(bool enabled) { SendMessageA(bar_.bar_, TB_ENABLEBUTTON, command_, MAKELONG(enabled, 0)); }

bool ToolButton::Down() const { return SendMessageA(bar_.bar_, TB_ISBUTTONCHECKED, command_, 0) != 0; }

void ToolButton::SetDown(bool down) {
  // Only buttons are kept in buttons_, so a separator does not end a group. With styles Button,
  // Group, Group, Group, checking the third button releases the second and the fourth.
  if (down && style_ == ToolStyle::GroupMember) {
    // The others of the group go up: the adjacent group members.
    const auto& all = bar_.buttons_;
    size_t at = 0;
    while (all[at] != this) ++at;
    // "i-- > 0" tests and then decrements, so i runs from at - 1 down to 0 without wrapping below
    // zero.
    for (size_t i = at; i-- > 0 && all[i]->style_ == ToolStyle::GroupMember;) all[i]->SetDown(false);
    for (size_t i = at + 1; i < all.size() && all[i]->style_ == ToolStyle::GroupMember; ++i) all[i]->SetDown(false);
  }
  SendMessageA(bar_.bar_, TB_CHECKBUTTON, command_, MAKELONG(down, 0));
}

void ToolButton::Click() {
  // This changes the state the way a user's click does before firing OnClick, matching the
  // WM_COMMAND path, where the bar has already changed the state.
  if (style_ == ToolStyle::Toggle) SetDown(!Down());
  else if (style_ == ToolStyle::GroupMember) SetDown(true);
  Fire(OnClick, this);
}

bool ToolButton::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "enabled") value = FlagText(Enabled());
  else if (property == "down") value = FlagText(Down());
  else if (property == "hint") value = hint_;
  else if (property == "tag") value = std::to_string(tag_);
  else if (property == "tooltip") {
    // What the bar's tooltip shows for this button: asked as Windows asks.
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageA(bar_.bar_, TB_GETTOOLTIPS, 0, 0));
    info.hdr.idFrom = static_cast<UINT_PTR>(command_);
    info.hdr.code = TTN_GETDISPINFOA;
    // The request goes through the panel's own WndProc, the same handler that answers the real
    // tooltip. lpszText stays null when no button matches.
    SendMessageA(bar_.Handle(), WM_NOTIFY, command_, reinterpret_cast<LPARAM>(&info));
    value = info.lpszText ? info.lpszText : "";
  } else return Component::ReadProperty(property, value);
  return true;
}

}  // namespace velk::ui
