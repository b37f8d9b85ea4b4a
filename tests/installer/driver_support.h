/*
 * Test doubles for the install driver. MemoryRegistry is declared as a map of keys by lower-case
 * path, and each key keeps the name it was created with and a list of named values, each value a
 * string, a double or a 32-bit integer. FakeHost answers the driver's questions from public fields
 * that tests set before starting a run. It appends each visible action to log as a short text and
 * keeps the first exit code in terminated. It owns its registry by value but only borrows its file
 * system through the files pointer.
 */
#pragma once
// Test tools for the install driver: a registry in memory with the
// record's value kinds, and a host that records what the driver asks of
// Windows (boxes, the end of the program, started programs and batches).
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "tree_support.h"
#include "velk/installer/install_driver.h"

namespace velk::installer::testing {

class MemoryRegistry : public RecordRegistry {
 public:
  using Value = std::variant<std::string, double, std::int32_t>;
  struct Key {
    std::string name;  // as created
    // Name/value pairs in a vector; each value holds exactly one of the three kinds the record can
    // store.
    std::vector<std::pair<std::string, Value>> values;
  };

  bool OpenKey(const std::string& key, bool create) override;
  std::vector<std::string> SubKeys(const std::string& key) override;
  std::optional<std::string> ReadString(const std::string& key, const std::string& name) override;
  std::optional<double> ReadFloat(const std::string& key, const std::string& name) override;
  std::optional<std::int32_t> ReadInteger(const std::string& key, const std::string& name) override;
  bool WriteString(const std::string& key, const std::string& name, const std::string& value) override;
  bool WriteFloat(const std::string& key, const std::string& name, double value) override;
  bool WriteInteger(const std::string& key, const std::string& name, std::int32_t value) override;
  bool ValueExists(const std::string& key, const std::string& name) override;
  std::vector<std::pair<std::string, std::string>> StringValues(const std::string& key) override;
  bool DeleteKey(const std::string& key) override;

  bool Exists(const std::string& key) const;
  // Every key, lower case, in order.
  std::vector<std::string> Keys() const;
  bool failWrites = false;

 private:
  Value* Find(const std::string& key, const std::string& name);
  bool Write(const std::string& key, const std::string& name, Value value);
  std::map<std::string, Key> keys_;  // by lower-case path
};

class FakeHost : public DriverHost {
 public:
  // No parameters by default; tests put the quoted program path and the switches here before
  // StartMode.
  std::string commandLine = "setupwiz.exe";
  ProgramFile program;
  MemoryRegistry registry;
  // Borrowed, not owned: Files() dereferences it, so a test must set it before the driver asks for
  // files.
  FileSystem* files = nullptr;
  std::string tempFolder, kitFolder;
  bool hasMainForm = true;
  bool rebootAnswer = false;
  bool restartWorks = false;
  bool okCancelAnswer = true;
  bool otherRunAlive = false;  // another process holds the run's lock
  // What the user does before answering a question (e.g. changes the disk).
  std::function<void(const std::string& question)> beforeAnswer;
  // Holds the handler the driver installed through SetMainFormActivate. Tests call it to play the
  // form's activation, and it is empty again once the driver hands back the handler it got.
  std::function<void()> activate;
  std::vector<std::string> log;  // "error: ...", "message: ...", "terminate 0", "start ...", "reboot"
  // -1 means no termination was asked for. Only the first exit code is kept, though every call is
  // still logged.
  int terminated = -1;

  std::string CommandLine() override { return commandLine; }
  ProgramFile Program() override { return program; }
  RecordRegistry& Registry() override { return registry; }
  FileSystem& Files() override { return *files; }
  // Fixed clock, so any date the driver records is the same on every run.
  double Now() override { return 46000.5; }
  std::string TempFolder() override { return tempFolder; }
  // The name depends only on the prefix, so two requests with the same prefix get the same path.
  std::string NewTempFileName(const std::string& prefix) override { return tempFolder + "\\" + prefix + "1.tmp"; }
  int WindowsVersionKind() override { return 2; }
  std::string KitFolder() override { return kitFolder; }
  bool HasMainForm() override { return hasMainForm; }
  // The swap makes the returned function the handler that was set before. When the driver passes
  // that one back later, activate holds it again (empty at first).
  std::function<void()> SetMainFormActivate(std::function<void()> handler) override {
    std::swap(handler, activate);
    return handler;
  }
  void MaximizeMainForm() override { log.push_back("maximize"); }
  void MoveMainFormOffScreen() override { log.push_back("offscreen"); }
  void SetBusy(bool) override {}
  void ProcessMessages() override {}
  void ShowError(const std::string& text) override { log.push_back("error: " + text); }
  void ShowMessage(const std::string& text) override { log.push_back("message: " + text); }
  // Logs the question first, then lets beforeAnswer act (a test may swap disks there), then
  // returns the fixed answer.
  bool ConfirmOkCancel(const std::string& text) override {
    log.push_back("confirm: " + text);
    if (beforeAnswer) beforeAnswer(text);
    return okCancelAnswer;
  }
  bool ConfirmReboot() override { return rebootAnswer; }
  void Terminate(int exitCode) override {
    if (terminated < 0) terminated = exitCode;
    log.push_back("terminate " + std::to_string(exitCode));
  }
  bool StartProgram(const std::string& path) override {
    log.push_back("start " + path);
    return true;
  }
  // Logs the request whatever restartWorks says, so a failed restart still shows "reboot".
  bool RestartWindows(int) override {
    log.push_back("reboot");
    return restartWorks;
  }
  void StartHiddenBatch(const std::string& path) override { log.push_back("batch " + path); }
  // The lock succeeds unless a test says another run is alive.
  bool LockRun(const std::string&) override { return !otherRunAlive; }
};

}  // namespace velk::installer::testing
