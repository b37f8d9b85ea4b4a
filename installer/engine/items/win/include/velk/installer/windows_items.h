#pragma once
// The installer items' services on Windows: the shell's link object (COM),
// INI files, Program Manager over DDEML, and the registry under any root.
#include <memory>

#include "velk/installer/item_services.h"
#include "velk/installer/program_manager.h"
#include "velk/installer/shell_links.h"

namespace velk::installer {

// Program Manager's DDE conversation through DDEML (client only).
std::unique_ptr<DdeConversation> MakeDdemlConversation();

class WindowsShell : public ShellServices {
 public:
  // The specifiers that stand for the Programs menu and the container's
  // destination (not owned).
  WindowsShell(DestDirSpecifier* programMenu, DestDirSpecifier* containerDestDir);
  ~WindowsShell() override;
  bool ForceDirectories(const std::string& path) override;
  long InitializeCOM() override;
  void SaveShellLink(const std::string& linkPath, const std::string& target, const std::string& arguments,
                     const std::string& workingFolder, std::uint16_t hotKey) override;
  bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value) override;
  int WindowsVersionKind() override;
  TProgramManager& ProgramManager() override;
  std::string ExpandMetaVariables(const std::string& text, TInstallContainer& object) override;
  DestDirSpecifier* ProgramMenu() override { return programMenu_; }
  DestDirSpecifier* ContainerDestDir() override { return containerDestDir_; }

 private:
  DestDirSpecifier* programMenu_;
  DestDirSpecifier* containerDestDir_;
  std::unique_ptr<TProgramManager> programManager_;
  bool comInitialized_ = false;
};

// The registry routines of the engine as RootedRegistry.
class WindowsRegistry : public RootedRegistry {
 public:
  bool CreateKey(TRootKeys root, const std::string& key) override;
  std::optional<std::string> ReadString(TRootKeys root, const std::string& key, const std::string& name) override;
  void WriteString(TRootKeys root, const std::string& key, const std::string& name, const std::string& value) override;
  void WriteInteger(TRootKeys root, const std::string& key, const std::string& name, int value) override;
};

}  // namespace velk::installer
