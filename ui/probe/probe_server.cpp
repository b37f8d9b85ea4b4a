#include "probe_server.h"

#include <algorithm>
#include <stdexcept>

#include "probe_queries.h"
#include "velk/scope_guard.h"
#include "velk/ui/application.h"
#include "velk/ui/keyboard.h"
#include "velk/ui/menu.h"
#include "velk/ui/message_box.h"
#include "velk/ui/rich_edit.h"
#include "velk/ui/shell.h"
#include "velk/ui/tool_bar.h"

namespace velk::ui::probe {

using velk::probe::Row;
using velk::probe::Rows;

namespace {

constexpr UINT kActionMessage = WM_APP + 1;

void NeedArguments(const Row& command, size_t count, const char* usage) {
  if (command.size() < count + 1) throw ProbeError(std::string("usage: ") + usage);
}

template <class T>
T* RequireKind(std::string_view name, const char* what) {
  auto* found = dynamic_cast<T*>(RequireByName(name));
  if (!found) throw ProbeError(std::string(name) + " is not " + what);
  return found;
}

Control* RequireEnabledControl(std::string_view name) {
  auto* control = RequireKind<Control>(name, "a control");
  if (!control->Enabled()) throw ProbeError(std::string(name) + " is disabled");
  return control;
}

int ParseIndex(const std::string& text) {
  try {
    size_t used = 0;
    int value = std::stoi(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  throw ProbeError("not a number: " + text);
}

// Writes `text` to a file that must not exist yet (nothing is replaced).
void WriteNewFile(const std::string& path, const std::string& text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw ProbeError("cannot create " + path);
  const auto close = OnScopeExit([file] { CloseHandle(file); });
  size_t written = 0;
  while (written < text.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(text.size() - written, 1 << 20));
    DWORD done = 0;
    if (!WriteFile(file, text.data() + written, chunk, &done, nullptr) || done == 0)
      throw ProbeError("cannot write " + path);
    written += done;
  }
}

}  // namespace

namespace {

// The probe only when the environment asks for it.
std::unique_ptr<ProbeHost> MakeProbeIfAsked() {
  char value[8] = {};
  if (GetEnvironmentVariableA("VELK_PROBE", value, sizeof(value)) == 0) return nullptr;
  return std::make_unique<ProbeServer>();
}

// Linking this file into a program is what gives it the probe.
const bool probeMakerSet = (SetProbeMaker(&MakeProbeIfAsked), true);

}  // namespace

ProbeServer::ProbeServer() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &ProbeServer::WndProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = velk::probe::kServerClass;
  RegisterClassA(&wc);
  std::string title = velk::probe::ServerTitle(GetCurrentProcessId());
  window_ = CreateWindowExA(0, velk::probe::kServerClass, title.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
  if (window_) SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ProbeServer::~ProbeServer() {
  if (window_) {
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

LRESULT CALLBACK ProbeServer::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* server = reinterpret_cast<ProbeServer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!server) return DefWindowProcA(window, message, wParam, lParam);
  return Guarded<LRESULT>(0, [&]() -> LRESULT {
    if (message == WM_COPYDATA) {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (!data || data->dwData != velk::probe::kCommandTag) return FALSE;
      std::string request;
      if (data->lpData && data->cbData) request.assign(static_cast<const char*>(data->lpData), data->cbData);
      std::string answer = server->Answer(request);
      COPYDATASTRUCT reply{};
      reply.dwData = velk::probe::kAnswerTag;
      reply.cbData = static_cast<DWORD>(answer.size());
      reply.lpData = answer.data();
      DWORD_PTR result = 0;
      SendMessageTimeoutA(reinterpret_cast<HWND>(wParam), WM_COPYDATA, reinterpret_cast<WPARAM>(window),
                          reinterpret_cast<LPARAM>(&reply), SMTO_ABORTIFHUNG, 5000, &result);
      return TRUE;
    }
    if (message == kActionMessage) {
      server->RunAction(static_cast<int>(wParam));
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  });
}

std::string ProbeServer::Answer(std::string_view request) {
  Rows rows;
  try {
    Row command = velk::probe::DecodeRow(request);
    rows = Execute(command);
    rows.insert(rows.begin(), Row{"OK"});
  } catch (const std::exception& error) {
    rows = {Row{"ERR", error.what()}};
  }
  return velk::probe::EncodeRows(rows);
}

Rows ProbeServer::Post(std::function<void()> action) {
  int ticket = ++nextTicket_;
  actions_[ticket] = Action{std::move(action), ActionState::Pending};
  PostMessageA(window_, kActionMessage, static_cast<WPARAM>(ticket), 0);
  return {Row{"ticket", std::to_string(ticket)}};
}

template <class T, class F>
Rows ProbeServer::PostOn(std::string name, F act) {
  return Post([name = std::move(name), act = std::move(act)] {
    if (auto* target = dynamic_cast<T*>(FindByName(name))) act(*target);
  });
}

void ProbeServer::RunAction(int ticket) {
  auto found = actions_.find(ticket);
  if (found == actions_.end() || found->second.state != ActionState::Pending) return;
  found->second.state = ActionState::Running;
  std::function<void()> run = std::move(found->second.run);
  // Done even when the action throws (the error goes on to the application).
  Action& action = found->second;
  const auto markDone = OnScopeExit([&action] { action.state = ActionState::Done; });
  run();
}

Rows ProbeServer::Execute(const Row& command) {
  if (command.empty() || command[0].empty()) throw ProbeError("empty command");
  const std::string& name = command[0];
  auto arg = [&](size_t i) -> const std::string& { return command.at(i); };

  // ---- queries ----
  if (name == "ping")
    return {Row{std::to_string(GetCurrentProcessId()), Application.Running() ? "1" : "0",
                Application.Terminated() ? "1" : "0"}};
  if (name == "get") {
    NeedArguments(command, 2, "get NAME PROPERTY");
    return ReadProperty(RequireByName(arg(1)), arg(2));
  }
  if (name == "savetext") {
    // For texts too long to come back in an answer (a page of many
    // thousand lines): the program writes it; the answer is its length.
    NeedArguments(command, 2, "savetext NAME FILE");
    const std::string text = RequireKind<Control>(arg(1), "a control")->Text();
    WriteNewFile(arg(2), text);
    return {Row{std::to_string(text.size())}};
  }
  if (name == "children") return ListChildren(RequireForm(command.size() > 1 ? arg(1) : ""));
  if (name == "cell") {
    NeedArguments(command, 3, "cell GRID ROW COLUMN");
    return ReadCell(RequireByName(arg(1)), ParseIndex(arg(2)), ParseIndex(arg(3)));
  }
  if (name == "shellrecord") {
    // Test only: shell requests are recorded instead of carried out.
    auto log = shellLog_;
    SetShellHook([log](const ShellRequest& request) {
      log->push_back(Row{request.verb, request.file, request.parameters, request.folder,
                         std::to_string(request.show)});
      return true;
    });
    return {};
  }
  if (name == "shelllog") return *shellLog_;
  if (name == "menutree") {
    Form* form = RequireForm(command.size() > 1 ? arg(1) : "");
    return ReadMenuTree(GetMenu(form->Handle()));
  }
  if (name == "tabs") {
    NeedArguments(command, 1, "tabs PAGECONTROL");
    return ListTabs(RequireByName(arg(1)));
  }
  if (name == "box") return ReadOpenBox();
  if (name == "boxcount") return {Row{std::to_string(MessageBoxesShown())}};
  if (name == "boxpress") {
    NeedArguments(command, 1, "boxpress ok|cancel|yes|no");
    PressBoxButton(arg(1));
    return {};
  }
  if (name == "windows") return ListTopWindows(window_);
  if (name == "dialog") return ReadOpenDialog();
  if (name == "dialogset") {
    NeedArguments(command, 2, "dialogset ITEM TEXT");
    SetDialogItem(ParseIndex(arg(1)), arg(2));
    return {};
  }
  if (name == "dialogpress") {
    NeedArguments(command, 1, "dialogpress ITEM");
    PressDialogButton(ParseIndex(arg(1)));
    return {};
  }
  if (name == "dialogtype") {
    NeedArguments(command, 2, "dialogtype ITEM TEXT");
    TypeDialogItem(ParseIndex(arg(1)), arg(2));
    return {};
  }
  if (name == "dialogclick") {
    NeedArguments(command, 1, "dialogclick TEXT");
    ClickDialogButton(arg(1));
    return {};
  }
  if (name == "dialogclose") {
    CloseOpenDialog();
    return {};
  }
  if (name == "status") {
    NeedArguments(command, 1, "status TICKET");
    auto found = actions_.find(ParseIndex(arg(1)));
    if (found == actions_.end()) throw ProbeError("no action " + arg(1));
    switch (found->second.state) {
      case ActionState::Pending: return {Row{"pending"}};
      case ActionState::Running: return {Row{"running"}};
      case ActionState::Done: return {Row{"done"}};
    }
  }

  // ---- actions: checked now, run from the message loop ----
  if (name == "click") {
    NeedArguments(command, 1, "click NAME");
    Component* target = RequireByName(arg(1));
    if (dynamic_cast<Control*>(target)) RequireEnabledControl(arg(1));
    else if (auto* tool = dynamic_cast<ToolButton*>(target)) {
      if (!tool->Enabled()) throw ProbeError(arg(1) + " is disabled");
    } else if (!dynamic_cast<MenuItem*>(target)) throw ProbeError(arg(1) + " cannot be clicked");
    return PostOn<Component>(arg(1), [](Component& c) {
      if (auto* control = dynamic_cast<Control*>(&c)) control->Click();
      else if (auto* item = dynamic_cast<MenuItem*>(&c)) item->Click();
      else if (auto* tool = dynamic_cast<ToolButton*>(&c)) tool->Click();
    });
  }
  if (name == "settext") {
    NeedArguments(command, 2, "settext NAME TEXT");
    RequireEnabledControl(arg(1));
    return PostOn<Control>(arg(1), [text = arg(2)](Control& control) { control.TypeAsUser(text); });
  }
  if (name == "select" || name == "selectindex") {
    NeedArguments(command, 2, "select NAME ITEM-OR-TAB | selectindex NAME INDEX");
    auto* choice = RequireKind<ItemChoice>(arg(1), "a combo box or a page control");
    const int index = name == "select" ? choice->FindChoice(arg(2)) : ParseIndex(arg(2));
    if (index < 0 || index >= choice->ChoiceCount()) throw ProbeError("no item " + arg(2) + " in " + arg(1));
    return PostOn<ItemChoice>(arg(1), [index](ItemChoice& c) { c.ChooseAsUser(index); });
  }
  if (name == "selectrow") {
    NeedArguments(command, 2, "selectrow GRID ROW");
    auto* cells = RequireKind<CellView>(arg(1), "a grid");
    const int row = ParseIndex(arg(2));
    if (row < 0 || row >= cells->RowCount()) throw ProbeError("no row " + arg(2) + " in " + arg(1));
    return PostOn<CellView>(arg(1), [row](CellView& c) { c.SelectRowAsUser(row); });
  }
  if (name == "mouseclick") {
    // A left click in the middle of the control's window, as the mouse sends
    // it; or at X Y of its client area, to the innermost visible child window
    // under that point (a viewer's paint panel, say). The window is painted
    // first if a paint is due: a user clicks on what is on the screen, and
    // some controls find what is under the point where they last painted it.
    // A graphic control (a label) is clicked in its parent's window, where it is drawn.
    NeedArguments(command, 1, "mouseclick NAME [X Y]");
    Control* control = RequireEnabledControl(arg(1));
    const bool graphic = !control->Handle() && control->Parent();
    HWND window = graphic ? control->Parent()->Handle() : control->Handle();
    const bool atPoint = command.size() > 3;
    const POINT given{atPoint ? ParseIndex(arg(2)) : 0, atPoint ? ParseIndex(arg(3)) : 0};
    const RECT area = graphic ? RECT{control->Left(), control->Top(), control->Left() + control->Width(),
                                     control->Top() + control->Height()}
                              : RECT{};
    return Post([window, atPoint, given, graphic, area] {
      RECT r = area;
      if (!graphic) GetClientRect(window, &r);
      POINT p = atPoint ? POINT{r.left + given.x, r.top + given.y}
                        : POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      HWND target = window;
      while (atPoint && !graphic) {
        HWND child = ChildWindowFromPointEx(target, p, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child || child == target) break;
        MapWindowPoints(target, child, &p, 1);
        target = child;
      }
      UpdateWindow(target);
      const LPARAM at = MAKELPARAM(p.x, p.y);
      SendMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
      SendMessageA(target, WM_LBUTTONUP, 0, at);
    });
  }
  if (name == "update") {
    // The control and its child windows painted now where a paint is due,
    // as the screen shows them once the messages before have been handled.
    NeedArguments(command, 1, "update NAME");
    HWND window = RequireKind<Control>(arg(1), "a control")->Handle();
    return Post([window] {
      if (IsWindow(window)) RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    });
  }
  if (name == "keys") {
    // Each character as the keyboard sends it to the control ("\n" is Enter).
    NeedArguments(command, 2, "keys NAME TEXT");
    HWND window = RequireEnabledControl(arg(1))->Handle();
    return Post([window, text = arg(2)] { TypeKeys(window, text); });
  }
  if (name == "focus") {
    NeedArguments(command, 1, "focus NAME");
    RequireEnabledControl(arg(1));
    return PostOn<Control>(arg(1), [](Control& control) { control.SetFocus(); });
  }
  if (name == "mouse") {
    // A left-button event at a point of the control's client area.
    NeedArguments(command, 4, "mouse NAME down|move|up X Y");
    Control* control = RequireEnabledControl(arg(1));
    const bool graphic = !control->Handle() && control->Parent();
    HWND window = graphic ? control->Parent()->Handle() : control->Handle();
    const UINT message = arg(2) == "down" ? WM_LBUTTONDOWN : arg(2) == "move" ? WM_MOUSEMOVE
                       : arg(2) == "up"   ? WM_LBUTTONUP   : 0;
    if (!message) throw ProbeError("no mouse event " + arg(2));
    // A graphic control's point, in its parent's window.
    const int dx = graphic ? control->Left() : 0, dy = graphic ? control->Top() : 0;
    const LPARAM at = MAKELPARAM(ParseIndex(arg(3)) + dx, ParseIndex(arg(4)) + dy);
    return Post([window, message, at] {
      if (IsWindow(window)) SendMessageA(window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
    });
  }
  if (name == "setsel") {
    NeedArguments(command, 3, "setsel NAME START LENGTH");
    RequireKind<RichEdit>(arg(1), "a rich edit");
    const int start = ParseIndex(arg(2)), length = ParseIndex(arg(3));
    return PostOn<RichEdit>(arg(1), [start, length](RichEdit& edit) { edit.SetSelection(start, length); });
  }
  if (name == "menuclick") {
    NeedArguments(command, 1, "menuclick PATH [FORM]");
    Form* form = RequireForm(command.size() > 2 ? arg(2) : "");
    int id = FindMenuCommand(GetMenu(form->Handle()), arg(1));
    HWND window = form->Handle();
    return Post([window, id] {
      if (IsWindow(window)) SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    });
  }
  if (name == "close") {
    Form* form = RequireForm(command.size() > 1 ? arg(1) : "");
    std::string form_name = form->Name();
    bool main = form == Application.MainForm();
    return Post([form_name, main] {
      Form* f = main ? Application.MainForm() : dynamic_cast<Form*>(FindByName(form_name));
      if (f) f->Close();
    });
  }
  if (name == "wmclose") {
    // The window is asked to close as by its close box or the system
    // (WM_CLOSE), whatever the form does with it.
    HWND window = RequireForm(command.size() > 1 ? arg(1) : "")->Handle();
    return Post([window] {
      if (IsWindow(window)) SendMessageA(window, WM_CLOSE, 0, 0);
    });
  }
  if (name == "postkey") {
    // A key pressed on the control through the message queue, so the
    // program's message loop sees it first (Return and Escape in dialogs).
    NeedArguments(command, 2, "postkey NAME return|escape|tab");
    HWND window = RequireEnabledControl(arg(1))->Handle();
    const WPARAM key = arg(2) == "return" ? VK_RETURN : arg(2) == "escape" ? VK_ESCAPE : arg(2) == "tab" ? VK_TAB : 0;
    if (!key) throw ProbeError("no key " + arg(2));
    PostMessageA(window, WM_KEYDOWN, key, 1);
    PostMessageA(window, WM_KEYUP, key, 0xC0000001);
    return Post([] {});
  }
  if (name == "leave") {
    // The control loses the keyboard focus as when the user moves on to
    // another control: its window gets WM_KILLFOCUS. Unlike "focus" this does
    // not depend on which window Windows lets be active, which another
    // program running beside the test may take.
    NeedArguments(command, 1, "leave NAME");
    HWND window = RequireEnabledControl(arg(1))->Handle();
    return Post([window] {
      if (IsWindow(window)) SendMessageA(window, WM_KILLFOCUS, 0, 0);
    });
  }
  if (name == "mark") {
    // Test only: an action that does nothing. Posted messages are handled in
    // order, so once it has run every message queued before it has been too
    // (a box that some earlier message would open is open by then).
    return Post([] {});
  }
  if (name == "throw") {
    // Test only: an error raised inside a posted message's handler.
    NeedArguments(command, 1, "throw TEXT");
    std::string text = arg(1);
    return Post([text] { throw std::runtime_error(text); });
  }
  throw ProbeError("unknown command " + name);
}

}  // namespace velk::ui::probe
