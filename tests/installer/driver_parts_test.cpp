// The driver's parts that stand alone: the command line, the
// self-extracting join and its tail, the web file list, the install record
// and its unfinished list, the resume command and the cleanup batch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "driver_support.h"
#include "velk/installer/command_line.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/install_record.h"
#include "velk/installer/setup_files.h"
#include "velk/test/files.h"
#include "velk/test/fuzz_entry.h"
#include "velk/test/temp_folder.h"

namespace {

using namespace velk::installer;
namespace archive = velk::archive;
using namespace velk::installer::testing;
namespace fs = std::filesystem;

// Runs body and returns the text of an IEInstall it throws, or an empty string when nothing is
// thrown; exceptions of other types leave the test.
std::string Refusal(const std::function<void()>& body) {
  try {
    body();
  } catch (const IEInstall& e) {
    return e.what();
  }
  return "";
}

// Each accepted switch sets one bit: the cases show b gives 1, e 8, r 16, s 32, and the line with
// -c, -e and -s gives 8 | 32 | 64. Letters ignore case, '*' works like '-', and the program path,
// quoted or not, is skipped.
TEST(CommandLine, SwitchesFromTheWholeText) {
  struct Case {
    const char* line;
    unsigned bits;
    Switch which;
    const char* text;
  };
  // The -s case with a quoted middle shows quotes inside a token removed and the pieces joined;
  // *QUIET and *TODISK are taken without setting a bit.
  const Case cases[] = {
      {R"("C:\Temp\zov1\setupwiz.exe" -c "-esetup.exe" "-sC:\build")", 8 | 32 | 64, Switch::SelfExtract, "setup.exe"},
      {R"(setupwiz.exe -c "-esetup.exe" "-sC:\build")", 8 | 32 | 64, Switch::LoaderFolder, "C:\\build"},
      {R"(setupwiz.exe -B)", 1, Switch::Build, ""},
      {R"(setupwiz.exe *b)", 1, Switch::Build, ""},
      {R"(setupwiz.exe *QUIET *TODISK -r)", 16, Switch::AfterReboot, ""},
      {R"(setupwiz.exe -e)", 8, Switch::SelfExtract, ""},
      {R"(setupwiz.exe "-sA:\")", 32, Switch::LoaderFolder, "A:\\"},
      {R"(setupwiz.exe -s"C:\My Build"\x)", 32, Switch::LoaderFolder, "C:\\My Build\\x"},
      {R"(setupwiz.exe -Sc:\a\\b)", 32, Switch::LoaderFolder, "c:\\a\\\\b"},
      {R"(setupwiz.exe -d   -F)", 4 | 2, Switch::Debug, ""},
      {R"(setupwiz.exe)", 0, Switch::Build, ""},
  };
  for (const Case& c : cases) {
    const CommandSwitches s = ParseCommandLine(c.line);
    EXPECT_EQ(s.bits, c.bits) << c.line;
    EXPECT_EQ(s.Text(c.which), c.text) << c.line;
  }
}

TEST(CommandLine, RefusedParametersAreNamed) {
  // A slash prefix, an unknown letter, a bare letter and a lone prefix character are each refused,
  // with the parameter in the message.
  for (const char* p : {"/x", "-x", "x", "-", "*", "e"}) {
    const std::string message = Refusal([&] { ParseCommandLine(std::string("setupwiz.exe ") + p); });
    EXPECT_EQ(message, "Invalid parameter <" + std::string(p) +
                           ">. Valid command line parameters are: -b (Build), -d (Debug), -f (Transfer to floppies), "
                           "-e (Called by self-extractor), -r (After reboot)");
  }
}

// Paths are built with backslashes, as the code under test takes them; Bytes gives an empty string
// for a missing file.
class SetupFiles : public ::testing::Test {
 protected:
  velk::test::TempFolder temp;
  BackslashFiles files;
  std::string Path(const std::string& name) { return temp.text() + "\\" + name; }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(temp / name, std::ios::binary) << bytes;
  }
  std::string Bytes(const std::string& name) { return velk::test::FileBytes((temp / name).string()).value_or(""); }
};

// With a 1000-byte loader, 300 bytes of setup.1 and 700 of files.1, the offsets are inclusive:
// 1000..1299, then 1300..1999, then the 56-byte tail, 2056 bytes in all.
TEST_F(SetupFiles, JoinAppendsBothArchivesAndATailThatReadsBack) {
  Write("setup.exe", std::string(1000, 'L'));
  Write("setup.1", std::string(300, '1'));
  Write("files.1", std::string(700, 'F'));
  JoinSelfExtracting(files, Path("setup.exe"), Path("setup.1"), Path("files.1"));
  const std::string joined = Bytes("setup.exe");
  ASSERT_EQ(joined.size(), 1000u + 300 + 700 + 56);
  const auto tail = ReadSelfExtractTail(files, Path("setup.exe"));
  EXPECT_EQ(tail.loader_first, 1000);
  EXPECT_EQ(tail.loader_last, 1299);
  EXPECT_EQ(tail.main_first, 1300);
  EXPECT_EQ(tail.main_last + 1, static_cast<int>(joined.size()) - 56);
  EXPECT_EQ(joined.substr(tail.loader_first, 300), std::string(300, '1'));
  EXPECT_EQ(joined.substr(tail.main_first, 700), std::string(700, 'F'));
  EXPECT_EQ(joined.substr(joined.size() - 56, 15), "\x0eSELFEXTRACTING");

  // Without files.1 the main archive's offsets stay zero.
  Write("setup.exe", std::string(1000, 'L'));
  fs::remove(temp / "files.1");
  JoinSelfExtracting(files, Path("setup.exe"), Path("setup.1"), Path("files.1"));
  const auto alone = ReadSelfExtractTail(files, Path("setup.exe"));
  EXPECT_EQ(alone.main_first, 0);
  EXPECT_EQ(alone.main_last, 0);
  EXPECT_EQ(Bytes("setup.exe").size(), 1000u + 300 + 56);
}

TEST_F(SetupFiles, TailsThatDoNotFitTheFileAreRefused) {
  // Builds body bytes followed by an encoded tail with the given loader offsets; with marker
  // false, byte 1 of the tail is overwritten so the marker no longer matches.
  auto tailed = [](std::int32_t first, std::int32_t last, std::size_t body, bool marker = true) {
    archive::SelfExtractTail t;
    t.loader_first = first;
    t.loader_last = last;
    auto bytes = archive::EncodeTail(t);
    if (!marker) bytes[1] = 'X';
    return std::string(body, 'x') + std::string(bytes.begin(), bytes.end());
  };
  // "short file" is 20 bytes, less than a 56-byte tail; in "last inside the tail" offset 100 is
  // the tail's first byte, while good.exe's 99 is the body's last and is accepted.
  const std::pair<const char*, std::string> cases[] = {
      {"no tail", std::string(500, 'x')},
      {"short file", std::string(20, 'x')},
      {"no marker", tailed(0, 10, 100, false)},
      {"first negative", tailed(-1, 10, 100)},
      {"last before first", tailed(50, 10, 100)},
      {"last inside the tail", tailed(0, 100, 100)},
  };
  for (const auto& [what, bytes] : cases) {
    Write("bad.exe", bytes);
    EXPECT_EQ(Refusal([&] { ReadSelfExtractTail(files, Path("bad.exe")); }),
              "Could not read the extraction info from the archive file " + Path("bad.exe") +
                  " when trying to find the correct offset into the self extracting file")
        << what;
  }
  EXPECT_NE(Refusal([&] { ReadSelfExtractTail(files, Path("missing.exe")); }), "");
  Write("good.exe", tailed(0, 99, 100));
  EXPECT_EQ(ReadSelfExtractTail(files, Path("good.exe")).loader_last, 99);
}

// The source is 20000 bytes cycling through 0..250, so a wrong offset shows in the compared bytes.
TEST_F(SetupFiles, RangeCopyStopsAtTheEndOfTheSource) {
  std::string content;
  for (int i = 0; i < 20000; ++i) content += static_cast<char>(i % 251);
  Write("src", content);
  int blocks = 0;
  // 17000 bytes are copied as 8192 + 8192 + 616, one callback per block, three in all.
  EXPECT_EQ(CopyFileRange(files, Path("src"), 100, 17000, Path("part"), [&] { ++blocks; }), 17000);
  EXPECT_EQ(Bytes("part"), content.substr(100, 17000));
  EXPECT_EQ(blocks, 3);  // 8,192-byte blocks
  // From 19000 only 1000 of the 5000 requested bytes remain; the returned count is what was
  // copied.
  EXPECT_EQ(CopyFileRange(files, Path("src"), 19000, 5000, Path("part")), 1000);
}

// The list is a 4-byte count followed by 72-byte records, so two records make 148 bytes.
TEST(FileList, RecordsRoundTripAndLongNamesAreRefused) {
  std::vector<FileListRecord> records{{1234, 45000.25, "fVelkapp", "3.0.0.1"},
                                      {0, 1.5, std::string(39, 'n'), std::string(25, 'v')}};
  const auto bytes = EncodeFileList(records, {});
  ASSERT_EQ(bytes.size(), 4 + 2 * 72u);
  // Byte 127 lies in the second record, after the count and the first record, 12 bytes into the
  // record where its name field starts, just past the 39 characters.
  EXPECT_EQ(bytes[12 + 4 + 39 + 72], 0);  // the 39-character name keeps its zero
  const auto back = DecodeFileList(bytes.data(), bytes.size(), "filelist.lst");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].size, 1234);
  EXPECT_EQ(back[0].date, 45000.25);
  EXPECT_EQ(back[0].name, "fVelkapp");
  EXPECT_EQ(back[1].name, std::string(39, 'n'));
  // The 25-character version comes back as 20, the most its field holds.
  EXPECT_EQ(back[1].version, std::string(20, 'v'));

  records[1].name = std::string(40, 'n');
  // The callback supplies the source path that the refusal message names.
  EXPECT_EQ(Refusal([&] { EncodeFileList(records, [](const FileListRecord&) { return "C:\\src\\tab.db"; }); }),
            "Cannot build the list of files: the name of the component " + std::string(40, 'n') +
                " of the file C:\\src\\tab.db has 40 characters or more");
  // Lengths of 0, 3 and one byte short of the full list are each refused.
  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, bytes.size() - 1}) {
    EXPECT_NE(Refusal([&] { DecodeFileList(bytes.data(), cut, "x"); }), "") << cut;
  }
  std::vector<std::uint8_t> huge(bytes.begin(), bytes.begin() + 4);
  huge[3] = 0x7f;  // a count far beyond the bytes
  EXPECT_NE(Refusal([&] { DecodeFileList(huge.data(), huge.size(), "x"); }), "");
}

// Records are numbered under the records key in order of creation; a search with create false
// finds nothing and writes nothing, not even the parent key.
TEST(InstallRecord, ProgramsGetTheirOwnRecordsAndFindThemFromAnotherFolder) {
  MemoryRegistry registry;
  const ProgramFile a{"C:\\t\\zov1\\setupwiz.exe", 45000.5, 1000};
  const ProgramFile b{"C:\\t\\zov2\\setupwiz.exe", 45000.6, 1000};
  EXPECT_EQ(FindInstallRecord(registry, a, false, 0, ""), "");
  EXPECT_FALSE(registry.Exists(kInstallRecordsKey));
  const std::string ka = FindInstallRecord(registry, a, true, 1.0, "C:\\build\\setup.exe");
  const std::string kb = FindInstallRecord(registry, b, true, 2.0, "");
  EXPECT_EQ(ka, "\\SOFTWARE\\Quorvel\\Install\\Install0");
  EXPECT_EQ(kb, "\\SOFTWARE\\Quorvel\\Install\\Install1");
  EXPECT_EQ(registry.ReadString(ka, "SelfExtract"), "C:\\build\\setup.exe");
  // SelfExtract is written only when a self-extracting file is given.
  EXPECT_FALSE(registry.ReadString(kb, "SelfExtract"));
  EXPECT_EQ(registry.ReadFloat(ka, "CreationDate"), 45000.5);
  EXPECT_EQ(registry.ReadInteger(ka, "Size"), 1000);

  // The same program from elsewhere, its date within the tolerance.
  const ProgramFile moved{"D:\\other\\setupwiz.exe", 45000.5 + 5e-8, 1000};
  // A match goes by size and creation date, not path; a date 5e-8 away still matches, and the
  // record takes the new path and run date.
  EXPECT_EQ(FindInstallRecord(registry, moved, true, 3.0, ""), ka);
  EXPECT_EQ(registry.ReadString(ka, "Path"), moved.path);
  EXPECT_EQ(registry.ReadFloat(ka, "LastRunDate"), 3.0);
  // Another size, or a date a bit further off, is another program.
  EXPECT_EQ(FindInstallRecord(registry, {"x", 45000.5, 1001}, false, 0, ""), "");
  EXPECT_EQ(FindInstallRecord(registry, {"x", 45000.5 + 2e-7, 1000}, false, 0, ""), "");
  // A freed number is taken again first.
  registry.DeleteKey(ka);
  // After Install0 is deleted, the next new record takes number 0 again, not 2.
  EXPECT_EQ(FindInstallRecord(registry, {"y", 1, 1}, true, 0, ""), ka);

  registry.failWrites = true;
  // A record that cannot be written gives an empty key.
  EXPECT_EQ(FindInstallRecord(registry, {"z", 2, 2}, true, 0, ""), "");
}

// Every LocalFile value in the record's groups is removed as a file; the blank one is not, as
// files.removed shows. The records key and its parent go once the last record is removed.
TEST(InstallRecord, RemovalDeletesLocalFilesAndEmptyParents) {
  velk::test::TempFolder temp;
  BackslashFiles files;
  std::ofstream(temp / "dl.1") << "x";
  MemoryRegistry registry;
  const std::string mine = FindInstallRecord(registry, {"a", 1, 1}, true, 0, "");
  registry.WriteString(mine + "\\Group1", "LocalFile", temp.text() + "\\dl.1");
  registry.WriteString(mine + "\\Group2", "LocalFile", "  ");
  AddUnfinishedEntry(registry, mine, "x", 1);
  const std::string other = FindInstallRecord(registry, {"b", 2, 2}, true, 0, "");

  RemoveInstallRecords(registry, files, mine);
  EXPECT_FALSE(fs::exists(temp / "dl.1"));
  EXPECT_FALSE(registry.Exists(mine));
  EXPECT_TRUE(registry.Exists(other));  // another installer's record stays
  RemoveInstallRecords(registry, files, other);
  EXPECT_FALSE(registry.Exists(kInstallRecordsKey));
  EXPECT_FALSE(registry.Exists(kQuorvelKey));
  EXPECT_EQ(files.removed, std::vector<std::string>{temp.text() + "\\dl.1"});
}

TEST(InstallRecord, UnfinishedListNeedsARecordAndSplitsAtTheLastSemicolon) {
  MemoryRegistry registry;
  const std::string none = "The TInstall could not either write or read unfinished business from the registry";
  // An empty record key is refused with the same message by all three calls.
  EXPECT_EQ(Refusal([&] { AddUnfinishedEntry(registry, "", "x", 1); }), none);
  EXPECT_EQ(Refusal([&] { ReadUnfinishedList(registry, ""); }), none);
  EXPECT_EQ(Refusal([&] { ClearUnfinishedList(registry, ""); }), none);

  const std::string key = FindInstallRecord(registry, {"a", 1, 1}, true, 0, "");
  // Entries are stored as name;kind and split at the last semicolon, so a name holding a semicolon
  // survives.
  AddUnfinishedEntry(registry, key, "C:\\a;b\\velkapp.exe", 1);
  AddUnfinishedEntry(registry, key, "InstallBDE", 0);
  const auto lines = ReadUnfinishedList(registry, key);
  ASSERT_EQ(lines, (std::vector<std::string>{"C:\\a;b\\velkapp.exe;1", "InstallBDE;0"}));
  const UnfinishedEntry file = ParseUnfinishedEntry(lines[0]);
  EXPECT_EQ(file.name, "C:\\a;b\\velkapp.exe");
  EXPECT_EQ(file.kind, 1);
  // A kind that is not a number, no semicolon at all, or an empty kind is each refused.
  for (const char* bad : {"x;abc", "nothing", "x;"})
    EXPECT_EQ(Refusal([&] { ParseUnfinishedEntry(bad); }),
              "There is an invalid entry for the unfinished install list " + std::string(bad));
  ClearUnfinishedList(registry, key);
  EXPECT_TRUE(ReadUnfinishedList(registry, key).empty());
}

TEST(InstallRecord, ResumeCommandTakesAFreeRunOnceName) {
  // The command quotes the program, adds -r, then -e with just the file name of the
  // self-extracting file, -s with the loader folder and no trailing backslash, and -c last when
  // the final flag is set.
  EXPECT_EQ(ResumeCommand("C:\\T\\zov1\\setupwiz.exe", true, "C:\\build\\setup.exe", "C:\\build", true),
            R"("C:\T\zov1\setupwiz.exe" -r "-esetup.exe" "-sC:\build" -c)");
  EXPECT_EQ(ResumeCommand("C:\\T\\setupwiz.exe", false, "", "C:\\My Build\\", false),
            R"("C:\T\setupwiz.exe" -r "-sC:\My Build")");
  // RegisterRunOnce tries the bare name, then the name with 1, 2 and so on, and takes the first
  // that is free; it returns nothing when the write fails.
  MemoryRegistry registry;
  registry.WriteString(kRunOnceKeyPath, "QuorvelUnfinished", "other");
  registry.WriteString(kRunOnceKeyPath, "QuorvelUnfinished1", "other");
  EXPECT_EQ(RegisterRunOnce(registry, "cmd"), "QuorvelUnfinished2");
  EXPECT_EQ(registry.ReadString(kRunOnceKeyPath, "QuorvelUnfinished2"), "cmd");
  registry.failWrites = true;
  EXPECT_FALSE(RegisterRunOnce(registry, "cmd"));
}

// Kind 2 removes the folder with RMDIR, kind 1 with DELTREE. The batch erases the loader until it
// is gone, giving up after 60 tries with a pause between, and removes its folder only when that
// folder sits directly in the temporary folder.
TEST(CleanupBatch, RemovesOnlyTheLoadersOwnFolderAndQuotesPaths) {
  const auto nt = CleanupBatchLines("C:\\Temp\\zov1A\\setupwiz.exe", "C:\\Temp\\", "C:\\Temp\\bat1.bat", 2);
  const std::vector<std::string> expected{"@ECHO OFF",
                                          "SET tries=0",
                                          ":again",
                                          R"(ERASE "C:\Temp\zov1A\setupwiz.exe")",
                                          R"(IF NOT EXIST "C:\Temp\zov1A\setupwiz.exe" GOTO gone)",
                                          "SET /A tries=tries+1",
                                          "IF %tries% GEQ 60 GOTO gone",
                                          "PING -n 2 127.0.0.1 >NUL",
                                          "GOTO again",
                                          ":gone",
                                          R"(RMDIR /S /Q "C:\Temp\zov1A")",
                                          R"(ERASE "C:\Temp\bat1.PIF")",
                                          R"(ERASE "C:\Temp\bat1.bat")"};
  EXPECT_EQ(nt, expected);
  // The temporary folder is matched without regard to case or a trailing backslash: "c:\temp"
  // still finds C:\Temp\zov1A.
  const auto old = CleanupBatchLines("C:\\Temp\\zov1A\\setupwiz.exe", "c:\\temp", "C:\\Temp\\bat1.bat", 1);
  EXPECT_NE(std::find(old.begin(), old.end(), R"(DELTREE /Y "C:\Temp\zov1A")"), old.end());
  // Run from the temporary folder itself or from elsewhere: no folder goes.
  for (const char* program : {"C:\\Temp\\setupwiz.exe", "C:\\build\\setupwiz.exe", "C:\\Temp\\a\\b\\setupwiz.exe"}) {
    for (int kind : {1, 2}) {
      for (const std::string& line : CleanupBatchLines(program, "C:\\Temp", "C:\\Temp\\bat1.bat", kind)) {
        EXPECT_EQ(line.find("RMDIR"), std::string::npos) << program;
        EXPECT_EQ(line.find("DELTREE"), std::string::npos) << program;
      }
    }
  }
}

}  // namespace

namespace {

// ReplayCorpus calls the lambda for each file in the corpus and returns how many it found;
// FuzzInput must return 0 for each whole seed and for prefixes of it every 7 bytes.
TEST(DriverInputsFuzz, CorpusAndCutInputsReadOrRaise) {
  int files = velk::test::ReplayCorpus(VELK_DRIVER_INPUTS_CORPUS, [](const std::filesystem::path& path,
                                                                     const std::string& bytes) {
    EXPECT_EQ(velk::test::FuzzInput(bytes), 0) << path;
    // Every cut of each seed, as a short download would leave it.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) EXPECT_EQ(velk::test::FuzzInput(bytes.substr(0, cut)), 0);
  });
  // Requiring at least four files makes an empty or missing corpus fail the test.
  EXPECT_GE(files, 4);
}

}  // namespace
