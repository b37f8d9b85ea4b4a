// Install files on fake files, registry and Windows: the settings rule, the
// unique ids, the overwrite table, a file in use, a stopped or damaged
// extraction, the steps after the install, self-registration, the disk
// prompt and the uninstall record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tree_support.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/qvrl_compress.h"
#include "velk/test/files.h"
#include "velk/test/temp_folder.h"
#include "velk/text_case.h"

namespace {

using namespace velk::installer;
using namespace velk::installer::testing;
namespace fs = std::filesystem;

// Registry key for shared library counts. Tests build a fake registry key as this path, a "|" and
// the value name, which matches the fake registry's dwords map.
constexpr char kSharedDlls[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// ---- the settings rule --------------------------------------------------------------

class InstallFileSettings : public ::testing::Test {
 protected:
  KitModule kit;
  // SetUp points Services().machine at this fake before any file is made, so SetFileName asks it
  // whether a source path self-registers.
  FakeMachine machine;
  FakeStandardSpecifiers specifiers;
  TConfiguration config;
  TestRoot* root = nullptr;

  // The specifiers are given to the configuration before the root is made. The destination types
  // the files pick are then the members of `specifiers`, and the tests compare against those
  // members by address.
  void SetUp() override {
    Services().machine = &machine;
    config.SetSpecifiers(&specifiers);
    root = config.Make<TestRoot>();
  }
  // Each file is made inside the configuration and put in the one root, which SetContainer
  // accepts.
  TCustomInstallFile* NewFile() {
    auto* f = config.Make<TCustomInstallFile>();
    f->SetContainer(root);
    return f;
  }
};

// SetFileName derives every setting from the name. A .hlp or .cnt name in any case marks a help
// file. An .ocx name, and a .dll name only when the machine reports its source as
// self-registering, becomes a system-wide ActiveX file with the shared counter, version/date
// overwrite, the system destination and an empty DestDir. Any other name stays normal and always
// overwrites.
TEST_F(InstallFileSettings, FileNameDecidesHelpSelfRegistrationAndPlace) {
  // Only this full path is reported. tool.dll from C:\src qualifies, and plain.dll from the same
  // folder stays normal.
  machine.selfRegistering.insert("C:\\src\\tool.dll");
  struct Case {
    const char* name;
    bool help, activeX;
    TInstallFileType type;
    bool counter;
    TOverwriteType mode;
    DestDirSpecifier* where;
  } cases[] = {
      {"leia.txt", false, false, iftNormal, false, owAlways, &specifiers.containerDestDir},
      {"ajuda.hlp", true, false, iftNormal, false, owAlways, &specifiers.containerDestDir},
      {"AJUDA.Cnt", true, false, iftNormal, false, owAlways, &specifiers.containerDestDir},
      {"grade.ocx", false, true, iftSystemWideDLL, true, owVersionDate, &specifiers.system},
      {"tool.dll", false, true, iftSystemWideDLL, true, owVersionDate, &specifiers.system},
      {"plain.dll", false, false, iftNormal, false, owAlways, &specifiers.containerDestDir},
  };
  for (const Case& c : cases) {
    TCustomInstallFile* f = NewFile();
    // The folder is set before the name, so the path checked for self-registration is "C:\src\"
    // followed by the case's name.
    f->SetIncludeFromDir("C:\\src");
    f->SetFileName(c.name);
    EXPECT_EQ(f->DestName, c.name);
    EXPECT_EQ(f->RegisterAsHelp, c.help) << c.name;
    EXPECT_EQ(f->ActiveX, c.activeX) << c.name;
    EXPECT_EQ(f->FileType, c.type) << c.name;
    EXPECT_EQ(f->UpdateDLLCounter, c.counter) << c.name;
    EXPECT_EQ(f->OverwriteMode, c.mode) << c.name;
    EXPECT_EQ(f->DestDirType(), c.where) << c.name;
    if (c.activeX) {
      EXPECT_EQ(f->DestDir(), "") << c.name;
    }
    // Freeing a file also frees its unique id slot, as the test at 156 shows.
    config.Free(f);
  }
}

// The file type is set after a "\Bin" destination. Every type turns on version/date overwrite, and
// only the vendor-shared and system-wide types turn on the counter. Each type picks its own
// destination type. The just-a-DLL type keeps "\Bin", the next two move to "\System", and
// system-wide empties the folder.
TEST_F(InstallFileSettings, FileTypeAndDestinationTypeBringTheirRules) {
  struct Case {
    TInstallFileType type;
    DestDirSpecifier* where;
    const char* dir;
    bool counter;
  } cases[] = {
      {iftJustADLL, &specifiers.containerDestDir, "\\Bin", false},
      {iftApplicationSpecificDLL, &specifiers.mainInstall, "\\System", false},
      {iftVendorSharedDLL, &specifiers.commonFiles, "\\System", true},
      {iftSystemWideDLL, &specifiers.system, "", true},
  };
  for (const Case& c : cases) {
    TCustomInstallFile* f = NewFile();
    f->SetFileName("motor.bin");
    f->SetDestDir("\\Bin");
    f->SetFileType(c.type);
    // "motor.bin" alone would leave owAlways, as in the first test, so this mode comes from
    // SetFileType.
    EXPECT_EQ(f->OverwriteMode, owVersionDate) << c.type;
    EXPECT_EQ(f->UpdateDLLCounter, c.counter) << c.type;
    EXPECT_EQ(f->DestDirType(), c.where) << c.type;
    EXPECT_EQ(f->DestDir(), c.dir) << c.type;
    config.Free(f);
  }
  // A library moved to the Windows folder compares versions; to the system
  // folder it becomes system-wide; other files keep their settings.
  TCustomInstallFile* dll = NewFile();
  // The upper-case ".DLL" still counts as a library.
  dll->SetFileName("driver.DLL");
  // The Windows folder changes only the overwrite mode. The type stays normal and the counter
  // stays off until the system folder is chosen.
  dll->SetDestDirType(&specifiers.window);
  EXPECT_EQ(dll->OverwriteMode, owVersionDate);
  EXPECT_EQ(dll->FileType, iftNormal);
  dll->SetDestDirType(&specifiers.system);
  EXPECT_EQ(dll->FileType, iftSystemWideDLL);
  EXPECT_TRUE(dll->UpdateDLLCounter);
  // A non-library name keeps its settings even in the system folder.
  TCustomInstallFile* text = NewFile();
  text->SetFileName("leia.txt");
  text->SetDestDirType(&specifiers.system);
  EXPECT_EQ(text->FileType, iftNormal);
  EXPECT_EQ(text->OverwriteMode, owAlways);
}

TEST_F(InstallFileSettings, RefusesAForeignContainerAndASecondFileOfOneSource) {
  // The class name this object reports, TInstallDirectory, is not accepted as a container. The
  // file stays with the root.
  Probe* other = config.Make<Probe>(1000, "TInstallDirectory");
  TCustomInstallFile* f = NewFile();
  try {
    f->SetContainer(other);
    ADD_FAILURE();
  } catch (const IECustomInstallFile& e) {
    EXPECT_NE(std::string(e.what()).find("requires the Container property"), std::string::npos);
  }
  EXPECT_EQ(f->Container(), root);
  // The second file's folder and name differ from the first source path only in case. The
  // duplicate check therefore ignores case, and the message quotes the path as the second file
  // spelled it.
  f->SetSourcePath("C:\\src\\velkapp.exe");
  TCustomInstallFile* g = NewFile();
  g->SetIncludeFromDir("c:\\SRC");
  try {
    g->SetFileName("VELKAPP.EXE");
    ADD_FAILURE();
  } catch (const IEfcDuplicateFile& e) {
    EXPECT_STREQ(e.what(), "There is already a file with the name :c:\\SRC\\VELKAPP.EXE");
  }
  // A refused name is not stored.
  EXPECT_EQ(g->FileName, "");
}

// Between BeginLoading and EndLoading, SetFileName only stores the name: no ActiveX flag and no
// DestName. EndLoading does not derive them afterwards either, so the .ocx keeps owAlways.
TEST_F(InstallFileSettings, WhileLoadingValuesAreOnlyStored) {
  config.BeginLoading();
  auto* f = config.Make<TCustomInstallFile>();
  f->SetContainer(root);
  f->SetFileName("grade.ocx");
  EXPECT_FALSE(f->ActiveX);
  EXPECT_EQ(f->DestName, "");
  config.EndLoading();
  EXPECT_EQ(f->OverwriteMode, owAlways);
}

TEST_F(InstallFileSettings, UniqueIdsTakeFreeSlotsAndLoadingClearsThemOnce) {
  std::vector<TCustomInstallFile*> files;
  // 2001 files, one more than the 2000 slots (ids 0 to 1999). The last file gets 0, the same id as
  // the first.
  for (int i = 0; i < 2001; ++i) files.push_back(config.Make<TCustomInstallFile>());
  EXPECT_EQ(files[0]->UniqueID, 0);
  EXPECT_EQ(files[1999]->UniqueID, 1999);
  EXPECT_EQ(files[2000]->UniqueID, 0);  // the table is full
  config.Free(files[7]);
  // Freeing slot 7 makes it the free slot the next file takes.
  EXPECT_EQ(config.Make<TCustomInstallFile>()->UniqueID, 7);
  // Before it marks 42, the first LoadUniqueID clears every slot taken so far, about 2000 of them,
  // so exactly one slot is set. The second load clears nothing and only adds 43.
  files[3]->LoadUniqueID(42);  // the first load forgets every slot taken before
  EXPECT_EQ(std::count(Kit().uniqueIds.slots.begin(), Kit().uniqueIds.slots.end(), 1), 1);
  files[4]->LoadUniqueID(43);
  EXPECT_EQ(std::count(Kit().uniqueIds.slots.begin(), Kit().uniqueIds.slots.end(), 1), 2);
}

// ---- installing ---------------------------------------------------------------------

// The root, recording the information events that reach it.
class RecordingRoot : public TestRoot {
 public:
  using TestRoot::TestRoot;
  // Every code is kept in arrival order before being passed on. Build and the tests clear the
  // list, so a test sees only the codes of the call it checks.
  void DoInformationEventControl(TInstallContainer* sender, int code, TKitObject* po) override {
    codes.push_back(code);
    TestRoot::DoInformationEventControl(sender, code, po);
  }
  std::vector<int> codes;
};

class InstallFiles : public ::testing::Test {
 protected:
  KitModule kit;
  velk::test::TempFolder temp;
  // Paths handed to the installer are this text plus backslash parts. The files service reads and
  // writes them in the host folder under `temp`, where HostDest and Content look.
  std::string base = temp.text();
  BackslashFiles files;
  FakeRegistry registry;
  FakeMachine machine;
  ContainerDest containerDest;
  TConfiguration config;
  RecordingRoot* root = nullptr;
  // A path missing from the map reads as an empty version.
  std::map<std::string, std::string> versions;  // path -> FileVersion

  // One version lookup serves both the services and the archive, so packing and installing see the
  // same versions. Loading starts here and ends only in Build, so File's direct field writes
  // derive nothing.
  void SetUp() override {
    auto version = [this](const std::string& path) {
      auto it = versions.find(path);
      return it == versions.end() ? std::string() : it->second;
    };
    Services().files = &files;
    Services().registry = &registry;
    Services().machine = &machine;
    Services().fileVersion = version;
    Kit().archive = std::make_unique<TQvrlCompress>(CompressServices{&files, {}, {}, version});
    fs::create_directories(temp / "src");
    fs::create_directories(temp / "dest");
    config.BeginLoading();
    root = config.Make<RecordingRoot>();
    root->SetDestDir(base + "\\dest");
    root->SetArchiveFile(base + "\\build\\setup.1");
  }
  std::string Dest(const std::string& name) { return base + "\\dest\\" + name; }
  fs::path HostDest(const std::string& name) { return temp / "dest" / name; }
  // Writes the source under src and records its version if one is given. The fields are then set
  // directly, with no derived settings. The component name "f" plus the file name is the one that
  // appears in unfinished lists and error messages.
  TCustomInstallFile* File(const std::string& name, const std::string& content, const std::string& version = "") {
    std::ofstream(temp / "src" / name, std::ios::binary) << content;
    if (!version.empty()) versions[base + "\\src\\" + name] = version;
    auto* f = config.Make<TCustomInstallFile>();
    f->SetName("f" + name);
    f->FileName = name;
    f->DestName = name;
    f->IncludeFromDir = base + "\\src";
    f->SetContainer(root);
    f->SetDestDirType(&containerDest);
    f->SetArchiveFileType(&StandardContainerArchiveSpecifier());
    return f;
  }
  // Packs every file into the root's archive and ends loading.
  void Build() {
    config.EndLoading();
    root->Compress(46);
    root->codes.clear();
  }
  // The date in days is set after the content is written, because writing would change it.
  void Existing(const std::string& name, const std::string& content, const std::string& version, double date) {
    std::ofstream(HostDest(name), std::ios::binary) << content;
    if (!version.empty()) versions[Dest(name)] = version;
    ASSERT_TRUE(files.SetFileDate(Dest(name), date));
  }
  // Sorted so that the comparisons do not depend on directory order.
  std::vector<std::string> DestFolder() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(temp / "dest")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Empty when the file does not exist.
  std::optional<std::string> Content(const std::string& name) { return velk::test::FileBytes(HostDest(name).string()); }
};

// The overwrite table, each mode against an older, equal and newer copy.
TEST_F(InstallFiles, OverwriteModesDecideByVersionAndDate) {
  TCustomInstallFile* f = File("motor.dll", "novo", "1.10");
  Build();
  // The source's date, which the archive entry carries. Each case dates the existing copy relative
  // to it.
  const double built = *files.FileDate(base + "\\src\\motor.dll");
  struct Case {
    TOverwriteType mode;
    const char* version;  // of the existing copy
    double dateOffset;    // days against the archive entry's date
    bool installs;
  } cases[] = {
      {owAlways, "9.0", +1, true},
      {owNever, "1.0", -1, false},
      {owVersion, "1.2", +1, true},      // 1.10 is newer than 1.2
      {owVersion, "1.10", -1, false},
      {owVersion, "2.0", -1, false},
      {owDate, "", -1, true},
      {owDate, "", 0, false},
      {owDate, "", +1, false},
      {owVersionDate, "1.2", +1, true},
      {owVersionDate, "1.11", -1, false},
      {owVersionDate, "1.10", -1, true},  // equal versions: the date decides
      {owVersionDate, "1.10", +1, false},
  };
  // Each pass replaces the existing copy, so the cases do not affect one another. For example,
  // owVersion compares 1.10 with 1.2 part by part (10 against 2), so 1.10 is newer and installs.
  // owVersionDate falls back to the date only when the versions are equal.
  for (const Case& c : cases) {
    Existing("motor.dll", "velho", c.version, built + c.dateOffset);
    const auto before = fs::last_write_time(HostDest("motor.dll"));
    f->OverwriteMode = c.mode;
    f->ArchiveInfoRead = false;
    f->Process();
    const std::string label = std::to_string(c.mode) + " " + c.version + " " + std::to_string(c.dateOffset);
    EXPECT_EQ(Content("motor.dll"), c.installs ? "novo" : "velho") << label;
    EXPECT_EQ(f->InstallDecision(), c.installs) << label;
    if (!c.installs) {
      // A kept copy is not rewritten, so its time stamp does not move.
      EXPECT_EQ(fs::last_write_time(HostDest("motor.dll")), before) << label;
    }
    // No temporary or waiting file remains beside the destination in any case.
    EXPECT_EQ(DestFolder(), std::vector<std::string>{"motor.dll"}) << label;
  }
  // With no copy to keep, even owNever installs.
  fs::remove(HostDest("motor.dll"));
  f->OverwriteMode = owNever;
  f->Process();
  EXPECT_EQ(Content("motor.dll"), "novo");  // nothing to keep
}

TEST_F(InstallFiles, InformationEventsOfInstalledSkippedAndAbortedFiles) {
  TCustomInstallFile* f = File("leia.txt", "texto");
  Build();
  // Collapses runs of the same code, so a code repeated while one file is processed counts once.
  auto codes = [&] {
    std::vector<int> seen;
    for (int code : root->codes)
      if (seen.empty() || seen.back() != code) seen.push_back(code);
    root->codes.clear();
    return seen;
  };
  // An install gives 1002, 1003, 1008, 1001. A skip gives 1002, 1016, 1001. An EAbort from
  // OnBeforeInstall stops after 1002 with 1015, writes nothing and does not leave Process.
  f->Process();
  EXPECT_EQ(codes(), (std::vector<int>{1002, 1003, 1008, 1001}));
  f->OverwriteMode = owNever;
  f->Process();
  EXPECT_EQ(codes(), (std::vector<int>{1002, 1016, 1001}));
  f->OnBeforeInstall = [](TCustomInstallFile&) { throw EAbort(); };
  f->OverwriteMode = owAlways;
  fs::remove(HostDest("leia.txt"));
  f->Process();
  EXPECT_EQ(codes(), (std::vector<int>{1002, 1015}));
  EXPECT_FALSE(fs::exists(HostDest("leia.txt")));
}

// With owNever the existing copy is kept, yet each pass adds one to the count. Two passes from no
// value give 2 under the long path.
TEST_F(InstallFiles, SharedCountRisesForKeptFilesAndPrefersTheShortName) {
  TCustomInstallFile* f = File("comum.dll", "novo");
  Build();
  f->UpdateDLLCounter = true;
  f->OverwriteMode = owNever;
  Existing("comum.dll", "velho", "", 40000);
  f->Process();
  f->Process();
  EXPECT_EQ(Content("comum.dll"), "velho");
  EXPECT_EQ(registry.dwords[std::string(kSharedDlls) + "|" + Dest("comum.dll")], 2u);
  // A count kept under the short name goes on there.
  machine.shortPaths[Dest("comum.dll")] = "C:\\DEST\\COMUM.DLL";
  registry.dwords[std::string(kSharedDlls) + "|C:\\DEST\\COMUM.DLL"] = 7;
  f->Process();
  EXPECT_EQ(registry.dwords[std::string(kSharedDlls) + "|C:\\DEST\\COMUM.DLL"], 8u);
  EXPECT_EQ(registry.dwords[std::string(kSharedDlls) + "|" + Dest("comum.dll")], 2u);
  // A refused SharedDLLs key makes Process throw.
  registry.refuse = [](const std::string& key) { return key == kSharedDlls; };
  EXPECT_THROW(f->Process(), IECustomInstallFile);
}

TEST_F(InstallFiles, HelpFilesAreRegisteredWithTheirFolder) {
  TCustomInstallFile* f = File("ajuda.hlp", "?");
  Build();
  f->RegisterAsHelp = true;
  f->Process();
  // The value name is the file name in upper case, and the value is the folder without a trailing
  // backslash.
  EXPECT_EQ(registry.values["\\SOFTWARE\\Microsoft\\Windows\\Help|AJUDA.HLP"], base + "\\dest");
}

// A copy in use: the new file waits as "<name>.n" and is moved at restart.
TEST_F(InstallFiles, FileInUseWaitsBesideItAndMovesAtRestart) {
  TCustomInstallFile* f = File("velkapp.exe", "novo");
  Build();
  Existing("velkapp.exe", "velho", "", 40000);
  // velkapp.1 is taken, so the waiting copy takes the next number, velkapp.2. The number replaces
  // the extension.
  std::ofstream(HostDest("velkapp.1")) << "outro";  // a name already taken
  files.locked.insert(Dest("velkapp.exe"));
  f->Process();
  EXPECT_TRUE(f->ReplacedInUse());
  EXPECT_EQ(f->DestName, "velkapp.exe");
  EXPECT_EQ(Content("velkapp.exe"), "velho");
  EXPECT_EQ(Content("velkapp.2"), "novo");
  EXPECT_EQ(Content("velkapp.1"), "outro");
  // The restart move is recorded as the waiting copy, ">", then the real name.
  EXPECT_EQ(machine.movesAtRestart, std::vector<std::string>{Dest("velkapp.2") + ">" + Dest("velkapp.exe")});
  EXPECT_TRUE(root->reboot);
  EXPECT_EQ(root->unfinished, std::vector<std::string>{"fvelkapp.exe=0"});
  registry.values.clear();
  // The uninstall record lists the real name, not the waiting copy.
  f->WriteUninstallInfo("U");
  EXPECT_EQ(registry.values["U\\Files|File1"], Dest("velkapp.exe"));
}

TEST_F(InstallFiles, RestartRenameThroughWininitOrABatchTakesShortNames) {
  TCustomInstallFile* f = File("motor.dll", "novo");
  Build();
  Existing("motor.dll", "velho", "", 40000);
  files.locked.insert(Dest("motor.dll"));
  machine.shortPaths[Dest("motor.dll")] = "C:\\DEST\\MOTOR.DLL";

  // In the first family the rename goes to wininit as short target = source. The source has no
  // short name here, so its long path is quoted, and no native restart move is made.
  machine.kind = 1;  // the Windows 95 family
  f->Process();
  // No short name for the new file: its long path in quotes.
  EXPECT_EQ(machine.wininit,
            std::vector<std::string>{"Rename:C:\\DEST\\MOTOR.DLL=\"" + Dest("motor.1") + "\""});
  EXPECT_TRUE(machine.movesAtRestart.empty());
  EXPECT_TRUE(root->reboot);

  // The second pass's copy becomes motor.2, because the first pass left motor.1. The restart move
  // fails here, so a batch is written. Its name is the temporary name with .tmp changed to .bat,
  // and it uses short names. The batch goes into runOnce and is listed as unfinished with "=1"
  // before the file's "=0".
  machine.kind = 2;
  machine.moveAtRestartWorks = false;
  machine.temporaryFile = base + "\\bat1234.tmp";
  machine.shortPaths[Dest("motor.2")] = "C:\\DEST\\MOTOR.2";
  root->unfinished.clear();
  f->Process();
  EXPECT_EQ(velk::test::FileBytes((temp / "bat1234.bat").string()),
            "erase C:\\DEST\\MOTOR.DLL\r\nmove C:\\DEST\\MOTOR.2 C:\\DEST\\MOTOR.DLL\r\n");
  EXPECT_EQ(machine.runOnce, std::vector<std::string>{"QuorvelBatFile=" + base + "\\bat1234.bat"});
  EXPECT_EQ(root->unfinished, (std::vector<std::string>{base + "\\bat1234.bat=1", "fmotor.dll=0"}));
}

// A cancel in the middle of an entry and a damaged entry keep the old copy
// and leave nothing beside it.
TEST_F(InstallFiles, StoppedOrDamagedExtractionKeepsTheOldCopy) {
  std::string big(3 << 20, '\0');
  // Varied bytes that do not pack small, so extracting the entry reports status several times.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 2654435761u) >> 13);
  TCustomInstallFile* f = File("dados.bin", big);
  Build();
  Existing("dados.bin", "velho", "", 40000);
  int calls = 0;
  f->OnStatus = [&](TCustomInstallFile&, std::uint32_t, std::uint32_t) {
    // Abort is raised on the third status report, in the middle of the entry.
    if (++calls == 3) Kit().archive->Abort = true;
  };
  EXPECT_THROW(f->Process(), EAIUserAbort);
  EXPECT_GE(calls, 3);
  EXPECT_EQ(Content("dados.bin"), "velho");
  EXPECT_EQ(DestFolder(), std::vector<std::string>{"dados.bin"});
  // After the abort the old copy is untouched, nothing is left beside it, and the state is back to
  // ifsNone.
  EXPECT_EQ(f->State(), ifsNone);

  f->OnStatus = nullptr;
  {  // flip bytes in the middle of the packed data
    std::fstream archive(temp / "build" / "setup.1", std::ios::in | std::ios::out | std::ios::binary);
    // Bytes are overwritten at half the archive's size, inside the packed data.
    archive.seekp(static_cast<std::streamoff>(fs::file_size(temp / "build" / "setup.1") / 2));
    archive.write("\xFF\x00\xFF\x00\xFF\x00\xFF\x00", 8);
  }
  // Clearing the archive name makes the next Process read the headers again, so earlier cached
  // information does not hide the damage.
  Kit().archive->SetCompressedFile("");  // read the headers again
  EXPECT_ANY_THROW(f->Process());
  EXPECT_EQ(Content("dados.bin"), "velho");
  EXPECT_EQ(DestFolder(), std::vector<std::string>{"dados.bin"});
}

TEST_F(InstallFiles, SelfRegistrationFailsOutsideARunAndIsRetriedInOne) {
  TCustomInstallFile* lib = File("grade.ocx", "ocx");
  TCustomInstallFile* program = File("servidor.exe", "exe");
  Build();
  lib->ActiveX = program->ActiveX = true;
  // No registration entry, with 127 as the last error. The message quotes that code and the
  // component name.
  machine.registration = {InstallMachine::Registration::kNoEntry, 0, 127};
  try {
    lib->Process();
    ADD_FAILURE();
  } catch (const IECustomInstallFile& e) {
    EXPECT_EQ(std::string(e.what()),
              "Could not register the ActiveX component, " + Dest("grade.ocx") +
                  ", because the DllRegisterServer function could not be found. The file component is fgrade.ocx. "
                  "The following value is the value of the GetLastError function: 127");
  }
  // The working folder changed for the registration is restored even when registration fails.
  EXPECT_EQ(machine.directory, "C:\\start");  // back where it was
  // With registration errors not raised, the failing file joins retryFiles instead of throwing.
  Kit().raiseRegistrationErrors = false;
  lib->Process();
  ASSERT_EQ(Kit().retryFiles.Count(), 1);
  EXPECT_EQ(Kit().retryFiles.Item(0), lib);

  machine.registration = {};
  // An executable is registered by starting it with /REGSERVER, not by the library route.
  // registered holds only the two grade.ocx attempts.
  program->Process();
  EXPECT_EQ(machine.started, std::vector<std::string>{"\"" + Dest("servidor.exe") + "\" /REGSERVER"});
  EXPECT_EQ(machine.registered, (std::vector<std::string>{Dest("grade.ocx"), Dest("grade.ocx")}));
}

TEST_F(InstallFiles, NewDiskAsksOnlyWithoutAHandler) {
  TCustomInstallFile* f = File("a.txt", "a");
  Build();
  TQvrlCompress& archive = *Kit().archive;
  archive.Abort = false;
  // With no OnNewDisk handler the machine asks, and the archive's folder is returned.
  EXPECT_EQ(f->RequestNewDisk(2), base + "\\build");
  ASSERT_EQ(machine.asked.size(), 1u);
  EXPECT_EQ(machine.asked[0], "Please insert disk #2");
  // A refused prompt is still asked once, and it raises nothing here.
  machine.answerOk = false;
  f->RequestNewDisk(3);
  EXPECT_EQ(machine.asked.size(), 2u);
  // The handler's path is returned and passed to newDiskFolder without its trailing backslash, and
  // no prompt is shown.
  f->OnNewDisk = [](TCustomInstallFile&, int, std::string& path) { path = "A:\\"; };
  std::string seen;
  Services().newDiskFolder = [&](const std::string& folder) { seen = folder; };
  EXPECT_EQ(f->RequestNewDisk(4), "A:");
  EXPECT_EQ(seen, "A:");
  EXPECT_EQ(machine.asked.size(), 2u);
}

// A web distribution installs from the downloaded copy of the archive.
TEST_F(InstallFiles, WebDistributionInstallsFromTheDownloadedArchive) {
  TCustomInstallFile* f = File("a.txt", "baixado");
  Build();
  fs::create_directories(temp / "download");
  fs::rename(temp / "build" / "setup.1", temp / "download" / "setup.1");
  // Process reads the built archive, which is no longer there.
  EXPECT_ANY_THROW(f->Process());  // the built archive is gone
  // The web distribution makes Process read LocalArchivePath instead. ArchiveInfoRead is cleared
  // so the entry's information is read again from the new place.
  root->distribution = 1;  // dtWeb: every file comes from the downloaded archive
  root->LocalArchivePath = base + "\\download\\setup.1";
  f->ArchiveInfoRead = false;
  f->Process();
  EXPECT_EQ(Content("a.txt"), "baixado");
  EXPECT_EQ(f->GetArchivePath(), base + "\\build\\setup.1");  // outside the install, the built one
}

// A destination where no file can be made: the user reads the real file
// and why, from the system's code for the call that failed (the throw and
// the cleanup after it may clear the thread's own code).
TEST_F(InstallFiles, AFileThatCannotBeWrittenIsNamedWithWhy) {
  TCustomInstallFile* f = File("leiame.txt", "leia");
  Build();
  // System codes mapped to reasons. A code with no text of its own, such as 1117, is quoted as a
  // number.
  const std::pair<std::uint32_t, const char*> cases[] = {{5, messages::kReasonAccessDenied},
                                                         {32, messages::kReasonInUse},
                                                         {112, messages::kReasonNoSpace},
                                                         {3, messages::kReasonFolderNotMade},
                                                         {1117, "the system reported error 1117"}};
  for (const auto& [code, reason] : cases) {
    // Any file made in the destination folder fails with this code.
    files.refusing[base + "\\dest"] = code;
    try {
      f->Process();
      ADD_FAILURE() << code;
    } catch (const IECustomInstallFile& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot write the file " + Dest("leiame.txt") + ": " + reason);
    }
  }
  // No failed attempt leaves anything in the folder.
  EXPECT_TRUE(DestFolder().empty());
}

TEST_F(InstallFiles, UninstallRecordCountsEntriesAndGivesUpAfterAHundredKeys) {
  TCustomInstallFile* a = File("a.txt", "a");
  TCustomInstallFile* b = File("b.txt", "b");
  TCustomInstallFile* ocx = File("c.ocx", "c");
  TCustomInstallFile* d = File("d.txt", "d");
  config.EndLoading();
  ocx->ActiveX = true;
  // Records move to "U\Files1" when "U\Files" refuses a write.
  registry.refuse = [](const std::string& key) { return key == "U\\Files"; };  // the first key is full
  a->WriteUninstallInfo("U");
  b->WriteUninstallInfo("U");
  ocx->WriteUninstallInfo("U");
  // Entries counts the values of its own key: a and b give 2.
  EXPECT_EQ(registry.values["U\\Files1|Entries"], "2");
  EXPECT_EQ(registry.values["U\\Files1|File2"], Dest("b.txt"));
  // ActiveX files go to their own key, with ";0" after the path.
  EXPECT_EQ(registry.values["U\\ActiveX|File1"], Dest("c.ocx") + ";0");
  registry.refuse = [](const std::string&) { return true; };
  registry.writes = 0;
  EXPECT_THROW(d->WriteUninstallInfo("U"), IECustomInstallFile);
  // When every key refuses, exactly 100 writes are tried before the throw.
  EXPECT_EQ(registry.writes, 100);
}

TEST_F(InstallFiles, UninstallRecordListsAFileOnceOverAReinstall) {
  TCustomInstallFile* a = File("a.txt", "a");
  TCustomInstallFile* b = File("b.txt", "b");
  TCustomInstallFile* ocx = File("c.ocx", "c");
  config.EndLoading();
  ocx->ActiveX = true;
  // a's first record goes to Files1, where the reinstalls find it.
  registry.refuse = [](const std::string& key) { return key == "U\\Files"; };  // a lands in Files1
  a->WriteUninstallInfo("U");
  registry.refuse = nullptr;
  // The earlier install wrote its paths in another case; a count past the
  // values is not followed.
  registry.values["U\\Files|File1"] = velk::UpperAscii(Dest("b.txt"));
  // This count is far past the values present. Only listed values are checked, the count is left
  // alone and no File1000000001 is written.
  registry.values["U\\Files|Entries"] = "1000000000";
  for (int install = 0; install < 2; ++install) {
    a->WriteUninstallInfo("U");
    b->WriteUninstallInfo("U");
    ocx->WriteUninstallInfo("U");
  }
  // Over two more installs each file is listed once: Files keeps its count, Files1 holds only a,
  // and ActiveX holds one entry.
  EXPECT_EQ(registry.values["U\\Files|Entries"], "1000000000");
  EXPECT_EQ(registry.values["U\\Files1|Entries"], "1");
  EXPECT_EQ(registry.values["U\\Files1|File1"], Dest("a.txt"));
  EXPECT_EQ(registry.values["U\\ActiveX|Entries"], "1");
  EXPECT_EQ(registry.values.count("U\\Files|File1000000001"), 0u);
}

}  // namespace
