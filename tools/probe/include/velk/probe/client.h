#pragma once
// The client side of the test probe: starts a program with VELK_PROBE=1 (or
// attaches to a running one), sends it commands and waits for conditions.
// Every wait has a timeout, so a test never blocks on the program.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "velk/probe/protocol.h"

namespace velk::probe {

struct Reply {
  bool ok = false;
  bool answered = false;  // the program answered (OK or an error of its own)
  std::string error;  // when !ok: the program's message, or why no answer came
  Rows rows;          // the data rows (without the OK row)

  explicit operator bool() const { return ok; }
  // The first field of the first row, or "".
  std::string Value() const;
  // The first field of every row.
  std::vector<std::string> Column(size_t index = 0) const;
};

class Client {
 public:
  Client();
  ~Client();  // ends a program that it started and that still runs
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Starts `program` (a Windows path) in `folder` with VELK_PROBE=1 added to
  // this process's environment. False if the process could not be made.
  bool Start(const std::string& program, const std::string& folder,
             const std::vector<std::string>& arguments = {});
  // Talks to a program already running with the probe.
  bool Attach(DWORD processId);

  // Every wait below ends as soon as its condition holds; the deadline only
  // bounds a failing run, so it is set for a loaded machine (many Wine
  // programs and builds at once, where a table copy or a start-up can take
  // tens of seconds).
  static constexpr int kWaitMs = 120000;

  // Waits until the program's probe window exists.
  bool WaitReady(int timeoutMs = kWaitMs);

  // Sends one command and returns its answer.
  Reply Send(const Row& command, int timeoutMs = kWaitMs);
  // Sends a command; for an action, waits until it has run, or until it is
  // held by a modal message box, or the program has ended.
  Reply Command(const Row& command, int timeoutMs = kWaitMs);

  // Waits until the program has handled every message queued before this
  // call: posts a marker action and waits until it has run. A test that
  // checks that something did not happen (no second message box) settles
  // first, instead of sleeping. False if the marker did not run in time.
  bool Settle(int timeoutMs = kWaitMs);
  // Polls `condition` until it holds; false on timeout.
  bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs, int pollMs = 25);
  // Waits for the program to end; its exit code, or nothing on timeout.
  std::optional<DWORD> WaitExit(int timeoutMs = kWaitMs);
  // Closes the program's main form as a user would and waits for the end.
  std::optional<DWORD> Close(int timeoutMs = kWaitMs);
  bool Running() const;
  void Kill();

  DWORD ProcessId() const { return processId_; }
  HWND Server() const { return server_; }

 private:
  static LRESULT CALLBACK AnswerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND FindServer() const;
  void CloseProcess();

  HWND window_ = nullptr;  // receives the answers
  HWND server_ = nullptr;
  HANDLE process_ = nullptr;
  DWORD processId_ = 0;
  bool started_ = false;
  bool answered_ = false;
  std::string answer_;
};

// Turns a Unix path into the Wine drive Z: path ("/a/b" -> "Z:\a\b"); other
// paths come back as they are.
std::string WindowsPath(const std::string& path);

}  // namespace velk::probe
