#pragma once
// The install driver's host on Windows: HKEY_LOCAL_MACHINE through the
// registry API (8-byte REG_BINARY floats, REG_DWORD integers), the
// program's own file, the temporary folder, the main form of the
// application, its message boxes and its end, started programs, the
// restart of Windows, the hidden cleanup batch and the lock one run holds.
//
// The reboot question stands in for the reboot page; VELK_REBOOT_ANSWER
// set to "No" or "Yes" answers it without a box (tests never restart).
#include <windows.h>

#include <string>

#include "velk/installer/install_driver.h"
#include "velk/installer/tree_services_win.h"
#include "velk/win_handles.h"

namespace velk::installer {

class WindowsRecordRegistry : public RecordRegistry {
 public:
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
};

class WindowsDriverHost : public DriverHost {
 public:
  std::string CommandLine() override;
  ProgramFile Program() override;
  RecordRegistry& Registry() override { return registry_; }
  FileSystem& Files() override;
  double Now() override;
  std::string TempFolder() override;
  std::string NewTempFileName(const std::string& prefix) override;
  int WindowsVersionKind() override;
  std::string KitFolder() override;
  bool HasMainForm() override;
  std::function<void()> SetMainFormActivate(std::function<void()> handler) override;
  void MaximizeMainForm() override;
  void MoveMainFormOffScreen() override;
  void SetBusy(bool busy) override { cursor_.Set(busy); }
  void ProcessMessages() override;
  void ShowError(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  bool ConfirmOkCancel(const std::string& text) override;
  bool ConfirmReboot() override;
  void Terminate(int exitCode) override;
  bool StartProgram(const std::string& path) override;
  bool RestartWindows(int versionKind) override;
  void StartHiddenBatch(const std::string& path) override;
  bool LockRun(const std::string& name) override;

  // The code the program ends with (the first one asked for).
  int ExitCode() const { return exitCode_; }

 private:
  WindowsRecordRegistry registry_;
  HourglassCursor cursor_;
  int exitCode_ = -1;
  win::KernelHandle runLock_;
};

}  // namespace velk::installer
