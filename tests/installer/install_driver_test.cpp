// The install driver over a fake host: the modes of a start, the run's
// order of broadcasts and passes, the end of a good, cancelled, failed and
// restarting run, the resume after a restart, the build of the setup files
// and the floppy transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "bde_fakes.h"
#include "driver_support.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/install_bde.h"
#include "velk/installer/install_groups.h"
#include "velk/installer/qvrl_compress.h"
#include "velk/installer/setup_files.h"
#include "velk/installer/shell_links.h"
#include "velk/installer/translator.h"
#include "velk/scope_guard.h"
#include "velk/test/files.h"
#include "velk/test/temp_folder.h"

namespace {

using namespace velk::installer;
namespace archive = velk::archive;
using namespace velk::installer::testing;
namespace fs = std::filesystem;

// The codes of the run's own broadcasts (the tree's per-object ones left out).
const std::set<int> kRunCodes{-986, -976, -975, -982, -981, -977, -980, -984, -983, -995, -979, -994, -978, -987};

// Gives the driver a fake host with a 3000-byte program in zov, a temp folder, a dest folder and a
// product name. A TGrabCall in the driver logs the run's own broadcast codes and every -974 status
// text into log. Tests add objects; Start then ends loading and lets the driver read its mode from
// the command line.
class Driver : public ::testing::Test {
 protected:
  KitModule kit;
  velk::test::TempFolder temp;
  std::string base = temp.text();
  BackslashFiles files;
  FakeHost host;
  ContainerDest containerDest;
  TConfiguration config;
  TInstall* install = nullptr;
  TGrabCall* grab = nullptr;
  std::vector<std::string> log;  // run broadcasts, status texts and processed passes

  void SetUp() override {
    Services().files = &files;
    Kit().archive = std::make_unique<TQvrlCompress>(CompressServices{&files, {}, {}, [](const std::string&) {
                                                                         return std::string();
                                                                       }});
    host.files = &files;
    host.tempFolder = base + "\\temp";
    fs::create_directories(temp / "temp");
    fs::create_directories(temp / "zov");
    std::ofstream(temp / "zov" / "setupwiz.exe", std::ios::binary) << std::string(3000, 'W');
    // Path, date and size of the program, matching the 3000-byte file written just above.
    host.program = {base + "\\zov\\setupwiz.exe", 45000.25, 3000};
    config.BeginLoading();
    install = config.Make<TInstall>(host);
    install->Information.ProductName = "Velk Eletrônica Pro";
    install->SetDestDir(base + "\\dest");
    grab = config.Make<TGrabCall>();
    grab->SetContainer(install);
    // Only codes in kRunCodes are logged, so the tree's per-object broadcasts don't disturb the
    // expected sequences.
    grab->OnCall = [this](TInstallContainer*, int code, TKitObject* po) {
      if (kRunCodes.count(code)) log.push_back(std::to_string(code));
      if (code == -974) log.push_back("status " + PoAs<TMessageParameter>(po)->Text);
    };
  }
  // An object processed by the pass of its registered type.
  Probe* PassObject(int type) {
    // The registered type decides which pass processes the probe. Its before-process handler logs
    // the pass, so the order of passes can be checked.
    auto* probe = config.Make<Probe>(type, "TPassObject", false);
    probe->SetName("pass" + std::to_string(type));
    probe->SetContainer(install);
    probe->OnBeforeProcess = [this, type](TInstallContainer&) { log.push_back("pass " + std::to_string(type)); };
    return probe;
  }
  TCustomInstallFile* File(const std::string& name, TFileContainer* in, const std::string& content) {
    fs::create_directories(temp / "src");
    std::ofstream(temp / "src" / name, std::ios::binary) << content;
    auto* f = config.Make<TCustomInstallFile>();
    f->SetName("f" + name);
    f->FileName = name;
    f->IncludeFromDir = base + "\\src";
    // UniqueID is the kit's file count when the file is made.
    f->UniqueID = Kit().installFiles.Count();
    f->SetContainer(in);
    f->SetDestDirType(&containerDest);
    f->SetArchiveFileType(&StandardContainerArchiveSpecifier());
    return f;
  }
  TInstallDirectory* Directory(const std::string& name) {
    auto* d = config.Make<TInstallDirectory>();
    d->SetName(name);
    d->Description = name;
    d->SetContainer(install);
    d->SetDestDirType(&containerDest);
    d->SetArchiveFileType(&StandardContainerArchiveSpecifier());
    return d;
  }
  // Quotes the program path as the loader does and puts the parameters after it. Loading must end
  // before StartMode reads the tree.
  void Start(const std::string& parameters) {
    host.commandLine = "\"" + host.program.path + "\" " + parameters;
    config.EndLoading();
    install->StartMode();
  }
  bool Logged(const std::string& entry) const {
    return std::find(host.log.begin(), host.log.end(), entry) != host.log.end();
  }
  // True while any install record remains under the driver's root key.
  bool RecordsLeft() { return host.registry.Exists(kQuorvelKey); }
};

TEST_F(Driver, ARunBroadcastsAndPassesInItsOrderAndEndsClean) {
  // The pass objects are made out of order. The expected log shows the passes run 3000, 7000,
  // 8000, 4000, 8500, 8700 whatever the order of creation.
  for (int type : {8700, 8500, 4000, 8000, 7000, 3000}) PassObject(type);
  // A -c start with a source folder: the run waits for the form's activation.
  Start("-c \"-s" + base + "\\build\"");
  EXPECT_TRUE(log.empty());  // an ordinary start waits for the form
  ASSERT_TRUE(host.activate);
  // The test plays the form's activation, which starts the run.
  host.activate();
  const std::vector<std::string> expected{
      "-984", "status Reading file information...", "-983", "-986", "-976", "-975", "-982", "-981", "-977", "-980",
      "status Installing Borland Database Engine aliases...", "pass 3000", "status Installing shell links...",
      "pass 7000", "status Installing shell links...", "pass 8000", "status Installing INI files...", "pass 4000",
      "status Installing registry keys...", "pass 8500", "pass 8700", "-995", "-979"};
  EXPECT_EQ(log, expected);
  // A good end removes the install record and ends with code 0.
  EXPECT_FALSE(RecordsLeft());
  EXPECT_EQ(host.terminated, 0);
  EXPECT_TRUE(Logged("maximize"));
  host.activate();  // a later activation runs nothing
  EXPECT_EQ(std::count(log.begin(), log.end(), "-986"), 1);
  // The cleanup batch is written at the end of the run, but it is only started when the
  // configuration is cleared.
  EXPECT_TRUE(fs::exists(temp / "temp" / "bat1.bat"));
  config.Clear();
  EXPECT_TRUE(Logged("batch " + base + "\\temp\\bat1.bat"));
  EXPECT_FALSE(host.activate);  // the form has its own handler back
}

TEST_F(Driver, ACancelOnTheWelcomePageEndsQuietlyAndCleansUp) {
  grab->OnCall = [this](TInstallContainer*, int code, TKitObject*) {
    if (kRunCodes.count(code)) log.push_back(std::to_string(code));
    // Throwing the user abort on -982 plays a cancel on the welcome page. The expected log then
    // shows -994 and -978 in place of -995 and -979.
    if (code == -982) throw EAIUserAbort();
  };
  Start("-c \"-s" + base + "\\build\"");
  host.activate();
  EXPECT_EQ(log, (std::vector<std::string>{"-984", "-983", "-986", "-976", "-975", "-982", "-994", "-978"}));
  // A cancel shows no error box.
  EXPECT_TRUE(std::none_of(host.log.begin(), host.log.end(),
                           [](const std::string& l) { return l.rfind("error:", 0) == 0; }));
  EXPECT_FALSE(RecordsLeft());
  EXPECT_TRUE(install->Aborted());
  EXPECT_TRUE(fs::exists(temp / "temp" / "bat1.bat"));
  // A cancel ends with a nonzero exit code.
  EXPECT_GT(host.terminated, 0);
}

TEST_F(Driver, AnErrorIsShownThenTheRunCleansUpAsACancelDoes) {
  // A 400-byte file with no archive tail, passed as the self-extractor, so the offset into it
  // can't be found.
  std::ofstream(temp / "notail.exe") << std::string(400, 'x');
  Start("-c \"-enotail.exe\" \"-s" + base + "\"");
  host.activate();
  EXPECT_TRUE(Logged("error: Could not read the extraction info from the archive file " + base +
                     "\\notail.exe when trying to find the correct offset into the self extracting file"));
  // Only the bad-end codes appear, because the error comes before any page.
  EXPECT_EQ(log, (std::vector<std::string>{"-994", "-978"}));
  EXPECT_FALSE(RecordsLeft());
  EXPECT_TRUE(fs::exists(temp / "temp" / "bat1.bat"));
  EXPECT_EQ(host.terminated, 1);
}

TEST_F(Driver, StartsThatCannotBeReadEndBeforeTouchingTheRegistry) {
  // An unknown switch, and -d without a build folder, each with the exact text it must show.
  const std::pair<std::string, std::string> cases[] = {
      {"/x", "Invalid parameter </x>. Valid command line parameters are: -b (Build), -d (Debug), -f (Transfer to "
             "floppies), -e (Called by self-extractor), -r (After reboot)"},
      {"-d", "You forgot to pass in the build directory. In Run | Parameters, follow this format: -d \"-sC:\\My "
             "Build\""},
  };
  for (const auto& [parameters, message] : cases) {
    host.log.clear();
    host.terminated = -1;
    host.commandLine = "setupwiz.exe " + parameters;
    install->StartMode();
    // Each refusal shows one error and terminates with 1, before any record is made or the form's
    // handler is set.
    EXPECT_EQ(host.log, (std::vector<std::string>{"error: " + message, "terminate 1"})) << parameters;
    EXPECT_FALSE(RecordsLeft());
    EXPECT_FALSE(host.activate);
  }
}

TEST_F(Driver, WithoutTheLoaderFolderTheRunStopsWithItsHint) {
  // -c without -s, so no loader folder is known.
  Start("-c");
  host.activate();
  ASSERT_FALSE(host.log.empty());
  // The error is expected as the second host entry. Only its start is compared, because the text
  // goes on with a hint.
  EXPECT_EQ(host.log[1].rfind("error: The path of the loading program was not passed correctly.", 0), 0u);
  EXPECT_FALSE(RecordsLeft());
}

TEST_F(Driver, ARestartThatThePageDeclinesEndsWithoutTheGoodNotification) {
  // A pending restart makes the run end on -987 instead of the good end.
  install->RebootFlag = true;
  Start("-c \"-s" + base + "\\build\"");
  host.activate();
  EXPECT_EQ(log.back(), "-987");
  EXPECT_TRUE(RecordsLeft());  // kept for the resume
  // The RunOnce value starts the program again after the restart with -r, the same source folder
  // and -c, so the resume can find the kept record.
  EXPECT_EQ(host.registry.ReadString(kRunOnceKeyPath, "QuorvelUnfinished"),
            "\"" + host.program.path + "\" -r \"-s" + base + "\\build\" -c");
  EXPECT_FALSE(Logged("reboot"));
  // No cleanup batch yet, because the folder is still needed for the resume.
  EXPECT_FALSE(fs::exists(temp / "temp" / "bat1.bat"));

  // Accepted: the language is kept, Windows asked to restart, and a failed
  // restart says so instead of raising.
  host.log.clear();
  host.rebootAnswer = true;
  install->RebootFlag = true;
  // RunGuarded runs the driver again directly, this time with the restart accepted.
  install->RunGuarded();
  EXPECT_EQ(host.registry.ReadInteger(Kit().installRecordKey, "Language"), std::nullopt);  // no translator
  EXPECT_TRUE(Logged("reboot"));
  // restartWorks is false, so the failed restart shows a message instead of throwing.
  EXPECT_TRUE(Logged("message: Could not reboot windows. Please manually reboot windows."));
}

TEST_F(Driver, FilesWaitingForTheRestartKeepTheRecordAndTheFolder) {
  auto* waiting = PassObject(8500);
  // The path holds a semicolon. The stored line is the path, ';', then the flag, so
  // C:\p;q\velkapp.1 with 1 reads C:\p;q\velkapp.1;1.
  waiting->OnBeforeProcess = [](TInstallContainer&) { CurrentDriver()->AddUnfinished("C:\\p;q\\velkapp.1", 1); };
  Start("-c \"-s" + base + "\\build\"");
  host.activate();
  EXPECT_EQ(install->UnfinishedCount(), 1);
  EXPECT_EQ(ReadUnfinishedList(host.registry, Kit().installRecordKey),
            std::vector<std::string>{"C:\\p;q\\velkapp.1;1"});
  // Files that wait for the restart register a RunOnce resume, as a declined restart does.
  EXPECT_TRUE(host.registry.ReadString(kRunOnceKeyPath, "QuorvelUnfinished"));
  EXPECT_FALSE(fs::exists(temp / "temp" / "bat1.bat"));
  EXPECT_EQ(host.terminated, 0);
}

TEST_F(Driver, TheResumeFinishesItsListWhileLoadingAndRemovesTheRecord) {
  std::ofstream(temp / "old.1") << "x";
  // Makes the record the driver will find for this program, then adds an unfinished file and a
  // saved language value of 16.
  const std::string key = FindInstallRecord(host.registry, host.program, true, 0, "");
  AddUnfinishedEntry(host.registry, key, base + "\\old.1", 1);
  host.registry.WriteInteger(key, "Language", 16);
  Translator translator;
  Start("-r \"-s" + base + "\\build\" -c");
  EXPECT_FALSE(host.activate);  // never waits for the form
  // The resume deletes the listed file during the start itself, before any form.
  EXPECT_FALSE(fs::exists(temp / "old.1"));
  EXPECT_EQ(translator.TranslateIntoLanguage(), 16);
  // Only the good end is broadcast, because a resume runs no pages.
  EXPECT_EQ(log, (std::vector<std::string>{"-995", "-979"}));
  EXPECT_FALSE(RecordsLeft());
  EXPECT_TRUE(fs::exists(temp / "temp" / "bat1.bat"));
  EXPECT_EQ(host.terminated, 0);
}

TEST_F(Driver, AResumeWithAnInvalidEntryNamesTheLine) {
  const std::string key = FindInstallRecord(host.registry, host.program, true, 0, "");
  // A list value without the ';' flag part. The resume rejects it and names the line as
  // name;value, here x;abc.
  host.registry.WriteString(key + "\\Unfinished", "x", "abc");
  Start("-r \"-s" + base + "\"");
  EXPECT_TRUE(Logged("error: There is an invalid entry for the unfinished install list x;abc"));
  EXPECT_EQ(host.terminated, 1);
}

TEST_F(Driver, LanguageRoundTripsThroughTheRecord) {
  Translator translator;
  translator.SetTranslateIntoLanguage(static_cast<TQvrlLanguage>(16));
  Start("\"-s" + base + "\"");
  // The record must exist before the language can be saved into it.
  install->FindInstallRecord(true);
  install->SaveLanguage();
  // The live language changes after saving, so a 16 from LoadLanguage can only come from the
  // record.
  translator.SetTranslateIntoLanguage(qlEnglish);
  EXPECT_EQ(install->LoadLanguage(), 16);
}

class Build : public Driver {
 protected:
  // Adds a kit folder holding a 5000-byte loader of 'L' bytes, and an 800-byte pre-setup file
  // beside the program.
  void SetUp() override {
    Driver::SetUp();
    fs::create_directories(temp / "kit");
    std::ofstream(temp / "kit" / kLoaderProgramName, std::ios::binary) << std::string(5000, 'L');
    host.kitFolder = base + "\\kit";
    std::ofstream(temp / "zov" / "IDAPINST.DLL", std::ios::binary) << std::string(800, 'D');
    // The second entry is blanks only; the setup.1 check below still finds just the installer and
    // this one file.
    install->SetPresetupFiles({base + "\\zov\\IDAPINST.DLL", "  "});
  }
  std::string Bytes(const fs::path& p) { return velk::test::FileBytes(p.string()).value_or(""); }
  // Builds the setup files of one program of `size` bytes that don't
  // compress (so the main archive needs that many bytes of disk); returns it.
  std::string BuildOfNoise(int size, unsigned seed) {
    auto* dir = Directory("Programa");
    std::mt19937 random(seed);
    std::string noise;
    // Random bytes don't compress, so the archive stays near `size` bytes. That is what forces
    // several disks in the floppy tests.
    for (int i = 0; i < size; ++i) noise += static_cast<char>(random() & 0xff);
    File("velkapp.exe", dir, noise);
    config.EndLoading();
    install->BuildSetupFiles(host.program.path, base + "\\out", true);
    return noise;
  }
};

TEST_F(Build, SetupExeJoinsLoaderLoaderArchiveAndMainArchive) {
  auto* dir = Directory("Programa");
  File("velkapp.exe", dir, std::string(20000, 'v'))->UniqueID = 5;
  File("velk.ini", dir, "[Versao]\r\n")->UniqueID = 9;
  // BUILD.INF's first line is the output folder; the second line is not used.
  std::ofstream(temp / "zov" / "BUILD.INF") << base << "\\out\r\nignored\r\n";
  Start("-b");
  ASSERT_EQ(host.terminated, 0) << (host.log.empty() ? "" : host.log[0]);
  const std::string exe = Bytes(temp / "out" / "setup.exe");
  const std::string setup1 = Bytes(temp / "out" / "setup.1");
  const std::string files1 = Bytes(temp / "out" / "files.1");
  ASSERT_FALSE(setup1.empty());
  ASSERT_FALSE(files1.empty());
  // setup.exe is the loader, then setup.1 and files.1 end to end, then 56 more bytes.
  ASSERT_EQ(exe.size(), 5000 + setup1.size() + files1.size() + 56);
  EXPECT_EQ(exe.substr(0, 5000), std::string(5000, 'L'));
  EXPECT_EQ(exe.substr(5000, setup1.size()), setup1);
  EXPECT_EQ(exe.substr(5000 + setup1.size(), files1.size()), files1);

  // setup.1: the installer, then the pre-setup file.
  TQvrlCompress reader(CompressServices{&files, {}, {}, {}});
  reader.SetCompressedFile(base + "\\out\\setup.1");
  ASSERT_EQ(reader.FileCount(), 2);
  EXPECT_EQ(archive::FileNamePart(reader.Headers().GetFileHeaders(0).Record.source_path), "setupwiz.exe");
  EXPECT_EQ(archive::FileNamePart(reader.Headers().GetFileHeaders(1).Record.source_path), "IDAPINST.DLL");
  // files.1: each entry carries its file's UniqueID, by which the installation finds it.
  TQvrlCompress main(CompressServices{&files, {}, {}, {}});
  main.SetCompressedFile(base + "\\out\\files.1");
  ASSERT_EQ(main.FileCount(), 2);
  std::map<std::string, int> ids;
  for (int i = 0; i < 2; ++i) {
    const archive::HeaderRecord& h = main.Headers().GetFileHeaders(i).Record;
    // Keyed by file name; the entry id carries the UniqueID set above, 5 and 9.
    ids[archive::FileNamePart(h.source_path)] = h.entry_id;
  }
  EXPECT_EQ(ids, (std::map<std::string, int>{{"velkapp.exe", 5}, {"velk.ini", 9}}));
  // The driver's main archive is its own again.
  EXPECT_EQ(install->GetArchivePath(), base + "\\zov\\files.1");
}

TEST_F(Build, AnInstallFromTheBuildStartsItsProgramsByTheirInstalledPath) {
  auto* dir = Directory("Programa");
  dir->SetDestDir("\\VelkE 300 Pro");
  auto* program = File("velkapp.exe", dir, std::string(9000, 'v'));
  program->RunAfterInstall = true;
  auto* readme = File("leia.txt", dir, "leia");
  readme->RunAfterInstall = true;
  File("velk.ini", dir, "[Versao]");
  config.EndLoading();
  install->BuildSetupFiles(host.program.path, base + "\\out", true);
  std::vector<std::string> asked;
  // Called once for each file marked RunAfterInstall. The handler lets the program start but not
  // the text file.
  install->OnBeforeRunFile = [&](TCustomInstall&, const std::string& file, bool& run) {
    asked.push_back(file);
    run = file.find("leia") == std::string::npos;
  };
  // Installs from the built folder as the self-extractor would call the program, with -e naming
  // setup.exe.
  host.commandLine = "setupwiz.exe -c \"-esetup.exe\" \"-s" + base + "\\out\"";
  install->StartMode();
  host.activate();
  ASSERT_EQ(host.terminated, 0) << (host.log.empty() ? "" : host.log[0]);
  const std::string folder = base + "\\dest\\VelkE 300 Pro\\";
  for (const char* name : {"velkapp.exe", "leia.txt", "velk.ini"})
    EXPECT_EQ(Bytes(temp / "dest" / "VelkE 300 Pro" / name), Bytes(temp / "src" / name)) << name;
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(Logged("start " + folder + "velkapp.exe"));
  EXPECT_FALSE(Logged("start " + folder + "leia.txt"));  // its handler kept it from starting
}

TEST_F(Build, TheArchiveIsGivenBackAfterAFailedPass) {
  auto* dir = Directory("Programa");
  File("velkapp.exe", dir, "x");
  // The source is removed after the file object is made, so the build's read fails.
  fs::remove(temp / "src" / "velkapp.exe");
  config.EndLoading();
  host.commandLine = "setupwiz.exe -b";
  EXPECT_ANY_THROW(install->BuildSetupFiles(host.program.path, base + "\\out", true));
  // After the failure the driver's archive file is empty again and its archive type is set, and no
  // partial setup.exe stays in out.
  EXPECT_EQ(install->ArchiveFile(), "");
  EXPECT_NE(install->ArchiveFileType(), nullptr);
  EXPECT_FALSE(fs::exists(temp / "out" / "setup.exe.part"));
}

TEST_F(Build, RefusalsAreShownAndEndTheProgramWithAFailure) {
  std::vector<std::string> many;
  // Fifty paths, one more than the loader accepts.
  for (int i = 0; i < 50; ++i) many.push_back(base + "\\zov\\f" + std::to_string(i) + ".dll");
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string message;
  };
  // The cases run in order and build on each other: the 50-file case writes BUILD.INF, and the
  // last case empties the list again before removing the loader.
  const Case cases[] = {
      {"no BUILD.INF", [] {}, "Need to have a BUILD.INF file in this directory with the first line specifying the build directory"},
      {"empty BUILD.INF", [&] { std::ofstream(temp / "zov" / "BUILD.INF"); },
       "Must be 1 line in BUILD.INF. This line should specify the build directory"},
      {"50 pre-setup files",
       [&] {
         std::ofstream(temp / "zov" / "BUILD.INF") << base << "\\out";
         install->SetPresetupFiles(many);
       },
       "Cannot build: 50 pre-setup files were given and the loading program takes at most 49"},
      {"no loader in the kit",
       [&] {
         install->SetPresetupFiles({});
         fs::remove(temp / "kit" / kLoaderProgramName);
       },
       "The loader program " + base + "\\kit\\" + kLoaderProgramName + " was not found"},
  };
  config.EndLoading();
  host.commandLine = "setupwiz.exe -b";
  for (const Case& c : cases) {
    c.prepare();
    host.log.clear();
    host.terminated = -1;
    install->BuildFromInfFile();
    EXPECT_EQ(host.log, (std::vector<std::string>{"message: " + c.message, "terminate 1"})) << c.what;
    // No refusal leaves a setup.exe behind.
    EXPECT_FALSE(fs::exists(temp / "out" / "setup.exe")) << c.what;
  }
}

TEST_F(Build, FloppiesGetTheLoaderItsArchiveAndADiskSet) {
  BuildOfNoise(60000, 7);  // the archive needs two disks
  const std::string exe = Bytes(temp / "out" / "setup.exe");
  fs::create_directories(temp / "a");
  // A small disk: the main archive needs two.
  CappedFileSystem small(files, 40000);
  // The archive writes through the capped file system, so each disk takes at most 40000 bytes and
  // 60000 bytes of noise need two.
  Kit().archive = std::make_unique<TQvrlCompress>(CompressServices{&small, {}, {}, {}});
  host.commandLine = "setupwiz.exe -c -f \"-esetup.exe\" \"-s" + base + "\\out\"";
  install->StartMode();  // the mode picks drive a:, which the host's files can't reach here
  host.log.clear();
  host.terminated = -1;
  // Transfers into a plain folder that stands for the drive.
  install->TransferToFloppies(base + "\\a");
  ASSERT_EQ(host.terminated, 0) << (host.log.empty() ? "" : host.log[0]);
  const auto tail = ReadSelfExtractTail(files, base + "\\out\\setup.exe");
  // The floppy's setup.exe is only the front of the built one, cut at the tail's loader_first
  // offset.
  EXPECT_EQ(Bytes(temp / "a" / "setup.exe"), exe.substr(0, tail.loader_first));
  EXPECT_EQ(Bytes(temp / "a" / "setup.1"), Bytes(temp / "out" / "setup.1"));
  EXPECT_TRUE(fs::exists(temp / "a" / "files.2"));
  EXPECT_TRUE(Logged("confirm: Please insert disk 2"));

  // Cancelling the disk request ends with "Aborted by user".
  host.okCancelAnswer = false;
  host.log.clear();
  host.terminated = -1;
  install->TransferToFloppies(base + "\\a");
  EXPECT_TRUE(Logged("message: Aborted by user"));
  EXPECT_EQ(host.terminated, 1);
  // The disk-request handler is removed even after a cancel.
  EXPECT_FALSE(Kit().archive->OnNewDisk);
}

}  // namespace

namespace {

// The tree's registry view over the host's, so what the files record
// ("LocalFile") lands in the install record the driver removes.
class RecordAsMachineRegistry : public MachineRegistry {
 public:
  // Forwards every call to the record registry. A DWORD passes through the signed integer type by
  // cast, so 0xFFFFFFFF is stored as -1 and reads back as 0xFFFFFFFF.
  explicit RecordAsMachineRegistry(RecordRegistry& record) : record_(record) {}
  std::optional<std::string> ReadString(const std::string& key, const std::string& name) override {
    return record_.ReadString(key, name);
  }
  bool WriteString(const std::string& key, const std::string& name, const std::string& value) override {
    return record_.WriteString(key, name, value);
  }
  std::optional<std::uint32_t> ReadDword(const std::string& key, const std::string& name) override {
    const auto v = record_.ReadInteger(key, name);
    return v ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*v)) : std::nullopt;
  }
  bool WriteDword(const std::string& key, const std::string& name, std::uint32_t value) override {
    return record_.WriteInteger(key, name, static_cast<std::int32_t>(value));
  }
  // Creating a key is opening it with create set.
  bool CreateKey(const std::string& key) override { return record_.OpenKey(key, true); }

 private:
  RecordRegistry& record_;
};

// A server folder on disk, fetched in blocks of 8192 bytes.
class FolderServer : public NetInstallLocation {
 public:
  std::string folder;
  std::vector<std::string> fetched;
  std::string Host() const override { return "127.0.0.1"; }
  std::string Directory() const override { return "/pub"; }
  bool Http() const override { return true; }
  // Reads the whole file from folder and writes it out in blocks of 8192 bytes. After each block
  // it reports the block size, the running total and the file size, so 20000 bytes give totals of
  // 8192, 16384 and 20000.
  void Download(const std::string& remoteName, const std::string& localFile,
                const std::function<void(const DownloadProgress&)>& progress) override {
    fetched.push_back(remoteName);
    const auto bytes = velk::test::FileBytes(folder + "/" + remoteName);
    // A missing file raises, and the message names it.
    if (!bytes) throw std::runtime_error("Could not find the file " + remoteName + " on the server.");
    std::unique_ptr<ArchiveFile> out = Services().files->Create(localFile);
    if (!out) throw std::runtime_error("Cannot create " + localFile);
    std::int32_t total = 0;
    for (std::size_t at = 0; at < bytes->size(); at += 8192) {
      const std::string block = bytes->substr(at, 8192);
      // A short write raises rather than reporting a smaller total.
      if (out->Write(block.data(), block.size()) != block.size()) throw std::runtime_error("short write");
      total += static_cast<std::int32_t>(block.size());
      progress({remoteName, static_cast<std::int32_t>(block.size()), total, static_cast<std::int32_t>(bytes->size())});
    }
  }
};

// The shared registry becomes the host's record through the adapter. Temporary names are numbered
// dl1.tmp, dl2.tmp and so on, and the driver fetches from the folder server. The fixture collects
// the download totals and the recorded LocalFile values.
class WebInstall : public Build {
 protected:
  FolderServer server;
  RecordAsMachineRegistry machineRegistry{host.registry};
  int temporaries = 0;
  std::vector<std::int32_t> progress;  // the -988 totals
  std::vector<std::string> localFiles;  // recorded while the run was on

  void SetUp() override {
    Build::SetUp();
    Services().registry = &machineRegistry;
    // Each temporary file is created as soon as it is named, so any that is left behind shows up
    // in TempFilesLeft.
    Services().tempFileName = [this] {
      const std::string name = base + "\\temp\\dl" + std::to_string(++temporaries) + ".tmp";
      std::ofstream(temp / "temp" / ("dl" + std::to_string(temporaries) + ".tmp"));
      return name;
    };
    install->SetNetLocation(&server);
    install->SetDistributeType(dtWeb);
    // Keeps the base logger and wraps it to add the download totals.
    auto logRun = grab->OnCall;
    grab->OnCall = [this, logRun](TInstallContainer* sender, int code, TKitObject* po) {
      logRun(sender, code, po);
      if (code == call::kDownloadStatus) progress.push_back(PoAs<TDownloadStatusParameter>(po)->TotalBytes);
    };
    // Read after the objects are installed, before the end of the run removes the record, so the
    // paths of the downloaded archives are still there.
    install->OnAfterInstallObjects = [this](TInstallContainer&, bool) {
      const std::string record = Kit().installRecordKey;
      for (const std::string& sub : host.registry.SubKeys(record))
        if (auto local = host.registry.ReadString(record + "\\" + sub, "LocalFile")) localFiles.push_back(*local);
    };
  }
  // Builds the web distribution and points the server at its folder.
  void BuildAndServe() {
    config.EndLoading();
    install->BuildSetupFiles(host.program.path, base + "\\out", true);
    // The server folder is wherever the build wrote filelist.lst.
    for (const auto& entry : fs::recursive_directory_iterator(temp / "out"))
      if (entry.path().filename() == "filelist.lst") server.folder = entry.path().parent_path().string();
    ASSERT_FALSE(server.folder.empty());
  }
  void Install() {
    host.log.clear();
    host.commandLine = "setupwiz.exe -c \"-esetup.exe\" \"-s" + base + "\\out\"";
    install->StartMode();
    host.activate();
  }
  // Every file in temp except the cleanup batch.
  std::vector<std::string> TempFilesLeft() {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(temp / "temp"))
      if (entry.path().extension() != ".bat") left.push_back(entry.path().filename().string());
    return left;
  }
};

TEST_F(WebInstall, InstallsFromTheServerWithProgressAndDropsTheDownloadsAtTheGoodEnd) {
  auto* dir = Directory("Programa");
  std::mt19937 random(11);
  std::string program;
  for (int i = 0; i < 20000; ++i) program += static_cast<char>(random() & 0xff);
  auto* app = File("velkapp.exe", dir, program);
  app->SetNet(true);
  File("velk.ini", dir, "[Versao]\r\n")->SetNet(true);
  BuildAndServe();
  const std::int32_t builtSize = app->Size;
  app->Size = 0;  // only the server's list can give it back
  Install();
  ASSERT_EQ(host.terminated, 0) << ::testing::PrintToString(host.log) << ::testing::PrintToString(server.fetched);
  // The size comes back from the server's list.
  EXPECT_EQ(app->Size, builtSize);
  EXPECT_EQ(Bytes(temp / "dest" / "velkapp.exe"), program);
  // The list is fetched first, then the directory's archive.
  EXPECT_EQ(server.fetched.front(), "filelist.lst");
  EXPECT_NE(std::find(server.fetched.begin(), server.fetched.end(), "Programa.1"), server.fetched.end());
  // The archive came in blocks, each shown with the running total.
  ASSERT_GE(progress.size(), 2u);
  // The first report is one full block of 8192 bytes.
  EXPECT_EQ(progress[0], 8192);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // Each downloaded archive was recorded, and none is left.
  ASSERT_FALSE(localFiles.empty());
  for (const std::string& local : localFiles) EXPECT_FALSE(files.Exists(local)) << local;
  EXPECT_FALSE(RecordsLeft());
  EXPECT_EQ(TempFilesLeft(), std::vector<std::string>{});
}

TEST_F(WebInstall, AListThatCannotBeReadEndsTheRunWithItsTextAndLeavesNoTemporaryFile) {
  File("velkapp.exe", Directory("Programa"), "v");
  BuildAndServe();
  // Replaces the list with four bytes and a short text, which can't be read as a list.
  std::ofstream(server.folder + "/filelist.lst", std::ios::binary) << std::string("\x02\x00\x00\x00", 4) << "cut";
  Install();
  EXPECT_TRUE(Logged("error: Cannot read the remote list of files: " + base + "\\temp\\dl1.tmp"));
  EXPECT_EQ(host.terminated, 1);
  // Nothing is fetched after the bad list.
  EXPECT_EQ(server.fetched, std::vector<std::string>{"filelist.lst"});
  EXPECT_FALSE(RecordsLeft());
  EXPECT_EQ(TempFilesLeft(), std::vector<std::string>{});
}

// A cancel belongs to the run that asked for it: the next run in the same
// process downloads and installs as if nothing had happened.
TEST_F(WebInstall, ACancelledDownloadLeavesTheNextRunUncancelled) {
  const std::string program(20000, 'v');
  File("velkapp.exe", Directory("Programa"), program)->SetNet(true);
  BuildAndServe();
  bool cancel = true;
  auto logRun = grab->OnCall;
  // Sets the stop flag at the first download report for the directory's archive, as the copy
  // form's Cancel does.
  grab->OnCall = [&, logRun](TInstallContainer* sender, int code, TKitObject* po) {
    logRun(sender, code, po);
    // What the copy form's Cancel does while the archive comes in.
    if (cancel && code == call::kDownloadStatus && PoAs<TDownloadStatusParameter>(po)->FileName == "Programa.1")
      Kit().run.stopped = true;
  };
  Install();
  // The cancel aborts the run and installs nothing.
  EXPECT_TRUE(install->Aborted());
  EXPECT_GT(host.terminated, 0);
  EXPECT_FALSE(fs::exists(temp / "dest" / "velkapp.exe"));

  // Another run of the driver, as the main form's activation starts one.
  cancel = false;
  host.terminated = -1;
  host.log.clear();
  // The same driver runs again, and the flag the first run set no longer stops it.
  install->RunGuarded();
  EXPECT_FALSE(install->Aborted());
  EXPECT_TRUE(Bytes(temp / "dest" / "velkapp.exe") == program);
}

TEST_F(Driver, RemovingTheUninstallerItemStopsItsAdditionToTheBuild) {
  // A build adds the uninstaller by default; freeing an uninstaller item turns that off.
  EXPECT_TRUE(install->BuildInfo.AddUninstallOnCreate);
  config.Free(config.Make<TUninstallEXE>());
  EXPECT_FALSE(install->BuildInfo.AddUninstallOnCreate);
}

// A drive whose disks really change: at each "Please insert disk N" the disk
// in the drive is taken out (its files kept apart) and disk N put in, empty
// when it is new. Disk 1 is asked for again at the end, for its headers.
TEST_F(Build, FloppiesInADriveWhoseDisksChange) {
  const std::string big = BuildOfNoise(100000, 11);  // the archive needs three disks
  const fs::path drive = temp / "a", shelf = temp / "disks";
  fs::create_directories(drive);
  int inDrive = 1;
  std::vector<int> asked;
  // Moves every file in the drive folder onto a shelf folder numbered by the disk that was in the
  // drive.
  auto takeOut = [&] {
    const fs::path kept = shelf / std::to_string(inDrive);
    fs::create_directories(kept);
    for (const auto& f : fs::directory_iterator(drive)) fs::rename(f.path(), kept / f.path().filename());
  };
  host.beforeAnswer = [&](const std::string& question) {
    // The disk number is the last word of the question, so "Please insert disk 2" gives 2.
    const int disk = std::stoi(question.substr(question.find_last_of(' ') + 1));
    asked.push_back(disk);
    takeOut();
    inDrive = disk;
    const fs::path kept = shelf / std::to_string(disk);
    // A disk seen before gets its files back; a new disk starts empty.
    if (fs::exists(kept))
      for (const auto& f : fs::directory_iterator(kept)) fs::rename(f.path(), drive / f.path().filename());
  };
  CappedFileSystem small(files, 40000);
  Kit().archive = std::make_unique<TQvrlCompress>(CompressServices{&small, {}, {}, {}});
  host.commandLine = "setupwiz.exe -c -f \"-esetup.exe\" \"-s" + base + "\\out\"";
  install->StartMode();
  host.log.clear();
  host.terminated = -1;
  install->TransferToFloppies(base + "\\a");
  ASSERT_EQ(host.terminated, 0) << (host.log.empty() ? "" : host.log[0]);
  // Shelves the last disk too, so every disk's files are under the shelf.
  takeOut();
  ASSERT_GE(asked.size(), 3u);
  EXPECT_EQ(asked.back(), 1);  // disk 1 again, for the headers
  // The disk count is the last number asked before disk 1 again. For 2, 3, 1 it is 3, and disks 2
  // to 3 must have been asked for in order.
  const int disks = asked[asked.size() - 2];
  for (int d = 2; d <= disks; ++d) EXPECT_EQ(asked[static_cast<std::size_t>(d - 2)], d);

  // The set copied back disk by disk into one folder reads as the archive.
  const fs::path copy = temp / "copy";
  fs::create_directories(copy);
  // All disks joined in one folder give the split archive files.1 to files.N.
  for (int d = 1; d <= disks; ++d)
    for (const auto& f : fs::directory_iterator(shelf / std::to_string(d)))
      fs::copy_file(f.path(), copy / f.path().filename());
  EXPECT_TRUE(fs::exists(copy / ("files." + std::to_string(disks))));
  TQvrlCompress x(CompressServices{&files, {}, {}, {}});
  x.SetCompressedFile(base + "\\copy\\files.1");
  x.ExtractDirectory = base + "\\copy\\out";
  ASSERT_EQ(x.FileCount(), 1);
  TlzhFileStats entry;
  x.GetFileStats(0, entry);
  // Extracts only the one entry and compares it with the noise.
  x.SetFilesToProcess({entry.EntryName});
  x.ExtractFiles();
  EXPECT_EQ(Bytes(copy / "out" / "velkapp.exe"), big);
}

// A disk too small for the loader itself: nothing half written stays on it.
TEST_F(Build, AFloppyThatCannotTakeTheLoaderKeepsNothingOfIt) {
  auto* dir = Directory("Programa");
  File("velkapp.exe", dir, "program");
  config.EndLoading();
  install->BuildSetupFiles(host.program.path, base + "\\out", true);
  fs::create_directories(temp / "a");
  // A 1000-byte disk can't take the 5000-byte loader.
  CappedFileSystem tiny(files, 1000);
  // The host's files point at the tiny disk only for the transfer, then are set back.
  host.files = &tiny;
  host.commandLine = "setupwiz.exe -c -f \"-esetup.exe\" \"-s" + base + "\\out\"";
  install->StartMode();
  host.log.clear();
  host.terminated = -1;
  install->TransferToFloppies(base + "\\a");
  host.files = &files;
  EXPECT_EQ(host.terminated, 1);
  EXPECT_TRUE(Logged("message: Cannot create setup.exe on the A drive. Probably not enough room")) << host.log[0];
  // The half-written setup.exe does not stay on the disk.
  EXPECT_TRUE(fs::is_empty(temp / "a"));
}

TEST_F(Build, WithoutTheEngineLibraryTheRunEndsBadWithItsWholeText) {
  FakeBDEMachine machine;
  FakeEngineLibrary library;
  library.loadable = false;
  FakeSpecifier engineDir(base + "\\bde\\", false);
  FakeSpecifier system(base + "\\system\\", false);
  // The engine services point at fakes whose library can't load; the scope guard resets them when
  // the test ends.
  BDE() = BDEServices{&machine, &library, &engineDir, &containerDest, &system, {}, {}, nullptr};
  auto reset = velk::OnScopeExit([] { BDE() = BDEServices{}; });
  auto* engine = config.Make<TInstallBDE>();
  engine->SetContainer(install);
  engine->SetArchiveFile(base + "\\out\\bde.1");
  // A configuration file in the engine container, installed under a fixed name.
  File("idapi32.cnf", engine, "[config]")->DestName = "IDAPI32.CNF";
  PassObject(8500);
  config.EndLoading();
  install->BuildSetupFiles(host.program.path, base + "\\out", true);
  log.clear();
  host.commandLine = "setupwiz.exe -c \"-esetup.exe\" \"-s" + base + "\\out\"";
  install->StartMode();
  host.activate();
  EXPECT_TRUE(Logged("error: " + std::string(messages::kCannotLoadIdapinst))) << ::testing::PrintToString(host.log);
  EXPECT_EQ(host.terminated, 1);
  // The library was asked to load exactly once.
  EXPECT_EQ(library.log, std::vector<std::string>{"Load"});
  // The bad end: its notifications, no pass after the failure, no record left.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()), (std::vector<std::string>{"-994", "-978"}));
  // The pass registered after the engine never runs.
  EXPECT_EQ(std::find(log.begin(), log.end(), "pass 8500"), log.end());
  EXPECT_TRUE(install->Aborted());
  EXPECT_FALSE(RecordsLeft());
  // The engine is freed while its services are still set; the guard resets them afterwards.
  config.Free(engine);
}

// A run that ends badly: what it made goes, what was there stays. The
// product folder's parent existed; the program folder and its files did not.
class BadEnd : public Build {
 protected:
  TCustomInstallFile *first = nullptr, *middle = nullptr, *last = nullptr;
  // Builds a three-file program for the program folder below dest, where outro.txt already exists,
  // then points the command line at the built setup.exe.
  void SetUp() override {
    Build::SetUp();
    auto* dir = Directory("Programa");
    dir->SetDestDir("\\VelkE 300 Pro");
    first = File("velkapp.exe", dir, std::string(9000, 'v'));
    middle = File("velk.ini", dir, "[Versao]");
    last = File("leia.txt", dir, "leia");
    config.EndLoading();
    install->BuildSetupFiles(host.program.path, base + "\\out", true);
    fs::create_directories(temp / "dest");
    std::ofstream(temp / "dest" / "outro.txt") << "de antes";
    host.commandLine = "setupwiz.exe -c \"-esetup.exe\" \"-s" + base + "\\out\"";
    grab->OnCall = [this](TInstallContainer*, int code, TKitObject*) {
      if (kRunCodes.count(code)) log.push_back(std::to_string(code));
      // Marks the failure page in the host log, so its place can be compared with the error box's.
      if (code == -994) host.log.push_back("bad page");
    };
  }
  void Run() {
    install->StartMode();
    host.activate();
  }
  // The machine as before the run: the program folder gone, the file that
  // was there untouched, no record; and one ending, the bad one.
  void ExpectAsBefore(const std::string& what) {
    EXPECT_FALSE(fs::exists(temp / "dest" / "VelkE 300 Pro")) << what;
    EXPECT_EQ(Bytes(temp / "dest" / "outro.txt"), "de antes") << what;
    EXPECT_FALSE(RecordsLeft()) << what;
    EXPECT_EQ(std::count(log.begin(), log.end(), "-994"), 1) << what;
    EXPECT_EQ(std::count(log.begin(), log.end(), "-995"), 0) << what;
  }
};

TEST_F(BadEnd, ACancelAtTheFirstFileInTheMiddleOrAfterTheLastTakesBackWhatTheRunMade) {
  // The copy form's Cancel stops the archive and the run; after the last
  // block nothing reads it but the end of the tree.
  const std::pair<const char*, TCustomInstallFile*> cases[] = {{"first", first}, {"middle", middle}, {"last", last}};
  for (const auto& [what, file] : cases) {
    log.clear();
    // Each case cancels after a different file. The handler is cleared after the run so the next
    // case starts clean.
    file->OnAfterInstall = [](TCustomInstallFile&) { CancelRun(); };
    install->RunGuarded();
    file->OnAfterInstall = nullptr;
    ExpectAsBefore(what);
    // A cancel in the middle of the copy ends with exit code 2.
    EXPECT_EQ(host.terminated, 2) << what;
    host.terminated = -1;
  }
}

TEST_F(BadEnd, AnErrorIsShownInPortugueseBeforeTheFailurePageAndTheRunIsTakenBack) {
  // The second file fails with a disk-full error right after it is installed.
  middle->OnAfterInstall = [](TCustomInstallFile&) { throw EqcDiskFull("The disk is full"); };
  Translator translator;
  // Loads the English and Portuguese string tables from the texts folder before switching to
  // Portuguese.
  for (TQvrlLanguage language : {qlEnglish, qlPortugese})
    translator.Language(language).Strings().LoadFromFile(std::string(VELK_TRANSLATOR_TEXTS_DIR) + "/" +
                                                         translator.Language(language).FileName());
  translator.SetTranslateIntoLanguage(qlPortugese);
  Run();
  ExpectAsBefore("disk full");
  // The real file is named, and why it could not be written.
  const auto error = std::find(host.log.begin(), host.log.end(),
                               "error: Não foi possível gravar o arquivo " + base +
                                   "\\dest\\VelkE 300 Pro\\velk.ini: não há espaço suficiente no disco.");
  ASSERT_NE(error, host.log.end()) << ::testing::PrintToString(host.log);
  // The error box comes before the failure page.
  EXPECT_LT(error, std::find(host.log.begin(), host.log.end(), "bad page"));
}

TEST_F(BadEnd, AnErrorThatAWindowReportsMidRunEndsItOnceAndNeverAsAGoodInstall) {
  // The application's handler reaches the driver from inside the copy's
  // message loop while the tree goes on.
  middle->OnAfterInstall = [this](TCustomInstallFile&) { install->HandleRunError(EAIUserAbort()); };
  Run();
  ExpectAsBefore("from a window");
}

TEST_F(BadEnd, TheNextRunTakesBackWhatAKilledRunLeft) {
  // A run killed in the copy leaves its note in the record, a file, its
  // folder and a staged temporary file.
  fs::create_directories(temp / "dest" / "VelkE 300 Pro");
  // A half-written program file and a staged temporary file, as the killed run left them.
  std::ofstream(temp / "dest" / "VelkE 300 Pro" / "velkapp.exe") << "metade";
  std::ofstream(temp / "dest" / "VelkE 300 Pro" / "~qv1a2b.tmp") << "metade";
  RunJournal killed;
  killed.files = {base + "\\dest\\VelkE 300 Pro\\velkapp.exe"};
  killed.folders = {base + "\\dest\\VelkE 300 Pro"};
  killed.writtenFolders = {base + "\\dest\\VelkE 300 Pro"};
  // and the folder the loader unpacked its installer into.
  fs::create_directories(temp / "temp" / "zov1234");
  std::ofstream(temp / "temp" / "zov1234" / "setupwiz.exe") << "W";
  killed.unpackFolder = base + "\\temp\\zov1234";
  // Saves the killed run's journal in the record, as that run would have.
  SaveRunJournal(host.registry, FindInstallRecord(host.registry, host.program, true, 0, ""), killed);
  // The next run, cancelled on its welcome page, clears them first.
  grab->OnCall = [this](TInstallContainer*, int code, TKitObject*) {
    if (kRunCodes.count(code)) log.push_back(std::to_string(code));
    if (code == -982) throw EAIUserAbort();
  };
  Run();
  ExpectAsBefore("after a killed run");
  // The unpack folder named in the journal is removed, while this run's own program in zov stays.
  EXPECT_FALSE(fs::exists(temp / "temp" / "zov1234"));
  EXPECT_TRUE(fs::exists(temp / "zov" / "setupwiz.exe"));  // this run's own
}

// A second run while another lives (setup.exe started twice): it would
// take the first one's note for a killed run's and remove its files.
TEST_F(BadEnd, ASecondRunWhileOneIsAliveEndsAtOnceAndLeavesTheFirstOnesWork) {
  fs::create_directories(temp / "dest" / "VelkE 300 Pro");
  std::ofstream(temp / "dest" / "VelkE 300 Pro" / "velkapp.exe") << "metade";
  RunJournal first;
  first.files = {base + "\\dest\\VelkE 300 Pro\\velkapp.exe"};
  first.folders = {base + "\\dest\\VelkE 300 Pro"};
  const std::string key = FindInstallRecord(host.registry, host.program, true, 0, "");
  SaveRunJournal(host.registry, key, first);
  // The host's lock reports another live run.
  host.otherRunAlive = true;
  Run();
  // The first run's file and journal stay as they were.
  EXPECT_EQ(Bytes(temp / "dest" / "VelkE 300 Pro" / "velkapp.exe"), "metade");
  ASSERT_TRUE(LoadRunJournal(host.registry, key));
  EXPECT_EQ(LoadRunJournal(host.registry, key)->files, first.files);
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);  // no page, neither ending
  EXPECT_EQ(host.log, (std::vector<std::string>{"maximize", std::string("error: ") + messages::kOtherRunAlive,
                                                 "terminate 1"}));
}

TEST_F(Driver, AResumeWhoseFileDidNotTakeItsPlaceKeepsTheRecordAndSaysWhich) {
  std::ofstream(temp / "velkapp.exe") << "velho";
  std::ofstream(temp / "velkapp.1") << "novo";
  // The destination is locked, so the waiting file can't replace it.
  files.locked.insert(base + "\\velkapp.exe");  // still held
  const std::string key = FindInstallRecord(host.registry, host.program, true, 0, "");
  // An unfinished entry that names a record subkey with flag 0; the subkey's waiting and
  // destination values give the pair of files.
  AddUnfinishedEntry(host.registry, key, "ifvelkappexe", 0);
  host.registry.WriteString(key + "\\ifvelkappexe", kWaitingValue, base + "\\velkapp.1");
  host.registry.WriteString(key + "\\ifvelkappexe", kWaitingDestinationValue, base + "\\velkapp.exe");
  Start("-r \"-s" + base + "\\build\" -c");
  EXPECT_TRUE(Logged("error: The file " + base + "\\velkapp.1 could not take the place of " + base +
                     "\\velkapp.exe. Restart Windows to finish the installation."));
  EXPECT_TRUE(log.empty());  // no good page
  // The list and the RunOnce resume stay for a later attempt.
  EXPECT_EQ(ReadUnfinishedList(host.registry, key), std::vector<std::string>{"ifvelkappexe;0"});
  EXPECT_TRUE(host.registry.ReadString(kRunOnceKeyPath, "QuorvelUnfinished"));
  EXPECT_EQ(host.terminated, 1);

  // Once the old file is free, the next resume puts it in place and ends well.
  files.locked.clear();
  host.log.clear();
  host.terminated = -1;
  // Runs the resume step again directly, now that the file is free.
  install->FinishUnfinished();
  EXPECT_EQ(velk::test::FileBytes((temp / "velkapp.exe").string()).value_or(""), "novo");
  EXPECT_EQ(log, (std::vector<std::string>{"-995", "-979"}));
  EXPECT_FALSE(RecordsLeft());
}

}  // namespace
