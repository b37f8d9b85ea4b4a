// Path specifiers under Wine: the standard set and its lists, the texts and
// checks, the main archive's path with and without -e, ExpandPercentP, and
// the machine's own folders from the registry.
#include "velk/installer/path_specifiers.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

namespace {

using namespace velk::installer;
using velk::ui::Component;

// Returns fixed folders for the tests. Some end in a backslash and some don't, so the tests can
// check what Resolve does with each; `dll_path` is set per case.
class FakeFolders : public PathFolders {
 public:
  std::string dll_path;
  std::string BDEDLLPathValue() override { return dll_path; }
  std::string ProgramFilesDir() override { return "C:\\Arquivos de programas\\"; }
  std::string CommonFilesDir() override { return "C:\\Arquivos de programas\\Common Files"; }
  std::string DesktopDir() override { return "C:\\Windows\\Desktop\\"; }
  std::string ProgramsMenuDir() override { return "C:\\Windows\\Startmen\\Programs"; }
  std::string StartMenuDir() override { return "C:\\Windows\\Startmen"; }
  std::string StartupDir() override { return "C:\\Windows\\Startmen\\Programs\\Startup"; }
  std::string SystemDir() override { return "C:\\Windows\\system32\\"; }
  std::string WindowsDir() override { return "C:\\Windows"; }
};

// The kind and the file-related flag are public so that one container can be switched through
// every case.
class FakeContainer : public PathContainer {
 public:
  Kind kind = kGroup;
  bool file_related = true;
  Kind ContainerKind() const override { return kind; }
  bool IsFileRelated() const override { return file_related; }
  std::string Description() const override { return "Programas"; }
  std::string ComponentName() const override { return "grupo1"; }
  std::string GetDestDir() override { return "C:\\Velk\\Programas\\"; }
  std::string GetArchivePath() override { return "C:\\setup\\files.1"; }
};

// A Component that is also a PathClient. Its container may be null, which the container specifiers
// must refuse.
class FakeObject : public Component, public PathClient {
 public:
  FakeObject(Component* owner, PathContainer* container, const char* name) : Component(owner), container_(container) {
    SetName(name);
  }
  PathContainer* Container() const override { return container_; }

 private:
  PathContainer* container_;
};

// `self`, `loader` and `e_text` are set per test to choose the installation component, whether the
// loader started it, and the "-e" name.
class FakeInstall : public PathInstallation {
 public:
  Component* self = nullptr;
  bool loader = false;
  std::string e_text;
  const Component* InstallComponent() const override { return self; }
  std::string SourceDir() override { return "C:\\origem"; }
  std::string DestDir() override { return "C:\\Velk\\"; }
  bool StartedByLoader() const override { return loader; }
  std::string SelfExtractingName() const override { return e_text; }
};

class PathSpecifiers : public ::testing::Test {
 protected:
  // The fakes are installed before any specifier exists, and the global list must start empty, so
  // a test never sees specifiers left over from an earlier one.
  void SetUp() override {
    SetPathFolders(&folders);
    SetInstallation(&install);
    ASSERT_EQ(PathSpecifierList().Count(), 0);
  }
  void TearDown() override {
    // Destroying the form destroys the specifiers it owns, and the checks below expect that to
    // remove them from both global lists.
    form.reset();
    SetPathFolders(nullptr);
    SetInstallation(nullptr);
    EXPECT_EQ(PathSpecifierList().Count(), 0) << "freed specifiers leave the list";
    EXPECT_EQ(StandardPathSpecList().Count(), 0);
  }
  template <class T>
  T& Make() {
    // Passing true creates the specifier only if none of that class exists yet; the created one is
    // then found through the global list.
    CreateStandardPathSpecifier(ClassOf<T>(), nullptr, form.get(), true);
    return *dynamic_cast<T*>(FindSpecifier(ClassOf<T>()));
  }
  // Returns the message of any std::exception thrown by `f`, or "no error" when nothing is thrown.
  std::string Error(const std::function<void()>& f) {
    try {
      f();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  }

  FakeFolders folders;
  FakeInstall install;
  std::unique_ptr<Component> form = std::make_unique<Component>(nullptr);
};

TEST_F(PathSpecifiers, StandardSetIsMadeOnceInItsOrderWithItsNames) {
  // The standard set is 14 specifiers, created in the order of the names below.
  CreateStandardPathSpecifiers(nullptr, form.get(), true);
  const char* names[] = {"psBDEDLL", "psCommonFiles", "psContainerArchiveFile", "psContainerDestDir",
                         "psDesktopMenu", "psInstallSource", "psMainInstall", "psProgramFiles", "psProgramMenu",
                         "psStartMenu", "psStartupMenu", "psSystem", "psMainArchiveFile", "psWindow"};
  ASSERT_EQ(form->ComponentCount(), 14);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(form->Components(i)->Name(), names[i]);
  EXPECT_EQ(StandardPathSpecList().Count(), 14);

  Component second_form(nullptr);
  CreateStandardPathSpecifiers(nullptr, &second_form, true);
  // The "only if missing" check consults the global list, so another form gets nothing while the
  // first form's set exists.
  EXPECT_EQ(second_form.ComponentCount(), 0) << "onlyIfMissing looks at the global list";
  CreateStandardPathSpecifiers(nullptr, form.get(), false);
  // With false, a second full set is made on the same form, and each name gets the suffix 1
  // because the plain names are taken.
  EXPECT_EQ(form->ComponentCount(), 28);
  EXPECT_EQ(form->Components(14)->Name(), "psBDEDLL1");
  CreateStandardPathSpecifiers(nullptr, nullptr, false);
  // With no owner nothing is created, and the list stays at 28.
  EXPECT_EQ(PathSpecifierList().Count(), 28) << "nothing without an owner";
}

TEST_F(PathSpecifiers, FindSpecifierTakesDerivedClassesInCreationOrder) {
  EXPECT_EQ(Error([] { FindSpecifier(ClassOf<TStandardPathSpecifier>()); }), "Could not find the path specifier");
  // Created before the standard set, so a lookup by the base class finds this one first.
  auto* own = new TPathSpecifier(form.get());
  CreateStandardPathSpecifiers(nullptr, form.get(), true);
  EXPECT_EQ(FindSpecifier(ClassOf<TCustomPathSpecifier>()), own);
  // A lookup by a base class returns the first specifier created that derives from it: here
  // psBDEDLL, the first of the standard set.
  EXPECT_EQ(FindSpecifier(ClassOf<TStandardPathSpecifier>())->Name(), "psBDEDLL");
  EXPECT_EQ(FindSpecifier(ClassOf<TpsWindow>())->Name(), "psWindow");
  EXPECT_EQ(Error([] { PathSpecifierList().Add(nullptr); }), "Tried to add a nil object to the path specifier list");
}

TEST_F(PathSpecifiers, ConfigurableSpecifierTakesItsPathFromTheEvent) {
  TPathSpecifier own(form.get());
  EXPECT_EQ(own.GetDescription(), "My cool new path specifier");
  EXPECT_EQ(own.GetCaptionFor(nullptr), "My cool new path specifier");
  // With no path event set, Resolve gives an empty path.
  EXPECT_EQ(own.Resolve(form.get()), "");
  // The event receives the component being resolved, so resolving the form yields "D:\x\1".
  own.OnGetPath() = [&](Component* c, std::string& path) { path = "D:\\x\\" + std::to_string(c == form.get()); };
  EXPECT_EQ(own.Resolve(form.get()), "D:\\x\\1");
}

TEST_F(PathSpecifiers, MachineFoldersWithoutTrailingBackslashButTheEnginesAsRead) {
  CreateStandardPathSpecifiers(nullptr, form.get(), true);
  const struct {
    const PathSpecifierClass& cls;
    const char* path;
    const char* description;
    const char* caption;
  } cases[] = {
      {ClassOf<TpsCommonFiles>(), "C:\\Arquivos de programas\\Common Files",
       "Path of the common files directory under the program files directory", "Common files"},
      {ClassOf<TpsDesktopMenu>(), "C:\\Windows\\Desktop", "Path of the Desktop", "Desktop"},
      {ClassOf<TpsProgramFiles>(), "C:\\Arquivos de programas", "Path of the program files directory", "Program files"},
      {ClassOf<TpsProgramMenu>(), "C:\\Windows\\Startmen\\Programs", "Path of the Programs folder under the Start Menu",
       "Program menu"},
      {ClassOf<TpsStartMenu>(), "C:\\Windows\\Startmen", "Path of Start Menu", "Start menu"},
      {ClassOf<TpsStartupMenu>(), "C:\\Windows\\Startmen\\Programs\\Startup",
       "Path of the Startup folder in the Programs folder under the Start Menu", "Startup menu"},
      {ClassOf<TpsSystem>(), "C:\\Windows\\system32", "Path of system directory", "System dir"},
      {ClassOf<TpsWindow>(), "C:\\Windows", "Path of the Windows directory", "Windows dir"},
      {ClassOf<TpsBDEDLL>(), "C:\\Arquivos de programas\\Borland\\Common Files\\BDE", "Borland Database Engine DLL Path",
       "BDE DLL"},
  };
  for (const auto& c : cases) {
    TCustomPathSpecifier* s = FindSpecifier(c.cls);
    // Resolve drops a trailing backslash: "C:\Windows\system32\" comes back as
    // "C:\Windows\system32". Since dll_path is still empty, the engine specifier gives the
    // fallback under program files.
    EXPECT_EQ(s->Resolve(form.get()), c.path) << c.cls.name;
    EXPECT_EQ(s->GetDescription(), c.description) << c.cls.name;
    EXPECT_EQ(s->GetCaption(), c.caption) << c.cls.name;
    // For a component, the caption is the full description rather than the short caption.
    EXPECT_EQ(s->GetCaptionFor(form.get()), c.description) << c.cls.name;
  }
  TCustomPathSpecifier* bde = FindSpecifier(ClassOf<TpsBDEDLL>());
  const std::pair<const char*, const char*> dll_paths[] = {
      {"C:\\BDEX;C:\\BDEY", "C:\\BDEX"},
      {"C:\\BDE\\", "C:\\BDE\\"},
      {";C:\\BDEY", "C:\\BDEY"},        // an empty first field is no folder
      {" ;;C:\\BDEY;", "C:\\BDEY"},
      {";", "C:\\Arquivos de programas\\Borland\\Common Files\\BDE"},
  };
  for (const auto& [value, folder] : dll_paths) {
    folders.dll_path = value;
    EXPECT_EQ(bde->Resolve(nullptr), folder) << value;
  }
}

TEST_F(PathSpecifiers, MainArchiveFileWithAndWithoutTheLoader) {
  auto& main = Make<TpsMainArchiveFile>();
  // Without the loader, the path is the source folder followed by "\files.1".
  EXPECT_EQ(main.Resolve(nullptr), "C:\\origem\\files.1");
  main.ArchiveFolder = "E:\\";
  EXPECT_EQ(main.Resolve(nullptr), "E:\\files.1") << "after a disk change";
  // A folder of only blanks counts as unset, so the source folder is used again.
  main.ArchiveFolder = "   ";
  EXPECT_EQ(main.Resolve(nullptr), "C:\\origem\\files.1");
  install.loader = true;
  install.e_text = "  setup.exe ";
  // With the loader, the -e name is trimmed. A bare name is taken inside the source folder; a full
  // path is used as it stands.
  EXPECT_EQ(main.Resolve(nullptr), "C:\\origem\\setup.exe");
  install.e_text = "D:\\instalar\\setup.exe";
  EXPECT_EQ(main.Resolve(nullptr), "D:\\instalar\\setup.exe");
  install.e_text = "  ";
  EXPECT_EQ(Error([&] { main.Resolve(nullptr); }),
            "You forgot to pass in the name of the self-extracting executable. Usage example: \"-eSetup.exe\"");
  SetInstallation(nullptr);
  // The form has no name, so the message ends with "for ".
  EXPECT_EQ(Error([&] { main.Resolve(form.get()); }),
            "There is no TInstall component so the path specifier could not be expanded for ");
}

TEST_F(PathSpecifiers, InstallationFolders) {
  auto& source = Make<TpsInstallSource>();
  auto& dest = Make<TpsMainInstall>();
  // Both folders come back without the trailing backslash the fake returns for the destination.
  EXPECT_EQ(source.Resolve(nullptr), "C:\\origem");
  EXPECT_EQ(dest.Resolve(nullptr), "C:\\Velk");
  Component install_component(form.get());
  install_component.SetName("Install1");
  install.self = &install_component;
  // The destination specifier refuses to resolve for the installation's own component.
  EXPECT_EQ(Error([&] { dest.Resolve(&install_component); }),
            "Cannot use the ddMainInstallDir path specifier for a TInstall component");
  SetInstallation(nullptr);
  Component other(form.get());
  other.SetName("Outro");
  EXPECT_EQ(Error([&] { source.Resolve(&other); }),
            "There is no TInstall component so the path specifier could not be expanded for Outro");
}

TEST_F(PathSpecifiers, ContainerSpecifiersTextsChecksAndFallback) {
  auto& dest = Make<TpsContainerDestDir>();
  auto& archive = Make<TpsContainerArchiveFile>();
  Component plain(form.get());
  plain.SetName("Botao");
  FakeObject orphan(form.get(), nullptr, "arquivo1");
  // A component that is not a PathClient fails before the container check, and an object with no
  // container fails on each specifier with that specifier's own name.
  EXPECT_EQ(Error([&] { dest.Resolve(&plain); }),
            "Botao must be a TInstallObject to use the psContainerDestDir path specifier");
  EXPECT_EQ(Error([&] { dest.Resolve(&orphan); }),
            "Cannot use ddContainerDestDir for arquivo1 unless you assign a Container");
  EXPECT_EQ(Error([&] { archive.Resolve(&orphan); }),
            "Cannot use ddContainerArchiveFile for arquivo1 unless you assign a Container");
  EXPECT_EQ(dest.GetDescriptionFor(&orphan), "Path of the group (container)");
  EXPECT_EQ(dest.GetCaptionFor(&plain), "Path of the group (container)");

  FakeContainer container;
  FakeObject object(form.get(), &container, "arquivo2");
  // The container's destination loses its trailing backslash; its archive path comes back as
  // given.
  EXPECT_EQ(dest.Resolve(&object), "C:\\Velk\\Programas");
  EXPECT_EQ(archive.Resolve(&object), "C:\\setup\\files.1");
  const struct {
    PathContainer::Kind kind;
    const char* description;
    const char* caption;
  } kinds[] = {{PathContainer::kInstall, "Main installation directory", "Main installation directory"},
               {PathContainer::kGroup, "Path of the <Programas> group", "<Programas>"},
               {PathContainer::kFileContainer, "Path of the <Programas> directory", "<Programas>"},
               {PathContainer::kOther, "Path of the <grupo1> group", "<grupo1>"}};
  for (const auto& k : kinds) {
    container.kind = k.kind;
    EXPECT_EQ(dest.GetDescriptionFor(&object), k.description);
    EXPECT_EQ(dest.GetCaptionFor(&object), k.caption);
  }
  container.file_related = false;
  // The archive specifier also requires a file-related container, while the destination specifier
  // does not.
  EXPECT_EQ(Error([&] { archive.Resolve(&object); }),
            "Cannot use the ddContainerArchiveFile path specifier for arquivo2 because the Container is not a "
            "TFileRelated descendant");
}

// The engine's folder from this machine's registry, and its fallback.
TEST_F(PathSpecifiers, EngineFolderFromTheRegistryAndItsFallback) {
  // With no fake folders installed, the specifiers read the real folders from the Wine prefix's
  // registry.
  SetPathFolders(nullptr);
  auto& bde = Make<TpsBDEDLL>();
  const char* key = "Software\\Borland\\Database Engine";
  HKEY h;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr), ERROR_SUCCESS);
  const char value[] = "C:\\BDEX;C:\\BDEY";
  // The size passed includes the NUL, as REG_SZ data expects.
  ASSERT_EQ(RegSetValueExA(h, "DLLPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value), ERROR_SUCCESS);
  EXPECT_EQ(bde.Resolve(nullptr), "C:\\BDEX");
  // Once the value is removed, Resolve falls back to the folder under the machine's program files,
  // as the check below expects.
  RegDeleteValueA(h, "DLLPath");
  RegCloseKey(h);
  const std::string program_files = Make<TpsProgramFiles>().Resolve(nullptr);
  ASSERT_FALSE(program_files.empty());
  EXPECT_EQ(bde.Resolve(nullptr), program_files + "\\Borland\\Common Files\\BDE");
  EXPECT_EQ(program_files, "C:\\Program Files") << "the prefix's own folder";
}

// Both %p and %P become the path, %% becomes one %, and a % before any other character is dropped
// while that character stays. A % at the very end is dropped. For example, "%p\%%\%x" gives
// "<p>\%\x".
TEST(ExpandPercentP, ReplacesPathPercentAndDropsLonePercents) {
  const struct {
    const char* templ;
    const char* expected;
  } cases[] = {{"%p\\%%\\%x", "<p>\\%\\x"}, {"%P", "<p>"}, {"a%", "a"}, {"%%p", "%p"}, {"", ""}, {"100%%", "100%"}};
  for (const auto& c : cases) EXPECT_EQ(ExpandPercentP(c.templ, "<p>"), c.expected) << c.templ;
}

}  // namespace
