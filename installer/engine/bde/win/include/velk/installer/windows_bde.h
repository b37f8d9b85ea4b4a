#pragma once
// The database engine installer's machine on Windows: HKEY_LOCAL_MACHINE,
// win.ini, files, version resources; and IDAPINST.DLL loaded by name from
// the installer's folder.
#include <memory>
#include <string>

#include "velk/installer/bde_machine.h"

namespace velk::installer {

class WindowsBDEMachine : public BDEMachine {
 public:
  std::optional<std::string> ReadString(const std::string& key, const std::string& name) override;
  std::optional<Values> ReadValues(const std::string& key) override;
  std::optional<std::vector<std::string>> SubKeys(const std::string& key) override;
  void WriteString(const std::string& key, const std::string& name, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  std::string ReadIni(const std::string& file, const std::string& section, const std::string& name) override;
  bool FileExists(const std::string& path) override;
  bool DirectoryExists(const std::string& path) override;
  bool CanOpen(const std::string& path) override;
  bool MoveReplacing(const std::string& from, const std::string& to) override;
  bool RemoveFile(const std::string& path) override;
  std::string FileVersion(const std::string& path) override;
  std::string CurrentDir() override;
  std::string WindowsDir() override;
  std::string SystemDir() override;
  std::string KitDir() override { return kitDir; }
  std::string kitDir;  // the designer's kit folder ("" : none)
};

// IDAPINST.DLL from `folder` ("" : the program's own folder).
std::unique_ptr<EngineInstallerLibrary> MakeEngineInstallerLibrary(const std::string& folder = "");

}  // namespace velk::installer
