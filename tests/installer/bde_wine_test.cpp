// The database engine installer in a test configuration under Wine: a tree
// packed and installed with our stand-in IDAPINST.DLL, the engine's keys in
// the registry, the library's calls in its log, and the uninstall counter.
#include "tree_support.h"
#include "velk/installer/install_bde.h"
#include "velk/installer/qvrl_compress.h"
#include "velk/installer/routines_registry.h"
#include "velk/installer/tree_services_win.h"
#include "velk/installer/windows_bde.h"
#include "velk/test/files.h"
#include "velk/test/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace velk::installer;
using namespace velk::installer::testing;
namespace fs = std::filesystem;

// Resolves every object to its container's destination folder and checks nothing, so each file
// placed under the engine item lands in the engine's folder, base\BDE.
class ContainerDest : public DestDirSpecifier {
 public:
  void Validate(TInstallContainer&) override {}
  std::string Resolve(TInstallContainer& o) override { return o.AsInstallObject()->Container()->GetDestDir(); }
  bool IsContainerDestDir() const override { return true; }
};

// Builds one tree per test: a root holding a TInstallBDE with three files taken from temp\src,
// packed into setup.1. Fields initialise in declaration order, so temp must come before base, and
// base before engineDir and log.
class EngineUnderWine : public ::testing::Test {
 protected:
  KitModule kit;
  WindowsTreeServices services;
  velk::test::TempFolder temp;
  std::string base = temp.text();
  WindowsBDEMachine machine;
  // The third test replaces this with a library made from a folder that holds no library.
  std::unique_ptr<EngineInstallerLibrary> library = MakeEngineInstallerLibrary(VELK_IDAPINST_DIR);
  FakeSpecifier engineDir{base + "\\BDE", false};
  ContainerDest dest;
  TConfiguration config;
  TestRoot* root = nullptr;
  TInstallBDE* bde = nullptr;
  std::string log = base + "\\idapinst.log";
  // The product name carries the process id, so this key belongs to this test process, and
  // TearDown deletes it.
  std::string uninstallKey;

  void SetUp() override {
    // Starts from no engine keys, so version reads and expected values see only what this test
    // writes.
    DeleteRegKeyTree(hkLocalMachine, "\\Software\\Borland");
    // The library appends one line per call to the file named here; LogLines reads it back.
    SetEnvironmentVariableA("VELK_IDAPINST_LOG", log.c_str());
    // Cleared so the merge succeeds; the first test sets it to "1" for its second run, where the
    // merge fails.
    SetEnvironmentVariableA("VELK_IDAPINST_MERGE", nullptr);
    // The global engine services must be in place before Run; TearDown empties them again.
    BDE() = BDEServices{&machine, library.get(), &engineDir, &dest, &dest, {}, {}, nullptr};
    fs::create_directories(temp / "src");
    std::ofstream(temp / "src" / "idapi32_40.cnf", std::ios::binary) << "[configuracao de teste]\r\n";
    std::ofstream(temp / "src" / "USA.BLL", std::ios::binary) << "locale";
    // The 5.0 library is the one shipped, which is why the second test sees a 4.0 library
    // replaced.
    fs::copy_file(Engine("50"), temp / "src" / "idapi32.dll");
    Kit().archive = std::make_unique<TQvrlCompress>();
    // The objects are made and linked between BeginLoading and EndLoading.
    config.BeginLoading();
    root = config.Make<TestRoot>();
    root->product = "Velk Teste Motor " + std::to_string(GetCurrentProcessId());
    uninstallKey = kUninstallKeyBase + root->product;
    root->Description = "Velk";
    root->SetDestDir(base + "\\Prog");
    root->SetArchiveFile(base + "\\setup.1");
    bde = config.Make<TInstallBDE>();
    bde->SetName("InstallBDE1");
    bde->SetContainer(root);
    bde->SetDestDirType(&engineDir);
    bde->SetArchiveFileType(&StandardContainerArchiveSpecifier());
    // The second argument is the installed name, so the shipped configuration arrives as
    // idapi32.cnf; an empty name keeps the source name.
    File("idapi32_40.cnf", "idapi32.cnf");
    File("USA.BLL", "");
    TCustomInstallFile* engine = File("idapi32.dll", "");
    engine->SetName("BDEFileEngine");
    // Replaces by version and date: the second test shows an older library replaced and a newer
    // one kept.
    engine->OverwriteMode = owVersionDate;
    config.EndLoading();
    // Packs the tree into setup.1 before any Run; Process installs from that archive.
    root->Compress(46);
  }
  // The configuration is cleared before the services it points at are emptied.
  void TearDown() override {
    config.Clear();
    BDE() = BDEServices{};
    DeleteRegKeyTree(hkLocalMachine, "\\Software\\Borland");
    DeleteRegKeyTree(hkLocalMachine, uninstallKey);
    SetEnvironmentVariableA("VELK_IDAPINST_LOG", nullptr);
    SetEnvironmentVariableA("VELK_IDAPINST_MERGE", nullptr);
  }
  // Names the item "BDEFile" plus the first three letters of the file, so both idapi32_40.cnf and
  // idapi32.dll give "BDEFileida"; SetUp renames the library to keep the names apart.
  TCustomInstallFile* File(const std::string& name, const std::string& destName) {
    auto* f = config.Make<TCustomInstallFile>();
    f->SetName("BDEFile" + name.substr(0, 3));
    f->FileName = name;
    f->DestName = destName;
    f->IncludeFromDir = base + "\\src";
    f->SetContainer(bde);
    f->SetDestDirType(&dest);
    f->SetArchiveFileType(&StandardContainerArchiveSpecifier());
    return f;
  }
  // idapi32.dll of engine version 40, 50 or 51, built beside the test.
  static fs::path Engine(const std::string& version) {
    return fs::path(VELK_ENGINE_DIR) / ("engine_" + version) / "idapi32.dll";
  }
  // Mirrors a real run: the start broadcast first, then Process with running set for its duration.
  void Run() {
    root->Broadcast(root, call::kRunStarted, nullptr);
    root->running = true;
    root->Process();
    root->running = false;
  }
  std::string Key(const std::string& key, const std::string& name) {
    return ReadRegString(hkLocalMachine, key, name, "<none>");
  }
  // Drops the trailing CR of CRLF lines so they compare as plain text.
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(EngineUnderWine, InstallWritesTheEngineKeysAndCallsTheLibraryOnceEachInOrder) {
  Run();
  const std::string engine = base + "\\BDE";
  const std::string shipped = engine + "\\idapi32.cnf", result = engine + "\\idapi32.cfg";
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"IntlConfig(" + shipped + ",0,0009)",
                                                  "MergeCfg(" + shipped + ",***," + result + ",1,0,0009)",
                                                  "IncrementIDAPIUseCount"}));
  // DLLPATH and BLAPIPATH are expected in upper case, so the folder is upper-cased before
  // comparing.
  std::string upper = engine;
  CharUpperA(upper.data());
  EXPECT_EQ(Key("\\Software\\Borland\\Database Engine", "DLLPATH"), upper);
  EXPECT_EQ(Key("\\Software\\Borland\\Database Engine", "CONFIGFILE01"), result);
  EXPECT_EQ(Key("\\Software\\Borland\\Database Engine", "RESOURCE"), "0009");
  EXPECT_EQ(Key("\\Software\\Borland\\Database Engine", "SAVECONFIG"), "WIN32");
  EXPECT_EQ(Key("\\Software\\Borland\\BLW32", "BLAPIPATH"), upper);
  EXPECT_EQ(Key("\\Software\\Borland\\BLW32", "LOCALE_LIB1"), engine + "\\USA.BLL");
  EXPECT_EQ(velk::test::FileBytes(result), "[configuracao de teste]\r\n");
  EXPECT_FALSE(fs::exists(fs::path(shipped)));  // merged, so the shipped file goes
  // The uninstall counter, which the second Run below raises to 2.
  EXPECT_EQ(Key(uninstallKey + "\\BDE", "Entries"), "1");

  // Again, with a merge that fails: the shipped file stays as IDAPINEW.CFG.
  SetEnvironmentVariableA("VELK_IDAPINST_MERGE", "1");
  Run();
  EXPECT_EQ(Key("\\Software\\Borland\\Database Engine", "CONFIGFILE01"), engine + "\\IDAPINEW.CFG");
  EXPECT_TRUE(fs::exists(fs::path(engine + "\\IDAPINEW.CFG")));
  EXPECT_EQ(Key(uninstallKey + "\\BDE", "Entries"), "2");
}

// The engine's version is read from idapi32.dll in the folder "DLLPATH"
// names, and the shipped 5.0 library replaces an older one but not a newer.
TEST_F(EngineUnderWine, EngineVersionComesFromTheInstalledLibraryWhichANewerOneKeeps) {
  const fs::path engine = temp / "BDE";
  fs::create_directories(engine);
  fs::copy_file(Engine("40"), engine / "idapi32.dll");
  // Points the engine's path at a folder holding the 4.0 library, so the version is read from
  // there before anything is installed.
  machine.WriteString(kBDEKey, "DLLPATH", base + "\\BDE");
  EXPECT_EQ(GetBDEVersion(machine), BDEVersion::v40);
  Run();
  const std::string installed = (engine / "idapi32.dll").string();
  EXPECT_EQ(machine.FileVersion(installed), "5.0.1.24");
  EXPECT_EQ(GetBDEVersion(machine), BDEVersion::v50);

  // A 5.1 library now sits in the folder; the next Run keeps it, as its version shows.
  fs::copy_file(Engine("51"), engine / "idapi32.dll", fs::copy_options::overwrite_existing);
  Run();
  EXPECT_EQ(machine.FileVersion(installed), "5.1.1.0");
}

// Install is called directly after the start broadcast; if it does not throw, ADD_FAILURE marks
// the test failed.
TEST_F(EngineUnderWine, WithoutTheLibraryTheInstallationStopsWithItsText) {
  library = MakeEngineInstallerLibrary(base);  // no IDAPINST.DLL there
  BDE().library = library.get();
  root->Broadcast(root, call::kRunStarted, nullptr);
  try {
    bde->Install();
    ADD_FAILURE();
  } catch (const IEInstallBDE& e) {
    // Only the first 46 characters are compared, the sentence naming the library that could not be
    // loaded.
    EXPECT_EQ(std::string(e.what()).substr(0, 46), "Could not load IDAPINST.DLL in cmp_TInstallBDE");
  }
}

}  // namespace
