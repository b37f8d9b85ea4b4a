// The wizard's window-free rules: page order, placement, the status stack,
// the folder browser's layout and the folder rules of browsing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "velk/installer/wizard_rules.h"

namespace {

using namespace velk::installer;

// ---- page order ----

struct Page {
  // The sort key, read through the lambda below; several cases repeat it so the expected strings
  // show where equal keys end up.
  int order;
  // A one-letter tag, so a whole result reads as one string such as "abc".
  char name;
};

// Joins the tags in their current order, so one EXPECT_EQ checks the whole sequence; an empty
// vector gives an empty string.
std::string Names(const std::vector<Page>& pages) {
  std::string names;
  for (const Page& p : pages) names += p.name;
  return names;
}

TEST(PageOrder, ExchangeSortTable) {
  struct Case {
    std::vector<Page> pages;
    std::string expected;
  };
  const Case cases[] = {
      {{{30, 'c'}, {10, 'a'}, {20, 'b'}}, "abc"},
      {{}, ""},
      {{{5, 'x'}}, "x"},
      // Equal orders move through the exchanges: the exchange of 3 with 1
      // puts A2 behind A1's old place, so the twos come out as B, A.
      {{{2, 'A'}, {2, 'B'}, {1, 'C'}}, "CBA"},
      {{{2, 'A'}, {1, 'B'}, {2, 'C'}, {1, 'D'}}, "BDCA"},
      {{{1, 'A'}, {1, 'B'}, {1, 'C'}}, "ABC"},
  };
  for (const Case& c : cases) {
    // The const table is copied before sorting, so every case starts from its pages as written.
    std::vector<Page> pages = c.pages;
    // The key comes only through this lambda, so the sort is told nothing about Page but its
    // order.
    ExchangeSortByOrder(pages, [](const Page& p) { return p.order; });
    EXPECT_EQ(Names(pages), c.expected);
  }
}

// ---- placement ----

const ScreenMetrics kScreen{1024, 768, 19};

TEST(Placement, TheWizardAtTheCentreIsCutTowardZero) {
  // 768/2 - 395/2 = 186.5: the wizard is cut to 186, the form rounded to even.
  EXPECT_EQ(PlaceWindow(qdpCenter, 0, 0, 478, 395, kScreen), (WindowPlace{273, 186}));
  // Round-half-even also gives 186 here, because 186 is the even neighbour of 186.5; the next
  // line, at 187.5, is where the two rules part.
  EXPECT_EQ(ComputeDialogBounds(qdpCenter, 0, 0, 478, 395, kScreen), (WindowPlace{273, 186}));
  EXPECT_EQ(ComputeDialogBounds(qdpCenter, 0, 0, 478, 393, kScreen), (WindowPlace{273, 188}));  // 187.5
  // Negative centre offsets are cut toward zero, not down.
  EXPECT_EQ(PlaceWindow(qdpCenter, 0, 0, 1025, 769, kScreen), (WindowPlace{0, 0}));
  // (1024 - 1027) / 2 = -1.5 goes to the even -2, while the 1025 x 769 window above gives -0.5,
  // which is cut to 0.
  EXPECT_EQ(ComputeDialogBounds(qdpCenter, 0, 0, 1027, 771, kScreen), (WindowPlace{-2, -2}));  // -1.5
}

// One table drives both functions, so at whole-number centres the two must agree on all nine
// positions.
TEST(Placement, EveryPositionWithOffsets) {
  struct Case {
    TQuorvelDialogPosition position;
    WindowPlace expected;
  };
  // 100 x 50 with offsets (10, 20); centre (462, 359).
  const Case cases[] = {
      {qdpCenterLeft, {10, 379}},   {qdpCenter, {472, 379}},    {qdpCenterRight, {914, 379}},
      {qdpBottomLeft, {10, 679}},   {qdpBottomCenter, {472, 679}}, {qdpBottomRight, {914, 679}},
      {qdpTopLeft, {10, 20}},       {qdpTopCenter, {472, 20}},  {qdpTopRight, {914, 20}},
  };
  for (const Case& c : cases) {
    // Offsets add on left, top and centre placements and are taken away on right and bottom ones:
    // qdpTopRight gives 1024 - 100 - 10 = 914, qdpBottomLeft 768 - 19 - 50 - 20 = 679.
    EXPECT_EQ(PlaceWindow(c.position, 10, 20, 100, 50, kScreen), c.expected) << c.position;
    EXPECT_EQ(ComputeDialogBounds(c.position, 10, 20, 100, 50, kScreen), c.expected) << c.position;
  }
}

TEST(Placement, TheCopyFormBottomCentredThirtyUp) {
  // x is (1024 - 474) / 2 = 275; the screen's third value and the 30 offset both lift the form off
  // the bottom, to y 573.
  EXPECT_EQ(ComputeDialogBounds(qdpBottomCenter, 0, 30, 474, 146, kScreen), (WindowPlace{275, 768 - 19 - 146 - 30}));
}

TEST(Placement, RoundHalfEven) {
  // Halves go to the even neighbour on both signs (-0.5 to 0, -1.5 to -2); other values round to
  // the nearest whole number.
  const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4, 2}, {2.6, 3}};
  for (auto [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

// ---- status stack ----

TEST(StatusStack, PushPushPopShowsTheFirstAgainAndASecondPopHides) {
  StatusStack stack;
  EXPECT_EQ(stack.Pop(), StatusStack::Action::None);  // before any push: nothing to hide
  EXPECT_EQ(stack.Push("A"), StatusStack::Action::Show);
  EXPECT_EQ(stack.Push("B"), StatusStack::Action::Show);
  EXPECT_EQ(stack.Current(), "B");
  // A pop that leaves an earlier text below it shows that text again instead of hiding, so B's pop
  // brings back A.
  EXPECT_EQ(stack.Pop(), StatusStack::Action::Show);
  EXPECT_EQ(stack.Current(), "A");
  // Only the pop that empties the stack hides; the next one, on an empty stack, asks for nothing.
  EXPECT_EQ(stack.Pop(), StatusStack::Action::Hide);
  EXPECT_TRUE(stack.Empty());
  EXPECT_EQ(stack.Pop(), StatusStack::Action::None);
}

// ---- folders ----

class FakeFolders : public FolderSystem {
 public:
  // The disk is this set alone, so a test reads the state that results straight from folders.
  explicit FakeFolders(std::set<std::string> existing) : folders(std::move(existing)) {}
  bool IsFolder(const std::string& path) const override { return folders.count(path) > 0; }
  // The call is logged before failOn is checked, so the log lists the refused level as well.
  bool MakeFolder(const std::string& path) override {
    log.push_back("make " + path);
    if (path == failOn) return false;
    folders.insert(path);
    return true;
  }
  // Removal is refused for a path in nonEmpty or for one with any stored folder under path plus a
  // backslash; the backslash keeps a sibling such as C:\n01 from counting as inside C:\n0.
  bool RemoveEmptyFolder(const std::string& path) override {
    log.push_back("remove " + path);
    if (nonEmpty.count(path)) return false;
    for (const std::string& f : folders)
      if (f.size() > path.size() && f.compare(0, path.size() + 1, path + "\\") == 0) return false;
    // A path that is not stored is not removed and gives false.
    return folders.erase(path) > 0;
  }
  std::set<std::string> folders;
  // Paths that refuse removal even when no stored folder lies under them.
  std::set<std::string> nonEmpty;
  // The one path MakeFolder refuses to create.
  std::string failOn;
  // Every make and remove call in order, refused ones included.
  std::vector<std::string> log;
};

TEST(Folders, NearestExistingFolderAndTheSelectionPath) {
  // Both "C:" and "C:\" exist, so the cases show the nearest folder keeping the bare drive while
  // the selection path adds the backslash.
  const FakeFolders fs({"C:", "C:\\", "C:\\a", "C:\\Arquivos de programas"});
  struct Case {
    const char* path;
    const char* nearest;
    const char* selection;
  };
  // C:\x\y climbs past the missing C:\x to C:; blank, relative and other-drive paths find nothing,
  // and both answers are empty.
  const Case cases[] = {
      {"C:\\a\\b\\c", "C:\\a", "C:\\a"},
      {"C:\\a", "C:\\a", "C:\\a"},
      {"C:", "C:", "C:\\"},
      {"C:\\x\\y", "C:", "C:\\"},
      {"   ", "", ""},
      {"", "", ""},
      {"rel\\ativo", "", ""},
      {"D:\\z", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestExistingFolder(c.path, fs), c.nearest) << c.path;
    EXPECT_EQ(BrowseSelectionPath(c.path, fs), c.selection) << c.path;
  }
}

TEST(Folders, ForceFoldersMakesTheMissingLevelsAndRemovesThemDeepestFirst) {
  FakeFolders fs({"C:\\", "C:\\n0"});
  // Only n1 and n2 are missing, so just those two come back, parents first; the trailing backslash
  // adds no empty level.
  const std::vector<std::string> made = ForceFolders("C:\\n0\\n1\\n2\\", fs);
  EXPECT_EQ(made, (std::vector<std::string>{"C:\\n0\\n1", "C:\\n0\\n1\\n2"}));
  EXPECT_TRUE(fs.IsFolder("C:\\n0\\n1\\n2"));

  fs.log.clear();
  // The removals run deepest first, the reverse of the made list, because a parent refuses while a
  // child is still inside.
  RemoveCreatedFolders(made, fs);
  EXPECT_EQ(fs.log, (std::vector<std::string>{"remove C:\\n0\\n1\\n2", "remove C:\\n0\\n1"}));
  EXPECT_EQ(fs.folders, (std::set<std::string>{"C:\\", "C:\\n0"}));

  // A level that is not empty stays, and so does its parent.
  ForceFolders("C:\\n0\\n1\\n2", fs);
  fs.nonEmpty = {"C:\\n0\\n1\\n2"};
  // n2 refuses through nonEmpty, and n1 then refuses while n2 lies beneath it, so both remain.
  RemoveCreatedFolders({"C:\\n0\\n1", "C:\\n0\\n1\\n2"}, fs);
  EXPECT_TRUE(fs.IsFolder("C:\\n0\\n1\\n2"));
  EXPECT_TRUE(fs.IsFolder("C:\\n0\\n1"));

  // A folder that already exists makes nothing, so the list is empty.
  EXPECT_TRUE(ForceFolders("C:\\n0", fs).empty());
}

TEST(Folders, AFailedLevelRaisesAndLeavesNothingMade) {
  FakeFolders fs({"C:\\"});
  fs.failOn = "C:\\p\\q";
  try {
    // C:\p is made and C:\p\q fails; the check below shows C:\p removed again before the error
    // came out.
    ForceFolders("C:\\p\\q\\r", fs);
    FAIL() << "no error";
  } catch (const EFolderCreate& error) {
    EXPECT_STREQ(error.what(), "Unable to create directory C:\\p\\q");
  }
  EXPECT_EQ(fs.folders, (std::set<std::string>{"C:\\"}));
  try {
    // A blank path also raises, and its message carries no path after "directory".
    ForceFolders("  ", fs);
    FAIL() << "no error";
  } catch (const EFolderCreate& error) {
    EXPECT_STREQ(error.what(), "Unable to create directory");
  }
}

TEST(Folders, AbsolutePathsAndNewFolderNames) {
  const std::pair<const char*, bool> paths[] = {
      {"C:\\x", true}, {"c:\\", true}, {"\\\\srv\\share", true}, {"\\\\srv\\share\\d", true},
      {"rel", false},  {"C:x", false}, {"\\raiz", false},        {"\\\\srv", false},
      {"", false},     {"1:\\x", false}};
  // Absolute means a drive letter with colon and backslash, or a share with both server and share
  // name; C:x, \raiz and \\srv fail.
  for (auto [path, expected] : paths) EXPECT_EQ(IsAbsoluteFolderPath(path), expected) << path;

  const std::pair<const char*, bool> names[] = {
      {"novo", true}, {"Nova pasta", true}, {"a.b", true},  {"", false},    {"  ", false}, {".", false},
      {"..", false},  {"a\\b", false},      {"a/b", false}, {"c:", false},  {"a*", false}, {"a?", false},
      {"a\"", false}, {"<a>", false},       {"a|b", false}, {"a\tb", false},
      // Device names, which no folder can bear, with or without an extension.
      {"con", false}, {"CON", false}, {"nul.txt", false}, {"lpt1", false}, {"com9 ", false}, {"aux .x", false},
      {"console", true}, {"com10", true}, {"lpt", true}};
  // Refused: blank names, "." and "..", separators, a colon, wildcards, quotes, angle brackets, a
  // pipe, a tab, and device names even with trailing spaces or an extension; console, com10 and
  // lpt pass.
  for (auto [name, expected] : names) EXPECT_EQ(IsAcceptableFolderName(name), expected) << name;
}

TEST(Folders, TheTitleFormatReplacesOnlyOnePlaceholder) {
  EXPECT_EQ(FormatTitleOnce("Escolha %s", ""), "Escolha ");
  // Only the first %s takes the value; the later %s, %d and %n stay as typed.
  EXPECT_EQ(FormatTitleOnce("%s e %s %d %n", "x"), "x e %s %d %n");
  EXPECT_EQ(FormatTitleOnce("sem nada", "x"), "sem nada");
}

// ---- the status window's text ----

TEST(StatusText, PathsLoseFoldersInTheMiddleUntilTheTextFits) {
  // One unit a character.
  const auto chars = [](const std::string& t) { return static_cast<int>(t.size()); };
  // One path inside plain words: as the width falls, longer runs of middle folders become one
  // "...", down to the drive and file name alone.
  const std::string registering = "Registrando C:\\Program Files\\Marbeck\\VelkE 300 Pro\\Dados\\Transistores.db e";
  const struct {
    std::string text;
    int width;
    // nullopt when no shortened text fits the width.
    std::optional<std::string> shown;
  } cases[] = {
      {registering, 200, registering},
      {registering, static_cast<int>(registering.size()) - 1,
       "Registrando C:\\Program Files\\Marbeck\\...\\Dados\\Transistores.db e"},
      {registering, 50, "Registrando C:\\Program Files\\...\\Transistores.db e"},
      {registering, 40, "Registrando C:\\...\\Transistores.db e"},
      // Nothing left to drop: the window wraps instead.
      {registering, 30, std::nullopt},
      {"Copiando arquivos de um texto comprido sem caminho", 20, std::nullopt},
      // A share keeps its server; two paths lose folders alike.
      {"\\\\srv\\kit\\aa\\bb\\setup.1", 21, "\\\\srv\\kit\\...\\setup.1"},
      {"\\\\srv\\kit\\aa\\bb\\setup.1", 17, "\\\\srv\\...\\setup.1"},
      {"De C:\\a1\\b1\\c1\\x.db para D:\\a2\\b2\\c2\\y.db", 40,
       "De C:\\a1\\...\\x.db para D:\\a2\\...\\y.db"},
      // A colon inside a word starts no path.
      {"Nota:\\abc\\def\\ghi", 10, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> shown = FitStatusText(c.text, c.width, chars);
    EXPECT_EQ(shown, c.shown) << c.text << " in " << c.width;
    // Any text that comes back must also fit the width it was asked for.
    if (shown) {
      EXPECT_LE(chars(*shown), c.width);
    }
  }
}

// ---- browser layout ----

TEST(BrowserLayout, TheCreateButtonAndPathEditFromTheFoundControls) {
  const Rect ok{100, 300, 175, 323}, cancel{185, 300, 260, 323}, tree{10, 40, 260, 280};
  BrowserLayout layout = LayOutBrowser(ok, cancel, tree, true);
  // d = -85: one pitch left of OK, 22 up, from the tree's left edge.
  EXPECT_EQ(layout.createButton, (Rect{10, 278, 90, 301}));
  ASSERT_TRUE(layout.tree);
  // The tree's bottom rises from 280 to 220, which frees room for the path edit at 235 to 248
  // across the tree's width.
  EXPECT_EQ(*layout.tree, (Rect{10, 40, 260, 220}));
  EXPECT_EQ(layout.pathEdit, (Rect{10, 235, 260, 248}));

  // Nothing found: the default rectangles, the tree untouched.
  layout = LayOutBrowser(std::nullopt, std::nullopt, std::nullopt, true);
  // With no controls found, the button and the edit share one default rectangle.
  EXPECT_EQ(layout.createButton, (Rect{20, 230, 140, 253}));
  EXPECT_FALSE(layout.tree);
  EXPECT_EQ(layout.pathEdit, (Rect{20, 230, 140, 253}));

  // Without a path edit the tree keeps its size.
  EXPECT_FALSE(LayOutBrowser(ok, cancel, tree, false).tree);
}

}  // namespace
