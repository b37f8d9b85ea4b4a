// Install files on Windows: a tree packed and installed with its order trace
// and uninstall record, the overwrite rules over real version resources and
// the SharedDLLs count, a stopped and a damaged extraction of a large entry,
// and self-registration. The DISABLED_ stages run from
// restart_rename_test.sh in a prefix of their own (they restart Windows).
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "tree_support.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/install_groups.h"
#include "velk/installer/qvrl_registry.h"
#include "velk/installer/routines_api.h"
#include "velk/installer/tree_services_win.h"
#include "velk/test/files.h"
#include "velk/test/temp_folder.h"
#include "win_tools.h"

namespace {

using namespace velk::installer;
using namespace velk::installer::testing;
namespace fs = std::filesystem;

// Same key as the fake tests, here read from the real machine's registry.
constexpr char kSharedDlls[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// A missing file reads as "<missing>", which differs from any content and prints clearly.
std::string Bytes(const std::string& path) { return velk::test::FileBytes(path).value_or("<missing>"); }

// Splits on CRLF. Text after the last CRLF is dropped.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::string text = velk::test::FileBytes(path).value_or("");
  std::size_t at = 0;
  for (std::size_t nl; (nl = text.find("\r\n", at)) != std::string::npos; at = nl + 2)
    lines.push_back(text.substr(at, nl - at));
  return lines;
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Parent folders are made first, so any nested path can be written.
void Write(const std::string& path, const std::string& content) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// The ASSERT only returns from this helper. The test keeps running, with the failure recorded.
void SetDate(const std::string& path, double days) { ASSERT_TRUE(NativeFileSystem().SetFileDate(path, days)); }

// A root, a product name of its own and the Windows services; files are
// made below `base` (or a fixed folder for the restart stages).
class WindowsInstall : public ::testing::Test {
 protected:
  // temp is declared before base, so it already exists when its text is read here. Reordering
  // those members would read an unmade folder.
  explicit WindowsInstall(std::string folder = "") : base(folder.empty() ? temp.text() : folder) {}
  // The Windows folder is private to the test, so the order trace lands below base. The process id
  // makes the uninstall key unique to this run. Loading begins here and ends in Build.
  void SetUp() override {
    fs::create_directories(base + "\\windows");
    Services().windowsDir = base + "\\windows";
    config.BeginLoading();
    root = config.Make<TestRoot>();
    root->product = "Velk Teste " + std::to_string(GetCurrentProcessId());
    root->Description = "Velk";
    root->SetDestDir(base + "\\dest");
    root->SetArchiveFile(base + "\\build\\setup.1");
  }
  // Removes the uninstall record and the key that reg_server.dll's registration writes, as read at
  // 846.
  void TearDown() override {
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKeyBase + root->product);
    DeleteRegistryTree(HKEY_CURRENT_USER, "\\Software\\QTest");
  }
  template <class T>
  T* Container(const std::string& name, TFileContainer* in, const std::string& destDir) {
    return MakeContainer<T>(config, containerDest, name, in, destDir);
  }
  TCustomInstallFile* File(const std::string& name, TFileContainer* in, const std::string& content) {
    Write(base + "\\src\\" + name, content);
    return Placed(name, in);
  }
  // Copies a prebuilt fixture from the path Beside gives into src under a new name.
  TCustomInstallFile* CopyOf(const std::string& fixture, const std::string& name, TFileContainer* in) {
    fs::create_directories(base + "\\src");
    EXPECT_TRUE(CopyFileA(Beside(fixture).c_str(), (base + "\\src\\" + name).c_str(), FALSE));
    return Placed(name, in);
  }
  TCustomInstallFile* Placed(const std::string& name, TFileContainer* in) {
    auto* f = config.Make<TCustomInstallFile>();
    f->SetName("f" + name);
    f->FileName = f->DestName = name;
    f->IncludeFromDir = base + "\\src";
    f->SetContainer(in);
    f->SetDestDirType(&containerDest);
    f->SetArchiveFileType(&StandardContainerArchiveSpecifier());
    return f;
  }
  void Build() {
    config.EndLoading();
    root->Compress(46);
  }
  std::string Dest(const std::string& name) { return base + "\\dest\\" + name; }
  std::string UninstallKey() { return kUninstallKeyBase + root->product; }

  velk::test::TempFolder temp;
  std::string base;
  KitModule kit;
  WindowsTreeServices windows;
  ContainerDest containerDest;
  TConfiguration config;
  TestRoot* root = nullptr;
};

// Returns "<missing>" when either the key or the value is absent.
std::string ReadHklm(const std::string& key, const std::string& name) {
  TqvrlRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists(name)) return "<missing>";
  return registry.ReadString(name);
}

TEST_F(WindowsInstall, TreePackedAndInstalledWithItsTraceAndUninstallRecord) {
  auto* tools = Container<TInstallGroup>("Tools", root, "\\Tools");
  auto* data = Container<TInstallGroup>("Data", root, "\\Data");
  auto* bin = Container<TInstallDirectory>("Bin", tools, "");
  auto* docs = Container<TInstallDirectory>("Docs", tools, "\\Docs");
  auto* tables = Container<TInstallDirectory>("Tables", data, "\\Tables");
  std::map<std::string, TCustomInstallFile*> made;
  auto content = [](const std::string& name, std::size_t size) {
    std::string c;
    for (std::size_t i = 0; i < size; ++i) c += static_cast<char>((i * 31 + name.size()) % 253);
    return c;
  };
  made["Tools\\velkapp.exe"] = File("velkapp.exe", bin, content("a", 90000));
  made["Tools\\motor.dll"] = CopyOf("vr_versioned.dll", "motor.dll", bin);
  made["Tools\\ajuda.dll"] = CopyOf("vr_no_translation.dll", "ajuda.dll", bin);
  made["Tools\\reg_none.dll"] = CopyOf("reg_none.dll", "reg_none.dll", bin);
  made["Tools\\Docs\\leia.txt"] = File("leia.txt", docs, content("b", 1500));
  made["Tools\\Docs\\licença.txt"] = File("licença.txt", docs, "Licença de uso");
  made["Data\\Tables\\transistores.csv"] = File("transistores.csv", tables, content("c", 200000));
  made["Data\\Tables\\diodos.csv"] = File("diodos.csv", tables, content("d", 30000));
  made["Data\\Tables\\vazio.csv"] = File("vazio.csv", tables, "");
  made["Data\\Tables\\v12.dll"] = CopyOf("vr_version_1_2.dll", "v12.dll", tables);
  made["leiame.txt"] = File("leiame.txt", root, content("e", 700));
  made["historico.txt"] = File("historico.txt", root, content("f", 5000));
  Build();
  // The trace file is created empty before the run, and the run's lines are read from it
  // afterwards.
  Write(base + "\\windows\\QvrlInstallOrder.txt", "");
  root->running = true;
  root->Process();
  root->running = false;

  for (const auto& [where, file] : made)
    EXPECT_EQ(Bytes(Dest(where)), Bytes(file->SourcePath())) << where;
  const std::vector<std::string> order = Lines(base + "\\windows\\QvrlInstallOrder.txt");
  // Each container's line comes first, then its subcontainers, last made first, and then its own
  // files, also last made first. That is why Data precedes Tools and the root's two files come
  // last.
  const std::vector<std::string> expected{
      "FILECONTAINER: Velk",
      "FILECONTAINER: Data",
      "FILECONTAINER: Tables",
      "CompName: fv12.dll, File: v12.dll",
      "CompName: fvazio.csv, File: vazio.csv",
      "CompName: fdiodos.csv, File: diodos.csv",
      "CompName: ftransistores.csv, File: transistores.csv",
      "FILECONTAINER: Tools",
      "FILECONTAINER: Docs",
      "CompName: flicença.txt, File: licença.txt",
      "CompName: fleia.txt, File: leia.txt",
      "FILECONTAINER: Bin",
      "CompName: freg_none.dll, File: reg_none.dll",
      "CompName: fajuda.dll, File: ajuda.dll",
      "CompName: fmotor.dll, File: motor.dll",
      "CompName: fvelkapp.exe, File: velkapp.exe",
      "CompName: fhistorico.txt, File: historico.txt",
      "CompName: fleiame.txt, File: leiame.txt",
  };
  EXPECT_EQ(order, expected);

  const std::string files = UninstallKey() + "\\Files";
  // One value per installed file. The record order is not fixed, so sets are compared.
  EXPECT_EQ(ReadHklm(files, "Entries"), std::to_string(made.size()));
  std::set<std::string> recorded, installed;
  for (std::size_t i = 1; i <= made.size(); ++i) recorded.insert(ReadHklm(files, "File" + std::to_string(i)));
  for (const auto& [where, file] : made) installed.insert(Dest(where));
  EXPECT_EQ(recorded, installed);
}

TEST_F(WindowsInstall, OverwriteRulesReadVersionResourcesAndCountSharedFiles) {
  TCustomInstallFile* newer = CopyOf("vr_version_1_10.dll", "motor.dll", root);
  TCustomInstallFile* older = CopyOf("vr_version_1_2.dll", "antigo.dll", root);
  TCustomInstallFile* shared = File("comum.dll", root, "novo");
  // Both sources get the same date. The existing copies get a later date, so only versions can
  // favour the new files.
  SetDate(newer->SourcePath(), 40000);
  SetDate(older->SourcePath(), 40000);
  Build();
  newer->OverwriteMode = older->OverwriteMode = owVersionDate;
  fs::create_directories(base + "\\dest");
  auto existing = [&](const char* fixture, const std::string& name, const std::string& mark) {
    ASSERT_TRUE(CopyFileA(Beside(fixture).c_str(), Dest(name).c_str(), FALSE));
    // The mark makes a kept copy differ from the fixture's bytes.
    std::ofstream(Dest(name), std::ios::app | std::ios::binary) << mark;  // tells the copies apart
    SetDate(Dest(name), 40001);  // later than the archive's
  };
  // 1.10 replaces 1.2 although the old copy is dated later.
  existing("vr_version_1_2.dll", "motor.dll", "");
  newer->Process();
  EXPECT_EQ(Bytes(Dest("motor.dll")), Bytes(Beside("vr_version_1_10.dll")));
  // 1.2 does not replace 1.10; equal versions keep the later-dated copy.
  existing("vr_version_1_10.dll", "antigo.dll", "");
  existing("vr_version_1_10.dll", "motor.dll", "!");
  const auto keptDate = fs::last_write_time(Dest("motor.dll"));
  const std::string kept = Bytes(Dest("motor.dll"));
  // 1.2 does not replace 1.10 at antigo.dll. For motor.dll the versions are equal and the existing
  // copy is dated later, so the copy stays with its bytes and time stamp.
  older->Process();
  newer->Process();
  EXPECT_EQ(Bytes(Dest("antigo.dll")), Bytes(Beside("vr_version_1_10.dll")));
  EXPECT_EQ(Bytes(Dest("motor.dll")), kept);
  EXPECT_EQ(fs::last_write_time(Dest("motor.dll")), keptDate);
  EXPECT_FALSE(newer->InstallDecision());

  shared->OverwriteMode = owNever;
  shared->UpdateDLLCounter = true;
  Write(Dest("comum.dll"), "velho");
  // The count may be kept under the long or the short name, so both are read, and both are deleted
  // afterwards.
  const std::string name = GetShortPath(Dest("comum.dll"));
  shared->Process();
  shared->Process();
  EXPECT_EQ(Bytes(Dest("comum.dll")), "velho");
  std::optional<std::uint32_t> count = Services().registry->ReadDword(kSharedDlls, Dest("comum.dll"));
  if (!count && !name.empty()) count = Services().registry->ReadDword(kSharedDlls, name);
  EXPECT_EQ(count, 2u);
  TqvrlRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  if (registry.OpenKey(kSharedDlls, false)) {
    RegDeleteValueA(registry.CurrentKey(), Dest("comum.dll").c_str());
    RegDeleteValueA(registry.CurrentKey(), name.c_str());
  }
}

// A 50 MB entry stopped half way, then damaged: the older copy stays as it
// was and nothing is left beside it.
TEST_F(WindowsInstall, StoppedOrDamagedLargeEntryKeepsTheOlderFile) {
  // 50 MiB where every fourth byte comes from a running generator and the rest are zero.
  std::string big(50 << 20, '\0');
  std::uint32_t x = 12345;
  for (std::size_t i = 0; i < big.size(); i += 4) {
    x = x * 1103515245u + 12345u;
    big[i] = static_cast<char>(x >> 24);
  }
  TCustomInstallFile* f = File("dados.bin", root, big);
  Kit().archive->CompressionLevel = colFastest;  // the packing is not what is tested
  Build();
  big.clear();
  Write(Dest("dados.bin"), "versão antiga");
  const std::string old = Bytes(Dest("dados.bin"));
  f->OnStatus = [](TCustomInstallFile&, std::uint32_t filePercent, std::uint32_t) {
    // Abort once the file is half done.
    if (filePercent >= 50) Kit().archive->Abort = true;
  };
  EXPECT_THROW(f->Process(), EAIUserAbort);
  EXPECT_EQ(Bytes(Dest("dados.bin")), old);
  EXPECT_EQ(FolderNames(base + "\\dest"), std::vector<std::string>{"dados.bin"});

  f->OnStatus = nullptr;
  {
    std::fstream archive(base + "\\build\\setup.1", std::ios::in | std::ios::out | std::ios::binary);
    // Damage at half the archive's size, then a fresh header read before the next Process.
    archive.seekp(static_cast<std::streamoff>(fs::file_size(base + "\\build\\setup.1") / 2));
    archive.write("\x55\xAA\x55\xAA\x55\xAA\x55\xAA", 8);
  }
  Kit().archive->SetCompressedFile("");
  EXPECT_ANY_THROW(f->Process());
  EXPECT_EQ(Bytes(Dest("dados.bin")), old);
  EXPECT_EQ(FolderNames(base + "\\dest"), std::vector<std::string>{"dados.bin"});
}

// Why a file could not be made is the code of the call that failed: the
// cleanup and the unwinding before the report ask the system more, and the
// thread's own code does not survive them (the user read "erro 0").
TEST_F(WindowsInstall, AFailedCreateKeepsTheSystemsReasonOverTheCleanup) {
  FileSystem& files = NativeFileSystem();
  Write(base + "\\held.txt", "x");
  HANDLE held = CreateFileA((base + "\\held.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Fails with a sharing violation, because the file is held without sharing.
  EXPECT_EQ(files.Create(base + "\\held.txt"), nullptr);
  try {
    // The look-up, the reset of the thread's code and the throw all come before the read.
    // LastFailure still gives the sharing violation, so the service keeps the failing call's code
    // itself.
    EXPECT_FALSE(files.Exists(base + "\\~qv0000.tmp"));  // the cleanup's look for its temporary file
    SetLastError(0);
    throw EQvrlCompress("Cannot create the file");
  } catch (const EQvrlCompress&) {
    EXPECT_EQ(files.LastFailure(), static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
  }
  CloseHandle(held);
  // An existing file makes CreateNew fail with its own code.
  EXPECT_EQ(files.CreateNew(base + "\\held.txt"), nullptr);
  EXPECT_EQ(files.LastFailure(), static_cast<std::uint32_t>(ERROR_FILE_EXISTS));
}

TEST_F(WindowsInstall, SelfRegistrationRunsTheLibrarysEntryOrReportsItsAbsence) {
  TCustomInstallFile* server = CopyOf("reg_server.dll", "reg_server.dll", root);
  TCustomInstallFile* none = CopyOf("reg_none.dll", "reg_none.dll", root);
  Build();
  server->ActiveX = none->ActiveX = true;
  server->Process();
  TqvrlRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly("\\Software\\QTest"));
  // The library's registration entry ran and wrote this value.
  EXPECT_EQ(registry.ReadInteger("Reg"), 1);
  try {
    none->Process();
    ADD_FAILURE();
  } catch (const IECustomInstallFile& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.rfind("Could not register the ActiveX component, " + Dest("reg_none.dll"), 0), 0u) << text;
    EXPECT_NE(text.find("could not be found"), std::string::npos) << text;
  }
  // The missing entry is now queued in retryFiles instead of thrown.
  Kit().raiseRegistrationErrors = false;
  none->Process();
  ASSERT_EQ(Kit().retryFiles.Count(), 1);
  EXPECT_EQ(Kit().retryFiles.Item(0), none);
}

// ---- the restart stages (restart_rename_test.sh) -----------------------------------

class RestartRename : public WindowsInstall {
 protected:
  // A fixed folder, so the stage after the restart can find the files. An empty TearDown leaves
  // the uninstall record in place.
  RestartRename() : WindowsInstall("C:\\velk-restart") {}
  void TearDown() override {}  // the record is checked, the prefix is thrown away
};

// Reads the pending renames as one block, sizing it first, then splits on NUL. Empty strings are
// kept, so source and target entries stay in pairs.
std::vector<std::string> PendingRenames() {
  HKEY key;
  std::vector<std::string> entries;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager", 0, KEY_QUERY_VALUE,
                    &key) != ERROR_SUCCESS)
    return entries;
  DWORD size = 0;
  RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr, nullptr, &size);
  std::string data(size, '\0');
  if (size && RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(data.data()), &size) == ERROR_SUCCESS) {
    for (std::size_t at = 0; at < data.size();) {
      const std::size_t end = data.find('\0', at);
      entries.push_back(data.substr(at, end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
  }
  RegCloseKey(key);
  return entries;
}

TEST_F(RestartRename, DISABLED_InstallWhileHeld) {
  TCustomInstallFile* f = File("velkapp.exe", root, "versão nova");
  Build();
  Write(Dest("velkapp.exe"), "versão antiga");
  HeldFile held(Dest("velkapp.exe"));
  ASSERT_EQ(held.Said(), "holding");
  root->running = true;
  // The file stays held through the whole install, so its replacement has to wait for the restart.
  root->Process();
  held.Kill();
  EXPECT_TRUE(f->ReplacedInUse());
  EXPECT_EQ(Bytes(Dest("velkapp.exe")), "versão antiga");
  EXPECT_EQ(Bytes(Dest("velkapp.1")), "versão nova");
  EXPECT_TRUE(root->reboot);
  EXPECT_EQ(root->unfinished, std::vector<std::string>{"fvelkapp.exe=0"});
  EXPECT_EQ(ReadHklm(UninstallKey() + "\\Files", "File1"), Dest("velkapp.exe"));
  // The first family has its rename in WININIT.INI, keyed by the short target. Others have the
  // source in the pending list, followed by the real name with a "!" prefix.
  if (GetWindowsVersionKind() == 1) {
    char value[MAX_PATH] = {};
    GetPrivateProfileStringA("Rename", GetShortPath(Dest("velkapp.exe")).c_str(), "", value, MAX_PATH,
                             (GetWindowsDir() + "\\WININIT.INI").c_str());
    EXPECT_EQ(std::string(value), GetShortPath(Dest("velkapp.1")));
  } else {
    const std::vector<std::string> pending = PendingRenames();
    const auto at = std::find(pending.begin(), pending.end(), "\\??\\" + Dest("velkapp.1"));
    ASSERT_NE(at, pending.end()) << ::testing::PrintToString(pending);
    ASSERT_NE(at + 1, pending.end());
    EXPECT_EQ(*(at + 1), "!\\??\\" + Dest("velkapp.exe"));
  }
}

// Runs after the restart: the real name holds the new content and the waiting copy is gone.
TEST(RestartRenameAfter, DISABLED_NewContentUnderTheRealName) {
  EXPECT_EQ(Bytes("C:\\velk-restart\\dest\\velkapp.exe"), "versão nova");
  EXPECT_FALSE(fs::exists("C:\\velk-restart\\dest\\velkapp.1"));
}

}  // namespace
