/*
 * Implements the top-level form: each form joins a global list when made and leaves it, telling
 * Application, when destroyed. While hidden the window state is kept in state_; while visible it
 * is read from the window. SetWindowState may presize a hidden form to the work area, and Show
 * then restores the saved normal bounds. A main menu is tied to one form through SetMenu and free
 * notifications. WndProc routes close, menu commands, activation, resize, paint and a posted
 * release message that deletes the form.
 */
#include "velk/ui/form.h"

#include <algorithm>

#include "velk/scope_guard.h"
#include "velk/ui/application.h"
#include "velk/ui/menu.h"

namespace velk::ui {

namespace {

// Posted to a form to free it once the message being handled is done.
constexpr UINT kReleaseMessage = WM_APP + 0x3F00;

std::vector<Form*>& AllForms() {
  static auto* forms = new std::vector<Form*>();
  return *forms;
}

}  // namespace

Form::Form(Component* owner) : Control(owner) {
  CreateHandle(nullptr, {.windowClass = kFormClass,
                         .style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                         .exStyle = WS_EX_CONTROLPARENT,
                         .left = CW_USEDEFAULT,
                         .top = CW_USEDEFAULT,
                         .width = 640,
                         .height = 480});
  AllForms().push_back(this);
}

Form::~Form() {
  // OnDestroy fires before the menu and list cleanup; destroyFired_ keeps it to one call even if
  // DoDestroy ran earlier.
  DoDestroy();
  if (menu_) {
    if (Handle()) ::SetMenu(Handle(), nullptr);
    menu_->form_ = nullptr;
    RemoveFreeNotification(menu_);
    menu_ = nullptr;
  }
  auto& forms = AllForms();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  Application.FormDestroyed(this);
}

const std::vector<Form*>& Form::Forms() { return AllForms(); }

WindowState Form::GetWindowState() const {
  // Visible, the window itself answers, since the user may have changed its state; hidden, the
  // remembered state_ does.
  if (Handle() && Visible()) {
    if (IsZoomed(Handle())) return WindowState::Maximized;
    if (IsIconic(Handle())) return WindowState::Minimized;
    return WindowState::Normal;
  }
  return state_;
}

void Form::SetWindowState(WindowState state) {
  state_ = state;
  if (state == WindowState::Maximized && Handle() && !Visible()) {
    // Takes the maximized size already while hidden, as the system will
    // give it when shown: the controls made meanwhile are laid out once, at
    // their final size, instead of again (each move a request to the window
    // server) when the window is shown. A guess that misses only costs that.
    RECT work{};
    WINDOWPLACEMENT place{};
    place.length = sizeof(place);
    // presized_ keeps the first saved bounds: a second Maximized call while hidden must not save
    // the already enlarged rect as the normal one.
    if (!presized_ && SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) && GetWindowPlacement(Handle(), &place)) {
      normalBounds_ = place.rcNormalPosition;
      presized_ = true;
      // The frame thickness is added on each side; e.g. a work area of 0,0 to 1920,1040 with
      // frames of 4 gives a 1928 x 1048 window at -4,-4.
      const int x = GetSystemMetrics(SM_CXFRAME), y = GetSystemMetrics(SM_CYFRAME);
      SetWindowPos(Handle(), nullptr, work.left - x, work.top - y, work.right - work.left + 2 * x,
                   work.bottom - work.top + 2 * y, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  if (Handle() && Visible()) {
    ShowWindow(Handle(), state == WindowState::Maximized   ? SW_MAXIMIZE
                         : state == WindowState::Minimized ? SW_MINIMIZE
                                                           : SW_RESTORE);
  }
}

void Form::SetMenu(MainMenu* menu) {
  if (menu == menu_) return;
  if (menu_) {
    menu_->form_ = nullptr;
    RemoveFreeNotification(menu_);
  }
  menu_ = menu;
  if (menu_) {
    // A menu sits on one form only: its previous form drops it first, which also clears
    // menu_->form_ through the branch above.
    if (menu_->form_ && menu_->form_ != this) menu_->form_->SetMenu(nullptr);
    menu_->form_ = this;
    FreeNotification(menu_);
  }
  // Runs even for a null menu, so the bar is cleared.
  MenuRebuilt();
}

void Form::MenuRebuilt() {
  if (!Handle()) return;
  ::SetMenu(Handle(), menu_ ? menu_->Handle() : nullptr);
  DrawMenuBar(Handle());
}

void Form::Notification(Component* component, Operation operation) {
  if (operation == Operation::Remove && component == menu_) {
    if (Handle()) ::SetMenu(Handle(), nullptr);
    menu_ = nullptr;
  }
}

void Form::Show() {
  if (!Handle()) return;
  bool wasVisible = Visible();
  int command = state_ == WindowState::Maximized   ? SW_SHOWMAXIMIZED
                : state_ == WindowState::Minimized ? SW_SHOWMINIMIZED
                                                   : SW_SHOWNORMAL;
  // An already visible form is only shown, not forced back to state_.
  if (wasVisible) command = SW_SHOW;
  ShowWindow(Handle(), command);
  WINDOWPLACEMENT place{};
  place.length = sizeof(place);
  if (presized_ && GetWindowPlacement(Handle(), &place)) {
    // A restore gives back the bounds it had before it was sized.
    place.rcNormalPosition = normalBounds_;
    SetWindowPlacement(Handle(), &place);
  }
  // Cleared even when the placement could not be read, so a later Show never restores stale
  // bounds.
  presized_ = false;
  if (!wasVisible) {
    UpdateWindow(Handle());
    // OnShow fires only when the form goes from hidden to shown.
    Fire(OnShow, this);
  }
}

void Form::SetVisible(bool visible) {
  if (visible) {
    Show();
  } else if (Handle() && Visible()) {
    // Saves the state the user left it in, so the next Show reopens it the same way.
    state_ = GetWindowState();
    ShowWindow(Handle(), SW_HIDE);
  }
}

void Form::Close() {
  // Handlers may change the action: Hide is the default and None cancels the close.
  CloseAction action = CloseAction::Hide;
  Fire(OnClose, this, action);
  if (action == CloseAction::None) return;
  if (Application.MainForm() == this) {
    // The main form lives until the message loop has ended.
    Application.Terminate();
  } else if (action == CloseAction::Hide) {
    SetVisible(false);
  } else {
    // Freeing is left to a posted message, as Close is often reached from inside this form's own
    // WndProc.
    Release();
  }
}

void Form::Release() {
  // Without a handle nothing is posted, so the form is not freed.
  if (Handle()) PostMessageA(Handle(), kReleaseMessage, 0, 0);
}

void Form::DoCreate() {
  if (!OnCreate) return;
  Guarded<int>(0, [&] {
    OnCreate(this);
    return 0;
  });
}

void Form::DoDestroy() {
  if (destroyFired_) return;
  destroyFired_ = true;
  if (!OnDestroy) return;
  // Called through a copy, so a handler that reassigns OnDestroy does not replace the callable
  // while it runs.
  NotifyEvent onDestroy = OnDestroy;
  Guarded<int>(0, [&] {
    onDestroy(this);
    return 0;
  });
}

bool Form::ReadProperty(std::string_view property, std::string& value) const {
  if (property != "windowstate") return Control::ReadProperty(property, value);
  switch (GetWindowState()) {
    case WindowState::Maximized: value = "maximized"; break;
    case WindowState::Minimized: value = "minimized"; break;
    default: value = "normal"; break;
  }
  return true;
}

LRESULT Form::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      Close();
      return 0;
    case WM_COMMAND:
      // Menu items and their accelerators come without a control handle.
      if (lParam == 0 && menu_) {
        // Unknown ids fall through to the default handling; a disabled item's id still counts as
        // handled.
        if (menu_->DispatchCommand(LOWORD(wParam))) return 0;
      }
      break;
    case WM_ACTIVATE:
      // Only activation counts; deactivation is passed on without events.
      if (LOWORD(wParam) != WA_INACTIVE) {
        Application.SetActiveForm(this);
        Fire(OnActivate, this);
      }
      break;
    case WM_SIZE: {
      // The base handling runs first so OnResize sees the new layout; minimizing fires no
      // OnResize.
      LRESULT result = Control::WndProc(message, wParam, lParam);
      if (wParam != SIZE_MINIMIZED) Fire(OnResize, this);
      return result;
    }
    case WM_PAINT:
      if (OnPaint) {
        PAINTSTRUCT paint{};
        // paintDC_ holds the paint context only while OnPaint runs.
        paintDC_ = BeginPaint(Handle(), &paint);
        // Ends the paint even when OnPaint throws, so WM_PAINT does not repeat forever.
        const auto endPaint = OnScopeExit([&] {
          EndPaint(Handle(), &paint);
          paintDC_ = nullptr;
        });
        OnPaint(this);
        return 0;
      }
      break;
    case kReleaseMessage:
      // Nothing may touch members after the delete, so the return follows at once.
      delete this;
      return 0;
  }
  return Control::WndProc(message, wParam, lParam);
}

}  // namespace velk::ui
