#pragma once
// Every message box of a program goes through ShowMessageBox: titled with the
// application's title, owned by the active form. By default it shows the real
// Windows box; tests may replace it with a hook.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace velk::ui {

enum class MessageKind { Information, Error, Warning, Question };
enum class MessageButtons { Default, Ok, OkCancel, YesNo, YesNoCancel };  // Default: by kind
enum class MessageResult { Ok, Cancel, Yes, No };

struct MessageBoxRequest {
  std::string caption;
  std::string text;
  MessageKind kind;
  MessageButtons buttons;  // never Default here
};

// Questions get Yes and No unless told otherwise; every other kind gets OK.
MessageResult ShowMessageBox(std::string_view text, MessageKind kind,
                             MessageButtons buttons = MessageButtons::Default);

using MessageBoxHook = std::function<MessageResult(const MessageBoxRequest&)>;
// Replaces how boxes are shown (an empty hook restores the real box);
// returns the hook that was in place.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// The real boxes open now, the innermost last; `window` is the box's window
// once Windows has made it (nullptr before).
struct OpenMessageBox {
  MessageBoxRequest request;
  HWND window = nullptr;
};
const std::vector<OpenMessageBox>& OpenMessageBoxes();
// How many real boxes have been shown since the program started.
int MessageBoxesShown();

const char* MessageKindName(MessageKind kind);       // "information", "error", ...
const char* MessageButtonsName(MessageButtons buttons);  // "ok", "okcancel", ...

}  // namespace velk::ui
