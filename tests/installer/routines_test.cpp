// The installer's plain routines: delimited text, backslashes, file names,
// the meta variables of path templates and the one formatter.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "velk/installer/exceptions.h"
#include "velk/installer/format.h"
#include "velk/installer/meta_variables.h"
#include "velk/installer/routines_strings.h"

namespace {

using namespace velk::installer;

// Fields are numbered from 1, and 0 or a negative number gives field 1. A field past the end is
// empty. A trailing delimiter adds no field ("a;b;" counts 2), but ";" alone counts 1 and an empty
// text counts 0.
TEST(RoutinesStrings, DelimitedFields) {
  const struct {
    const char* text;
    int count;
    std::vector<std::string> fields;  // fields 1..4 (0 asks for the first)
  } cases[] = {
      {"a;b;c", 3, {"a", "b", "c", ""}},
      {"a;b", 2, {"a", "b", "", ""}},
      {"a;b;", 2, {"a", "b", "", ""}},
      {"", 0, {"", "", "", ""}},
      {"a;;b", 3, {"a", "", "b", ""}},
      {";", 1, {"", "", "", ""}},
      {"solo", 1, {"solo", "", "", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountDelimitedFields(c.text, ';'), c.count) << c.text;
    // Field 4 exists in no case, so its empty expectation checks the past-the-end rule for each
    // text.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(GetDelimitedField(c.text, n, ';'), c.fields[n - 1]) << c.text << " " << n;
    EXPECT_EQ(GetDelimitedField(c.text, 0, ';'), c.fields[0]) << c.text;
    EXPECT_EQ(GetDelimitedField(c.text, -3, ';'), c.fields[0]) << c.text;
  }
  // Splitting drops the empty field after the last delimiter but keeps the one between two
  // delimiters, and empty text gives no fields.
  EXPECT_EQ(SplitDelimitedText("a;;b;", ';'), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(SplitDelimitedText("", ';').empty());
}

TEST(RoutinesStrings, BackslashesColonsAndFileNames) {
  EXPECT_EQ(AddTrailingBackslash(""), "");
  EXPECT_EQ(AddTrailingBackslash("C:\\a"), "C:\\a\\");
  EXPECT_EQ(AddTrailingBackslash("C:\\a\\"), "C:\\a\\");
  EXPECT_EQ(RemoveTrailingBackslash("C:\\a\\\\"), "C:\\a\\");  // one at most
  EXPECT_EQ(RemoveTrailingBackslash("C:\\a"), "C:\\a");
  EXPECT_EQ(RemoveTrailingBackslash(""), "");
  EXPECT_EQ(TextAfterColon("File is :x.dll"), "x.dll");
  // Only the first colon splits, so the later colons stay in the result; text without a colon
  // gives empty.
  EXPECT_EQ(TextAfterColon("a:b:c"), "b:c");
  EXPECT_EQ(TextAfterColon("no colon"), "");
  // The slash becomes '-' and the other reserved characters (quote, *, :, ;, <, >, ?, backslash,
  // |) are dropped, while bytes outside ASCII and control bytes pass through unchanged.
  EXPECT_EQ(StripInvalidFileNameChars("a/b:ção"), "a-bção");
  EXPECT_EQ(StripInvalidFileNameChars("\"*:;<>?\\|x/"), "x-");
  EXPECT_EQ(StripInvalidFileNameChars(std::string("\x01\xFF" "9", 3)), std::string("\x01\xFF" "9", 3));
}

TEST(RoutinesStrings, TrimAndIntegers) {
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(Trim(std::string("\xA0x", 2)), std::string("\xA0x", 2));  // 8-bit bytes are not blanks
  int value = 0;
  // The full signed 32-bit range is accepted with an optional sign; empty text, a bare sign,
  // out-of-range values, surrounding spaces, trailing letters and hex forms are all refused.
  EXPECT_TRUE(TryParseInt("-2147483648", value));
  EXPECT_EQ(value, -2147483647 - 1);
  EXPECT_TRUE(TryParseInt("+12", value));
  EXPECT_EQ(value, 12);
  for (const char* bad : {"", "-", "2147483648", "1 ", " 1", "1a", "0x10", "99999999999999999999"})
    EXPECT_FALSE(TryParseInt(bad, value)) << bad;
}

// Folders with fixed answers; each lookup is counted.
class FakeFolders : public MetaFolders {
 public:
  std::string ProgramsMenuDir() const override { return Ask("b", "C:\\Menu\\Programs\\"); }
  std::string DesktopDir() const override { return Ask("d", "C:\\Desk"); }
  std::string CommonFilesDir() const override { return Ask("f", "C:\\PF\\Common"); }
  std::string StartMenuDir() const override { return Ask("m", "C:\\Menu"); }
  // The trailing backslash here lets the tests see that expansion removes it: "%p" gives "C:\PF"
  // and "%p\a" gives "C:\PF\a".
  std::string ProgramFilesDir() const override { return Ask("p", "C:\\PF\\"); }
  std::string SystemDir() const override { return Ask("s", "C:\\W\\System"); }
  std::string WindowsDir() const override { return Ask("w", "C:\\W"); }
  std::optional<std::string> InstallDestDir() const override {
    // Counted under "i"; a test resets install to no value so that %i has no install folder to
    // expand.
    asked["i"]++;
    return install;
  }
  std::optional<std::string> install = "C:\\Velk\\";
  // Mutable so the const overrides can count; keys are the meta-variable letters.
  mutable std::map<std::string, int> asked;

 private:
  std::string Ask(const char* letter, const char* folder) const {
    asked[letter]++;
    return folder;
  }
};

// A component with a fixed destination folder and an optional container, enough for %a (its own
// folder) and %c (its container's folder).
class Dir : public MetaComponent {
 public:
  Dir(std::string dir, const MetaComponent* container) : dir_(std::move(dir)), container_(container) {}
  std::string GetDestDir() const override { return dir_; }
  const MetaComponent* Container() const override { return container_; }

 private:
  std::string dir_;
  const MetaComponent* container_;
};

// "%%" gives one '%'; an unknown letter such as q, 5 or a non-ASCII byte is dropped together with
// its '%', as is a lone trailing '%'. Letters ignore case (%P), and %c gives "D:\Group" with its
// trailing backslash removed.
TEST(MetaVariables, ExpandsLettersPercentsAndDropsTheRest) {
  FakeFolders folders;
  Dir container("D:\\Group\\", nullptr);
  Dir file("D:\\Group\\Sub", &container);
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"x%%y%q%", "x%y"},
      {"%p", "C:\\PF"},
      {"%P", "C:\\PF"},
      {"%b\\Velk", "C:\\Menu\\Programs\\Velk"},
      {"%a|%c|%i", "D:\\Group\\Sub|D:\\Group|C:\\Velk"},
      {"%d%f%m%s%w", "C:\\DeskC:\\PF\\CommonC:\\MenuC:\\W\\SystemC:\\W"},
      {"50%5 off", "50 off"},
      {"%", ""},
      {"%%%", "%"},
      {"plain", "plain"},
      {"%\xE9x", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandMetaVariables(c.in, &file, folders), c.out) << c.in;
}

TEST(MetaVariables, AsksOnlyForTheFoldersItNames) {
  FakeFolders folders;
  // Only the folder the text names is looked up, once; the map shows that no other folder was
  // queried.
  EXPECT_EQ(ExpandMetaVariables("%p\\a", nullptr, folders), "C:\\PF\\a");
  EXPECT_EQ(folders.asked, (std::map<std::string, int>{{"p", 1}}));
}

// A null component for %a or %c, or a component without a container for %c, raises the container
// kind; %i without an install folder raises the install kind. installKind says which catch is
// expected.
TEST(MetaVariables, MissingComponentContainerOrDriverRaisesItsKind) {
  FakeFolders folders;
  Dir orphan("D:\\x", nullptr);
  folders.install.reset();
  const struct {
    const char* text;
    const MetaComponent* component;
    const char* message;
    bool installKind;
  } cases[] = {
      {"%a", nullptr, "Cannot expand the %a meta variable because the component is Nil", false},
      {"%c", nullptr, "Cannot expand the %c meta variable because the component is Nil", false},
      {"%c", &orphan, "Cannot expand the %c meta variable because the Container property is Nil", false},
      {"%i", &orphan, "Cannot expand the %i meta variable because there is no TInstall component", true},
  };
  for (const auto& c : cases) {
    try {
      ExpandMetaVariables(c.text, c.component, folders);
      ADD_FAILURE() << c.text << " expanded";
    } catch (const EAICannotExpandInstallDirMV& e) {
      EXPECT_TRUE(c.installKind) << c.text;
      EXPECT_STREQ(e.what(), c.message);
    } catch (const EAICannotExpandContainerDirMV& e) {
      EXPECT_FALSE(c.installKind) << c.text;
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// %s takes text, %d takes an integer and %% prints one '%'; argument text is copied as is and
// never scanned for placeholders.
TEST(Format, PlaceholdersTakeArgumentsOfTheirKind) {
  EXPECT_EQ(Format("%s got %d%% of %s", {"x", 50, std::string("y")}), "x got 50% of y");
  EXPECT_EQ(Format("no placeholders", {}), "no placeholders");
  EXPECT_EQ(Format("%d", {-2147483647 - 1}), "-2147483648");
  EXPECT_EQ(Format("%s", {"%d %s"}), "%d %s");  // an argument is never a format
  const struct {
    const char* format;
    std::vector<FormatArg> args;
  } bad[] = {
      {"%s", {}},            // too few
      {"%s", {"a", "b"}},    // too many
      {"%d", {"a"}},         // wrong kind
      {"%s", {1}},
      {"%x", {1}},           // unknown placeholder
      {"100%", {}},          // lone percent sign
      {"%5d", {1}},
  };
  // A count mismatch either way, a wrong kind, an unknown letter, a lone '%' and a width all raise
  // FormatError.
  for (const auto& c : bad) EXPECT_THROW(Format(c.format, c.args), FormatError) << c.format;
}

TEST(Format, PlaceholdersOfAFormat) {
  using K = FormatArg::Kind;
  // Kinds come back in placeholder order, and %% adds none; text without placeholders gives an
  // empty list.
  EXPECT_EQ(Placeholders("%s and %d, 100%%"), (std::vector<K>{K::Text, K::Integer}));
  EXPECT_EQ(Placeholders("none"), std::vector<K>{});
  // A format that Format would refuse, such as one with a trailing lone '%' or with %a, gives no
  // result at all, which is not the same as an empty list.
  EXPECT_FALSE(Placeholders("número  %"));
  EXPECT_FALSE(Placeholders("%a meta"));
}

}  // namespace
