/*
 * Builds the installation tree the driver runs: the install component, its nested groups and
 * folders of files, a registry entry, three Start-menu links and, when the wizard is wanted, one
 * dialog manager per phase together with its pages. Every component is made through config_
 * between BeginLoading and EndLoading, and the optional extension runs inside that window. The
 * shell and the registry services are set through SetShell and Items() for as long as the object
 * lives, and the destructor takes them back after the tree has been cleared.
 */
#include "setup_configuration.h"

#include <algorithm>

#include "velk/installer/copy_status.h"
#include "velk/installer/install_file.h"
#include "velk/installer/install_groups.h"
#include "velk/installer/install_registry.h"
#include "velk/installer/kit_directory_win.h"
#include "velk/installer/routines_strings.h"
#include "velk/installer/shell_links.h"
#include "velk/installer/translator_component.h"
#include "velk/installer/windows_items.h"
#include "velk/installer/wizard_pages.h"
#include "velk/lines.h"
#include "velk/model/tables.h"
#include "velk/text_case.h"

namespace velk::installer {

namespace {

// The database engine's installer library travels in the loader archive.
constexpr char kEngineInstallerLibrary[] = "IDAPINST.DLL";

// A component name from a file name: "if" and its letters and digits.
std::string FileComponentName(const std::string& fileName) {
  // Only ASCII letters and digits are kept after the prefix. "velk.ini" gives "ifvelkini", and an
  // accented letter drops out, so "Licença.txt" gives "ifLicenatxt". Two names that differ only in
  // other characters therefore give the same result.
  std::string name = "if";
  for (char c : fileName)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) name += c;
  return name;
}

// A text the program carries as an RCDATA resource ("" when missing).
std::string ResourceText(const char* name) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  HGLOBAL resource = found ? LoadResource(module, found) : nullptr;
  const void* bytes = resource ? LockResource(resource) : nullptr;
  // Each failure here (no resource found, not loaded, not locked) yields an empty string rather
  // than an error.
  if (!bytes) return {};
  // The length is the resource's own size, not the position of a terminating null.
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

}  // namespace

// The pages ask the driver whether a cancel is meant; the driver's own
// events decide. The pages' picture is the program's bitmap resource
// "INSTALLTHEME1", loaded once; each page shows a copy of it.
class SetupConfiguration::WizardLink : public WizardDriver {
 public:
  // Making the link sets it as the current wizard driver, so pages made after it reach this
  // object. The bitmap loads at its stored size.
  explicit WizardLink(TInstall& install)
      : install_(install),
        theme_(static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), "INSTALLTHEME1", IMAGE_BITMAP, 0, 0, 0))) {
    SetCurrentWizardDriver(this);
  }
  ~WizardLink() override {
    // The current driver is cleared only if it is still this one, so a driver set later stays in
    // place. theme_ is null if the bitmap failed to load.
    if (CurrentWizardDriver() == this) SetCurrentWizardDriver(nullptr);
    if (theme_) DeleteObject(theme_);
  }
  bool ConfirmCancel() override { return install_.ConfirmCancel(); }
  HBITMAP DialogThemeBitmap() override { return theme_; }

 private:
  TInstall& install_;
  HBITMAP theme_;
};

SetupConfiguration::SetupConfiguration(ui::Form& form, DriverHost& host, bool withWizard, const Extension& extend)
    : specifiers_(form) {
  // The specifiers go on the configuration before any component is made, because the components
  // below refer to them.
  config_.SetSpecifiers(&specifiers_);
  specifiers_.EnsureStandardSpecifiers();
  TTranslator* translator = CreateMainTranslator(&form);
  // Portuguese in the Western character set, so accents draw as they are.
  for (int i = 0; i < translator->LanguageCount(); ++i)
    if (LanguageAt(i) == qlPortugese) translator->Languages(i).Font.Charset = 0;
  DestDirSpecifier* containerDest = specifiers_.ContainerDestDir();
  const std::string source = kSourceFolder;

  // The links and the registry entries work through Windows' services.
  shell_ = std::make_unique<WindowsShell>(&SpecifierDestDir::Of(*FindSpecifier(ClassOf<TpsProgramMenu>())),
                                          containerDest);
  SetShell(shell_.get());
  // Items().registry points at a member of this object, which is why the destructor resets
  // Items().
  Items().registry = &itemRegistry_;

  config_.BeginLoading();
  install_ = config_.Make<TInstall>(host);
  // The lambda reads install_ each time it is called, so it returns whatever Information holds at
  // that moment, including the values set a few lines below.
  Items().information = [this]() -> std::optional<InstallInformation> {
    return InstallInformation{install_->Information.CompanyName, install_->Information.ProductName,
                              install_->Information.Version};
  };
  install_->SetName("Install1");
  install_->SetDestDirType(&SpecifierDestDir::Of(*FindSpecifier(ClassOf<TpsProgramFiles>())));
  install_->SetDestDir("\\Marbeck");
  install_->Information = {"Marbeck", "Velk Eletrônica Pro", "3.00"};
  install_->SetUseLoadingProgram(true);
  install_->RebootFlag = false;
  install_->SetHideMainForm(false);
  install_->BuildInfo.OCXName = "qwsetup";
  install_->BuildInfo.SignCode = false;
  // From the kit's folder when a build runs on a machine that has the kit;
  // at install time only the name counts (the cleanup removes it by name).
  const std::string kit = FindQuorvelDirectory(false);
  // With no kit folder found, the library is given by its bare name. With a kit folder K, it
  // becomes K\IDAPINST.DLL.
  install_->SetPresetupFiles({kit.empty() ? kEngineInstallerLibrary : kit + "\\" + kEngineInstallerLibrary});

  // Every container goes under the container destination specifier, uses the standard archive type
  // and belongs to all three install types. Only its name, description, parent and subfolder
  // differ.
  auto container = [&](TFileContainer* c, const std::string& name, const std::string& description,
                       TInstallContainer* in, const std::string& destDir) {
    c->SetName(name);
    c->Description = description;
    c->SetContainer(in);
    c->SetDestDirType(containerDest);
    c->SetDestDir(destDir);
    c->SetArchiveFileType(&StandardContainerArchiveSpecifier());
    c->SetInstallTypes({itFull, itDefault, itCompact});
  };
  int nextId = 1;
  auto placeFile = [&](TCustomInstallFile* f, TFileContainer* in, const std::string& folder, const std::string& name,
                       TOverwriteType mode) {
    f->SetName(FileComponentName(name));
    f->FileName = name;
    f->IncludeFromDir = folder;
    f->OverwriteMode = mode;
    // nextId counts across every file made through placeFile, the uninstaller included, so the IDs
    // run 1, 2, 3 and so on in the order the files are created.
    f->UniqueID = nextId++;
    f->SetContainer(in);
    f->SetDestDirType(containerDest);
    f->SetArchiveFileType(&StandardContainerArchiveSpecifier());
    f->SetInstallTypes({itFull, itDefault, itCompact});
    return f;
  };
  auto file = [&](TFileContainer* in, const std::string& folder, const std::string& name, TOverwriteType mode) {
    return placeFile(config_.Make<TCustomInstallFile>(), in, folder, name, mode);
  };

  auto* group = config_.Make<TInstallGroup>();
  container(group, "Group", "VelkE 300 Pro", install_, "\\VelkE 300 Pro");
  auto* directory = config_.Make<TInstallDirectory>();
  container(directory, "Directory", "VelkE 300 Pro_1", group, "");
  TCustomInstallFile* program = file(directory, source, "velkapp.exe", owAlways);
  file(directory, source, "velk.ini", owAlways);
  // The legend F2 shows, beside the program.
  file(directory, source, "legenda.rtf", owAlways);
  file(directory, source, kReadmeFile, owAlways);
  file(directory, source, kLicenseFile, owAlways);

  auto* miscellaneous = config_.Make<TInstallDirectory>();
  container(miscellaneous, "idMiscellaneous", "Uninstall", group, "");
  auto* uninstaller = config_.Make<TUninstallEXE>();
  // placeFile gives the uninstaller an ID and the name "ifuninstallexe", which the next line
  // replaces with a fixed one.
  placeFile(uninstaller, miscellaneous, source, kUninstallProgram, owAlways);
  uninstaller->SetName("ifUninstallEXE");
  uninstaller->Order = -1;

  auto* dataGroup = config_.Make<TInstallGroup>();
  container(dataGroup, "Group1", "Dados", group, "\\Dados");
  auto* dataDirectory = config_.Make<TInstallDirectory>();
  container(dataDirectory, "Directory1", "Dados_1", dataGroup, "");
  const std::vector<std::string> userTables = model::TableFileNames(true);
  // Each table is checked against userTables, ignoring ASCII case, and a match is installed with
  // owNever.
  for (const std::string& table : model::TableFileNames()) {
    const bool userMaintained = std::any_of(userTables.begin(), userTables.end(),
                                            [&](const std::string& t) { return EqualNoCaseAscii(t, table); });
    // A reinstall keeps the repair cases, stock, orders and cross-reference.
    file(dataDirectory, source + "\\dados", table, userMaintained ? owNever : owAlways);
  }

  auto* helpGroup = config_.Make<TInstallGroup>();
  container(helpGroup, "Group2", "Help", group, "\\Help");
  auto* helpDirectory = config_.Make<TInstallDirectory>();
  container(helpDirectory, "Directory2", "Help_1", helpGroup, "");
  TCustomInstallFile* overview = nullptr;
  for (const char* page : kHelpPages) {
    TCustomInstallFile* f = file(helpDirectory, source + "\\Help", page, owAlways);
    // overview keeps the first help page made, which is kHelpPages' first entry, and the help link
    // below points to it.
    if (!overview) overview = f;
  }
  auto* imagesGroup = config_.Make<TInstallGroup>();
  // The images group sits inside the help group, so its folder nests under Help.
  container(imagesGroup, "Group4", "Imagens", helpGroup, "\\Imagens");
  auto* imagesDirectory = config_.Make<TInstallDirectory>();
  container(imagesDirectory, "Directory4", "Imagens_1", imagesGroup, "");
  for (const char* picture : kHelpPictures) file(imagesDirectory, source + "\\Help\\Imagens", picture, owAlways);

  auto* libraryGroup = config_.Make<TInstallGroup>();
  container(libraryGroup, "Group3", "Biblioteca", group, "\\Biblioteca");
  auto* libraryDirectory = config_.Make<TInstallDirectory>();
  container(libraryDirectory, "Directory3", "Biblioteca_1", libraryGroup, "");
  file(libraryDirectory, source + "\\biblioteca", "leiame.rtf", owAlways);

  // Where the program went, for whoever looks for it.
  auto* registry = config_.Make<TInstallRegistry>();
  registry->SetName("InstallRegistry");
  registry->SetContainer(install_);
  registry->SetKeySpecifierType(ksAbsolute);
  registry->RootKey = hkLocalMachine;
  registry->SetKey(kProductKey);
  TRegistryEntry& folderEntry = registry->Entries().Add();
  folderEntry.Ident = "Program Files";
  folderEntry.EntryType = retText;
  folderEntry.SetText("%p");
  // The entry's value is tied to the path specifier of the top group, the folder that receives the
  // program's files.
  folderEntry.SetPathSpecifier(group->PathSpecifier());

  // The Start-menu folder, named after the product, with its three links.
  auto* mainFolder = config_.Make<TMainLinkGroup>();
  mainFolder->SetName("MainFolder");
  mainFolder->SetContainer(install_);
  // Each link points at an installed component, has no hot key and belongs to all three install
  // types.
  auto link = [&](const char* name, const char* linkName, TInstallContainer* target, const std::string& arguments) {
    auto* l = config_.Make<TInstallMainLink>();
    l->SetName(name);
    l->SetLinkName(linkName);
    l->SetObjectLocationType(&StandardObjectLink());
    l->SetObjectLink(target);
    l->HotKey = 0;
    l->Parameters = arguments;
    l->SetInstallTypes({itFull, itDefault, itCompact});
  };
  link("InstallMainLink1", "Velk Eletrônica.LNK", program, "");
  link("InstallMainLink2", "Ajuda do Velk Eletrônica.LNK", overview, "");
  // The uninstaller link passes the product name from Information as its argument, inside quotes,
  // so a name with spaces stays a single argument.
  link("InstallMainLink", "Desinstalar Velk Eletrônica.LNK", uninstaller, "\"" + install_->Information.ProductName + "\"");

  if (withWizard) {
    // The link becomes the current wizard driver before any page is made.
    wizardLink_ = std::make_unique<WizardLink>(*install_);
    // One manager per phase, made before the pages, which find theirs by type.
    std::vector<TDialogManager*> managers;
    const TManagerType phases[] = {dmBeforeInstall, dmAfterGoodInstall, dmAfterBadInstall,
                                   dmDuringCopyFiles, dmChangeDisk,      dmReboot};
    for (TManagerType phase : phases) {
      auto* manager = config_.Make<TDialogManager>();
      // The count taken before each push gives the suffix, so the managers are named
      // DialogManager, then DialogManager1 through DialogManager5.
      manager->SetName(managers.empty() ? "DialogManager" : "DialogManager" + std::to_string(managers.size()));
      manager->ManagerType = phase;
      manager->SetContainer(install_);
      managers.push_back(manager);
    }
    auto page = [&](TCustomBaseInstallDlg* dialog, const char* name, TDialogManager* manager, int order) {
      dialog->SetName(name);
      dialog->SetContainer(install_);
      dialog->SetDialogManager(manager);
      dialog->Order = order;
    };
    // The indexes follow the phases array: 0 is before install, 1 a good install, 2 a bad install,
    // 3 file copying and 5 reboot. The change-disk manager at index 4 gets no page here.
    page(config_.Make<TWelcomeDlg>(), "WelcomeDlg", managers[0], 10);
    auto* license = config_.Make<TLicenseDlg>();
    // ResourceText returns an empty string when the resource is missing, so the page's text is
    // then built from an empty string instead of failing.
    license->LicenseAgreement = SplitLines(ResourceText(kLicenseResource));
    page(license, "LicenseDlg", managers[0], 20);
    auto* readme = config_.Make<TReadmeDlg>();
    readme->ReadmeText = SplitLines(ResourceText(kReadmeResource));
    page(readme, "ReadmeDlg", managers[0], 30);
    page(config_.Make<TCopyFileDlg>(), "CopyFileDlg", managers[3], 0);
    page(config_.Make<TGoodInstallationDlg>(), "GoodInstallationDlg", managers[1], 10);
    page(config_.Make<TBadInstallationDlg>(), "BadInstallationDlg", managers[2], 10);
    page(config_.Make<TRebootDlg>(), "RebootDlg", managers[5], 10);
    // The status page gets a null manager, so it belongs to no phase.
    page(config_.Make<TInstallStatusDlg>(), "InstallStatusDlg", nullptr, 0);
  }
  // The extension runs while loading is still open, so what it adds is loaded together with the
  // rest.
  if (extend) extend(*this);
  config_.EndLoading();
}

SetupConfiguration::~SetupConfiguration() {
  // The tree is cleared first, while the shell and the registry service are still set. Only then
  // are they reset, so nothing is left pointing into this object.
  config_.Clear();
  SetShell(nullptr);
  Items() = ItemServices{};
}

}  // namespace velk::installer
