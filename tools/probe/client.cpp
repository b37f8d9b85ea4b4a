/*
 * Drives another program through window messages: it starts the program with VELK_PROBE=1 in its
 * environment, or attaches to a running one by process id, then finds its server window by class
 * and a title built from the process id. Each request is an encoded row sent with WM_COPYDATA,
 * carrying the client's hidden message-only window as the sender. The answer arrives as a
 * WM_COPYDATA sent back to that window during the send, and AnswerProc stores it in answer_. Send
 * checks the "OK" status, while Command and Settle follow "ticket" replies by polling "status".
 */
#include "velk/probe/client.h"

#include <chrono>
#include <cstring>

namespace velk::probe {

namespace {

constexpr char kAnswerClass[] = "VelkProbeClient";

using Clock = std::chrono::steady_clock;

Clock::time_point Deadline(int timeoutMs) { return Clock::now() + std::chrono::milliseconds(timeoutMs); }

// Returns as soon as a sent message is queued, so the pause is at most ms; posted messages are
// then dispatched too.
void Pause(int ms) {
  // Let sent messages in while waiting (answers arrive as sent messages).
  MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ms), QS_SENDMESSAGE);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Quotes an argument the way the C runtime splits command lines.
std::string Quote(const std::string& argument) {
  // A non-empty argument without space, tab or quote passes unchanged, and an empty one becomes
  // "". Backslashes are doubled only before a quote or the closing quote: a\"b becomes "a\\\"b".
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') out.append(backslashes * 2 + 1, '\\');
    else out.append(backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

// This process's environment with VELK_PROBE=1 added (an old value replaced).
std::string ProbeEnvironment() {
  std::string block;
  if (char* strings = GetEnvironmentStringsA()) {
    // The block is NUL-terminated entries ended by an empty entry. Any VELK_PROBE entry is dropped
    // whatever its case, then one VELK_PROBE=1 and the closing NUL are appended.
    for (const char* p = strings; *p; p += std::strlen(p) + 1) {
      std::string entry = p;
      if (_strnicmp(entry.c_str(), "VELK_PROBE=", 11) != 0) block += entry + '\0';
    }
    FreeEnvironmentStringsA(strings);
  }
  block += std::string("VELK_PROBE=1") + '\0';
  block += '\0';
  return block;
}

}  // namespace

// Empty when there are no rows or the first row has no cells.
std::string Reply::Value() const { return rows.empty() || rows[0].empty() ? std::string() : rows[0][0]; }

std::vector<std::string> Reply::Column(size_t index) const {
  std::vector<std::string> values;
  // Short rows give an empty string, so the result has one entry per row.
  for (const Row& row : rows) values.push_back(index < row.size() ? row[index] : std::string());
  return values;
}

std::string WindowsPath(const std::string& path) {
  // Only paths starting with '/' change: /tmp/a becomes Z:\tmp\a.
  if (path.empty() || path[0] != '/') return path;
  std::string out = "Z:";
  for (char c : path) out += c == '/' ? '\\' : c;
  return out;
}

Client::Client() {
  // A function-local static, so the class is registered once per process.
  static const bool registered = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Client::AnswerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kAnswerClass;
    return RegisterClassA(&wc) != 0;
  }();
  (void)registered;
  window_ = CreateWindowExA(0, kAnswerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  // AnswerProc finds the Client through this stored address, so the object must stay put while the
  // window exists.
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Client::~Client() {
  // Only a process this client started is killed; an attached one is left running.
  if (started_ && Running()) Kill();
  CloseProcess();
  if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK Client::AnswerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* client = reinterpret_cast<Client*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_COPYDATA && client) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // The data is copied because WM_COPYDATA's buffer lasts only for the message; other tags
    // return FALSE.
    if (data && data->dwData == kAnswerTag) {
      client->answer_.assign(data->lpData ? static_cast<const char*>(data->lpData) : "",
                             data->lpData ? data->cbData : 0);
      client->answered_ = true;
      return TRUE;
    }
    return FALSE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void Client::CloseProcess() {
  if (process_) CloseHandle(process_);
  process_ = nullptr;
}

bool Client::Start(const std::string& program, const std::string& folder,
                   const std::vector<std::string>& arguments) {
  CloseProcess();
  std::string commandLine = Quote(program);
  for (const std::string& argument : arguments) commandLine += " " + Quote(argument);
  std::string environment = ProbeEnvironment();
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, environment.data(),
                      folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    return false;
  }
  // Only the process handle is kept; server_ is cleared so WaitReady or Send look the window up
  // afresh.
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  processId_ = info.dwProcessId;
  server_ = nullptr;
  started_ = true;
  return true;
}

bool Client::Attach(DWORD processId) {
  CloseProcess();
  processId_ = processId;
  // If OpenProcess fails, process_ stays null and Running falls back to checking the server
  // window.
  process_ = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId);
  started_ = false;
  server_ = FindServer();
  return server_ != nullptr;
}

HWND Client::FindServer() const {
  return FindWindowA(kServerClass, ServerTitle(processId_).c_str());
}

bool Client::Running() const {
  if (!process_) return server_ && IsWindow(server_);
  return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

bool Client::WaitReady(int timeoutMs) {
  auto deadline = Deadline(timeoutMs);
  // Polls every 20 ms, giving up early once the process has exited.
  while (Clock::now() < deadline) {
    server_ = FindServer();
    if (server_) return true;
    if (!Running()) return false;
    Pause(20);
  }
  return false;
}

Reply Client::Send(const Row& command, int timeoutMs) {
  Reply reply;
  if (!server_ || !IsWindow(server_)) server_ = FindServer();
  if (!server_) {
    reply.error = "no probe window";
    return reply;
  }
  std::string request = EncodeRow(command);
  COPYDATASTRUCT data{};
  data.dwData = kCommandTag;
  data.cbData = static_cast<DWORD>(request.size());
  data.lpData = request.data();
  // Reset before sending, so answered_ is true only for an answer received during this call.
  answered_ = false;
  answer_.clear();
  DWORD_PTR result = 0;
  LRESULT sent = SendMessageTimeoutA(server_, WM_COPYDATA, reinterpret_cast<WPARAM>(window_),
                                     reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                                     static_cast<UINT>(timeoutMs), &result);
  // A send that succeeded but got no answer differs from a timeout or a hung program.
  if (!sent || !answered_) {
    reply.error = sent ? "no answer" : "the program did not answer in time";
    return reply;
  }
  Rows rows = DecodeRows(answer_);
  if (rows.empty() || rows[0].empty()) {
    reply.error = "empty answer";
    return reply;
  }
  reply.answered = true;
  // The first row holds the status and any error text in its second cell; the remaining rows are
  // the payload.
  if (rows[0][0] != "OK") {
    reply.error = rows[0].size() > 1 ? rows[0][1] : "error";
    return reply;
  }
  reply.ok = true;
  reply.rows.assign(rows.begin() + 1, rows.end());
  return reply;
}

Reply Client::Command(const Row& command, int timeoutMs) {
  Reply reply = Send(command, timeoutMs);
  // A lone "ticket" row means the action was queued. The loop polls every 15 ms and returns the
  // original reply once the action is done, once it is held by an open box, or once the process
  // ends.
  if (!reply || reply.rows.empty() || reply.rows[0].size() != 2 || reply.rows[0][0] != "ticket") return reply;
  std::string ticket = reply.rows[0][1];
  auto deadline = Deadline(timeoutMs);
  while (Clock::now() < deadline) {
    if (!Running()) return reply;
    Reply status = Send({"status", ticket}, timeoutMs);
    if (status && status.Value() == "done") return reply;
    if (status && status.Value() == "running") {
      Reply box = Send({"box"}, timeoutMs);
      if (box && box.Value() == "open") return reply;  // held by a modal box
    }
    if (!status && !Running()) return reply;
    Pause(15);
  }
  Reply late;
  late.error = "the action did not finish in time";
  return late;
}

bool Client::Settle(int timeoutMs) {
  Reply posted = Send({"mark"}, timeoutMs);
  if (!posted || posted.rows.empty() || posted.rows[0].size() != 2 || posted.rows[0][0] != "ticket") return false;
  const std::string ticket = posted.rows[0][1];
  // The same timeout bounds each Send and the whole wait.
  return WaitUntil([&] { return Send({"status", ticket}, timeoutMs).Value() == "done"; }, timeoutMs);
}

bool Client::WaitUntil(const std::function<bool()>& condition, int timeoutMs, int pollMs) {
  auto deadline = Deadline(timeoutMs);
  while (true) {
    // The condition is tested before the deadline, so it runs at least once even with a timeout of
    // 0.
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    Pause(pollMs);
  }
}

std::optional<DWORD> Client::WaitExit(int timeoutMs) {
  // Without a process handle no exit code can be read.
  if (!process_) return std::nullopt;
  auto deadline = Deadline(timeoutMs);
  while (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    if (Clock::now() >= deadline) return std::nullopt;
    Pause(20);
  }
  DWORD code = 0;
  if (!GetExitCodeProcess(process_, &code)) return std::nullopt;
  return code;
}

std::optional<DWORD> Client::Close(int timeoutMs) {
  // Asks the program to close itself, then waits for its exit code.
  if (!Send({"close"}, timeoutMs)) return std::nullopt;
  return WaitExit(timeoutMs);
}

void Client::Kill() {
  if (process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    // The exit code is 255, and the wait afterwards is capped at 5 seconds.
    TerminateProcess(process_, 255);
    WaitForSingleObject(process_, 5000);
  }
}

}  // namespace velk::probe
