// Version resources of fixture libraries built with windres, file dates and
// the overwrite comparisons on real files.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "velk/installer/file_dates.h"
#include "velk/installer/routines_api.h"
#include "velk/installer/version_resource.h"

namespace {

using namespace velk::installer;

// Builds the path of a fixture that sits beside the test program. It cuts the running module's
// path after its last backslash and appends the name, so an empty name gives the folder with its
// trailing backslash.
std::string Fixture(const char* name) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  return folder.substr(0, folder.find_last_of('\\') + 1) + name;
}

TEST(VersionResource, ReadsTheFixedInformationAndOneStringTable) {
  TVersionResource resource;
  // A fresh resource answers false here and true once a file name is set, so the flag follows
  // SetFileName.
  EXPECT_FALSE(resource.IsOtherFile());
  resource.SetFileName(Fixture("vr_versioned.dll"));
  EXPECT_TRUE(resource.IsOtherFile());
  const TVersionInfo& info = resource.VersionInfo();
  EXPECT_EQ(info.FileVersion, "4.0.0.1");  // never the string table's 9.9.9.9
  EXPECT_EQ(info.ProductVersion, "4.0 build 7");
  EXPECT_EQ(info.Comment, "The singular comment");
  EXPECT_EQ(info.CompanyName, "Velk Fixtures");
  EXPECT_EQ(info.FileDescription, "Version fixture");
  EXPECT_EQ(info.InternalName, "versioned");
  EXPECT_EQ(info.LegalCopyright, "Nobody");
  EXPECT_EQ(info.LegalTradeMarks, "None");
  EXPECT_EQ(info.OriginalFileName, "versioned.dll");
  EXPECT_EQ(info.PrivateBuild, "private");
  EXPECT_EQ(info.ProductName, "Velk fixtures");
  EXPECT_EQ(info.SpecialBuild, "special");
  // FileOS, FileType and FileSubType come back as words, not numbers, and a library has an empty
  // subtype.
  EXPECT_EQ(info.FileOS, "Windows NT with 32 bit Windows");
  EXPECT_EQ(info.FileType, "Dynamic-Link Library");
  EXPECT_EQ(info.FileSubType, "");
  EXPECT_EQ(info.PrimaryLanguage, 9);
  // Another language's string table, read again at once.
  resource.SetLanguage(version::lnBrazilianPortuguese);
  EXPECT_EQ(resource.VersionInfo().CompanyName, "Velk Testes");
  EXPECT_EQ(resource.VersionInfo().ProductVersion, "4.0.0.0");  // none in that table
  EXPECT_EQ(resource.VersionInfo().FileVersion, "4.0.0.1");
  // The language stays Brazilian Portuguese but the character set changes, so no string table
  // matches and CompanyName comes back empty.
  resource.SetCharacterSet(version::csUnicode);
  EXPECT_EQ(resource.VersionInfo().CompanyName, "");
}

// The first library has fixed version numbers but no translation, so PrimaryLanguage is 0 while
// CompanyName is still read. The loop then shows that a library without a version resource and a
// file that does not exist both leave the fields empty.
TEST(VersionResource, WithoutTranslationOrWithoutResource) {
  TVersionResource resource;
  resource.SetFileName(Fixture("vr_no_translation.dll"));
  EXPECT_EQ(resource.VersionInfo().FileVersion, "1.2.3.4");
  EXPECT_EQ(resource.VersionInfo().ProductVersion, "5.6.7.8");
  EXPECT_EQ(resource.VersionInfo().PrimaryLanguage, 0);
  EXPECT_EQ(resource.VersionInfo().CompanyName, "Velk Fixtures");
  EXPECT_EQ(resource.VersionInfo().FileOS, "32 bit Windows");
  EXPECT_EQ(resource.VersionInfo().FileType, "Device Driver");
  EXPECT_EQ(resource.VersionInfo().FileSubType, "Keyboard");
  for (const char* empty : {"vr_no_resource.dll", "no such file.dll"}) {
    resource.SetFileName(Fixture(empty));
    const TVersionInfo& info = resource.VersionInfo();
    // Joining the five fields into one string lets a single comparison check that all of them are
    // empty, and the fixture name is printed if it fails.
    EXPECT_EQ(info.FileVersion + info.ProductVersion + info.CompanyName + info.FileOS + info.FileType, "") << empty;
  }
}

// Copies a fixture to a temporary name with the given last-write time.
class TempCopy {
 public:
  // The time is given as local wall-clock time and turned into UTC with LocalFileTimeToFileTime,
  // because SetFileTime stores UTC. A reader that turns it back to local time then sees exactly
  // these values.
  TempCopy(const char* fixture, WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
      : path_(CreateTempFileName(false)) {
    EXPECT_TRUE(CopyFileA(Fixture(fixture).c_str(), path_.c_str(), FALSE));
    SYSTEMTIME local{};
    local.wYear = year;
    local.wMonth = month;
    local.wDay = day;
    local.wHour = hour;
    local.wMinute = minute;
    local.wSecond = second;
    FILETIME localTime{}, utc{};
    SystemTimeToFileTime(&local, &localTime);
    LocalFileTimeToFileTime(&localTime, &utc);
    // The file is opened for writing only to set the last-write time; the creation and access
    // times are passed as null and stay as they are.
    HANDLE file = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(file, nullptr, nullptr, &utc);
    CloseHandle(file);
  }
  // Deletes the copy made under the name from CreateTempFileName, so each test cleans up its own
  // files.
  ~TempCopy() { DeleteFileA(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

TEST(VersionResource, AFileReadAgainUnchangedIsNotOpenedAndAReplacedOneIsReadAnew) {
  TempCopy file("vr_versioned.dll", 2020, 5, 1, 10, 0, 0);
  TVersionResource resource;
  resource.SetFileName(file.Path());
  EXPECT_EQ(resource.VersionInfo().FileVersion, "4.0.0.1");
  {
    // Held by another program without sharing, the file cannot be opened:
    // unchanged, what was read of it stands.
    HANDLE held = CreateFileA(file.Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    TVersionResource again;
    again.SetFileName(file.Path());
    EXPECT_EQ(again.VersionInfo().FileVersion, "4.0.0.1");
    CloseHandle(held);
  }
  // Replaced under its name by another library: read anew, by any case of the name.
  TempCopy other("vr_no_translation.dll", 2020, 5, 1, 10, 0, 0);
  ASSERT_TRUE(MoveFileExA(other.Path().c_str(), file.Path().c_str(), MOVEFILE_REPLACE_EXISTING));
  std::string lower = file.Path();
  // Lowercases ASCII letters only. Windows file names ignore case, so this still names the same
  // file.
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  resource.SetFileName(lower);
  EXPECT_EQ(resource.VersionInfo().FileVersion, "1.2.3.4");
  // Going back to the original spelling gives the new contents too, not the version read at first.
  resource.SetFileName(file.Path());
  EXPECT_EQ(resource.VersionInfo().FileVersion, "1.2.3.4");
}

TEST(FileDates, LocalTimeOnTheTwoSecondGrid) {
  TempCopy odd("vr_no_resource.dll", 2024, 2, 29, 13, 45, 31);
  // 29 February 2024 is day 45351; 13:45:31 falls to 13:45:30.
  EXPECT_DOUBLE_EQ(*FileDateOf(odd.Path()), 45351.0 + (13 * 3600 + 45 * 60 + 30) / 86400.0);
  // A file that does not exist gives an empty optional instead of a date.
  EXPECT_FALSE(FileDateOf(Fixture("no such file.dll")));
  // A file held without sharing still gives its date; a folder has none.
  HANDLE held = CreateFileA(odd.Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_DOUBLE_EQ(FileDateOf(odd.Path()).value_or(-1), 45351.0 + (13 * 3600 + 45 * 60 + 30) / 86400.0);
  CloseHandle(held);
  // Fixture("") ends in a backslash; removing it leaves the test program's folder, which is a
  // directory and has no file date.
  const std::string exe = Fixture("");
  EXPECT_FALSE(FileDateOf(exe.substr(0, exe.size() - 1)));
}

TEST(Overwrite, ComparisonsOnFixtureFiles) {
  TempCopy source("vr_versioned.dll", 2020, 5, 1, 10, 0, 0);
  TempCopy same("vr_versioned.dll", 2020, 5, 1, 10, 0, 1);  // the same 2-second step
  TempCopy older("vr_no_translation.dll", 2021, 1, 1, 0, 0, 0);
  TempCopy plain("vr_no_resource.dll", 2019, 1, 1, 0, 0, 0);
  const std::string missing = Fixture("no such file.dll");
  // With owVersionDate, the same version and a date in the same two-second step give 1.
  EXPECT_EQ(TVersionResource::IsFileNewerByName(source.Path(), same.Path(), owVersionDate), 1);
  EXPECT_EQ(TVersionResource::IsFileNewerByName(source.Path(), older.Path(), owVersion), 2);   // 4.0.0.1 > 1.2.3.4
  EXPECT_EQ(TVersionResource::IsFileNewerByName(source.Path(), older.Path(), owDate), 3);      // older by date
  // A file compared with itself when neither has a version resource gives 1 under owVersion.
  EXPECT_EQ(TVersionResource::IsFileNewerByName(plain.Path(), plain.Path(), owVersion), 1);    // both without
  // A destination that does not exist gives 0.
  EXPECT_EQ(TVersionResource::IsFileNewerByName(source.Path(), missing, owDate), 0);
  // Under owNever, a destination name of only spaces gives 2, while an existing destination gives
  // 3.
  EXPECT_EQ(TVersionResource::IsFileNewerByName(source.Path(), "  ", owNever), 2);
  EXPECT_EQ(TVersionResource::IsFileNewerByName(source.Path(), older.Path(), owNever), 3);
  EXPECT_EQ(TVersionResource::IsNewerThanFile("4.0.0.1", *FileDateOf(same.Path()), same.Path(), owVersionDate), 1);
  EXPECT_EQ(TVersionResource::IsNewerThanFile("4.0.0.2", 0.0, same.Path(), owVersionDate), 2);
  EXPECT_EQ(TVersionResource::IsNewerThanFile("4.0.0.1", 0.0, missing, owDate), 0);
  // The module-wide instance is left on the destination.
  EXPECT_EQ(ModuleVersionResource().FileName(), same.Path());
  // A file kept open for writing by someone else still gives its date.
  HANDLE busy = CreateFileA(older.Path().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  // The destination is open for writing, but read and write are shared, so the date comparison
  // still gives 3, the same as when the file is free.
  EXPECT_EQ(TVersionResource::IsFileNewerByName(source.Path(), older.Path(), owDate), 3);
  CloseHandle(busy);
}

}  // namespace
