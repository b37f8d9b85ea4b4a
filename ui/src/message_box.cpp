/*
 * Shows a message box through either a replaceable hook or the system MessageBoxA. Each real box
 * sits on a list of open boxes while it is up, and a thread hook fills in its window when the
 * dialog is created, so others can read and press it; a counter records how many real boxes were
 * shown. Requests take the application title as caption, and Default buttons become YesNo for
 * questions and Ok otherwise.
 */
#include "velk/ui/message_box.h"

#include <cstring>

#include "velk/ui/application.h"

namespace velk::ui {

namespace {

MessageBoxHook& Hook() {
  static auto* hook = new MessageBoxHook();
  return *hook;
}

std::vector<OpenMessageBox>& OpenBoxes() {
  static auto* boxes = new std::vector<OpenMessageBox>();
  return *boxes;
}

int boxesShown = 0;

// Notes the window of the box being opened, so the probe can read and press it.
LRESULT CALLBACK CbtProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    auto& boxes = OpenBoxes();
    // Only the newest box still without a window is filled, by the first window of the system
    // dialog class made after it.
    if (!boxes.empty() && !boxes.back().window) {
      char name[16] = {};
      GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof(name));
      if (std::strcmp(name, "#32770") == 0) boxes.back().window = reinterpret_cast<HWND>(wParam);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

UINT Flags(const MessageBoxRequest& request) {
  UINT flags = 0;
  switch (request.kind) {
    case MessageKind::Information: flags = MB_ICONINFORMATION; break;
    case MessageKind::Error: flags = MB_ICONERROR; break;
    case MessageKind::Warning: flags = MB_ICONWARNING; break;
    case MessageKind::Question: flags = MB_ICONQUESTION; break;
  }
  switch (request.buttons) {
    case MessageButtons::OkCancel: flags |= MB_OKCANCEL; break;
    case MessageButtons::YesNo: flags |= MB_YESNO; break;
    case MessageButtons::YesNoCancel: flags |= MB_YESNOCANCEL; break;
    default: flags |= MB_OK; break;
  }
  return flags;
}

MessageResult ShowRealBox(const MessageBoxRequest& request) {
  HWND owner = Application.MessageBoxOwner();
  // With an owner the box is modal to the application; without one, MB_TASKMODAL disables the
  // thread's top-level windows.
  UINT flags = Flags(request) | (owner ? MB_APPLMODAL : MB_TASKMODAL);
  auto& boxes = OpenBoxes();
  boxes.push_back({request, nullptr});
  ++boxesShown;
  // Installed for this thread and this box only, and removed right after, so a box shown from
  // inside another's loop sets its own.
  HHOOK hook = SetWindowsHookExA(WH_CBT, &CbtProc, nullptr, GetCurrentThreadId());
  int result = MessageBoxA(owner, request.text.c_str(), request.caption.c_str(), flags);
  if (hook) UnhookWindowsHookEx(hook);
  // Popped last in, first out, matching nested boxes.
  boxes.pop_back();
  switch (result) {
    case IDOK: return MessageResult::Ok;
    case IDYES: return MessageResult::Yes;
    case IDNO: return MessageResult::No;
    default: return MessageResult::Cancel;  // closed, or the box could not be shown
  }
}

}  // namespace

MessageResult ShowMessageBox(std::string_view text, MessageKind kind, MessageButtons buttons) {
  if (buttons == MessageButtons::Default)
    buttons = kind == MessageKind::Question ? MessageButtons::YesNo : MessageButtons::Ok;
  MessageBoxRequest request{Application.Title(), std::string(text), kind, buttons};
  // A set hook replaces the real box: the counter and the open list are left untouched.
  if (Hook()) {
    MessageBoxHook hook = Hook();  // a copy: the hook may replace itself
    return hook(request);
  }
  return ShowRealBox(request);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  // Returns the old hook so a caller can put it back later.
  MessageBoxHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

const std::vector<OpenMessageBox>& OpenMessageBoxes() { return OpenBoxes(); }

int MessageBoxesShown() { return boxesShown; }

const char* MessageKindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return "information";
    case MessageKind::Error: return "error";
    case MessageKind::Warning: return "warning";
    case MessageKind::Question: return "question";
  }
  return "";
}

const char* MessageButtonsName(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return "ok";
    case MessageButtons::OkCancel: return "okcancel";
    case MessageButtons::YesNo: return "yesno";
    case MessageButtons::YesNoCancel: return "yesnocancel";
    default: return "default";
  }
}

}  // namespace velk::ui
