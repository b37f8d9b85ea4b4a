// The database engine installer on a machine in memory: the file sets of
// each engine version (which files a driver flag brings and takes away),
// where the existing configuration is found, and what ConfigureBDE writes
// and asks of the engine installer library.
#include <gtest/gtest.h>

#include <algorithm>

#include "bde_fakes.h"
#include "tree_support.h"
#include "velk/installer/bde_file_sets.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/install_bde.h"
#include "velk/installer/install_groups.h"

namespace {

using namespace velk::installer;
using namespace velk::installer::testing;

using Names = std::vector<std::string>;

// Skips the standard specifiers and hands out one ContainerDest as the container's destination, so
// tests can compare the pointer a file's DestDirType returns.
class ContainerDestSpecifiers : public StandardSpecifiers {
 public:
  void EnsureStandardSpecifiers() override {}
  DestDirSpecifier* ContainerDestDir() override { return &dest; }
  ContainerDest dest;
};

// Points the engine services at the fakes. It seeds the engine key (DLLPATH C:\BDE, RESOURCE 0009)
// and the locale key, fills C:\BDE with the files of every version's sets, puts each version's
// configuration template in the kit folder, and makes a root with a destination folder.
class EngineInstaller : public ::testing::Test {
 protected:
  KitModule kit;
  FakeBDEMachine machine;
  FakeEngineLibrary library;
  FakeSpecifier engineDir{"C:\\BDE\\", false};
  FakeSpecifier system{"C:\\Windows\\System\\", false};
  ContainerDestSpecifiers standard;
  TConfiguration config;
  TestRoot* root = nullptr;
  // Counts the calls of the callback handed to BDEServices; the Paradox test expects at least one
  // once a flag is set.
  int modified = 0;

  void SetUp() override {
    // The services are reached through BDE(), so TearDown assigns an empty BDEServices and no
    // later test sees these fakes.
    BDE() = BDEServices{&machine, &library, &engineDir, &standard.dest, &system, [this] { ++modified; }, {}, nullptr};
    machine.Key(kBDEKey) = {{"DLLPATH", "C:\\BDE"}, {"RESOURCE", "0009"}};
    machine.Key(kBLW32Key) = {{"LOCALE_LIB1", "C:\\BDE\\USA.BLL"}, {"LOCALE_LIB2", "C:\\BDE\\EUROPE.BLL"},
                              {"BLAPIPATH", "C:\\BDE"}};
    machine.dirs.insert("C:\\BDE");
    machine.AddFiles("C:\\BDE", {"IDAPI32.DLL", "BLW32.DLL", "IDDR32.DLL", "IDBAT32.DLL", "IDR20009.DLL", "USA.BLL",
                                 "EUROPE.BLL", "BDEADMIN.EXE", "BDEADMIN.HLP", "BDEADMIN.CNT", "BDEADMIN.CPL",
                                 "BDECFG32.EXE", "BDECFG32.HLP", "BDECFG32.CNT", "IDDA3532.DLL", "IDDAO32.DLL",
                                 "IDASCI32.DLL", "IDDBAS32.DLL", "IDODBC32.DLL", "IDPDX32.DLL", "IDSQL32.DLL",
                                 "IDQBE32.DLL", "SQLLNK32.HLP", "SQLLNK32.CNT", "SQLDB232.DLL", "SQLORA32.DLL",
                                 "SQLINT32.DLL", "ceeurope.btl", "europe.btl", "fareast.btl", "japan.btl",
                                 "other.btl", "usa.btl", "charset.cvb", "bantam.dll"});
    machine.AddFiles("C:\\Kit", {"idapi32_30.cnf", "idapi32_35.cnf", "idapi32_40.cnf", "idapi32_45.cnf",
                                 "idapi32_50.cnf", "SQL_LIC.DAT"});
    machine.AddFiles("C:\\Windows\\System", {"GDS32.DLL"});
    config.SetSpecifiers(&standard);
    config.Designing = true;
    root = config.Make<TestRoot>();
    root->SetDestDir("C:\\Programas\\Velk");
  }
  void TearDown() override {
    config.Clear();
    BDE() = BDEServices{};
  }
  TInstallBDE* Make(const char* version) {
    // The version of idapi32.dll is set before the installer is made, because that version picks
    // its file set; the path is K'd because versions is read by upper-cased path.
    machine.versions[FakeBDEMachine::K("C:\\BDE\\idapi32.dll")] = version;
    return config.Make<TInstallBDE>();
  }
  static Names FileNames(const TInstallBDE& bde) {
    Names names;
    for (int i = 0; i < bde.FileCount(); ++i) names.push_back(bde.Files(i)->FileName);
    // Sorted, so comparisons do not depend on the order in which flags added files.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Matches the name exactly, with case, and returns nullptr when no file has it.
  static TCustomInstallFile* File(const TInstallBDE& bde, const std::string& name) {
    for (int i = 0; i < bde.FileCount(); ++i)
      if (bde.Files(i)->FileName == name) return bde.Files(i);
    return nullptr;
  }
};

// The engine is in place before the files that use it: the engine installer
// joins its container at the front, before a group of a smaller type.
TEST_F(EngineInstaller, JoinsItsContainerAtTheFront) {
  auto* group = config.Make<TInstallGroup>();
  // The group joins first, yet the engine installer must end up at index 0.
  group->SetContainer(root);
  TInstallBDE* bde = Make("4.0.0.3");
  bde->SetContainer(root);
  EXPECT_EQ(root->Helpers(0), bde);  // its grab call hangs there too
  EXPECT_EQ(root->Helpers(1), group);
}

// ---- file sets --------------------------------------------------------------------------------

TEST_F(EngineInstaller, ParadoxAt40BringsTheCoreAndItsLibraryAndClearingTakesThemAway) {
  TInstallBDE* bde = Make("4.0.0.3");
  EXPECT_EQ(bde->FileSet().Version(), BDEVersion::v40);
  bde->SetFlag(BDEDriver::bdParadox, true);
  // Core DLLs, the admin tools, the language resource DLL, both locale libraries, the Paradox
  // driver and the 4.0 template.
  const Names expected{"BDEADMIN.CNT", "BDEADMIN.CPL", "BDEADMIN.EXE", "BDEADMIN.HLP", "BLW32.DLL", "EUROPE.BLL",
                       "IDAPI32.DLL",  "IDBAT32.DLL",  "IDDR32.DLL",   "IDPDX32.DLL",  "IDR20009.DLL", "USA.BLL",
                       "idapi32_40.cnf"};
  EXPECT_EQ(FileNames(*bde), expected);
  EXPECT_TRUE(bde->Flag(BDEDriver::bdParadox));
  EXPECT_FALSE(bde->Flag(BDEDriver::bdSQLEngine));

  TCustomInstallFile* pdx = File(*bde, "IDPDX32.DLL");
  ASSERT_NE(pdx, nullptr);
  EXPECT_EQ(pdx->OverwriteMode, owVersionDate);
  EXPECT_EQ(pdx->FileType, iftJustADLL);
  EXPECT_TRUE(pdx->UpdateDLLCounter);
  EXPECT_TRUE(pdx->Net());
  EXPECT_EQ(pdx->IncludeFromDir, "C:\\BDE");
  EXPECT_EQ(pdx->DestDirType(), &standard.dest);
  EXPECT_EQ(pdx->Container(), bde);
  // The control panel applet goes to the system folder specifier, not the container's destination.
  EXPECT_EQ(File(*bde, "BDEADMIN.CPL")->DestDirType(), &system);
  TCustomInstallFile* cnf = File(*bde, "idapi32_40.cnf");
  // The version's template is taken from the kit folder and installed under the plain name
  // idapi32.cnf.
  EXPECT_EQ(cnf->DestName, "idapi32.cnf");
  EXPECT_EQ(cnf->IncludeFromDir, "C:\\Kit");
  EXPECT_EQ(cnf->OverwriteMode, owAlways);
  EXPECT_EQ(cnf->Name(), "BDEConfigFile");
  EXPECT_GT(modified, 0);

  // With Paradox the only flag, clearing it removes every file, the core and the template
  // included.
  bde->SetFlag(BDEDriver::bdParadox, false);
  EXPECT_EQ(bde->FileCount(), 0);
  EXPECT_FALSE(bde->Flag(BDEDriver::bdParadox));
}

TEST_F(EngineInstaller, SettingAFlagTwiceAddsNoSecondCopy) {
  TInstallBDE* bde = Make("4.0");
  bde->SetFlag(BDEDriver::bdSQLEngine, true);
  const Names once = FileNames(*bde);
  bde->SetFlag(BDEDriver::bdSQLEngine, true);
  // Files are matched by name, so a second flag that needs a file already present adds nothing.
  bde->SetFlag(BDEDriver::bdParadox, true);  // IDPDX32.DLL is there already
  EXPECT_EQ(FileNames(*bde), once);
}

TEST_F(EngineInstaller, SharedFilesStayWhileAnotherDriverNeedsThem) {
  struct Case {
    const char* version;
    std::vector<BDEDriver> set;
    BDEDriver cleared;
    Names kept, gone;
    bool stillReadsSet = false;  // its files are all still there for another driver
  };
  using D = BDEDriver;
  // Clearing a driver drops only the files no remaining flag needs. In the third case the SQL
  // engine's set already holds IDPDX32.DLL, so Paradox still reads as set. At 3.5 the ODBC driver
  // does not keep IDDAO32.DLL as it does at 4.0. Oracle alone takes the shared SQL Links help
  // files with it.
  const Case cases[] = {
      {"4.0", {D::bdParadox, D::bdSQLEngine}, D::bdSQLEngine, {"IDPDX32.DLL", "IDAPI32.DLL"}, {"IDSQL32.DLL"}},
      {"4.0", {D::bdQBEEngine, D::bdSQLEngine}, D::bdSQLEngine, {"IDPDX32.DLL", "IDQBE32.DLL"}, {"IDSQL32.DLL"}},
      {"4.0", {D::bdSQLEngine, D::bdParadox}, D::bdParadox, {"IDPDX32.DLL", "IDSQL32.DLL"}, {}, true},
      {"4.0", {D::bdAccess, D::bdODBC}, D::bdODBC, {"IDDAO32.DLL", "IDDA3532.DLL"}, {"IDODBC32.DLL"}},
      {"4.0", {D::bdAccess, D::bdODBC}, D::bdAccess, {"IDDAO32.DLL", "IDODBC32.DLL"}, {"IDDA3532.DLL"}},
      {"3.5", {D::bdAccess, D::bdODBC}, D::bdAccess, {"IDODBC32.DLL", "IDAPI32.DLL"}, {"IDDAO32.DLL", "IDDA3532.DLL"}},
      // The core serves Access as much as any other driver.
      {"4.0", {D::bdAccess, D::bdAscii}, D::bdAscii, {"IDAPI32.DLL", "IDDA3532.DLL"}, {"IDASCI32.DLL"}},
      {"4.0", {D::slOracle, D::slDB2}, D::slOracle, {"SQLLNK32.HLP", "SQLLNK32.CNT", "SQLDB232.DLL"}, {"SQLORA32.DLL"}},
      {"4.0", {D::slOracle}, D::slOracle, {}, {"SQLLNK32.HLP", "SQLLNK32.CNT", "SQLORA32.DLL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " clearing " + std::to_string(static_cast<int>(c.cleared)));
    machine.Key(kBDEDriversKey);  // the SQL link settings are read back after an sl flag
    TInstallBDE* bde = Make(c.version);
    for (BDEDriver d : c.set) bde->SetFlag(d, true);
    bde->SetFlag(c.cleared, false);
    const Names names = FileNames(*bde);
    for (const std::string& k : c.kept) EXPECT_TRUE(std::count(names.begin(), names.end(), k)) << k;
    for (const std::string& g : c.gone) EXPECT_FALSE(std::count(names.begin(), names.end(), g)) << g;
    EXPECT_EQ(bde->Flag(c.cleared), c.stillReadsSet);
    for (BDEDriver d : c.set) {
      if (d != c.cleared) {
        EXPECT_TRUE(bde->Flag(d)) << static_cast<int>(d);
      }
    }
    // Each case starts from a fresh installer; the machine is not reset between cases.
    config.Free(bde);
  }
}

// Full sets each of the six listed drivers. Only from 4.5 does it also bring Access's
// IDDA3532.DLL, and clearing Full leaves no file.
TEST_F(EngineInstaller, FullStandsForItsDriversAccessFrom45On) {
  for (const char* version : {"4.0", "4.5"}) {
    SCOPED_TRACE(version);
    TInstallBDE* bde = Make(version);
    bde->SetFlag(BDEDriver::bdFull, true);
    EXPECT_TRUE(bde->Flag(BDEDriver::bdFull));
    for (BDEDriver d : {BDEDriver::bdAscii, BDEDriver::bdDBase, BDEDriver::bdODBC, BDEDriver::bdParadox,
                        BDEDriver::bdSQLEngine, BDEDriver::bdQBEEngine})
      EXPECT_TRUE(bde->Flag(d));
    EXPECT_EQ(File(*bde, "IDDA3532.DLL") != nullptr, version == std::string("4.5"));
    bde->SetFlag(BDEDriver::bdFull, false);
    EXPECT_FALSE(bde->Flag(BDEDriver::bdFull));
    EXPECT_EQ(FileNames(*bde), Names{});
    config.Free(bde);
  }
}

// 3.0 ships BDECFG32 in place of BDEADMIN, while 5.x ships .btl locale files and bantam.dll in
// place of the .BLL libraries.
TEST_F(EngineInstaller, VersionsDifferInToolsAndLocaleFiles) {
  TInstallBDE* v30 = Make("3.0");
  v30->SetFlag(BDEDriver::bdDBase, true);
  EXPECT_TRUE(File(*v30, "BDECFG32.EXE") && File(*v30, "idapi32_30.cnf") && File(*v30, "USA.BLL"));
  EXPECT_FALSE(File(*v30, "BDEADMIN.EXE"));
  config.Free(v30);

  TInstallBDE* v50 = Make("5.01");
  v50->SetFlag(BDEDriver::bdDBase, true);
  for (const char* name : {"ceeurope.btl", "usa.btl", "charset.cvb", "bantam.dll", "idapi32_50.cnf"})
    EXPECT_TRUE(File(*v50, name)) << name;
  EXPECT_FALSE(File(*v50, "USA.BLL"));
  v50->SetFlag(BDEDriver::bdDBase, false);
  EXPECT_EQ(FileNames(*v50), Names{});
}

// The files come from the engine folder (SQLINT32 and the help files), the InterBase root named in
// the registry (INTERBAS.MSG), the kit (SQL_LIC.DAT) and the system folder (GDS32.DLL). The root's
// trailing backslash still finds C:\IB\INTERBAS.MSG.
TEST_F(EngineInstaller, InterBaseLinkTakesItsFilesFromFourFolders) {
  machine.Key(kBDEDriversKey);
  machine.Key("\\SOFTWARE\\BORLAND\\INTERBASE\\CURRENTVERSION") = {{"RootDirectory", "C:\\IB\\"}};
  machine.AddFiles("C:\\IB", {"INTERBAS.MSG"});
  TInstallBDE* bde = Make("4.0");
  bde->SetFlag(BDEDriver::slIntrBase, true);
  EXPECT_EQ(FileNames(*bde), (Names{"GDS32.DLL", "INTERBAS.MSG", "SQLINT32.DLL", "SQLLNK32.CNT", "SQLLNK32.HLP",
                                    "SQL_LIC.DAT"}));
  EXPECT_EQ(File(*bde, "SQL_LIC.DAT")->IncludeFromDir, "C:\\Kit");
  EXPECT_EQ(File(*bde, "GDS32.DLL")->IncludeFromDir, "C:\\Windows\\System");
  EXPECT_TRUE(bde->Flag(BDEDriver::slIntrBase));
  bde->SetFlag(BDEDriver::slIntrBase, false);
  EXPECT_EQ(FileNames(*bde), Names{});
}

TEST_F(EngineInstaller, MissingFilesAndKeysRaiseTheirTexts) {
  struct Case {
    const char* what;
    std::function<void()> breakMachine;
    BDEDriver flag;
    std::string message;
  };
  const Case cases[] = {
      {"driver file", [&] { machine.files.erase("C:\\BDE\\IDDBAS32.DLL"); }, BDEDriver::bdDBase,
       "Cannot find the file C:\\BDE\\IDDBAS32.DLL to add to the TInstallBDE component."},
      {"template", [&] { machine.files.erase("C:\\KIT\\IDAPI32_40.CNF"); }, BDEDriver::bdDBase,
       "Cannot find the idapi32_40.cnf file in the Quorvel directory"},
      {"locale key", [&] { machine.keys.erase(FakeBDEMachine::K(kBLW32Key)); }, BDEDriver::bdDBase,
       "There is no \\Software\\Borland\\BLW32 key in the registry, no entries in this key, or the BLAPIPATH entry does "
       "not point to a valid directory. Therefore the .BLL files could not be added"},
      {"InterBase message", [&] {
         machine.Key(kBDEDriversKey);
         // This InterBase key points at C:\IB, which holds no message file in this case.
         machine.Key("\\SOFTWARE\\INTERBASE CORP\\INTERBASE\\CURRENTVERSION") = {{"RootDirectory", "C:\\IB"}};
       }, BDEDriver::slIntrBase, "The Interbase MSG file could not be found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The machine is copied and restored after each case, so every case breaks only one thing.
    FakeBDEMachine saved = machine;
    c.breakMachine();
    TInstallBDE* bde = Make("4.0");
    try {
      bde->SetFlag(c.flag, true);
      ADD_FAILURE() << "no error";
    } catch (const IEInstallBDE& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    config.Free(bde);
    machine = saved;
  }
  // A file set refuses a null machine.
  EXPECT_THROW(TBDE40FileSet(nullptr), std::invalid_argument);
}

TEST(EngineVersion, TheFirstThreeCharactersPickTheFileSet) {
  FakeBDEMachine machine;
  // Only the first DLLPATH entry is searched, and its trailing backslash is dropped from the
  // folder named in the error.
  machine.Key(kBDEKey) = {{"DLLPATH", "C:\\BDE\\;D:\\Old"}};
  machine.AddFiles("C:\\BDE", {"idapi32.dll"});
  // "4.51" gives v45 and "6.0" falls to v50, while "4." below is too short to read and raises.
  const std::pair<const char*, BDEVersion> cases[] = {{"3.0.0.1", BDEVersion::v30}, {"3.5", BDEVersion::v35},
                                                      {"4.0", BDEVersion::v40},     {"4.51", BDEVersion::v45},
                                                      {"5.01", BDEVersion::v50},    {"6.0", BDEVersion::v50}};
  for (const auto& [text, version] : cases) {
    machine.versions[FakeBDEMachine::K("C:\\BDE\\idapi32.dll")] = text;
    EXPECT_EQ(GetBDEVersion(machine), version) << text;
  }
  machine.versions[FakeBDEMachine::K("C:\\BDE\\idapi32.dll")] = "4.";
  EXPECT_THROW(GetBDEVersion(machine), IEBDEVersionInvalid);
  machine.files.clear();
  try {
    GetBDEDLLDir(machine);
    ADD_FAILURE();
  } catch (const IEBDEDLLMissing& e) {
    EXPECT_STREQ(e.what(), "The BDE DLL file idapi32.dll cannot be found in the BDE DLL dir C:\\BDE");
  }
  // With no engine key at all the error changes from a missing DLL to a missing DLLPATH entry.
  machine.keys.clear();
  EXPECT_THROW(GetBDEDLLDir(machine), IEBDENoDLLEntry);
}

// ---- the configuration's text rules ---------------------------------------------------------

TEST(EngineConfigText, DllPathPutsTheEngineFolderFirstOnce) {
  // The merge upper-cases every entry and drops trailing backslashes, empty entries and other
  // copies of the engine folder, then puts the engine folder first. For the first case, C:\BDE
  // moves ahead of C:\A and D:\B.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"c:\\a;C:\\BDE;d:\\b", "C:\\BDE", "C:\\BDE;C:\\A;D:\\B"},
      {"", "C:\\BDE", "C:\\BDE"},
      {"c:\\bde\\", "C:\\BDE", "C:\\BDE"},
      {"C:\\X;;C:\\Y;", "C:\\BDE", "C:\\BDE;C:\\X;C:\\Y"},
  };
  for (const auto& [old, engine, merged] : cases) EXPECT_EQ(MergeDLLPath(old, engine), merged) << old;
}

TEST(EngineConfigText, SqlLinkLinesGiveSettingsUnderTheirSection) {
  const std::string drivers = kBDEDriversKey;
  // Lines before the first section, blank lines and lines without '=' give no setting. "[DB
  // OPEN-ORACLE]" becomes the subkey ORACLE\DB OPEN with its trailing spaces gone, and a value is
  // split at its first '=' only.
  const std::vector<SQLLinkSetting> settings =
      ParseSQLLinkEntries({"VERSION=1", "[DB OPEN-ORACLE]  ", "SERVER NAME=ORA_SERVER", "  ",
                           "[INIT-ORACLE]", "DLL32=SQLORA32.DLL", "CONNECT=a=b=c", "no setting here"});
  ASSERT_EQ(settings.size(), 3u);
  EXPECT_EQ(settings[0].key, drivers + "\\ORACLE\\DB OPEN");
  EXPECT_EQ(settings[0].name, "SERVER NAME");
  EXPECT_EQ(settings[0].value, "ORA_SERVER");
  EXPECT_EQ(settings[1].key, drivers + "\\ORACLE\\INIT");
  EXPECT_EQ(settings[2].name, "CONNECT");
  EXPECT_EQ(settings[2].value, "a=b=c");
}

TEST(EngineConfigText, CountersReadNonNumbersAsZero) {
  EXPECT_EQ(CounterValue(std::nullopt), 0);
  EXPECT_EQ(CounterValue(std::string("abc")), 0);
  // Spaces around a number are trimmed before it is read.
  EXPECT_EQ(CounterValue(std::string(" 7 ")), 7);
}

// ---- a run ---------------------------------------------------------------------------

class EngineRun : public EngineInstaller {
 protected:
  TInstallBDE* bde = nullptr;
  void SetUp() override {
    EngineInstaller::SetUp();
    bde = Make("4.0");
    bde->SetFlag(BDEDriver::bdParadox, true);
    machine.AddFiles("C:\\BDE", {"idapi32.cnf"});  // the shipped file, installed
  }
  std::string Value(const std::string& key, const std::string& name) {
    return machine.ReadString(key, name).value_or("<none>");
  }
};

TEST_F(EngineRun, FindConfigFileLooksInTheRegistryThenWinIniThenByName) {
  struct Case {
    const char* what;
    std::function<void()> setUp;
    std::string old, folder, name;
  };
  // A registry path that opens is used where it is, with its folder and name. Otherwise the old
  // file is looked for in win.ini's IDAPI section and then as odapi.cfg in the Windows folder, and
  // the new file goes into C:\BDE as idapi32.cfg. "***" marks that no old file was found.
  const Case cases[] = {
      {"A: the registry", [&] {
         machine.WriteString(kBDEKey, "CONFIGFILE01", "D:\\Cfg\\mine.cfg");
         machine.AddFiles("D:\\Cfg", {"mine.cfg"});
       }, "D:\\Cfg\\mine.cfg", "D:\\Cfg", "mine.cfg"},
      {"B: win.ini", [&] {
         machine.WriteString(kBDEKey, "CONFIGFILE01", "D:\\gone.cfg");  // can't be opened
         machine.ini["IDAPI|CONFIGFILE01"] = "E:\\old\\idapi.cfg";
         machine.AddFiles("E:\\old", {"idapi.cfg"});
       }, "E:\\old\\idapi.cfg", "C:\\BDE", "idapi32.cfg"},
      {"B: by name", [&] { machine.AddFiles("C:\\Windows", {"odapi.cfg"}); },
       "C:\\Windows\\odapi.cfg", "C:\\BDE", "idapi32.cfg"},
      {"none", [] {}, "***", "C:\\BDE", "idapi32.cfg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeBDEMachine saved = machine;
    c.setUp();
    // The run-started broadcast is what makes the installer search for the configuration.
    root->Broadcast(root, call::kRunStarted, nullptr);
    EXPECT_EQ(bde->OldConfigFile(), c.old);
    EXPECT_EQ(bde->ConfigFolder(), c.folder);
    EXPECT_EQ(bde->ConfigFileName(), c.name);
    machine = saved;
    TCustomInstallFile& cnf = bde->FindConfigTarget();  // back where the shipped file goes
    cnf.SetDestDirType(&standard.dest);
    cnf.SetDestDir("");
  }
}

TEST_F(EngineRun, AnEngineOnTheMachineKeepsItsFolders) {
  machine.WriteString(kBDEKey, "DLLPATH", "D:\\Old BDE;C:\\BDE");
  machine.WriteString(kBDEKey, "CONFIGFILE01", "D:\\Cfg\\idapi32.cfg");
  machine.AddFiles("D:\\Cfg", {"idapi32.cfg"});
  root->Broadcast(root, call::kRunStarted, nullptr);
  // The first DLLPATH entry becomes the engine's destination, and the found configuration's folder
  // becomes the template's.
  EXPECT_EQ(bde->GetDestDir(), "D:\\Old BDE");
  EXPECT_EQ(bde->FindConfigTarget().GetDestDir(), "D:\\Cfg");
}

TEST_F(EngineRun, ConfigureWritesTheEngineKeysAndMergesIntoIdapi32Cfg) {
  machine.WriteString(kBDEKey, "DLLPATH", "c:\\bde\\;D:\\Other");
  machine.Key(kBDESystemInitKey) = {{"NET DIR", "\\\\srv\\net"}};
  machine.Key(kBDEParadoxInitKey) = {{"NET DIR", "C:\\old"}};
  bde->SQLLinkEntries = {"[INIT-ORACLE]", "DLL32=SQLORA32.DLL"};
  root->Broadcast(root, call::kRunStarted, nullptr);
  machine.Key(kBLW32Key).clear();  // what follows is written by ConfigureBDE
  bde->ConfigureBDE("C:\\BDE\\idapi32.cnf", "0009");

  // IntlConfig comes before Load. MergeCfg gets the template, the "***" marker for no old file,
  // the target in C:\BDE, 1, 0 for no 16-bit save, and the language, and then the library is
  // freed.
  EXPECT_EQ(library.log, (std::vector<std::string>{
                             "IntlConfig(C:\\BDE\\idapi32.cnf,0,0009)", "Load",
                             "MergeCfg(C:\\BDE\\idapi32.cnf,***,C:\\BDE\\idapi32.cfg,1,0,0009)", "Free"}));
  EXPECT_EQ(Value(kBDEKey, "DLLPATH"), "C:\\BDE;D:\\OTHER");
  EXPECT_EQ(Value(kBDEKey, "CONFIGFILE01"), "C:\\BDE\\idapi32.cfg");
  EXPECT_EQ(Value(kBDEKey, "RESOURCE"), "0009");
  EXPECT_EQ(Value(kBDEKey, "SAVECONFIG"), "WIN32");
  EXPECT_EQ(Value(kBLW32Key, "BLAPIPATH"), "C:\\BDE");
  const std::string locale1 = Value(kBLW32Key, "LOCALE_LIB1"), locale2 = Value(kBLW32Key, "LOCALE_LIB2");
  // The installed paths (the existing engine's folder as DLLPATH gives it).
  EXPECT_TRUE((locale1 == "c:\\bde\\USA.BLL" && locale2 == "c:\\bde\\EUROPE.BLL") ||
              (locale1 == "c:\\bde\\EUROPE.BLL" && locale2 == "c:\\bde\\USA.BLL"))
      << locale1 << " " << locale2;
  // The Paradox NET DIR takes the system value, and then that system value's key is deleted; the
  // template is removed once merged.
  EXPECT_EQ(Value(kBDEParadoxInitKey, "NET DIR"), "\\\\srv\\net");
  EXPECT_EQ(machine.deletedKeys, (std::vector<std::string>{std::string(kBDESystemInitKey) + "\\NET DIR"}));
  EXPECT_EQ(Value(std::string(kBDEDriversKey) + "\\ORACLE\\INIT", "DLL32"), "SQLORA32.DLL");
  EXPECT_EQ(machine.deleted, (std::vector<std::string>{"C:\\BDE\\idapi32.cnf"}));
}

// A nonzero merge result calls OnMergeFailed once. The template is moved over the older
// IDAPINEW.CFG, the registry points there, and nothing is deleted.
TEST_F(EngineRun, AFailedMergeRegistersIdapinewAndAFailedMoveRaises) {
  int failures = 0;
  bde->OnMergeFailed = [&](TInstallBDE&) { ++failures; };
  library.mergeResult = 1;
  machine.AddFiles("C:\\BDE", {"IDAPINEW.CFG"});  // an older one is replaced
  root->Broadcast(root, call::kRunStarted, nullptr);
  bde->ConfigureBDE("C:\\BDE\\idapi32.cnf", "0009");
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(Value(kBDEKey, "CONFIGFILE01"), "C:\\BDE\\IDAPINEW.CFG");
  EXPECT_TRUE(machine.FileExists("C:\\BDE\\IDAPINEW.CFG"));
  EXPECT_FALSE(machine.FileExists("C:\\BDE\\idapi32.cnf"));
  EXPECT_TRUE(machine.deleted.empty());

  machine.failMoves = true;
  // The template is already gone, but with failMoves set the move fails either way and
  // ConfigureBDE raises.
  EXPECT_THROW(bde->ConfigureBDE("C:\\BDE\\idapi32.cnf", "0009"), IEInstallBDE);
}

TEST_F(EngineRun, SixteenBitConfigurationIsRepairedAfterTheMerge) {
  bde->SaveFor16Bit = true;
  machine.ini["ODAPI|CONFIGFILE01"] = "c:\\bde\\IDAPI32.CFG";
  root->Broadcast(root, call::kRunStarted, nullptr);
  bde->ConfigureBDE("C:\\BDE\\idapi32.cnf", "0009");
  EXPECT_EQ(library.log.back(), "FixMerge(C:\\BDE\\idapi32.cfg,0,1,0009)");
  EXPECT_EQ(Value(kBDEKey, "SAVECONFIG"), "WIN31");

  library.fixResult = 2;
  machine.ini.clear();  // "*ERROR*" differs from every file
  // The first run removed the template, so it is put back for the second.
  machine.AddFiles("C:\\BDE", {"idapi32.cnf"});
  bde->ConfigureBDE("C:\\BDE\\idapi32.cnf", "0009");
  EXPECT_EQ(library.log.back(), "FixMerge(C:\\BDE\\idapi32.cfg,1,1,0009)");
  EXPECT_EQ(Value(kBDEKey, "CONFIGFILE01"), "C:\\BDE\\IDAPINEW.CFG");
}

TEST_F(EngineRun, InstallStopsBeforeAnyFileOnAnotherLanguageOrWithoutTheLibrary) {
  machine.WriteString(kBDEKey, "RESOURCE", "0007");
  bool asked = false;
  // The installed language 0007 differs from the 0009 being installed. The handler refuses the
  // overwrite, so Install raises before the library is touched.
  bde->OnLanguageDifferent = [&](TInstallBDE&, const std::string& installed, const std::string& installing,
                                 bool& overwrite) {
    asked = installed == "0007" && installing == "0009";
    overwrite = false;
  };
  try {
    bde->Install();
    ADD_FAILURE();
  } catch (const IEBDELanguageDifferent& e) {
    EXPECT_STREQ(e.what(), "The Borland Database Engine installed on this machine is a different language from the "
                           "Borland Database Engine being installed");
  }
  EXPECT_TRUE(asked);
  EXPECT_TRUE(library.log.empty());

  bde->OnLanguageDifferent = nullptr;  // without a handler the installation goes on
  library.loadable = false;
  try {
    bde->Install();
    ADD_FAILURE();
  } catch (const IEInstallBDE& e) {
    EXPECT_EQ(std::string(e.what()), messages::kCannotLoadIdapinst);
  }
  // The failed Load is logged alone, with no Free after it.
  EXPECT_EQ(library.log, (std::vector<std::string>{"Load"}));
}

TEST_F(EngineRun, TextsOverTheLibrarysLimitRaise) {
  root->Broadcast(root, call::kRunStarted, nullptr);
  // The path is 3 + 260 + 12 = 275 characters, and it is refused before any library call.
  const std::string longPath = "C:\\" + std::string(260, 'x') + "\\idapi32.cnf";
  EXPECT_THROW(bde->ConfigureBDE(longPath, "0009"), IEInstallBDE);
  EXPECT_TRUE(library.log.empty());
}

TEST_F(EngineRun, UninstallRecordCountsInstallationsOfTheEngine) {
  const std::string key = std::string(kUninstallKeyBase) + "Velk";
  // "x1" is not a number, so it counts as 0 and each write adds one.
  machine.WriteString(key + "\\BDE", "Entries", "x1");
  bde->WriteUninstallInfo(key);
  EXPECT_EQ(Value(key + "\\BDE", "Entries"), "1");
  bde->WriteUninstallInfo(key);
  EXPECT_EQ(Value(key + "\\BDE", "Entries"), "2");
}

}  // namespace
