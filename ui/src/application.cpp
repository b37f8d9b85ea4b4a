/*
 * Holds the process-wide Application and Screen objects. Application starts the common controls
 * and, when a maker has been registered through SetProbeMaker, creates the probe object. Run shows
 * the main form and pumps the thread's messages until terminated or WM_QUIT, then deletes every
 * owned component. Queued key messages are first offered to the root form's menu accelerators and
 * to dialog navigation. Errors go to OnException if it is set, else to a message box, while Screen
 * maps cursors to handles and prefers installed ones.
 */
#include "velk/ui/application.h"

#include <commctrl.h>

#include <stdexcept>

#include "velk/ui/menu.h"
#include "velk/ui/message_box.h"

namespace velk::ui {

ApplicationClass Application;
ScreenClass Screen;

namespace {
// Constant-initialised, so a maker set by another file's initialiser stays.
ProbeMaker probeMaker = nullptr;
}  // namespace

void SetProbeMaker(ProbeMaker maker) { probeMaker = maker; }

// The static's initialiser runs once per process, so only the first call registers the control
// classes.
void InitCommonControlsOnce() {
  static const bool done = [] {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS;
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)done;
}

ApplicationClass::ApplicationClass() : Component(nullptr) {}

// The probe is released in the destructor body, so it goes before any member is destroyed.
ApplicationClass::~ApplicationClass() { probe_.reset(); }

void ApplicationClass::Initialize() {
  InitCommonControlsOnce();
  // A second Initialize keeps the existing probe, and without a registered maker there is no probe
  // at all.
  if (!probe_ && probeMaker) probe_ = probeMaker();
}

void ApplicationClass::Run() {
  running_ = true;
  if (mainForm_ && !terminated_) {
    Guarded<int>(0, [&] {
      mainForm_->Show();
      return 0;
    });
  }
  while (!terminated_) {
    MSG message{};
    BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) break;  // WM_QUIT, or no queue any more
    HandleQueuedMessage(message);
  }
  // With terminated_ left set, a later Run neither shows the main form nor pumps messages.
  terminated_ = true;
  running_ = false;
  // Free the forms while the framework and Windows are still fully there.
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
}

void ApplicationClass::HandleQueuedMessage(MSG& message) {
  // Only key messages aimed at a window get form handling, and the root ancestor decides whose
  // menu and dialog navigation apply.
  if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST && message.hwnd) {
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    if (auto* form = dynamic_cast<Form*>(Control::FromHandle(root))) {
      if (form->Menu() && (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN)) {
        HACCEL accelerators = form->Menu()->Accelerators();
        // A translated accelerator has already become a command, so the key is not dispatched
        // again.
        if (accelerators && TranslateAcceleratorA(root, accelerators, &message)) return;
      }
      // IsDialogMessage handles Tab, arrow keys and default buttons for the form and dispatches
      // the message itself.
      if (IsDialogMessageA(root, &message)) return;
    }
  }
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

void ApplicationClass::ProcessMessages() {
  MSG message{};
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    // PeekMessage removes WM_QUIT like any other message, so it is turned into terminated_ here
    // for Run's loop to see.
    if (message.message == WM_QUIT) {
      terminated_ = true;
      break;
    }
    HandleQueuedMessage(message);
  }
}

void ApplicationClass::Terminate() {
  terminated_ = true;
  // Wakes the loop should it be waiting; the message itself does nothing.
  PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void ApplicationClass::HandleException(const std::exception& error) noexcept {
  try {
    // An Abort ends the work silently, with no handler call and no box.
    if (dynamic_cast<const Abort*>(&error)) return;
    if (OnException) {
      // The handler is called through a copy, so it may reassign OnException while it runs.
      auto handler = OnException;
      handler(error);
      return;
    }
    ShowMessageBox(error.what(), MessageKind::Error);
  } catch (...) {
    // Nothing is left to report this to.
    OutputDebugStringA("velk: an error occurred while an error was being reported\n");
  }
}

void ApplicationClass::HandleUnknownException() noexcept {
  // One static error object serves every unknown exception.
  static const std::runtime_error unknown("Erro desconhecido.");
  HandleException(unknown);
}

HWND ApplicationClass::MessageBoxOwner() const {
  // The active form is tried before the main form. A form without a handle, or one that is hidden,
  // is passed over, and with neither the box has no owner.
  for (Form* form : {activeForm_, mainForm_})
    if (form && form->Handle() && IsWindowVisible(form->Handle())) return form->Handle();
  return nullptr;
}

void ApplicationClass::FormDestroyed(Form* form) {
  // Both pointers are cleared so that later calls do not use the destroyed form.
  if (mainForm_ == form) mainForm_ = nullptr;
  if (activeForm_ == form) activeForm_ = nullptr;
}

// ---- Screen -------------------------------------------------------------------

HCURSOR ScreenClass::CursorHandle(Cursor cursor) const {
  // An installed handle wins, and a null handle installed counts as not installed.
  if (auto found = installed_.find(cursor); found != installed_.end() && found->second) return found->second;
  LPCSTR id = IDC_ARROW;
  // Only the hourglass and the I-beam map to their own system cursor; every other cursor falls
  // back to the arrow.
  switch (cursor) {
    case crHourGlass: id = IDC_WAIT; break;
    case crIBeam: id = IDC_IBEAM; break;
    default: break;
  }
  return LoadCursorA(nullptr, id);
}

void ScreenClass::SetCursorHandle(Cursor cursor, HCURSOR handle) {
  // Cursors numbered zero or below are never replaced.
  if (cursor > 0) installed_[cursor] = handle;
}

void ScreenClass::SetCursor(Cursor cursor) {
  cursor_ = cursor;
  if (cursor != crDefault) {
    ::SetCursor(CursorHandle());
    return;
  }
  // Back to each window's own cursor: ask the window under the pointer.
  POINT point{};
  HWND window = GetCursorPos(&point) ? WindowFromPoint(point) : nullptr;
  DWORD process = 0;
  if (window) GetWindowThreadProcessId(window, &process);
  // Only windows of this process are asked. For them, WM_SETCURSOR with HTCLIENT lets the window
  // pick its own cursor as if the mouse had moved over its client area; over any other window the
  // arrow is set.
  if (window && process == GetCurrentProcessId()) {
    SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  } else {
    ::SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  }
}

}  // namespace velk::ui
