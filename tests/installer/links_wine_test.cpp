// Shell links on Windows: the .LNK file read back through the shell's own
// link object, the Internet shortcut's INI text, the uninstall entry and
// the list of files and links in the registry, and Program Manager
// without a desktop to answer.
// The tree's headers come before windows.h, whose CopyFile macro would
// rename the install file's CopyFile.
#include "tree_support.h"
#include "velk/installer/kit_directory.h"
#include "velk/installer/program_manager.h"
#include "velk/installer/qvrl_registry.h"
#include "velk/installer/routines_registry.h"
#include "velk/installer/shell_links.h"
#include "velk/installer/tree_services_win.h"
#include "velk/installer/windows_items.h"
#include "velk/test/temp_folder.h"
#include "tools/read_link.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <fstream>

namespace {

using namespace velk::installer;
using namespace velk::installer::testing;

// Opens the protected SetDone, so a file can count as already installed without copying anything.
class InstalledFile : public TCustomInstallFile {
 public:
  using TCustomInstallFile::TCustomInstallFile;
  void MarkDone() { SetDone(); }
};

// Members are built in declaration order. The temporary folder exists before menu takes a path
// under it, and menu and dest exist before the shell takes their addresses.
class WindowsLinks : public ::testing::Test {
 protected:
  KitModule kit;
  WindowsTreeServices services;
  velk::test::TempFolder temp;
  FakeSpecifier menu{temp.text() + "\\Menu", false};
  ContainerDest dest;
  WindowsShell shell{&menu, &dest};
  TConfiguration config;
  TestRoot* root = nullptr;
  TMainLinkGroup* group = nullptr;
  std::string uninstallKey;

  void SetUp() override {
    SetShell(&shell);
    root = config.Make<TestRoot>();
    // The process id keeps the product, and so the uninstall key under the local machine, apart
    // from other runs.
    root->product = "Velk Teste Atalhos " + std::to_string(GetCurrentProcessId());
    uninstallKey = kUninstallKeyBase + root->product;
    root->SetDestDir(temp.text() + "\\Arquivos de programas\\Velk");
    group = config.Make<TMainLinkGroup>();
    group->SetContainer(root);
  }
  void TearDown() override {
    // The configuration's objects are cleared while the shell is still set. The test's uninstall
    // key is deleted afterwards.
    config.Clear();
    SetShell(nullptr);
    DeleteRegKeyTree(hkLocalMachine, uninstallKey);
  }
  // Makes a file item under the root, named "f" plus the file name, already marked done, for links
  // to point at.
  InstalledFile* File(const std::string& name) {
    auto* f = config.Make<InstalledFile>();
    f->SetName("f" + name);
    f->FileName = name;
    f->SetContainer(root);
    f->SetDestDirType(&dest);
    f->MarkDone();
    return f;
  }
  std::string Registry(const std::string& key, const std::string& name) {
    return ReadRegString(hkLocalMachine, key, name, "<none>");
  }
};

TEST_F(WindowsLinks, LinksReadBackThroughTheShellAndAreListedWithTheUninstallEntry) {
  auto* app = config.Make<TInstallMainLink>();
  app->SetName("LinkApp");
  app->SetObjectLink(File("velkapp.exe"));
  app->Parameters = "-r %c";
  auto* site = config.Make<TInstallMainLink>();
  site->SetName("LinkSite");
  site->SetObjectLocation("http://www.velk.com.br/");
  auto* uninstaller = config.Make<TUninstallEXE>();
  uninstaller->SetName("Uninstall");
  uninstaller->FileName = uninstaller->DestName = "uninstall.exe";
  uninstaller->SetContainer(root);
  uninstaller->SetDestDirType(&dest);

  // One broadcast to the main link group writes both links into the menu folder named after the
  // product.
  group->Broadcast(group, call::kProcessShellLink, nullptr);
  uninstaller->WriteUninstallInfo(uninstallKey);

  const std::string folder = temp.text() + "\\Menu\\" + root->product;
  const std::string programs = temp.text() + "\\Arquivos de programas\\Velk";
  const LinkFields fields = ReadLink(folder + "\\velkapp.lnk");
  EXPECT_EQ(fields.target, programs + "\\velkapp.exe");
  EXPECT_EQ(fields.arguments, "-r " + folder);  // %c: the folder of the link's group
  EXPECT_EQ(fields.folder, programs);

  char url[300] = {};
  // The Internet shortcut is an INI file. Its URL key must hold the location unchanged.
  GetPrivateProfileStringA("InternetShortcut", "URL", "", url, sizeof url, (folder + "\\www.velk.com.br-.URL").c_str());
  EXPECT_STREQ(url, "http://www.velk.com.br/");

  // Two entries are listed, the site's link first, even though the application's link was made
  // earlier.
  EXPECT_EQ(Registry(uninstallKey + "\\Files", "Entries"), "2");
  EXPECT_EQ(Registry(uninstallKey + "\\Files", "File1"), folder + "\\" + site->LinkName());
  EXPECT_EQ(Registry(uninstallKey + "\\Files", "File2"), folder + "\\velkapp.lnk");
  EXPECT_EQ(Registry(uninstallKey, "DisplayName"), root->product);
  // The program's quoted path is followed by the product name as its argument.
  EXPECT_EQ(Registry(uninstallKey, "UninstallString"), "\"" + programs + "\\uninstall.exe\" " + root->product);
}

// Placed at design time, the uninstaller finds uninstall.exe in the kit's
// folder: the first folder of the kit's search path that holds the marker.
TEST_F(WindowsLinks, UninstallerPlacedAtDesignTimeTakesTheKitsProgram) {
  const std::string kitFolder = temp.text() + "\\Kit";
  CreateDirectoryA(kitFolder.c_str(), nullptr);
  std::ofstream(kitFolder + "\\" + kKitMarkerFile) << "kit";
  std::ofstream(kitFolder + "\\uninstall.exe") << "MZ";
  TqvrlRegistry registry;
  registry.SetRootKey(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey(kKitRegistryKey, true));
  registry.WriteString(kKitSearchPathValue, kitFolder);
  TConfiguration designer;
  designer.Designing = true;
  auto* uninstaller = designer.Make<TUninstallEXE>();
  // The kit's key is deleted straight after Make. The uninstaller therefore found the kit folder
  // when it was created.
  DeleteRegistryTree(HKEY_CURRENT_USER, kKitRegistryKey);
  EXPECT_EQ(uninstaller->IncludeFromDir, kitFolder);
  EXPECT_EQ(uninstaller->FileName, "uninstall.exe");
  EXPECT_EQ(uninstaller->DestName, "uninstall.exe");
}

TEST_F(WindowsLinks, ProgramManagerWithoutADesktopGivesItsText) {
  auto* app = config.Make<TInstallMainLink>();
  app->SetObjectLink(File("velkapp.exe"));
  app->Method = mtProgramManager;
  try {
    // With no Program Manager to answer, Install fails with this exception and its fixed text.
    app->Install();
    ADD_FAILURE() << "a Program Manager answered";
  } catch (const EAIPMCannotOpen& e) {
    EXPECT_STREQ(e.what(), "The TProgramManager object was unable to establish a link with Program Manager");
  }
}

}  // namespace
