#include "velk/ui/control.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "velk/scope_guard.h"
#include "velk/text_case.h"
#include "velk/ui/application.h"
#include "velk/win_handles.h"

namespace velk::ui {

namespace {

// The control of each attached window. Looked up on every message, so kept
// in the process: a window property costs a round trip to the window server
// under Wine. One user-interface thread touches it.
std::unordered_map<HWND, Control*>& Attached() {
  static auto* map = new std::unordered_map<HWND, Control*>();  // never freed: windows may outlive statics
  return *map;
}

// The control whose window CreateHandle is making now, until that window's
// first message has attached it (one user-interface thread).
Control* creating = nullptr;

// System classes are used through local classes of the same name whose
// procedure is the framework's (superclasses): a control is attached at its
// window's first message, where a creation hook and a later subclassing cost
// requests to the window server for every window made. The class name stays
// the system's, so the window is what it was to everything that looks.
struct SystemClass {
  std::string name;
  ATOM atom;
  WNDPROC proc;  // the system class's own procedure
};

std::vector<SystemClass>& SystemClasses() {
  static auto* classes = new std::vector<SystemClass>();  // never freed, like the windows' map
  return *classes;
}

// The system procedure of a window of one of the superclasses; nullptr for
// any other window.
WNDPROC SystemProc(HWND window) {
  const ATOM atom = static_cast<ATOM>(GetClassWord(window, GCW_ATOM));
  for (const SystemClass& c : SystemClasses())
    if (c.atom == atom) return c.proc;
  return nullptr;
}

// Registers the superclass of a system class once; false when the system
// class is unknown (its library not loaded) or cannot be superclassed.
bool EnsureSuperclass(const char* name, WNDPROC ours) {
  for (const SystemClass& c : SystemClasses())
    if (velk::EqualNoCaseAscii(c.name, name)) return true;  // class names ignore case
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  if (!GetClassInfoExA(nullptr, name, &wc)) return false;
  const WNDPROC system = wc.lpfnWndProc;
  wc.lpfnWndProc = ours;
  wc.hInstance = instance;
  wc.style &= ~CS_GLOBALCLASS;
  wc.lpszClassName = name;
  const ATOM atom = RegisterClassExA(&wc);
  if (!atom) return false;
  SystemClasses().push_back({name, atom, system});
  return true;
}

// The bounds PlaceNextControl gives the next control made on this thread.
struct Placement {
  bool pending = false;
  int left = 0, top = 0, width = 0, height = 0;
};
thread_local Placement nextPlacement;

// Child ids only need to be distinct among siblings; menu commands arrive
// without a window handle, so the two never mix.
int NextChildId() {
  static int id = 1000;
  if (++id > 0xEFFF) id = 1001;
  return id;
}

// The bounds SetBounds recorded while a DeferBounds lives (one user-interface
// thread).
struct DeferredBounds {
  Control* control;
  int left, top, width, height;
};
int deferDepth = 0;
std::vector<DeferredBounds> deferred;

// The graphic control that has the mouse (CaptureMouse), its parent's window
// holding the system's capture for it.
Control* graphicCapture = nullptr;

bool IsMouseMessage(UINT message) {
  return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEWHEEL;
}

DeferredBounds* FindDeferred(const Control* control) {
  for (DeferredBounds& d : deferred)
    if (d.control == control) return &d;
  return nullptr;
}

}  // namespace

DeferBounds::DeferBounds() { ++deferDepth; }

DeferBounds::~DeferBounds() {
  if (--deferDepth > 0) return;
  const std::vector<DeferredBounds> pending = std::exchange(deferred, {});
  for (const DeferredBounds& d : pending) d.control->SetBounds(d.left, d.top, d.width, d.height);
}

PlaceNextControl::PlaceNextControl(int left, int top, int width, int height) {
  nextPlacement = {true, left, top, std::max(width, 0), std::max(height, 0)};
}

PlaceNextControl::~PlaceNextControl() { nextPlacement.pending = false; }

bool Control::PlacedNext(RECT& bounds) {
  if (!nextPlacement.pending) return false;
  bounds = {nextPlacement.left, nextPlacement.top, nextPlacement.left + nextPlacement.width,
            nextPlacement.top + nextPlacement.height};
  return true;
}

Control::Control(Component* owner) : Component(owner) {}

Control::~Control() {
  std::erase_if(deferred, [this](const DeferredBounds& d) { return d.control == this; });
  if (graphicCapture == this) ReleaseMouse();
  // The window goes first and takes its children's windows with it (their
  // controls let go of them at WM_NCDESTROY): destroyed one by one, each
  // child would be hidden first, its parent repainting what it covered, at
  // a dozen requests to the window server apiece.
  if (handle_) {
    HWND window = handle_;
    Detach();
    DestroyWindow(window);
  }
  // Each child removes itself from controls_ as it is freed.
  while (!controls_.empty()) delete controls_.back();
  // A parent going away repaints nothing of what it holds.
  if (graphic_ && parent_ && !parent_->Destroying()) InvalidateGraphic();
  if (parent_) {
    auto& siblings = parent_->controls_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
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
  CreateParams placed = params;
  if (nextPlacement.pending && parent) {
    placed.left = nextPlacement.left;
    placed.top = nextPlacement.top;
    placed.width = nextPlacement.width;
    placed.height = nextPlacement.height;
    nextPlacement.pending = false;  // only the next control
  }
  DWORD style = params.style;
  HWND parentWindow = nullptr;
  HMENU id = nullptr;
  if (parent) {
    style |= WS_CHILD;
    parentWindow = parent->handle_;
    id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextChildId()));
  }
  // The framework's own classes find this control in the creation parameters
  // at WM_NCCREATE (StaticWndProc); a system class's window is made through
  // its superclass and attached at its first message. Should the superclass
  // be refused, the window is subclassed once made.
  const bool own = std::strcmp(params.windowClass, kFormClass) == 0 ||
                   std::strcmp(params.windowClass, kPanelClass) == 0;
  const bool superclass = !own && EnsureSuperclass(params.windowClass, &Control::StaticWndProc);
  if (superclass) creating = this;
  HWND window = CreateWindowExA(params.exStyle, params.windowClass, params.text ? params.text : "", style, placed.left,
                                placed.top, placed.width, placed.height, parentWindow, id, GetModuleHandleA(nullptr),
                                own ? this : nullptr);
  creating = nullptr;
  if (!window) {
    throw std::runtime_error(std::string("Could not create a window of class ") +
                             params.windowClass + " (error " + std::to_string(GetLastError()) + ")");
  }
  if (!handle_) Attach(window, !own && !superclass);
  if (parent) {
    parent_ = parent;
    parent->controls_.push_back(this);
    if (parentFont_) font_ = parent->font_;
  }
  ApplyFont(font_, false);  // nothing is painted yet
}

void Control::CreateGraphic(Control* parent, const CreateParams& params) {
  graphic_ = true;
  graphicBounds_ = {params.left, params.top, params.left + std::max(params.width, 0),
                    params.top + std::max(params.height, 0)};
  if (nextPlacement.pending && parent) {
    graphicBounds_ = {nextPlacement.left, nextPlacement.top, nextPlacement.left + nextPlacement.width,
                      nextPlacement.top + nextPlacement.height};
    nextPlacement.pending = false;  // only the next control
  }
  graphicText_ = params.text ? params.text : "";
  graphicVisible_ = (params.style & WS_VISIBLE) != 0;
  graphicEnabled_ = (params.style & WS_DISABLED) == 0;
  if (parent) {
    parent_ = parent;
    parent->controls_.push_back(this);
    if (parentFont_) font_ = parent->font_;
  }
  ApplyFont(font_, false);
  InvalidateGraphic();
}

void Control::InvalidateGraphic() const {
  if (!graphic_ || !graphicVisible_ || !parent_ || !parent_->handle_) return;
  // A window that does not show paints everything once it does.
  if (!IsWindowVisible(parent_->handle_)) return;
  if (IsRectEmpty(&graphicBounds_)) return;
  InvalidateRect(parent_->handle_, &graphicBounds_, TRUE);
}

bool Control::HasGraphicChildren() const {
  for (const Control* child : controls_)
    if (child->graphic_) return true;
  return false;
}

Control* Control::GraphicChildAt(POINT point) const {
  // The last made is drawn last, so it is the one on top.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    Control* child = *it;
    if (child->graphic_ && child->graphicVisible_ && child->graphicEnabled_ && PtInRect(&child->graphicBounds_, point))
      return child;
  }
  return nullptr;
}

void Control::PaintGraphicChildren(HRGN due) {
  HDC dc = nullptr;
  for (Control* child : controls_) {
    if (!child->graphic_ || !child->graphicVisible_ || !RectInRegion(due, &child->graphicBounds_)) continue;
    if (!dc) {
      // After the window's own painting, so the labels stand on its background.
      dc = GetDCEx(handle_, nullptr, DCX_CACHE | DCX_CLIPCHILDREN | DCX_CLIPSIBLINGS);
      if (!dc) return;
      SelectClipRgn(dc, due);
    }
    const int saved = SaveDC(dc);
    child->PaintGraphic(dc, child->graphicBounds_);
    RestoreDC(dc, saved);
  }
  if (dc) ReleaseDC(handle_, dc);
}

bool Control::RouteMouseToGraphic(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  Control* target = graphicCapture && graphicCapture->parent_ == this ? graphicCapture : GraphicChildAt(p);
  if (!target) return false;
  const LPARAM local = MAKELPARAM(p.x - target->graphicBounds_.left, p.y - target->graphicBounds_.top);
  result = target->WndProc(message, wParam, local);
  return true;
}

void Control::CaptureMouse() {
  if (!graphic_) {
    if (handle_) SetCapture(handle_);
    return;
  }
  if (!parent_ || !parent_->handle_) return;
  graphicCapture = this;
  SetCapture(parent_->handle_);
}

void Control::ReleaseMouse() {
  if (!graphic_) {
    if (handle_ && GetCapture() == handle_) ReleaseCapture();
    return;
  }
  if (graphicCapture != this) return;
  graphicCapture = nullptr;
  if (parent_ && parent_->handle_ && GetCapture() == parent_->handle_) ReleaseCapture();
}

bool Control::MouseCaptured() const {
  if (graphic_) return graphicCapture == this && parent_ && parent_->handle_ && GetCapture() == parent_->handle_;
  return handle_ && GetCapture() == handle_;
}

void Control::Attach(HWND window, bool subclass) {
  handle_ = window;
  Attached()[window] = this;
  subclassed_ = subclass;
  if (subclass) {
    oldProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Control::StaticWndProc)));
  }
}

void Control::Detach() {
  if (!handle_) return;
  Attached().erase(handle_);
  if (subclassed_) SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc_));
  subclassed_ = false;
  oldProc_ = nullptr;
  handle_ = nullptr;
}

Control* Control::FromHandle(HWND window) {
  if (!window) return nullptr;
  const auto& attached = Attached();
  const auto found = attached.find(window);
  return found == attached.end() ? nullptr : found->second;
}

LRESULT CALLBACK Control::StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Control* control = FromHandle(window);
  if (!control) {
    if (const WNDPROC system = SystemProc(window)) {
      // A window of a superclass: the control being made takes its first
      // message; any other (one a system control makes itself, or one left
      // after its control) is the system class's alone.
      if (!creating) return CallWindowProcA(system, window, message, wParam, lParam);
      control = std::exchange(creating, nullptr);
      control->Attach(window, false);
      control->oldProc_ = system;
    } else if (message == WM_NCCREATE) {
      // A window of the framework's own classes: CreateHandle passed its control.
      control = static_cast<Control*>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams);
      if (control) control->Attach(window, false);
    }
  }
  if (!control) return DefWindowProcA(window, message, wParam, lParam);
  return Guarded<LRESULT>(0, [&] {
    // Graphic children live in this window: the mouse over them is theirs,
    // and they are painted once the window has painted itself.
    if (IsMouseMessage(message) || message == WM_SETCURSOR || message == WM_PAINT || message == WM_CAPTURECHANGED) {
      if (message == WM_CAPTURECHANGED && graphicCapture && graphicCapture->parent_ == control)
        graphicCapture = nullptr;
      if (IsMouseMessage(message)) {
        LRESULT result = 0;
        if (control->RouteMouseToGraphic(message, wParam, lParam, result)) return result;
      } else if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == window &&
                 Screen.GetCursor() == crDefault && control->HasGraphicChildren()) {
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(window, &p);
        const Control* child = control->GraphicChildAt(p);
        if (child && child->cursor_ != crDefault) {
          ::SetCursor(Screen.CursorHandle(static_cast<Cursor>(child->cursor_)));
          return static_cast<LRESULT>(TRUE);
        }
      } else if (message == WM_PAINT && control->HasGraphicChildren()) {
        const win::GdiObject<HRGN> dueRegion(CreateRectRgn(0, 0, 0, 0));
        HRGN due = dueRegion.Get();
        const int kind = GetUpdateRgn(window, due, FALSE);
        const LRESULT result = control->WndProc(message, wParam, lParam);
        if (kind != NULLREGION && kind != ERROR && FromHandle(window) == control) control->PaintGraphicChildren(due);
        return result;
      }
    }
    return control->WndProc(message, wParam, lParam);
  });
}

LRESULT Control::DefaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!handle_) return 0;  // a graphic control: its parent handled the message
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

HBRUSH Control::CtlColor(HDC dc) { return FontColorBrush(dc, COLOR_BTNFACE); }

HBRUSH Control::FontColorBrush(HDC dc, int background) const {
  if (font_.FontColor == clDefault) return nullptr;
  SetTextColor(dc, font_.FontColor);
  SetBkColor(dc, GetSysColor(background));
  return GetSysColorBrush(background);
}

void Control::SetParent(Control* parent) {
  if (parent == parent_ || parent == this || (!handle_ && !graphic_)) return;
  if (graphic_) InvalidateGraphic();
  if (parent_) {
    auto& siblings = parent_->controls_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_->Realign();
  }
  parent_ = parent;
  if (parent) {
    parent->controls_.push_back(this);
    if (handle_) ::SetParent(handle_, parent->handle_);
    else InvalidateGraphic();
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

// Every window move costs several requests to the Wine server, even when
// nothing moves; aligning children and laying out pages ask again and again
// for the places windows already have.
bool MoveWindowIfMoved(HWND window, const Control* parent, int left, int top, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  const RECT r = WindowBounds(window, parent);
  if (r.left == left && r.top == top && r.right - r.left == width && r.bottom - r.top == height) return false;
  SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

RECT Control::Bounds() const {
  if (const DeferredBounds* d = FindDeferred(this)) return {d->left, d->top, d->left + d->width, d->top + d->height};
  if (graphic_) return graphicBounds_;
  return WindowBounds(handle_, parent_);
}

int Control::Left() const { return Bounds().left; }
int Control::Top() const { return Bounds().top; }
int Control::Width() const {
  const RECT r = Bounds();
  return r.right - r.left;
}
int Control::Height() const {
  const RECT r = Bounds();
  return r.bottom - r.top;
}

RECT Control::ClientRect() const {
  RECT r{};
  if (graphic_) r = {0, 0, graphicBounds_.right - graphicBounds_.left, graphicBounds_.bottom - graphicBounds_.top};
  if (handle_) GetClientRect(handle_, &r);
  return r;
}

int Control::ClientWidth() const {
  RECT r = ClientRect();
  return r.right - r.left;
}

int Control::ClientHeight() const {
  RECT r = ClientRect();
  return r.bottom - r.top;
}

void Control::SetBounds(int left, int top, int width, int height) {
  if (!handle_ && !graphic_) return;
  if (deferDepth > 0) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (DeferredBounds* d = FindDeferred(this)) *d = {this, left, top, width, height};
    else deferred.push_back({this, left, top, width, height});
    return;
  }
  if (graphic_) SetGraphicBounds(left, top, width, height);
  else MoveWindowIfMoved(handle_, parent_, left, top, width, height);
  if (align_ != Align::None && parent_) parent_->Realign();
}

void Control::SetGraphicBounds(int left, int top, int width, int height) {
  const RECT r{left, top, left + std::max(width, 0), top + std::max(height, 0)};
  if (EqualRect(&r, &graphicBounds_)) return;
  InvalidateGraphic();
  graphicBounds_ = r;
  InvalidateGraphic();
}

void Control::SetAlign(Align align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->Realign();
}

RECT Control::AlignRect() const { return ClientRect(); }

void Control::Realign() {
  if (!handle_ || aligning_ || controls_.empty()) return;
  const auto aligning = Temporarily(aligning_, true);
  // A copy: a child's WM_SIZE may run code that changes the list.
  const std::vector<Control*> children = controls_;
  std::vector<layout::Child> sizes;
  sizes.reserve(children.size());
  for (Control* child : children) {
    if (child->align_ == Align::None || !child->Visible()) sizes.push_back({});
    else sizes.push_back({child->align_, child->Width(), child->Height()});
  }
  const RECT r = AlignRect();
  const auto placed = layout::AlignChildren({r.left, r.top, r.right, r.bottom}, sizes);
  for (size_t i = 0; i < placed.size(); ++i) {
    if (!placed[i]) continue;
    const layout::Bounds& b = *placed[i];
    if (children[i]->graphic_) children[i]->SetGraphicBounds(b.left, b.top, b.width, b.height);
    else MoveWindowIfMoved(children[i]->handle_, this, b.left, b.top, b.width, b.height);
  }
}

bool Control::Visible() const {
  if (graphic_) return graphicVisible_;
  return handle_ && (GetWindowLongA(handle_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void Control::SetVisible(bool visible) {
  if ((!handle_ && !graphic_) || visible == Visible()) return;
  if (graphic_) {
    // Hidden: the area it leaves is repainted before the flag drops.
    InvalidateGraphic();
    graphicVisible_ = visible;
    InvalidateGraphic();
  } else {
    ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
  }
  if (align_ != Align::None && parent_) parent_->Realign();
}

bool Control::Showing() const {
  if (graphic_) return graphicVisible_ && parent_ && parent_->Showing();
  return handle_ && IsWindowVisible(handle_);
}

bool Control::Enabled() const {
  if (graphic_) return graphicEnabled_;
  return handle_ && IsWindowEnabled(handle_);
}

void Control::SetEnabled(bool enabled) {
  if (graphic_) {
    if (enabled == graphicEnabled_) return;
    graphicEnabled_ = enabled;
    InvalidateGraphic();
  } else if (handle_) {
    EnableWindow(handle_, enabled);
  }
}

std::string Control::Text() const {
  if (graphic_) return graphicText_;
  if (!handle_) return {};
  int length = GetWindowTextLengthA(handle_);
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  int got = GetWindowTextA(handle_, text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

// The text a window already has is not set again: nothing changes, so no
// change notification, and no repaint (a request to the window server).
void Control::SetText(std::string_view text) {
  if (graphic_) {
    if (graphicText_ == text) return;
    graphicText_ = text;
    InvalidateGraphic();
    return;
  }
  if (handle_ && Text() != text) SetWindowTextA(handle_, std::string(text).c_str());
}

void Control::ApplyFont(const Font& font, bool redraw) {
  font_ = font;
  if (handle_) SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), redraw);
  else if (redraw) InvalidateGraphic();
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
