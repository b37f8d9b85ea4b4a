#include "setup_configuration.h"

#include <map>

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

namespace velk::installer {

namespace {

// The database engine's installer library travels in the loader archive.
constexpr char kEngineInstallerLibrary[] = "IDAPINST.DLL";

// A component name from a file name: "if" and its letters and digits.
std::string FileComponentName(const std::string& fileName) {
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
  if (!bytes) return {};
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

}  // namespace

// The pages ask the driver whether a cancel is meant; the driver's own
// events decide. The pages' picture is the program's bitmap resource
// "INSTALLTHEME1", loaded once; each page shows a copy of it.
class SetupConfiguration::WizardLink : public WizardDriver {
 public:
  explicit WizardLink(TInstall& install)
      : install_(install),
        theme_(static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), "INSTALLTHEME1", IMAGE_BITMAP, 0, 0, 0))) {
    SetCurrentWizardDriver(this);
  }
  ~WizardLink() override {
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
  config_.SetSpecifiers(&specifiers_);
  specifiers_.EnsureStandardSpecifiers();
  TTranslator* translator = CreateMainTranslator(&form);
  // Portuguese in the Western character set, so accents draw as they are.
  for (int i = 0; i < translator->LanguageCount(); ++i)
    if (LanguageAt(i) == qlPortugese) translator->Languages(i).Font.Charset = 0;
  DestDirSpecifier* containerDest = specifiers_.ContainerDestDir();

  // The links and the registry entries work through Windows' services.
  shell_ = std::make_unique<WindowsShell>(&SpecifierDestDir::Of(*FindSpecifier(ClassOf<TpsProgramMenu>())),
                                          containerDest);
  SetShell(shell_.get());
  Items().registry = &itemRegistry_;

  config_.BeginLoading();
  install_ = config_.Make<TInstall>(host);
  Items().information = [this]() -> std::optional<InstallInformation> {
    return InstallInformation{install_->Information.CompanyName, install_->Information.ProductName,
                              install_->Information.Version};
  };
  const InstallLayout& layout = ProductLayout();
  install_->SetName("Install1");
  install_->SetDestDirType(&SpecifierDestDir::Of(*FindSpecifier(ClassOf<TpsProgramFiles>())));
  install_->SetDestDir(layout.product.folder);
  install_->Information = {layout.product.company, layout.product.name, layout.product.version};
  install_->SetUseLoadingProgram(true);
  install_->RebootFlag = false;
  install_->SetHideMainForm(false);
  install_->BuildInfo.OCXName = "qwsetup";
  install_->BuildInfo.SignCode = false;
  // From the kit's folder when a build runs on a machine that has the kit;
  // at install time only the name counts (the cleanup removes it by name).
  const std::string kit = FindQuorvelDirectory(false);
  install_->SetPresetupFiles({kit.empty() ? kEngineInstallerLibrary : kit + "\\" + kEngineInstallerLibrary});
  MakeTree(layout);

  if (withWizard) {
    wizardLink_ = std::make_unique<WizardLink>(*install_);
    // One manager per phase, made before the pages, which find theirs by type.
    std::vector<TDialogManager*> managers;
    const TManagerType phases[] = {dmBeforeInstall, dmAfterGoodInstall, dmAfterBadInstall,
                                   dmDuringCopyFiles, dmChangeDisk,      dmReboot};
    for (TManagerType phase : phases) {
      auto* manager = config_.Make<TDialogManager>();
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
    page(config_.Make<TWelcomeDlg>(), "WelcomeDlg", managers[0], 10);
    auto* license = config_.Make<TLicenseDlg>();
    license->LicenseAgreement = SplitLines(ResourceText(kLicenseResource));
    page(license, "LicenseDlg", managers[0], 20);
    auto* readme = config_.Make<TReadmeDlg>();
    readme->ReadmeText = SplitLines(ResourceText(kReadmeResource));
    page(readme, "ReadmeDlg", managers[0], 30);
    page(config_.Make<TCopyFileDlg>(), "CopyFileDlg", managers[3], 0);
    page(config_.Make<TGoodInstallationDlg>(), "GoodInstallationDlg", managers[1], 10);
    page(config_.Make<TBadInstallationDlg>(), "BadInstallationDlg", managers[2], 10);
    page(config_.Make<TRebootDlg>(), "RebootDlg", managers[5], 10);
    page(config_.Make<TInstallStatusDlg>(), "InstallStatusDlg", nullptr, 0);
  }
  if (extend) extend(*this);
  config_.EndLoading();
}

void SetupConfiguration::MakeTree(const InstallLayout& layout) {
  DestDirSpecifier* containerDest = specifiers_.ContainerDestDir();
  std::map<std::string, TFileContainer*> containers;
  for (const LayoutContainer& row : layout.containers) {
    TFileContainer* c = row.kind == ContainerKind::Group ? static_cast<TFileContainer*>(config_.Make<TInstallGroup>())
                                                          : config_.Make<TInstallDirectory>();
    c->SetName(row.name);
    c->Description = row.description;
    c->SetContainer(row.parent.empty() ? static_cast<TInstallContainer*>(install_) : containers.at(row.parent));
    c->SetDestDirType(containerDest);
    c->SetDestDir(row.destDir);
    c->SetArchiveFileType(&StandardContainerArchiveSpecifier());
    c->SetInstallTypes({itFull, itDefault, itCompact});
    containers[row.name] = c;
  }

  // Each file is found in the archive by its path under the source folder.
  std::map<std::string, TCustomInstallFile*> files;
  int nextId = 1;
  for (const LayoutFile& row : layout.files) {
    TCustomInstallFile* f = row.kind == FileKind::Uninstaller ? config_.Make<TUninstallEXE>()
                                                              : config_.Make<TCustomInstallFile>();
    f->SetName(row.kind == FileKind::Uninstaller ? "ifUninstallEXE" : FileComponentName(row.name));
    f->FileName = row.name;
    f->IncludeFromDir = row.folder.empty() ? kSourceFolder : std::string(kSourceFolder) + "\\" + row.folder;
    f->OverwriteMode = row.mode;
    f->UniqueID = nextId++;
    f->SetContainer(containers.at(row.directory));
    f->SetDestDirType(containerDest);
    f->SetArchiveFileType(&StandardContainerArchiveSpecifier());
    f->SetInstallTypes({itFull, itDefault, itCompact});
    files.emplace(row.name, f);
  }

  for (const LayoutRegistryEntry& row : layout.registry) {
    auto* registry = config_.Make<TInstallRegistry>();
    registry->SetName(row.name);
    registry->SetContainer(install_);
    registry->SetKeySpecifierType(ksAbsolute);
    registry->RootKey = hkLocalMachine;
    registry->SetKey(row.key);
    TRegistryEntry& entry = registry->Entries().Add();
    entry.Ident = row.ident;
    entry.EntryType = retText;
    entry.SetText(row.text);
    entry.SetPathSpecifier(containers.at(row.pathOf)->PathSpecifier());
  }

  // The Start-menu folder, named after the product, with its links.
  auto* mainFolder = config_.Make<TMainLinkGroup>();
  mainFolder->SetName("MainFolder");
  mainFolder->SetContainer(install_);
  for (const LayoutLink& row : layout.links) {
    auto* l = config_.Make<TInstallMainLink>();
    l->SetName(row.name);
    l->SetLinkName(row.linkName);
    l->SetObjectLocationType(&StandardObjectLink());
    l->SetObjectLink(files.at(row.target));
    l->HotKey = 0;
    l->Parameters = row.productArgument ? "\"" + layout.product.name + "\"" : "";
    l->SetInstallTypes({itFull, itDefault, itCompact});
  }
}

SetupConfiguration::~SetupConfiguration() {
  config_.Clear();
  SetShell(nullptr);
  Items() = ItemServices{};
}

}  // namespace velk::installer
