// A link written as a Program Manager item through DDEML against the shell
// of a Wine desktop (run_progman_desktop.sh starts it under Xvfb): the item
// is created, then installed again with another target and replaced in
// place. The shell keeps a group as a folder of the Programs menu and an
// item as a shell link file in it, which is where the test reads them back.
// The tree's headers come before windows.h, whose CopyFile macro would
// rename the install file's CopyFile.
#include "tree_support.h"
#include "velk/installer/program_manager.h"
#include "velk/installer/shell_links.h"
#include "velk/installer/tree_services_win.h"
#include "velk/installer/windows_items.h"
#include "velk/scope_guard.h"
#include "velk/test/temp_folder.h"

#include <gtest/gtest.h>

#include "tools/read_link.h"

#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace velk::installer;
using namespace velk::installer::testing;
namespace fs = std::filesystem;

class InstalledFile : public TCustomInstallFile {
 public:
  using TCustomInstallFile::TCustomInstallFile;
  void MarkDone() { SetDone(); }
};

// The desktop's shell answers once it has started: wait for it, 20 s at most.
bool ProgramManagerAnswers() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    std::unique_ptr<DdeConversation> probe = MakeDdemlConversation();
    if (probe->Open("PROGMAN", "PROGMAN")) {
      probe->Close();
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::string LinkTarget(const std::string& path) {
  LinkFields link = ReadLink(path);
  return link.read ? link.target : "<unreadable>";
}

// The shell opens a folder window for each group it creates or shows; the
// desktop ends only when they are closed too.
BOOL CALLBACK CloseIfTitled(HWND window, LPARAM name) {
  char title[512] = {};
  GetWindowTextA(window, title, sizeof title);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() &&
      std::string(title).find(*reinterpret_cast<const std::string*>(name)) != std::string::npos)
    PostMessageA(window, WM_CLOSE, 0, 0);
  return TRUE;
}
void CloseFolderWindows(const std::string& group) { EnumWindows(CloseIfTitled, reinterpret_cast<LPARAM>(&group)); }

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(folder), ec)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ProgramManagerDesktop, ItemIsCreatedThenReplacedInPlace) {
  ASSERT_TRUE(ProgramManagerAnswers()) << "no Program Manager service on this desktop";
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  const auto com = velk::OnScopeExit([] { CoUninitialize(); });
  KitModule kit;
  WindowsTreeServices services;
  velk::test::TempFolder temp;
  FakeSpecifier menu{temp.text() + "\\Menu", false};
  ContainerDest dest;
  WindowsShell shell{&menu, &dest};
  SetShell(&shell);
  const auto noShell = velk::OnScopeExit([] { SetShell(nullptr); });
  TConfiguration config;
  auto* root = config.Make<TestRoot>();
  root->product = "Velk Teste PM " + std::to_string(GetCurrentProcessId());
  root->SetDestDir(temp.text() + "\\Programa");
  auto* group = config.Make<TMainLinkGroup>();
  group->SetContainer(root);
  // The shell looks the target up before it makes the item.
  fs::create_directories(temp.path() / "Programa");
  auto file = [&](const std::string& name) {
    std::ofstream(temp.path() / "Programa" / name) << "MZ";
    auto* f = config.Make<InstalledFile>();
    f->SetName("f" + name.substr(0, 7));
    f->FileName = name;
    f->SetContainer(root);
    f->SetDestDirType(&dest);
    f->MarkDone();
    return f;
  };
  InstalledFile* first = file("velkapp.exe");
  InstalledFile* second = file("velknovo.exe");

  char programs[MAX_PATH] = {};
  ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, 0, programs)));
  const std::string groupFolder = std::string(programs) + "\\" + root->product;
  const auto cleanUp = velk::OnScopeExit([&] {
    std::error_code ec;
    fs::remove_all(fs::path(groupFolder), ec);
    CloseFolderWindows(root->product);
  });

  auto* link = config.Make<TInstallMainLink>();
  link->SetName("LinkApp");
  link->Method = mtProgramManager;
  link->SetObjectLink(first);
  link->SetLinkName("Velk.LNK");
  link->Install();
  EXPECT_EQ(FolderNames(groupFolder), (std::vector<std::string>{"Velk.lnk"}));
  EXPECT_EQ(LinkTarget(groupFolder + "\\Velk.lnk"), temp.text() + "\\Programa\\velkapp.exe");

  link->SetObjectLink(second);
  link->SetLinkName("Velk.LNK");
  link->Install();
  EXPECT_EQ(FolderNames(groupFolder), (std::vector<std::string>{"Velk.lnk"}));
  EXPECT_EQ(LinkTarget(groupFolder + "\\Velk.lnk"), temp.text() + "\\Programa\\velknovo.exe");

}

}  // namespace
