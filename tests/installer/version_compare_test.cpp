// Version texts, the tables of a version resource's values and the
// overwrite decisions over files given by a fake.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "velk/installer/version_compare.h"

namespace {

using namespace velk::installer;

TEST(VersionCompare, FieldByField) {
  // The cases show the result codes: 0 for equal, 1 when the first text is greater, 2 when the
  // second is. Fields split at dots are compared in turn, numbers by value, so "01" equals "1",
  // and a side with more fields is greater. Non-numeric fields and numbers too big compare as
  // bytes: in "99999999999" against "100000000000", '9' beats '1', giving 1.
  const struct {
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {"1.2", "1.10", 2},   {"1.10", "1.2", 1},     {"1.0", "1.0.0", 2},  {"1.0.0", "1.0", 1},
      {"1.a", "1.b", 2},    {"1.b", "1.a", 1},      {"", "1", 2},         {"1", "", 1},
      {"", "", 0},          {"4.0.0.1", "4.0.0.1", 0}, {"01.2", "1.2", 0}, {"1.x", "1.10", 1},
      {"1..2", "1..3", 0},  // an empty field ends the comparison
      {"2", "10", 2},       {"9.9", "10.0", 2},     {"-1", "0", 2},
      {"99999999999", "100000000000", 1},  // too large for numbers: bytes
  };
  // Both texts go into the failure message, so a failing case shows which one it was.
  for (const auto& c : cases) EXPECT_EQ(CompareVersionStrings(c.a, c.b), c.result) << c.a << " / " << c.b;
}

TEST(VersionTables, KeysAndTexts) {
  using namespace version;
  // The prefix holds the language id and then the code page, each as four upper-case hex digits.
  EXPECT_EQ(StringTablePrefix(lnUSEnglish, csMultilingual), "\\StringFileInfo\\040904E4\\");
  EXPECT_EQ(StringTablePrefix(lnSwissFrench, csASCII), "\\StringFileInfo\\100C0000\\");
  EXPECT_EQ(StringTablePrefix(lnBrazilianPortuguese, csUnicode), "\\StringFileInfo\\041604B0\\");
  EXPECT_EQ(LanguageId(lnSimplifiedChinese), 2052);
  EXPECT_EQ(CodePage(csArabic), 1256);
  // Values outside the tables throw instead of giving a default.
  EXPECT_THROW(LanguageId(static_cast<TLanguage>(45)), std::runtime_error);
  EXPECT_THROW(CodePage(static_cast<TCharacterSet>(-1)), std::runtime_error);
  EXPECT_EQ(FileOSText(0x40004), "Windows NT with 32 bit Windows");
  EXPECT_EQ(FileOSText(0x10001), "Windows 3.0 or later with MS-Dos");
  // An operating-system code the table lacks reads as "Unknown".
  EXPECT_EQ(FileOSText(0x5), "Unknown");
  EXPECT_EQ(FileTypeText(7), "Static-Link Library");
  EXPECT_EQ(FileTypeText(6), "Unknown");
  EXPECT_EQ(FileSubTypeText(3, 10), "Communications");
  EXPECT_EQ(FileSubTypeText(3, 11), "Unknown");
  EXPECT_EQ(FileSubTypeText(4, 3), "TrueType");
  EXPECT_EQ(FileSubTypeText(4, 0), "Unknown");
  // Type 2 has no subtype table, so the text is empty rather than "Unknown".
  EXPECT_EQ(FileSubTypeText(2, 3), "");
  EXPECT_EQ(VersionText(0x00040000, 0x00000001), "4.0.0.1");
  // Each 32-bit word splits into its high and low 16 bits: 0xFFFF0001 gives 65535 and 1, and
  // 0x00020003 gives 2 and 3.
  EXPECT_EQ(VersionText(0xFFFF0001, 0x00020003), "65535.1.2.3");
}

TEST(FileDates, DosDatesAsDayCounts) {
  // 1 January 1980 00:00:00 is day 29221; 31 Dec 2099 23:59:58 its fraction.
  EXPECT_EQ(DosDateTimeToDays((0 << 9) | (1 << 5) | 1, 0), 29221.0);
  // The date packs years since 1980 above bit 9, the month above bit 5 and the day in the low
  // bits. The time packs the hour above bit 11, the minute above bit 5 and half the seconds below,
  // so 29 means 58 seconds.
  const double late = *DosDateTimeToDays(static_cast<std::uint16_t>((119 << 9) | (12 << 5) | 31),
                                         static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29));
  EXPECT_DOUBLE_EQ(late, 73050.0 + 86398.0 / 86400.0);
  EXPECT_EQ(DosDateTimeToDays((44 << 9) | (2 << 5) | 29, 0), 45351.0);  // 29 February 2024
  // Invalid dates give an empty optional rather than a rolled-over day.
  for (std::uint16_t bad : {static_cast<std::uint16_t>((45 << 9) | (2 << 5) | 29),  // not a leap year
                            static_cast<std::uint16_t>((44 << 9) | (13 << 5) | 1), static_cast<std::uint16_t>((44 << 9) | (0 << 5) | 1),
                            static_cast<std::uint16_t>((44 << 9) | (4 << 5) | 31), static_cast<std::uint16_t>((44 << 9) | (4 << 5) | 0)})
    EXPECT_FALSE(DosDateTimeToDays(bad, 0)) << bad;
  // Hour 24 is out of range.
  EXPECT_FALSE(DosDateTimeToDays((44 << 9) | (1 << 5) | 1, static_cast<std::uint16_t>(24 << 11)));
  EXPECT_FALSE(DosDateTimeToDays((44 << 9) | (1 << 5) | 1, static_cast<std::uint16_t>(30)));  // 60 seconds
}

// Files by name: a version, a date (none: can't be opened), existence.
class FakeFiles : public FileFacts {
 public:
  struct File {
    std::string version;
    std::optional<double> date;
  };
  // A file with no entry reads as an empty version, the same as a file that has none.
  std::string FileVersion(const std::string& file) override {
    auto f = files.find(file);
    return f == files.end() ? "" : f->second.version;
  }
  std::optional<double> FileDate(const std::string& file) override {
    auto f = files.find(file);
    return f == files.end() ? std::nullopt : f->second.date;
  }
  bool FileExists(const std::string& file) override { return files.count(file) != 0; }
  std::map<std::string, File> files;
};

TEST(Overwrite, ModesAgainstNewerEqualOlderAndMissingFiles) {
  FakeFiles facts;
  // "plain" and "plain2" have no version, and "locked" exists but has no date.
  facts.files = {{"new", {"2.0", 20.0}},     {"old", {"1.0", 10.0}},      {"same", {"2.0", 20.0}},
                 {"plain", {"", 15.0}},      {"plain2", {"", 15.0}},      {"locked", {"2.0", std::nullopt}}};
  const struct {
    const char* source;
    const char* destination;
    TOverwriteType mode;
    int result;
  } cases[] = {
      {"old", "new", owAlways, 2},          {"new", "old", owNever, 3},          {"new", "  ", owNever, 2},
      {"new", "missing", owNever, 2},       {"new", "old", owVersion, 2},        {"old", "new", owVersion, 3},
      {"new", "same", owVersion, 1},        {"plain", "plain2", owVersion, 1},   {"new", "missing", owVersion, 2},
      {"new", "old", owDate, 2},            {"old", "new", owDate, 3},           {"new", "same", owDate, 1},
      {"new", "missing", owDate, 0},        {"missing", "new", owDate, 0},       {"new", "locked", owDate, 0},
      {"new", "same", owVersionDate, 1},    {"old", "new", owVersionDate, 3},    {"new", "locked", owVersionDate, 0},
      {"plain", "old", owVersionDate, 3},   {"plain", "plain2", owVersionDate, 1},
  };
  // Per the cases, owAlways gives 2 even onto a newer file. owNever gives 3 onto an existing file
  // but 2 onto a missing or blank name. Under owDate, a missing file or date on either side gives
  // 0. Two empty versions count as equal versions and give 1.
  for (const auto& c : cases)
    EXPECT_EQ(CompareFilesForOverwrite(c.source, c.destination, c.mode, facts), c.result)
        << c.source << " -> " << c.destination << " mode " << c.mode;
  // An archive entry's own version and date.
  EXPECT_EQ(CompareEntryForOverwrite("2.0", 20.0, "same", owVersionDate, facts), 1);
  // The versions match, so the later entry date, 25 against 20, decides and gives 2.
  EXPECT_EQ(CompareEntryForOverwrite("2.0", 25.0, "same", owVersionDate, facts), 2);
  EXPECT_EQ(CompareEntryForOverwrite("2.0", 20.0, "missing", owDate, facts), 0);
  EXPECT_EQ(CompareEntryForOverwrite("1.0", 99.0, "new", owVersion, facts), 3);
  EXPECT_EQ(CompareEntryForOverwrite("1.0", 99.0, "", owNever, facts), 2);
  EXPECT_EQ(CompareEntryForOverwrite("1.0", 99.0, "new", owAlways, facts), 2);
}

}  // namespace
