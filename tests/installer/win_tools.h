#pragma once
// Windows tools of the install tests: files beside the test program and a
// file held open by holdopen.exe.
#include <windows.h>

#include <string>

namespace velk::installer::testing {

// A file beside this test program (the tools and fixtures are built there).
inline std::string Beside(const std::string& name) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  return folder.substr(0, folder.find_last_of('\\') + 1) + name;
}

// holdopen on a file, started and waited for until it holds it.
class HeldFile {
 public:
  explicit HeldFile(const std::string& file) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::string command = "\"" + Beside("holdopen.exe") + "\" \"" + file + "\"";
    const bool started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &startup, &process_);
    CloseHandle(writeEnd);
    if (started) {
      char c = 0;
      DWORD got = 0;
      while (ReadFile(readEnd, &c, 1, &got, nullptr) && got == 1 && c != '\n')
        if (c != '\r') said_ += c;  // its stdout is in text mode
    }
    CloseHandle(readEnd);
  }
  ~HeldFile() { Kill(); }
  const std::string& Said() const { return said_; }
  void Kill() {
    if (!process_.hProcess) return;
    TerminateProcess(process_.hProcess, 1);
    WaitForSingleObject(process_.hProcess, 10000);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    process_ = {};
  }

 private:
  PROCESS_INFORMATION process_{};
  std::string said_;
};

}  // namespace velk::installer::testing
