// Shell links on a shell in memory: the link properties' rules, what a link
// writes by its method, the Program Manager client's commands against a
// DDE server in memory, the uninstall record of links and the uninstall
// entry.
#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <fstream>

#include "tree_support.h"
#include "velk/installer/compress_errors.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/install_groups.h"
#include "velk/installer/program_manager.h"
#include "velk/installer/shell_links.h"
#include "velk/installer/tree_services.h"
#include "velk/test/temp_folder.h"

namespace {

using namespace velk::installer;
using namespace velk::installer::testing;
using Strings = std::vector<std::string>;

// Program Manager's DDE service, as far as the client uses it.
class FakeProgman : public DdeConversation {
 public:
  // Every call is logged; Open answers running, so a test can make the connection fail.
  bool Open(const std::string& service, const std::string& topic) override {
    log.push_back("Open " + service + " " + topic);
    return running;
  }
  void Close() override { log.push_back("Close"); }
  // "Groups" lists the group names one per line. Any other item is taken as a group name and
  // answered with a quoted header line followed by that group's item lines, or with nothing when
  // the group is unknown or describesGroups is false.
  std::optional<std::string> Request(const std::string& item) override {
    if (item == "Groups") {
      std::string text;
      for (const auto& [name, items] : groups) text += name + "\r\n";
      return text;
    }
    auto g = groups.find(item);
    if (g == groups.end() || !describesGroups) return std::nullopt;
    std::string text = "\"" + item + "\",,\r\n";
    for (const std::string& line : g->second) text += line + "\r\n";
    return text;
  }
  // Commands are logged first, then refused when they contain refuse. CreateGroup selects the
  // group (making it if needed), ReplaceItem removes the named item and remembers its index, and
  // AddItem puts its line at that index or at the end.
  bool Execute(const std::string& command) override {
    log.push_back(command);
    if (refuse && command.find(refuse) != std::string::npos) return false;
    // Strips the command's prefix and its closing ")]", so "[CreateGroup(\"G\")]" leaves G
    // followed by a quote.
    auto between = [&](const char* open) {
      return command.substr(std::string(open).size(), command.size() - std::string(open).size() - 2);
    };
    if (command.rfind("[CreateGroup(\"", 0) == 0) {
      std::string name = between("[CreateGroup(\"");
      name.pop_back();  // the closing quote
      current = name;
      groups[current];
    } else if (command.rfind("[ReplaceItem(\"", 0) == 0) {
      std::string name = between("[ReplaceItem(\"");
      name.pop_back();
      auto& items = groups[current];
      for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].rfind("\"" + name + "\",", 0) == 0) {
          items.erase(items.begin() + static_cast<long>(i));
          replaceAt = static_cast<int>(i);
        }
    } else if (command.rfind("[AddItem(", 0) == 0) {
      // command,name,icon,index,x,y,folder,hot key -> "name","command",folder,icon,x,y,index,hot key
      const std::string args = between("[AddItem(");
      // Commas inside quotes do not split, and quote characters stay in the fields, so the quoted
      // command and folder keep their quotes.
      Strings f(1);
      bool quoted = false;
      for (char c : args) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) f.emplace_back(); else f.back() += c;
      }
      // The line is reordered to the layout of a group description, so the client can read back
      // what it added; the two coordinate fields are always written as 0.
      const std::string line = "\"" + f[1] + "\",\"" + f[0] + "\"," + f[6] + "," + f[2] + ",0,0," + f[3] + "," + f[7];
      auto& items = groups[current];
      // Putting the item back at the replaced index keeps it between its neighbours; resetting
      // replaceAt makes the next AddItem append.
      if (replaceAt >= 0) items.insert(items.begin() + replaceAt, line); else items.push_back(line);
      replaceAt = -1;
    }
    return true;
  }
  bool running = true;
  bool describesGroups = true;  // else only "Groups" is answered
  const char* refuse = nullptr;
  std::map<std::string, Strings> groups;
  std::string current;
  int replaceAt = -1;
  Strings log;
};

// The program menu always resolves to one fixed folder; the link group's folder is this folder
// plus the product name (see the first ShellLinks test).
class FakeMenuSpecifier : public DestDirSpecifier {
 public:
  void Validate(TInstallContainer&) override {}
  std::string Resolve(TInstallContainer&) override { return "C:\\Menu\\Programas"; }
  bool IsContainerDestDir() const override { return false; }
};

// Records folders, link files and ini writes. SaveShellLink throws before any InitializeCOM call,
// and throws failCode when that is set, so tests can drive both error paths.
class FakeShell : public ShellServices {
 public:
  // The fake goes to the Program Manager client as a unique_ptr, so the fixture's raw progman
  // pointer is usable only while this shell's pm lives.
  explicit FakeShell(FakeProgman* progman) : pm(std::unique_ptr<DdeConversation>(progman)) {}
  bool ForceDirectories(const std::string& path) override {
    folders.push_back(path);
    return true;
  }
  long InitializeCOM() override {
    ++comInits;
    return comResult;
  }
  void SaveShellLink(const std::string& linkPath, const std::string& target, const std::string& arguments,
                     const std::string& workingFolder, std::uint16_t hotKey) override {
    if (comInits == 0) throw ShellLinkError(0x800401F0L, "CoInitialize has not been called");
    if (failCode) throw ShellLinkError(failCode, "system text");
    links.push_back(linkPath + "|" + target + "|" + arguments + "|" + workingFolder + "|" + std::to_string(hotKey));
  }
  bool WriteIniString(const std::string& file, const std::string& section, const std::string& key,
                      const std::string& value) override {
    ini.push_back(file + "|" + section + "|" + key + "|" + value);
    return iniWorks;
  }
  int WindowsVersionKind() override { return kind; }
  TProgramManager& ProgramManager() override { return pm; }
  // Text is returned unchanged, so the paths in expectations are literal.
  std::string ExpandMetaVariables(const std::string& text, TInstallContainer&) override { return text; }
  DestDirSpecifier* ProgramMenu() override { return &menu; }
  DestDirSpecifier* ContainerDestDir() override { return &dest; }

  TProgramManager pm;
  FakeMenuSpecifier menu;
  ContainerDest dest;
  int comInits = 0;
  long comResult = 0, failCode = 0;
  bool iniWorks = true;
  // Tests set 0 for a shell without links, so that auto-detect falls back to Program Manager; with
  // this default the links here are saved as link files.
  int kind = 2;
  Strings folders, links, ini;
};

// An install file this run installed (or not).
class InstalledFile : public TCustomInstallFile {
 public:
  using TCustomInstallFile::TCustomInstallFile;
  // Exposes SetDone so a test can mark a file as installed in this run; links to files that are
  // not done are skipped.
  void MarkDone() { SetDone(); }
};

class ShellLinks : public ::testing::Test {
 protected:
  KitModule kit;
  // Declared before shell so that it is built first: members are initialised in declaration order,
  // and shell{progman} uses it.
  FakeProgman* progman = new FakeProgman;
  FakeShell shell{progman};
  FakeRegistry registry;
  ContainerDest containerDest;
  TConfiguration config;
  TestRoot* root = nullptr;
  TMainLinkGroup* group = nullptr;
  // The same product name appears in the group folder and in the uninstall entry's DisplayName.
  const std::string uninstallKey = std::string(kUninstallKeyBase) + "Velk Eletrônica Pro";

  void SetUp() override {
    // The shell and registry are reached through process-wide hooks, so TearDown clears the
    // configuration and then unhooks the shell.
    SetShell(&shell);
    Services().registry = &registry;
    root = config.Make<TestRoot>();
    root->SetDestDir("C:\\Arquivos de programas\\Velk");
    group = config.Make<TMainLinkGroup>();
    group->SetContainer(root);
  }
  void TearDown() override {
    config.Clear();
    SetShell(nullptr);
  }
  // Makes an install file named "f" plus name in the root's folder, marked done unless done is
  // false.
  InstalledFile* File(const std::string& name, bool done = true) {
    auto* f = config.Make<InstalledFile>();
    f->SetName("f" + name);
    f->FileName = name;
    f->SetContainer(root);
    f->SetDestDirType(&containerDest);
    if (done) f->MarkDone();
    return f;
  }
  TInstallMainLink* Link(TInstallContainer* target) {
    auto* link = config.Make<TInstallMainLink>();
    link->SetName("Link" + std::to_string(config.UniqueName("x").size()));
    link->SetObjectLink(target);
    return link;
  }
  void RunLinks() { group->Broadcast(group, call::kProcessShellLink, nullptr); }
  std::string Record(const std::string& key, const std::string& name) {
    return registry.ReadString(key, name).value_or("<none>");
  }
};

TEST_F(ShellLinks, LinkNamesFollowTheTargetOrTheLocation) {
  EXPECT_EQ(group->GetDestDir(), "C:\\Menu\\Programas\\Velk Eletrônica Pro");
  TInstallMainLink* link = Link(File("velkapp.exe"));
  EXPECT_EQ(link->LinkName(), "velkapp.lnk");
  EXPECT_EQ(link->ObjectLocationType(), &StandardObjectLink());
  EXPECT_EQ(link->GetObjectPath(), "C:\\Arquivos de programas\\Velk\\velkapp.exe");
  // The link path is the group folder joined with the link name; the object path is the root
  // folder joined with the file name.
  EXPECT_EQ(link->LinkPath(), "C:\\Menu\\Programas\\Velk Eletrônica Pro\\velkapp.lnk");

  // A new name without an extension takes the previous name's extension, upper-cased, or ".LNK"
  // when there was none; a name that has one keeps it.
  const std::tuple<const char*, const char*, const char*> names[] = {
      {"velkapp.lnk", "Ajuda", "Ajuda.LNK"},  // the previous extension, upper-cased
      {"", "Leia-me", "Leia-me.LNK"},
      {"a.url", "Site", "Site.URL"},
      {"x.lnk", "Manual.LNK", "Manual.LNK"},
  };
  for (const auto& [previous, name, result] : names) {
    auto* l = config.Make<TInstallMainLink>();
    l->SetLinkName(previous);
    l->SetLinkName(name);
    EXPECT_EQ(l->LinkName(), result) << previous << " then " << name;
  }
  // A web address, found after leading text and in either case, names a .URL file from the address
  // with its scheme dropped and each '/' turned into '-'; a file path gives its base name with
  // .LNK.
  const std::pair<const char*, const char*> locations[] = {
      {"http://www.velk.com.br/suporte/faq.html", "www.velk.com.br-suporte-faq.html.URL"},
      {"Visit FTP://ftp.velk.com.br", "ftp.velk.com.br.URL"},
      {"C:\\Ferramentas\\calc.exe", "calc.LNK"},
  };
  for (const auto& [location, name] : locations) {
    auto* l = config.Make<TInstallMainLink>();
    l->SetObjectLocation(location);
    EXPECT_EQ(l->LinkName(), name) << location;
  }
  try {
    // The psObjectLink validation accepts only shell links, and the group is not one, so it throws
    // with the group's name.
    StandardObjectLink().Validate(*group);
    ADD_FAILURE();
  } catch (const IEPathSpecifier& e) {
    EXPECT_EQ(std::string(e.what()), group->Name() + " must be a TCustomInstallShellLink to use the psObjectLink path specifier");
  }
}

TEST_F(ShellLinks, ShellLinkFileIsSavedAfterCOMIsInitialisedAndRecorded) {
  InstalledFile* app = File("velkapp.exe");
  TInstallMainLink* link = Link(app);
  link->Parameters = "-x";
  // 0x0341 is 833 in decimal, which is how the hot key appears in the saved link below.
  link->HotKey = 0x0341;
  auto* uninstaller = config.Make<TUninstallEXE>();
  uninstaller->SetName("Uninstall");
  uninstaller->FileName = "uninstall.exe";
  uninstaller->SetContainer(root);
  uninstaller->SetDestDirType(&containerDest);
  TInstallMainLink* unlink = Link(uninstaller);
  InstalledFile* skipped = File("ajuda.htm", false);  // its group was excluded
  Link(skipped);

  // The uninstaller item counts as installed once processed.
  uninstaller->Include = false;
  // One broadcast initialises COM once, saves the single done file's link with its parameters and
  // its working folder without a trailing backslash, and records that path as File1 with an
  // Entries count of 1.
  RunLinks();
  EXPECT_EQ(shell.comInits, 1);
  EXPECT_TRUE(link->COMInitialized());
  ASSERT_EQ(shell.links.size(), 1u);  // neither the skipped file's link nor the not-done uninstaller's
  EXPECT_EQ(shell.links[0], "C:\\Menu\\Programas\\Velk Eletrônica Pro\\velkapp.lnk|C:\\Arquivos de programas\\Velk\\"
                            "velkapp.exe|-x|C:\\Arquivos de programas\\Velk|833");
  EXPECT_EQ(Record(uninstallKey + "\\Files", "File1"), "C:\\Menu\\Programas\\Velk Eletrônica Pro\\velkapp.lnk");
  EXPECT_EQ(Record(uninstallKey + "\\Files", "Entries"), "1");
  // The uninstaller was not processed here, so its link is left not done.
  EXPECT_FALSE(unlink->Done());
}

TEST_F(ShellLinks, UninstallLinkAndEntryCarryTheProductName) {
  auto* uninstaller = config.Make<TUninstallEXE>();
  uninstaller->SetName("Uninstall");
  uninstaller->FileName = "uninstall.exe";
  uninstaller->SetContainer(root);
  uninstaller->SetDestDirType(&containerDest);
  // DisplayName is the product name, and UninstallString quotes the program path and adds the
  // product name unquoted; the uninstaller itself is not added to the Files record.
  uninstaller->WriteUninstallInfo(uninstallKey);
  EXPECT_EQ(Record(uninstallKey, "DisplayName"), "Velk Eletrônica Pro");
  EXPECT_EQ(Record(uninstallKey, "UninstallString"),
            "\"C:\\Arquivos de programas\\Velk\\uninstall.exe\" Velk Eletrônica Pro");
  EXPECT_EQ(Record(uninstallKey + "\\Files", "Entries"), "<none>");  // not listed among the files
}

// Placed at design time, the uninstaller takes uninstall.exe from the kit's
// folder when the folder is found and holds it; otherwise it stays blank.
TEST(UninstallerAtDesignTime, TakesTheProgramFromTheKitFolderWhenItIsThere) {
  KitModule kit;
  velk::test::TempFolder withProgram, withoutProgram;
  std::ofstream(withProgram.path() / "uninstall.exe") << "MZ";
  BackslashFiles files;
  // Services are process-wide, so they are saved here and restored after the cases.
  const TreeServices saved = Services();
  Services().files = &files;
  struct Case {
    const char* what;
    bool designing;
    std::function<std::string()> kitDirectory;
    std::string expectedFolder;
  };
  const std::string kitFolder = withProgram.text();
  // The lookup may end in a backslash, give a folder without the program, give empty, throw, be
  // absent, or be ignored at run time; only the first case fills in the folder, without its
  // trailing backslash.
  const Case cases[] = {
      {"kit with the program", true, [&] { return kitFolder + "\\"; }, kitFolder},
      {"kit without it", true, [&] { return withoutProgram.text(); }, ""},
      {"no kit found", true, [] { return std::string(); }, ""},
      {"kit lookup fails", true, []() -> std::string { throw IENoQuorvelPath("no kit"); }, ""},
      {"no lookup", true, nullptr, ""},
      {"run time", false, [&] { return kitFolder; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Services().kitDirectory = c.kitDirectory;
    TConfiguration config;
    config.Designing = c.designing;
    TUninstallEXE* uninstaller = nullptr;
    // Construction must not throw even when the kit lookup throws.
    ASSERT_NO_THROW(uninstaller = config.Make<TUninstallEXE>());
    EXPECT_EQ(uninstaller->IncludeFromDir, c.expectedFolder);
    const std::string name = c.expectedFolder.empty() ? "" : "uninstall.exe";
    EXPECT_EQ(uninstaller->FileName, name);
    EXPECT_EQ(uninstaller->DestName, name);
  }
  Services() = saved;
}

TEST_F(ShellLinks, FailuresOfTheShellAreReportedWithTheLinksName) {
  TInstallMainLink* link = Link(File("velkapp.exe"));
  link->SetName("LinkApp");
  shell.failCode = static_cast<long>(0x80040154ul);
  try {
    link->Install();
    ADD_FAILURE();
  } catch (const IEInstallShellLink& e) {
    // The sentence comes from the code, not from the exception's "system text", and the code is
    // printed as a signed int.
    EXPECT_EQ(std::string(e.what()),
              "The TCustomInstallShellLink LinkApp name could not be installed. The following error was reported "
              "Indicates that a specified class is not registered in the registration database. Error code " +
                  std::to_string(static_cast<int>(0x80040154ul)));
  }
  shell.failCode = 0;
  link->SetLinkName(std::string(250, 'n') + ".lnk");
  EXPECT_THROW(link->Install(), IEInstallShellLink);  // not cut to 260 characters
  // Neither failure leaves a saved link.
  EXPECT_EQ(shell.links.size(), 0u);

  // A fresh link is used because COM is initialised once per link (COMInitialized), and the first
  // link has already done it; a failing InitializeCOM is reported with its own message and code.
  auto* fresh = config.Make<TInstallMainLink>();
  fresh->SetName("LinkNew");
  shell.comResult = static_cast<long>(0x80004005ul);
  fresh->SetObjectLink(File("outro.exe"));
  try {
    fresh->Install();
    ADD_FAILURE();
  } catch (const IEInstallShellLink& e) {
    EXPECT_EQ(std::string(e.what()), "Could not initialize IShellLink with following error code returned: " +
                                         std::to_string(static_cast<int>(0x80004005ul)));
  }
}

TEST_F(ShellLinks, WebAddressGivesACheckedInternetShortcut) {
  auto* site = config.Make<TInstallMainLink>();
  site->SetObjectLocation("http://www.velk.com.br/");
  EXPECT_EQ(site->LinkName(), "www.velk.com.br-.URL");
  // A web address is written as an ini file (section InternetShortcut, key URL) rather than as a
  // link; a failed write raises IEInstallShellLink.
  site->Install();
  EXPECT_EQ(shell.ini, (Strings{"C:\\Menu\\Programas\\Velk Eletrônica Pro\\www.velk.com.br-.URL|InternetShortcut|URL|"
                                "http://www.velk.com.br/"}));
  shell.iniWorks = false;
  EXPECT_THROW(site->Install(), IEInstallShellLink);
}

TEST_F(ShellLinks, FilesRecordMovesToTheNextKeyAndGivesUpAfterAHundred) {
  // The registry refuses the listed keys. The record tries Files, then Files1, Files2 and so on,
  // so both paths land in Files2; with Files and Files1 to Files99 refused, it throws.
  Strings refused = {uninstallKey + "\\Files", uninstallKey + "\\Files1"};
  registry.refuse = [&](const std::string& key) { return std::find(refused.begin(), refused.end(), key) != refused.end(); };
  AppendToFilesRecord(uninstallKey, "C:\\a.lnk");
  AppendToFilesRecord(uninstallKey, "C:\\b.lnk");
  EXPECT_EQ(Record(uninstallKey + "\\Files2", "File1"), "C:\\a.lnk");
  EXPECT_EQ(Record(uninstallKey + "\\Files2", "File2"), "C:\\b.lnk");
  EXPECT_EQ(Record(uninstallKey + "\\Files2", "Entries"), "2");
  refused.clear();
  refused.push_back(uninstallKey + "\\Files");
  for (int k = 1; k < 100; ++k) refused.push_back(uninstallKey + "\\Files" + std::to_string(k));
  EXPECT_THROW(AppendToFilesRecord(uninstallKey, "C:\\c.lnk"), IEInstallShellLink);
}

TEST_F(ShellLinks, AReinstallListsEachLinkOnce) {
  AppendToFilesRecord(uninstallKey, "C:\\Menu\\velkapp.lnk");
  AppendToFilesRecord(uninstallKey, "C:\\Menu\\ajuda.lnk");
  // Paths are compared without regard to case, so the third call adds nothing and Entries stays 2.
  AppendToFilesRecord(uninstallKey, "c:\\menu\\VELKAPP.LNK");  // the same path, as a reinstall gives it
  EXPECT_EQ(Record(uninstallKey + "\\Files", "Entries"), "2");
  EXPECT_EQ(Record(uninstallKey + "\\Files", "File3"), "<none>");
}

TEST_F(ShellLinks, ProgramManagerItemIsCreatedThenReplacedInPlace) {
  shell.kind = 0;  // a shell without links: auto-detect falls back to Program Manager
  progman->groups["Velk Eletrônica Pro"] = {"\"Antes\",\"a.exe\",,,0,0,0,", "\"velkapp\",\"old.exe\",,,0,0,0,",
                                            "\"Depois\",\"d.exe\",,,0,0,0,"};
  TInstallMainLink* link = Link(File("velkapp.exe"));
  link->Parameters = "-r";
  link->Install();
  // CreateGroup on an existing group selects it; the old item is replaced and the new one added
  // with the quoted program plus its parameters and the quoted working folder; ShowGroup runs
  // before each change.
  EXPECT_EQ(progman->log, (Strings{"Open PROGMAN PROGMAN", "[CreateGroup(\"Velk Eletrônica Pro\")]",
                                   "[ShowGroup(Velk Eletrônica Pro,8)]", "[ReplaceItem(\"velkapp\")]",
                                   "[ShowGroup(Velk Eletrônica Pro,8)]",
                                   "[AddItem(\"C:\\Arquivos de programas\\Velk\\velkapp.exe\" -r,velkapp,,0,,,"
                                   "\"C:\\Arquivos de programas\\Velk\",)]"}));
  TProgramManager& pm = shell.pm;
  // The replaced item keeps its place between its neighbours; FindItem respects case, so "VELKAPP"
  // is not found.
  EXPECT_EQ(pm.ItemCount(), 3);
  EXPECT_EQ(pm.FindItem("velkapp"), 2);
  EXPECT_EQ(pm.ItemField(2, 2), "\"C:\\Arquivos de programas\\Velk\\velkapp.exe\" -r");
  EXPECT_EQ(pm.ItemField(2, 3), "C:\\Arquivos de programas\\Velk");  // one pair of quotes removed
  EXPECT_EQ(pm.FindItem("VELKAPP"), -1);
}

// A shell that lists its groups without describing them still gets the
// item on every installation (it can't be found there, so it is added again
// in its place); a group it does not list is not taken for the current one.
TEST_F(ShellLinks, ProgramManagerThatOnlyListsGroupsStillGetsTheItem) {
  // Group requests get no answer, so the item is never seen: each run adds it again, ItemCount
  // stays 0, and the group created is still current.
  progman->describesGroups = false;
  TInstallMainLink* link = Link(File("velkapp.exe"));
  link->Method = mtProgramManager;
  const std::string addItem =
      "[AddItem(\"C:\\Arquivos de programas\\Velk\\velkapp.exe\" ,velkapp,,0,,,\"C:\\Arquivos de programas\\Velk\",)]";
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    progman->log.clear();
    link->Install();
    ASSERT_FALSE(progman->log.empty());
    EXPECT_EQ(progman->log.back(), addItem);
    EXPECT_EQ(shell.pm.CurrentGroup(), "Velk Eletrônica Pro");
    EXPECT_EQ(shell.pm.ItemCount(), 0);
  }
  // A group that the server does not list is not selected, so the current group becomes empty.
  shell.pm.SelectGroup("Velk");
  EXPECT_EQ(shell.pm.CurrentGroup(), "");
}

TEST_F(ShellLinks, ProgramManagerErrorsKeepTheirTextsWhole) {
  // A failed Open raises EAIPMCannotOpen.
  progman->running = false;
  TInstallMainLink* link = Link(File("velkapp.exe"));
  link->Method = mtProgramManager;
  try {
    link->Install();
    ADD_FAILURE();
  } catch (const EAIPMCannotOpen& e) {
    EXPECT_STREQ(e.what(), "The TProgramManager object was unable to establish a link with Program Manager");
  }
  progman->running = true;
  progman->refuse = "[AddItem(";
  shell.pm.CreateGroup("Velk");
  try {
    // The refused AddItem raises EAIPMCannotAddItem; the '%' in the item name stays in the
    // message, which also names the group and the arguments and keeps the item in ItemName.
    shell.pm.AddItem("\"c.exe\"", "100% Velk", "", "", 0, "");
    ADD_FAILURE();
  } catch (const EAIPMCannotAddItem& e) {
    EXPECT_STREQ(e.what(), "The TProgramManager object was unable to add the following program item: 100% Velk to the "
                           "following group: Velk. The arguments passed to  Program Manager were: \"c.exe\"");
    EXPECT_EQ(e.ItemName, "100% Velk");
  }
  Strings groups;
  // GetGroups reads the server's "Groups" list, which holds only the group created above.
  shell.pm.GetGroups(groups);
  EXPECT_EQ(groups, (Strings{"Velk"}));
}

}  // namespace
