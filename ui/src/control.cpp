#include "velk/ui/control.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "velk/ui/application.h"

namespace velk::ui {

namespace {

constexpr char kControlProp[] = "VelkControl";

// Child ids only need to be distinct among siblings; menu commands arrive
// without a window handle, so the two never mix.
int NextChildId() {
  static int id = 1000;
  if (++id > 0xEFFF) id = 1001;
  return id;
}

}  // namespace

Control::Control(Component* owner) : Component(owner) {}

Control::~Control() {
  // Each child removes itself from controls_ as it is freed.
  while (!controls_.empty()) delete controls_.back();
  if (parent_) {
    auto& siblings = parent_->controls_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  if (handle_) {
    HWND window = handle_;
    Detach();
    DestroyWindow(window);
  }
}

void Control::CreateHandle(Control* parent, const CreateParams& params) {
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &Control::StaticWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.style = CS_DBLCLKS;
    wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    wc.lpszClassName = kFormClass;
    RegisterClassExA(&wc);
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.hIcon = nullptr;
    wc.lpszClassName = kPanelClass;
    RegisterClassExA(&wc);
    registered = true;
  }
  DWORD style = params.style;
  HWND parentWindow = nullptr;
  HMENU id = nullptr;
  if (parent) {
    style |= WS_CHILD;
    parentWindow = parent->handle_;
    id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextChildId()));
  }
  handle_ = CreateWindowExA(params.exStyle, params.windowClass, "", style, params.left, params.top,
                            params.width, params.height, parentWindow, id,
                            GetModuleHandleA(nullptr), nullptr);
  if (!handle_) {
    throw std::runtime_error(std::string("Could not create a window of class ") +
                             params.windowClass + " (error " + std::to_string(GetLastError()) + ")");
  }
  SetPropA(handle_, kControlProp, this);
  if (params.subclass) {
    oldProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Control::StaticWndProc)));
  }
  if (parent) {
    parent_ = parent;
    parent->controls_.push_back(this);
    if (parentFont_) font_ = parent->font_;
  }
  ApplyFont(font_);
}

void Control::Detach() {
  if (!handle_) return;
  RemovePropA(handle_, kControlProp);
  if (oldProc_) SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc_));
  oldProc_ = nullptr;
  handle_ = nullptr;
}

Control* Control::FromHandle(HWND window) {
  if (!window) return nullptr;
  return static_cast<Control*>(GetPropA(window, kControlProp));
}

LRESULT CALLBACK Control::StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Control* control = FromHandle(window);
  if (!control) return DefWindowProcA(window, message, wParam, lParam);
  return Guarded<LRESULT>(0, [&] { return control->WndProc(message, wParam, lParam); });
}

LRESULT Control::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (oldProc_) return CallWindowProcA(oldProc_, handle_, message, wParam, lParam);
  return DefWindowProcA(handle_, message, wParam, lParam);
}

LRESULT Control::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      Control* child = FromHandle(reinterpret_cast<HWND>(lParam));
      if (child && child != this && child->parent_ == this) {
        child->CommandNotify(HIWORD(wParam));
        return 0;
      }
      break;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      Control* child = header ? FromHandle(header->hwndFrom) : nullptr;
      if (child && child != this && child->parent_ == this) {
        LRESULT result = 0;
        if (child->NotifyReflected(*header, result)) return result;
      }
      break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX: {
      Control* child = FromHandle(reinterpret_cast<HWND>(lParam));
      if (child && child != this) {
        if (HBRUSH brush = child->CtlColor(reinterpret_cast<HDC>(wParam)))
          return reinterpret_cast<LRESULT>(brush);
      }
      break;
    }
    case WM_SIZE:
      Realign();
      break;
    case WM_SETCURSOR:
      if (Screen.GetCursor() != crDefault) {
        ::SetCursor(Screen.CursorHandle());
        return TRUE;
      }
      if (cursor_ != crDefault && LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == handle_) {
        ::SetCursor(Screen.CursorHandle(static_cast<Cursor>(cursor_)));
        return TRUE;
      }
      break;
    case WM_SETFOCUS: {
      LRESULT result = DefaultProc(message, wParam, lParam);
      Fire(OnEnter, this);
      return result;
    }
    case WM_KILLFOCUS: {
      LRESULT result = DefaultProc(message, wParam, lParam);
      Fire(OnExit, this);
      return result;
    }
    case WM_CHAR:
      if (OnKeyPress) {
        char key = static_cast<char>(wParam);
        OnKeyPress(this, key);
        if (key == 0) return 0;
        wParam = static_cast<unsigned char>(key);
      }
      break;
    case WM_GETDLGCODE:
      // Keyboard navigation would take Enter away from a control that filters keys.
      if (OnKeyPress && lParam) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
          return DefaultProc(message, wParam, lParam) | DLGC_WANTMESSAGE;
      }
      break;
    case WM_NCDESTROY: {
      // The window went away without us (its parent was destroyed directly).
      LRESULT result = DefaultProc(message, wParam, lParam);
      Detach();
      return result;
    }
  }
  return DefaultProc(message, wParam, lParam);
}

HBRUSH Control::CtlColor(HDC dc) {
  if (font_.FontColor == clDefault) return nullptr;
  SetTextColor(dc, font_.FontColor);
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return GetSysColorBrush(COLOR_BTNFACE);
}

void Control::SetParent(Control* parent) {
  if (parent == parent_ || parent == this || !handle_) return;
  if (parent_) {
    auto& siblings = parent_->controls_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_->Realign();
  }
  parent_ = parent;
  if (parent) {
    parent->controls_.push_back(this);
    ::SetParent(handle_, parent->handle_);
    if (parentFont_) ApplyFont(parent->font_);
    parent->Realign();
  }
}

namespace {

RECT WindowBounds(HWND window, const Control* parent) {
  RECT r{};
  if (!window) return r;
  GetWindowRect(window, &r);
  if (parent && parent->Handle()) MapWindowPoints(nullptr, parent->Handle(), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

int Control::Left() const { return WindowBounds(handle_, parent_).left; }
int Control::Top() const { return WindowBounds(handle_, parent_).top; }
int Control::Width() const {
  RECT r = WindowBounds(handle_, parent_);
  return r.right - r.left;
}
int Control::Height() const {
  RECT r = WindowBounds(handle_, parent_);
  return r.bottom - r.top;
}

int Control::ClientWidth() const {
  RECT r{};
  if (handle_) GetClientRect(handle_, &r);
  return r.right - r.left;
}

int Control::ClientHeight() const {
  RECT r{};
  if (handle_) GetClientRect(handle_, &r);
  return r.bottom - r.top;
}

void Control::SetBounds(int left, int top, int width, int height) {
  if (!handle_) return;
  SetWindowPos(handle_, nullptr, left, top, std::max(width, 0), std::max(height, 0),
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (align_ != Align::None && parent_) parent_->Realign();
}

void Control::SetAlign(Align align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->Realign();
}

RECT Control::AlignRect() const {
  RECT r{};
  if (handle_) GetClientRect(handle_, &r);
  return r;
}

void Control::Realign() {
  if (!handle_ || aligning_) return;
  aligning_ = true;
  RECT r = AlignRect();
  // Top, bottom, left and right controls take their strips in that order,
  // each in creation order; client controls share what is left.
  for (Align kind : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
    for (Control* child : controls_) {
      if (child->align_ != kind || !child->Visible()) continue;
      int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
      switch (kind) {
        case Align::Top:
          h = child->Height();
          r.top += h;
          break;
        case Align::Bottom:
          h = child->Height();
          y = r.bottom - h;
          r.bottom -= h;
          break;
        case Align::Left:
          w = child->Width();
          r.left += w;
          break;
        case Align::Right:
          w = child->Width();
          x = r.right - w;
          r.right -= w;
          break;
        default:
          break;
      }
      SetWindowPos(child->handle_, nullptr, x, y, std::max(w, 0), std::max(h, 0),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  aligning_ = false;
}

bool Control::Visible() const {
  return handle_ && (GetWindowLongA(handle_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Control::SetVisible(bool visible) {
  if (!handle_ || visible == Visible()) return;
  ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
  if (align_ != Align::None && parent_) parent_->Realign();
}

bool Control::Showing() const { return handle_ && IsWindowVisible(handle_); }

bool Control::Enabled() const { return handle_ && IsWindowEnabled(handle_); }

void Control::SetEnabled(bool enabled) {
  if (handle_) EnableWindow(handle_, enabled);
}

std::string Control::Text() const {
  if (!handle_) return {};
  int length = GetWindowTextLengthA(handle_);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int got = GetWindowTextA(handle_, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

void Control::SetText(std::string_view text) {
  if (handle_) SetWindowTextA(handle_, std::string(text).c_str());
}

void Control::ApplyFont(const Font& font) {
  font_ = font;
  if (handle_) SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), TRUE);
  FontChanged();
  ChildFontChanged();
}

void Control::ChildFontChanged() {
  for (Control* child : controls_)
    if (child->parentFont_) child->ApplyFont(font_);
}

void Control::SetFont(const Font& font) {
  parentFont_ = false;
  ApplyFont(font);
}

void Control::SetParentFont(bool value) {
  parentFont_ = value;
  if (value && parent_) ApplyFont(parent_->font_);
}

bool Control::Focused() const { return handle_ && GetFocus() == handle_; }

void Control::SetFocus() {
  if (handle_) ::SetFocus(handle_);
}

void Control::Click() { Fire(OnClick, this); }

void Control::SetStyleBit(DWORD bit, bool on) {
  if (!handle_) return;
  LONG style = GetWindowLongA(handle_, GWL_STYLE);
  LONG updated = on ? (style | static_cast<LONG>(bit)) : (style & ~static_cast<LONG>(bit));
  if (updated == style) return;
  SetWindowLongA(handle_, GWL_STYLE, updated);
  SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(handle_, nullptr, TRUE);
}

}  // namespace velk::ui
