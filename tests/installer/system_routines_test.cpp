// Shell folders from the registry, meta variables over them, and the system
// routines (folders, temporary files, INI values, component names).
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "velk/installer/exceptions.h"
#include "velk/installer/routines_api.h"
#include "velk/installer/routines_components.h"
#include "velk/installer/routines_expand_paths.h"
#include "velk/installer/routines_ini_files.h"
#include "velk/installer/routines_registry.h"
#include "velk/installer/qvrl_registry.h"
#include "velk/ui/component.h"

namespace {

using namespace velk::installer;

// Opened through TqvrlRegistry under its default root key.
constexpr char kShellFolders[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// Sets or removes one Shell Folders value for a test and puts it back after.
class ShellFolderValue {
 public:
  // `had_` records whether the value existed, so the destructor can restore it. If the key cannot
  // be opened, `had_` stays false.
  explicit ShellFolderValue(const char* name) : name_(name) {
    had_ = registry_.OpenKey(kShellFolders, true) && registry_.ValueExists(name_);
    if (had_) saved_ = registry_.ReadString(name_);
  }
  // Writes back the saved value, or deletes one the test created, so the registry ends as it
  // began.
  ~ShellFolderValue() {
    if (had_)
      registry_.WriteString(name_, saved_);
    else
      Remove();
  }
  void Set(const std::string& value) { registry_.WriteString(name_, value); }
  // Deletes through the key opened in the constructor; the result of deleting an absent value is
  // ignored.
  void Remove() { RegDeleteValueA(registry_.CurrentKey(), name_.c_str()); }

 private:
  TqvrlRegistry registry_;
  std::string name_;
  std::string saved_;
  bool had_ = false;
};

TEST(ShellFolders, ProgramsMenuFromTheRegistryOrTheStartMenuDefault) {
  ShellFolderValue programs("Programs");
  // The value is stored with a trailing backslash; GetProgramsMenuDir and both %b and %B expand to
  // it without one.
  programs.Set("C:\\ProgAlt\\");
  EXPECT_EQ(GetProgramsMenuDir(), "C:\\ProgAlt");
  EXPECT_EQ(ExpandMetaVariables("%b", nullptr), "C:\\ProgAlt");
  EXPECT_EQ(ExpandMetaVariables("%B\\Velk Eletrônica Pro", nullptr), "C:\\ProgAlt\\Velk Eletrônica Pro");
  programs.Remove();
  // With no Programs value, the folder becomes the Start Menu folder plus "\\Programs".
  EXPECT_EQ(GetProgramsMenuDir(), GetStartMenuDir() + "\\Programs");
  // Declared after `programs`, so it is destroyed and restored first; each restores only its own
  // value.
  ShellFolderValue startMenu("Start Menu");
  startMenu.Remove();
  EXPECT_EQ(GetStartMenuDir(), GetWindowsDir() + "\\Startmen");
  EXPECT_EQ(GetProgramsMenuDir(), GetWindowsDir() + "\\Startmen\\Programs");
  startMenu.Set("");  // an empty value counts as missing
  EXPECT_EQ(GetStartMenuDir(), GetWindowsDir() + "\\Startmen");
}

TEST(ShellFolders, EveryFolderHasAValueWithoutATrailingBackslash) {
  ShellFolderValue desktop("Desktop");
  ShellFolderValue startup("Startup");
  // With their values removed, Desktop and Startup fall back to folders under the Windows
  // directory.
  desktop.Remove();
  startup.Remove();
  EXPECT_EQ(GetDesktopDir(), GetWindowsDir() + "\\Desktop");
  EXPECT_EQ(GetStartupDir(), GetWindowsDir() + "\\Startup");
  for (const std::string& folder : {GetProgramFilesDir(), GetCommonFilesDir(), GetStartMenuDir()}) {
    EXPECT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '\\') << folder;
  }
  // Program Files is read from the machine key's ProgramFilesDir value, which %p must match.
  const std::string programFiles = ReadRegString(hkLocalMachine, "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                                                 "ProgramFilesDir", "");
  ASSERT_FALSE(programFiles.empty());
  EXPECT_EQ(GetProgramFilesDir(), programFiles);
  EXPECT_EQ(ExpandMetaVariables("%p\\Velk", nullptr), programFiles + "\\Velk");
  EXPECT_EQ(ExpandMetaVariables("%w|%s", nullptr), GetWindowsDir() + "|" + GetSystemDir());
  // With no install-folder source set, %i cannot be expanded and throws.
  EXPECT_THROW(ExpandMetaVariables("%i", nullptr), EAICannotExpandInstallDirMV);
  // The source's trailing backslash merges with "\\dados" into a single separator. The source is
  // reset afterwards so later tests see none.
  SetInstallDestDirSource([] { return std::optional<std::string>("C:\\Velk\\"); });
  EXPECT_EQ(ExpandMetaVariables("%i\\dados", nullptr), "C:\\Velk\\dados");
  SetInstallDestDirSource(nullptr);
}

TEST(SystemRoutines, FoldersVersionAndTemporaryFiles) {
  EXPECT_EQ(GetWindowsDir(), "C:\\windows");
  EXPECT_EQ(GetSystemDir(), "C:\\windows\\system32");
  EXPECT_EQ(GetWindowsVersionKind(), 2);  // an NT version
  // With true, the file is created and its name starts with "bat". With false, only a name is
  // returned and no file exists.
  const std::string kept = CreateTempFileName(true);
  EXPECT_NE(GetFileAttributesA(kept.c_str()), INVALID_FILE_ATTRIBUTES);
  const std::string base = kept.substr(kept.find_last_of('\\') + 1);
  EXPECT_EQ(base.substr(0, 3), "bat") << kept;
  DeleteFileA(kept.c_str());
  const std::string gone = CreateTempFileName(false);
  EXPECT_EQ(GetFileAttributesA(gone.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(GetShortPath(GetWindowsDir()).empty());
  // A path that does not exist gives an empty short path.
  EXPECT_EQ(GetShortPath("C:\\no such folder\\no such file.txt"), "");
}

TEST(SystemRoutines, IniValuesLongOrMissing) {
  const std::string file = CreateTempFileName(true);
  const std::string longValue(3000, 'v');
  {
    // Binary mode writes the "\r\n" endings unchanged; the 3000-character value is read back
    // whole.
    std::ofstream ini(file, std::ios::binary);
    ini << "[Versao]\r\nBancoDeDados=2.1\r\nLongo=" << longValue << "\r\n";
  }
  EXPECT_EQ(ReadIniString(file, "Versao", "BancoDeDados"), "2.1");
  EXPECT_EQ(ReadIniString(file, "Versao", "Longo"), longValue);
  // A missing key or a missing file both read as "".
  EXPECT_EQ(ReadIniString(file, "Versao", "Missing"), "");
  EXPECT_EQ(ReadIniString(file + ".missing", "Versao", "BancoDeDados"), "");
  DeleteFileA(file.c_str());
}

TEST(SystemRoutines, UniqueComponentNamesCountUp) {
  velk::ui::Component owner(nullptr);
  auto* first = new velk::ui::Component(&owner);
  auto* second = new velk::ui::Component(&owner);
  auto* third = new velk::ui::Component(&owner);
  SetUniqueComponentName(*first, "BDEConfigFile");
  second->SetName("BDEConfigFile1");
  // "BDEConfigFile" is taken by `first` and "BDEConfigFile1" by `second`, so the count moves on to
  // 2.
  SetUniqueComponentName(*third, "BDEConfigFile");
  EXPECT_EQ(first->Name(), "BDEConfigFile");
  EXPECT_EQ(third->Name(), "BDEConfigFile2");
}

}  // namespace
