#include "setup_configuration.h"

#include <algorithm>

#include "velk/installer/copy_status.h"
#include "velk/installer/install_file.h"
#include "velk/installer/install_groups.h"
#include "velk/installer/kit_directory_win.h"
#include "velk/installer/routines_strings.h"
#include "velk/installer/translator_component.h"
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
// events decide.
class SetupConfiguration::WizardLink : public WizardDriver {
 public:
  explicit WizardLink(TInstall& install) : install_(install) { SetCurrentWizardDriver(this); }
  ~WizardLink() override {
    if (CurrentWizardDriver() == this) SetCurrentWizardDriver(nullptr);
  }
  bool ConfirmCancel() override { return install_.ConfirmCancel(); }
  HBITMAP DialogThemeBitmap() override { return nullptr; }

 private:
  TInstall& install_;
};

SetupConfiguration::SetupConfiguration(ui::Form& form, DriverHost& host, bool withWizard) : specifiers_(form) {
  config_.SetSpecifiers(&specifiers_);
  specifiers_.EnsureStandardSpecifiers();
  TTranslator* translator = CreateMainTranslator(&form);
  // Portuguese in the Western character set, so accents draw as they are.
  for (int i = 0; i < translator->LanguageCount(); ++i)
    if (LanguageAt(i) == qlPortugese) translator->Languages(i).Font.Charset = 0;
  DestDirSpecifier* containerDest = specifiers_.ContainerDestDir();
  const std::string source = kSourceFolder;

  config_.BeginLoading();
  install_ = config_.Make<TInstall>(host);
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
  install_->SetPresetupFiles({kit.empty() ? kEngineInstallerLibrary : kit + "\\" + kEngineInstallerLibrary});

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
  auto file = [&](TFileContainer* in, const std::string& folder, const std::string& name, TOverwriteType mode) {
    auto* f = config_.Make<TCustomInstallFile>();
    f->SetName(FileComponentName(name));
    f->FileName = name;
    f->IncludeFromDir = folder;
    f->OverwriteMode = mode;
    f->UniqueID = nextId++;
    f->SetContainer(in);
    f->SetDestDirType(containerDest);
    f->SetArchiveFileType(&StandardContainerArchiveSpecifier());
    f->SetInstallTypes({itFull, itDefault, itCompact});
  };

  auto* group = config_.Make<TInstallGroup>();
  container(group, "Group", "VelkE 300 Pro", install_, "\\VelkE 300 Pro");
  auto* directory = config_.Make<TInstallDirectory>();
  container(directory, "Directory", "VelkE 300 Pro_1", group, "");
  file(directory, source, "velkapp.exe", owAlways);
  file(directory, source, "velk.ini", owAlways);

  auto* dataGroup = config_.Make<TInstallGroup>();
  container(dataGroup, "Group1", "Dados", group, "\\Dados");
  auto* dataDirectory = config_.Make<TInstallDirectory>();
  container(dataDirectory, "Directory1", "Dados_1", dataGroup, "");
  const std::vector<std::string> userTables = model::TableFileNames(true);
  for (const std::string& table : model::TableFileNames()) {
    const bool userMaintained = std::any_of(userTables.begin(), userTables.end(),
                                            [&](const std::string& t) { return EqualNoCaseAscii(t, table); });
    // A reinstall keeps the repair cases, stock, orders and cross-reference.
    file(dataDirectory, source + "\\dados", table, userMaintained ? owNever : owAlways);
  }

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
  config_.EndLoading();
}

SetupConfiguration::~SetupConfiguration() { config_.Clear(); }

}  // namespace velk::installer
