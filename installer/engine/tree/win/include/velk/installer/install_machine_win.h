#pragma once
// Windows as an install file asks it: renames at the next start (WININIT.INI
// or MoveFileEx), the RunOnce batch, self-registration of libraries and
// programs, and the disk prompt.
#include "velk/installer/tree_services.h"

namespace velk::installer {

class WindowsInstallMachine : public InstallMachine {
 public:
  int WindowsVersionKind() override;
  std::string ShortPath(const std::string& path) override;
  bool WriteWininit(const std::string& section, const std::string& key, const std::string& value) override;
  bool MoveAtRestart(const std::string& from, const std::string& to) override;
  std::string NewTemporaryFile() override;
  bool SetRunOnce(const std::string& name, const std::string& command) override;
  bool IsSelfRegistering(const std::string& path) override;
  Registration RegisterLibrary(const std::string& path) override;
  Registration StartHidden(const std::string& commandLine) override;
  std::string CurrentDirectory() override;
  bool ChangeDirectory(const std::string& folder) override;
  std::uint32_t LastError() override;
  bool AskOkCancel(const std::string& text) override;
};

}  // namespace velk::installer
