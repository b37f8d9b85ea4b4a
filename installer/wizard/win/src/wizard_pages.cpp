/*
 * Builds the installer wizard's pages and the dialog components that bring them in.
 * TWizardPageForm lays out the frame every page shares: a 52-pixel button strip at the bottom, a
 * 136-pixel theme picture on the left, and a text panel where each page stacks its labels, spacers
 * and boxes from the top down. Each page's InitControls sets which of Back, Next and Finish show.
 * Each dialog component adds its form class to the wizard's page registry when built and removes
 * it when destroyed. Its AssignDialogProperties fills the page and binds the buttons to modal
 * results. RegisterWizardForms adds default registry entries and then withdraws most of them.
 */
#include "velk/installer/wizard_pages.h"

#include "velk/installer/folder_browser.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/routines_api.h"
#include "velk/installer/routines_expand_paths.h"
#include "velk/installer/routines_strings.h"
#include "velk/installer/specifier_dest_dir.h"
#include "velk/lines.h"
#include "velk/scope_guard.h"
#include "velk/ui/application.h"

namespace velk::installer {

namespace {

// Creates a control of type T under the given owner and parent, forwarding any extra constructor
// arguments, and sets its component name. The wizard window's PressCurrent finds the buttons by
// these names.
template <class T, class... Args>
T* Make(ui::Component* owner, ui::Control* parent, const char* name, Args&&... args) {
  T* control = new T(owner, parent, std::forward<Args>(args)...);
  control->SetName(name);
  return control;
}

// Every button sits 12 pixels down in the 52-high strip and is 33 pixels tall, so only the left
// edge and the width differ. glid goes to SetGLID beside the English text.
TTranslateBitBtn* MakeButton(ui::Component* owner, ui::Control* parent, const char* name, int glid,
                             const char* english, int left, int width) {
  auto* button = Make<TTranslateBitBtn>(owner, parent, name);
  button->SetText(english);
  button->SetGLID(glid);
  button->SetBounds(left, 12, width, 33);
  return button;
}

// May return null, so every caller below checks the result before using it.
InstallDriver* Driver() { return CurrentDriver(); }

}  // namespace

// ---- the shared layout ----
TWizardPageForm::TWizardPageForm(ui::Component* owner, const char* name, const char* caption, TManagerType manager,
                                 int order, Closing closing, int clientWidth, OnTop onTop)
    : TBaseInstallForm(owner) {
  SetName(name);
  SetText(caption);
  // The manager this page belongs to. BuildPages keeps a page that has no dialog component only
  // when this equals the current manager.
  DM = FindDialogManager(manager);
  Order = order;
  ui::Font font;
  font.Name = "Arial";
  font.Size = 8;
  font.FontColor = RGB(0, 0, 0);
  font.Charset = ANSI_CHARSET;
  SetFont(font);
  // Only a page shown as its own dialog sizes and centres itself. The client area becomes
  // clientWidth by 368, AdjustWindowRectEx adds the frame, and the leftover screen space is halved
  // on each side. Inside a wizard, TBaseInstallForm's constructor and BuildPages give the bounds.
  if (!Wizard()) {
    RECT frame{0, 0, clientWidth, 368};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(Handle(), GWL_EXSTYLE)));
    SetBounds((GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2,
              (GetSystemMetrics(SM_CYSCREEN) - (frame.bottom - frame.top)) / 2, frame.right - frame.left,
              frame.bottom - frame.top);
    if (onTop == OnTop::Yes) SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  auto* buttons = Make<ui::Panel>(this, this, "pnlButtons");
  buttons->SetBevelOuter(ui::Bevel::None);
  buttons->SetHeight(52);
  buttons->SetAlign(ui::Align::Bottom);
  auto* bevel = Make<ui::Panel>(this, buttons, "Bevel1");
  bevel->SetBevelOuter(ui::Bevel::Lowered);
  // A 2-pixel sunken line inset 8 pixels from each side, hence the width of clientWidth - 16.
  bevel->SetBounds(8, 0, clientWidth - 16, 2);
  // Back spans 214 to 289, and Next starts at 289 right after it.
  BackBtn = MakeButton(this, buttons, "BackBtn", 4, "< Previous", 214, 75);
  BackBtn->OnClick = [this](ui::Component*) { Back(); };
  ProceedBtn = MakeButton(this, buttons, "ProceedBtn", 5, "Next >", 289, 75);
  ProceedBtn->OnClick = [this](ui::Component*) { Next(); };
  // Finish takes exactly Next's place, because a closing page shows one or the other. Only closing
  // pages get FinishBtn, and only the others get CancelBtn, so the other pointer stays null.
  // InitClosingButtons and ClosingPageResults must therefore be used only on pages built with
  // Closing::Yes.
  if (closing == Closing::Yes) {
    FinishBtn = MakeButton(this, buttons, "FinishBtn", 72, "Finish", 289, 75);
    FinishBtn->OnClick = [this](ui::Component*) { Next(); };
  } else {
    CancelBtn = MakeButton(this, buttons, "CancelBtn", 6, "Cancel", 372, 89);
    CancelBtn->OnClick = [this](ui::Component*) { CancelWithConfirm(); };
  }

  auto* theme = Make<ui::Panel>(this, this, "pnlTheme");
  theme->SetBevelOuter(ui::Bevel::None);
  theme->SetWidth(136);
  theme->SetAlign(ui::Align::Left);
  ThemeBitmap = Make<ThemeImage>(this, theme, "ThemeBitmap");
  ThemeBitmap->SetAlign(ui::Align::Client);

  // The texts keep clear of the picture, the window's edge and the bevel.
  TextPanel = Make<ui::Panel>(this, this, "pnlTexts");
  TextPanel->SetBevelOuter(ui::Bevel::None);
  TextPanel->SetBorderWidth(8);
  TextPanel->SetAlign(ui::Align::Client);

  // Falls back to the driver's dialog picture when the image holds none. DefaultThemeBitmap does
  // nothing when there is no wizard driver.
  if (ThemeBitmap->Empty()) DefaultThemeBitmap(ThemeBitmap);
}

// Top alignment stacks each new label beneath the ones added before it, so the order of the
// AddText and AddSpacer calls is the order on screen. The label is returned so that a page can
// keep it, as TBadInstallForm does.
TTranslateLabel* TWizardPageForm::AddText(const char* name, int glid, const char* english) {
  auto* label = Make<TTranslateLabel>(this, TextPanel, name);
  label->SetWordWrap(true);
  label->SetText(english);
  label->SetGLID(glid);
  label->SetAlign(ui::Align::Top);
  return label;
}

// An unnamed label with auto-size off, used only as a fixed vertical gap of the given height.
void TWizardPageForm::AddSpacer(int height) {
  auto* spacer = new ui::Label(this, TextPanel);
  spacer->SetAutoSize(false);
  spacer->SetHeight(height);
  spacer->SetAlign(ui::Align::Top);
}

void TWizardPageForm::InitOpeningButtons() {
  // IsFirstPage is false outside a wizard, so a standalone page keeps Back visible; the dialog
  // components hide it themselves.
  BackBtn->SetVisible(!IsFirstPage());
  // Focus moves only when both the page and the button are showing.
  if (ProceedBtn->Visible() && Visible()) ProceedBtn->SetFocus();
}

void TWizardPageForm::InitClosingButtons() {
  BackBtn->SetVisible(!IsFirstPage());
  // IsLastPage compares only the index with the page count, so Next still shows when every later
  // page is skipped. In that case Next finishes the wizard itself.
  ProceedBtn->SetVisible(!IsLastPage());
  FinishBtn->SetVisible(!ProceedBtn->Visible());
  if (ProceedBtn->Visible()) ProceedBtn->SetFocus();
  else if (FinishBtn->Visible()) FinishBtn->SetFocus();
}

// ---- the pages ----
TWelcomeForm::TWelcomeForm(ui::Component* owner)
    : TWizardPageForm(owner, "WelcomeForm", "Welcome", dmBeforeInstall, 5, Closing::No) {
  // This order of 5 applies only when the page is built from a default registry entry. BuildPages
  // replaces it with the dialog component's Order, which is 10 for TWelcomeDlg.
  AddText("Label1", 10, "This program will install the software on your computer.");
  AddSpacer(8);
  AddText("Label2", 11,
          "It is strongly recommended that you exit all Windows programs before running this setup. If you need to "
          "close any programs, click Cancel to quit the setup and then close the programs.");
  AddSpacer(8);
  AddText("Label3", 12, "Click Next to continue with the installation.");
}

void TWelcomeForm::InitControls() {
  TWizardPageForm::InitControls();
  InitOpeningButtons();
}

namespace {

// The box is client-aligned, so it fills whatever space the top-aligned labels leave. It therefore
// has to be added after them.
ui::RichEdit* AddTextBox(TWizardPageForm& form, const char* name) {
  auto* box = new ui::RichEdit(&form, form.TextPanel, true);
  box->SetName(name);
  box->SetAlign(ui::Align::Client);
  return box;
}

}  // namespace

TLicenseForm::TLicenseForm(ui::Component* owner)
    : TWizardPageForm(owner, "LicenseForm", "Software license agreement", dmBeforeInstall, 20, Closing::No) {
  AddText("Label1", 2, "Please read the following License Agreement.");
  AddSpacer(8);
  AddText("Label2", 3,
          "By clicking on the Next button below, you agree to all terms stated in the License Agreement. You may "
          "cancel the installation by clicking on the Cancel button.");
  AddSpacer(8);
  // TLicenseDlg::AssignDialogProperties fills this box with the licence lines.
  Agreement = AddTextBox(*this, "Agreement");
}

void TLicenseForm::InitControls() {
  TWizardPageForm::InitControls();
  InitOpeningButtons();
}

TReadmeForm::TReadmeForm(ui::Component* owner)
    : TWizardPageForm(owner, "ReadmeForm", "Readme information", dmBeforeInstall, 30, Closing::No) {
  AddText("Label1", 8, "Please read the information below before you install this software on your computer.");
  AddSpacer(8);
  // TReadmeDlg::AssignDialogProperties fills this box with the readme lines.
  Information = AddTextBox(*this, "Information");
}

void TReadmeForm::InitControls() {
  TWizardPageForm::InitControls();
  InitOpeningButtons();
}

TGoodInstallForm::TGoodInstallForm(ui::Component* owner)
    : TWizardPageForm(owner, "GoodInstallForm", "Setup complete", dmAfterGoodInstall, 10, Closing::Yes) {
  AddText("Label1", 38,
          "The software has been properly installed. You may start the software by clicking on the icon.");
}

void TGoodInstallForm::InitControls() {
  TWizardPageForm::InitControls();
  InitClosingButtons();
}

TBadInstallForm::TBadInstallForm(ui::Component* owner)
    : TWizardPageForm(owner, "BadInstallForm", "Setup incomplete", dmAfterBadInstall, 10, Closing::Yes) {
  // This page keeps a pointer to its label, unlike the other pages.
  TopLabel = AddText("TopLabel", 60,
                     "This software has not been properly installed and will not work correctly if you try to use it.");
}

void TBadInstallForm::InitControls() {
  TWizardPageForm::InitControls();
  InitClosingButtons();
}

TRebootForm::TRebootForm(ui::Component* owner)
    : TWizardPageForm(owner, "RebootForm", "Reboot windows", dmReboot, 10, Closing::Yes, 475, OnTop::No) {
  // This page is built with a client width of 475 and is not made topmost.
  AddText("Label1", 52,
          "Several components could not be installed on your system because they were in use. For the "
          "installation to proceed, you will need to reboot your computer. If you decide not to reboot now, the "
          "software will probably not work until you do reboot.");
  AddSpacer(8);
  RG = Make<ui::RadioGroup>(this, TextPanel, "RG");
  RG->SetHeight(70);
  RG->SetAlign(ui::Align::Top);
  // Item 0 means reboot and item 1 means don't, which the click handler and InitControls both rely
  // on.
  RG->Items().Assign({"Yes, I would like to reboot windows", "No, I would not like to reboot windows"});
  RG->OnClick = [this](ui::Component*) {
    // Skipped while InitControls sets the selection, so only the user's choice reaches the driver.
    if (settingChoice_) return;
    if (InstallDriver* driver = Driver()) driver->SetReboot(RG->ItemIndex() == 0);
  };
}

void TRebootForm::InitControls() {
  TWizardPageForm::InitControls();
  InitClosingButtons();
  // The guard is created before the flag is raised, so the flag is cleared on every way out of
  // this method.
  const auto guard = OnScopeExit([this] { settingChoice_ = false; });
  settingChoice_ = true;
  // Defaults to No and switches to Yes only when the driver already asks for a reboot. For
  // example, Reboot() true gives index 1 and then index 0.
  RG->SetItemIndex(1);
  if (InstallDriver* driver = Driver(); driver && driver->Reboot()) RG->SetItemIndex(0);
}

// ---- destination ----
TSelectDestinationForm::TSelectDestinationForm(ui::Component* owner)
    : TWizardPageForm(owner, "SelectDestinationForm", "Escolha o diret\xF3rio de instala\xE7\xE3o", dmBeforeInstall, 45,
                      Closing::No) {
  // Stays null when there is no driver. For a page built for a dialog component, BuildPages then
  // replaces it with the dialog's container.
  if (InstallDriver* driver = Driver()) InstallObject = &driver->Root();
  AddText("lblText1", 85, "Which directory do you want to install this program into?");
  AddSpacer(8);
  AddText("lblText2", 86, "To install to the directory displayed below, click Next.");
  AddSpacer(8);
  AddText("lblText3", 87, "To install to a different directory, click Browse and select another directory.");
  AddSpacer(8);
  gbDirectory = Make<ui::GroupBox>(this, TextPanel, "gbDirectory");
  gbDirectory->SetText("Destination Directory");
  gbDirectory->SetHeight(56);
  gbDirectory->SetAlign(ui::Align::Top);
  edDestDir = Make<ui::Edit>(this, gbDirectory, "edDestDir");
  edDestDir->SetBounds(10, 22, 200, 21);
  edDestDir->OnChange = [this](ui::Component*) {
    // Ignores text set by InitControls or BrowseBtnClick, which raise filling_. Typing clears the
    // directory type, so the typed text is taken as the plain destination.
    if (filling_ || !InstallObject) return;
    InstallObject->SetDestDirType(nullptr);
    InstallObject->SetDestDir(edDestDir->Text());
  };
  BrowseBtn = Make<TTranslateBitBtn>(this, gbDirectory, "BrowseBtn");
  BrowseBtn->SetText("&Browse");
  BrowseBtn->SetGLID(26);
  BrowseBtn->SetBounds(218, 20, 82, 25);
  BrowseBtn->OnClick = [this](ui::Component*) { BrowseBtnClick(); };
}

void TSelectDestinationForm::InitControls() {
  TWizardPageForm::InitControls();
  {
    const auto guard = OnScopeExit([this] { filling_ = false; });
    filling_ = true;
    BackBtn->SetVisible(!IsFirstPage());
    // An empty destination hides the whole group box, so the user cannot type a new one.
    const std::string destination = InstallObject ? InstallObject->GetDestDir() : "";
    gbDirectory->SetVisible(!destination.empty());
    edDestDir->SetText(destination);
  }
  if (ProceedBtn->Visible() && Visible()) ProceedBtn->SetFocus();
}

void TSelectDestinationForm::BrowseBtnClick() {
  TOpenFolderDialog browser;
  const std::string destination = InstallObject ? InstallObject->GetDestDir() : "";
  FolderSystem& folders = WindowsFolders();
  // The browser starts on the current destination. If that is blank or not a folder, ForceFolders
  // creates it so the browser can open there.
  const bool existed = !Trim(destination).empty() && folders.IsFolder(destination);
  // Every level made for the browser to start on goes again once it closes,
  // deepest first and only when empty, however the browse ends.
  std::vector<std::string> made;
  // made is declared before this guard and so is destroyed after it, which means the cleanup still
  // sees the list when it runs.
  const auto removeMade = OnScopeExit([&] { RemoveCreatedFolders(made, folders); });
  if (!existed) made = ForceFolders(destination, folders);
  browser.Directory = destination;
  if (browser.Execute() && InstallObject) {
    std::string chosen = browser.Directory;
    // Drops a trailing backslash except on a bare drive root. For example, "C:\Apps\" becomes
    // "C:\Apps", while "C:\" is only three characters and stays.
    if (chosen.size() > 3 && chosen.back() == '\\') chosen.pop_back();
    InstallObject->SetDestDirType(nullptr);
    InstallObject->SetDestDir(chosen);
    const auto guard = OnScopeExit([this] { filling_ = false; });
    filling_ = true;
    // Shows what the install object stored rather than the raw choice, with filling_ keeping the
    // edit's handler from writing it back.
    edDestDir->SetText(InstallObject->DestDir());
  }
}

// ---- Start-menu folder ----
TInstallContainer* FindMainLinkGroup() {
  // Returns null before the kit starts. Otherwise it returns the first container whose class name
  // is TMainLinkGroup, or null if there is none.
  if (!KitStarted()) return nullptr;
  const TInstallContainerList& containers = Kit().containers;
  for (int i = 0; i < containers.Count(); ++i)
    if (std::string_view(containers.Item(i)->ClassName()) == "TMainLinkGroup") return containers.Item(i);
  return nullptr;
}

TSelectFolderForm::TSelectFolderForm(ui::Component* owner)
    : TWizardPageForm(owner, "SelectFolderForm", "Select folder in start menu", dmBeforeInstall, 60, Closing::No) {
  // May be null, in which case the edit's handler and CurrentProgramFolder do nothing.
  InstallObject = FindMainLinkGroup();
  AddText("TopDescriptionLabel", 41,
          "Setup will add program icons to the Program Folder listed below. You may type a new folder name, or select "
          "from the E&xisting Folders list.");
  // The spacers are named and have auto-size off; their heights are set in OnResize rather than
  // here.
  auto spacer = [this](const char* name) {
    auto* label = Make<ui::Label>(this, TextPanel, name);
    label->SetAutoSize(false);
    label->SetAlign(ui::Align::Top);
    return label;
  };
  ui::Label* label1 = spacer("Label1");
  AddText("ProgramFolders", 42, "&Program Folder");
  FolderEdit = Make<ui::Edit>(this, TextPanel, "FolderEdit");
  FolderEdit->SetAlign(ui::Align::Top);
  ui::Label* label3 = spacer("Label3");
  AddText("ExistingFolders", 43, "E&xisting Folders");
  ui::Label* label4 = spacer("Label4");
  FolderListBox = Make<ui::ListBox>(this, TextPanel, "FolderListBox");
  // The 160-pixel height survives top alignment, which changes only the width.
  FolderListBox->SetBounds(0, 0, 316, 160);
  FolderListBox->SetAlign(ui::Align::Top);
  FolderListBox->OnClick = [this](ui::Component*) {
    // Copying the chosen name into the edit runs the edit's OnChange, which stores it as the
    // destination.
    if (FolderListBox->ItemIndex() >= 0) FolderEdit->SetText(FolderListBox->Items()[FolderListBox->ItemIndex()]);
  };
  FolderEdit->OnChange = [this](ui::Component*) {
    if (!InstallObject) return;
    // The result is used without a check, so a TpsProgramMenu specifier must be registered
    // whenever an install object is present.
    TCustomPathSpecifier* programs = FindSpecifier(ClassOf<TpsProgramMenu>());
    InstallObject->SetDestDirType(&SpecifierDestDir::Of(*programs));
    // The folder is kept relative to the programs menu. For example, typing "Tools" stores
    // "\Tools" with the program-menu directory type.
    InstallObject->SetDestDir("\\" + FolderEdit->Text());
  };
  OnResize = [label1, label3, label4](ui::Component*) {
    label1->SetHeight(18);
    label3->SetHeight(8);
    label4->SetHeight(8);
  };
}

// Returns a name only when the destination type is a SpecifierDestDir wrapping a TpsProgramMenu,
// and then only the file-name part of DestDir. Any other type gives an empty string.
std::string TSelectFolderForm::CurrentProgramFolder() const {
  if (!InstallObject) return "";
  auto* specifier = dynamic_cast<SpecifierDestDir*>(InstallObject->DestDirType());
  if (!specifier || !dynamic_cast<TpsProgramMenu*>(&specifier->Specifier())) return "";
  return FileNameOfPath(InstallObject->DestDir());
}

void TSelectFolderForm::FillProgramFolders() {
  FolderListBox->Items().Clear();
  const int kind = GetWindowsVersionKind();
  if (kind != 1 && kind != 2) return;  // Program Manager's groups: not on the systems this installs on
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((GetProgramsMenuDir() + "\\*.*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  // Closes the search handle on every exit from the loop.
  const auto close = OnScopeExit([search] { FindClose(search); });
  do {
    const std::string name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
      FolderListBox->Items().Add(name);
  } while (FindNextFileA(search, &found));
}

void TSelectFolderForm::InitControls() {
  TWizardPageForm::InitControls();
  BackBtn->SetVisible(!IsFirstPage());
  FillProgramFolders();
  std::string folder = CurrentProgramFolder();
  // Prefers the stored folder. Failing that it uses the first folder listed, and otherwise leaves
  // the edit empty.
  if (folder.empty() && FolderListBox->Items().Count() > 0) folder = FolderListBox->Items()[0];
  FolderEdit->SetText(folder);
  if (ProceedBtn->Visible() && Visible()) ProceedBtn->SetFocus();
}

// ---- dialog components ----
TBaseInstallDlg::TBaseInstallDlg(TConfiguration* owner, const FormClass& formClass, int order, TManagerType manager,
                                 int ownCode)
    : TCustomBaseInstallDlg(owner), formClass_(formClass), ownCode_(ownCode) {
  Order = order;
  // Registers the form class with this component as its dialog. entry_ is kept so that the
  // destructor can withdraw the same entry.
  entry_ = Wizard().pages.Add(formClass, this);
  SetDialogManager(FindDialogManager(manager));
}

TBaseInstallDlg::~TBaseInstallDlg() {
  // Withdraws the entry only while WizardStarted() reports the wizard registries.
  if (WizardStarted()) Wizard().pages.Remove(entry_);
}

void TBaseInstallDlg::HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) {
  TCustomBaseInstallDlg::HandleBroadcast(sender, code, po);
  // A dialog with no manager is never placed in a wizard by BuildPages, so it runs on its own when
  // the broadcast carries its own code, such as call::kShowWelcome for TWelcomeDlg.
  if (!DialogManager() && code == ownCode_) Execute();
}

void TBaseInstallDlg::AssignDialogProperties() {
  TCustomBaseInstallDlg::AssignDialogProperties();
  if (TWizardPageForm* page = PageForm()) ApplyThemeBitmap(page->ThemeBitmap);
}

TWelcomeDlg::TWelcomeDlg(TConfiguration* owner)
    : TBaseInstallDlg(owner, WelcomeFormClass(), 10, dmBeforeInstall, call::kShowWelcome) {}

void TWelcomeDlg::AssignDialogProperties() {
  TBaseInstallDlg::AssignDialogProperties();
  if (TWizardPageForm* page = PageForm()) {
    page->BackBtn->Hide();
    // SetButtonModalResult sets the result only outside a wizard. Standalone, Next ends the dialog
    // with mrOk; inside the wizard it only moves on.
    page->SetButtonModalResult(page->ProceedBtn, mrOk);
  }
}

TLicenseDlg::TLicenseDlg(TConfiguration* owner)
    : TBaseInstallDlg(owner, LicenseFormClass(), 20, dmBeforeInstall, call::kShowLicense) {}

void TLicenseDlg::AssignDialogProperties() {
  TBaseInstallDlg::AssignDialogProperties();
  // Reaches the Agreement box through a cast and leaves the page alone when the bound form is of
  // another type.
  if (auto* page = dynamic_cast<TLicenseForm*>(FormRef())) {
    page->BackBtn->Hide();
    page->SetButtonModalResult(page->ProceedBtn, mrOk);
    page->Agreement->SetText(JoinLines(LicenseAgreement));
  }
}

TReadmeDlg::TReadmeDlg(TConfiguration* owner)
    : TBaseInstallDlg(owner, ReadmeFormClass(), 30, dmBeforeInstall, call::kShowReadme) {}

void TReadmeDlg::AssignDialogProperties() {
  TBaseInstallDlg::AssignDialogProperties();
  if (auto* page = dynamic_cast<TReadmeForm*>(FormRef())) {
    page->BackBtn->Hide();
    page->SetButtonModalResult(page->ProceedBtn, mrOk);
    page->Information->SetText(JoinLines(ReadmeText));
  }
}

namespace {

// Maps both Next and Finish to mrOk, so a standalone closing page ends the same way whichever one
// shows. A null page is ignored.
void ClosingPageResults(TWizardPageForm* page) {
  if (!page) return;
  page->SetButtonModalResult(page->ProceedBtn, mrOk);
  page->SetButtonModalResult(page->FinishBtn, mrOk);
}

}  // namespace

TGoodInstallationDlg::TGoodInstallationDlg(TConfiguration* owner)
    : TBaseInstallDlg(owner, GoodInstallFormClass(), 10, dmAfterGoodInstall, call::kGoodInstall) {}

void TGoodInstallationDlg::AssignDialogProperties() {
  TBaseInstallDlg::AssignDialogProperties();
  ClosingPageResults(PageForm());
}

TBadInstallationDlg::TBadInstallationDlg(TConfiguration* owner)
    : TBaseInstallDlg(owner, BadInstallFormClass(), 10, dmAfterBadInstall, call::kBadInstall) {}

void TBadInstallationDlg::AssignDialogProperties() {
  TBaseInstallDlg::AssignDialogProperties();
  ClosingPageResults(PageForm());
}

TRebootDlg::TRebootDlg(TConfiguration* owner)
    : TBaseInstallDlg(owner, RebootFormClass(), 10, dmReboot, call::kRebootNeeded) {}

void TRebootDlg::AssignDialogProperties() {
  TBaseInstallDlg::AssignDialogProperties();
  if (TWizardPageForm* page = PageForm()) {
    ClosingPageResults(page);
    // InitControls runs here to load the reboot choice and the button states. Back is hidden
    // afterwards, because InitClosingButtons sets its visibility itself.
    page->InitControls();
    page->BackBtn->Hide();
  }
}

// ---- form classes and their registration ----
namespace {

// Adapts each form type to the plain factory pointer stored in a FormClass.
template <class T>
ui::Form* Create(ui::Component* owner) {
  return ui::NewForm<T>(owner);
}

}  // namespace

// Each FormClass is a function-local static built on the first call, so every caller and every
// registry entry gets the same object.
const FormClass& WelcomeFormClass() {
  static const FormClass cls{"TWelcomeForm", &Create<TWelcomeForm>};
  return cls;
}
const FormClass& LicenseFormClass() {
  static const FormClass cls{"TLicenseForm", &Create<TLicenseForm>};
  return cls;
}
const FormClass& ReadmeFormClass() {
  static const FormClass cls{"TReadmeForm", &Create<TReadmeForm>};
  return cls;
}
const FormClass& GoodInstallFormClass() {
  static const FormClass cls{"TGoodInstallForm", &Create<TGoodInstallForm>};
  return cls;
}
const FormClass& BadInstallFormClass() {
  static const FormClass cls{"TBadInstallForm", &Create<TBadInstallForm>};
  return cls;
}
const FormClass& RebootFormClass() {
  static const FormClass cls{"TRebootForm", &Create<TRebootForm>};
  return cls;
}
const FormClass& SelectFolderFormClass() {
  static const FormClass cls{"TSelectFolderForm", &Create<TSelectFolderForm>};
  return cls;
}
const FormClass& SelectDestinationFormClass() {
  static const FormClass cls{"TSelectDestinationForm", &Create<TSelectDestinationForm>};
  return cls;
}

void RegisterWizardForms(bool keepFolderPages) {
  WizardRegistries& wizard = Wizard();
  // The forms' modules start first, each registering its page by default...
  TBIFEntry* welcome = wizard.pages.Add(WelcomeFormClass(), nullptr);
  TBIFEntry* license = wizard.pages.Add(LicenseFormClass(), nullptr);
  TBIFEntry* readme = wizard.pages.Add(ReadmeFormClass(), nullptr);
  TBIFEntry* good = wizard.pages.Add(GoodInstallFormClass(), nullptr);
  TBIFEntry* bad = wizard.pages.Add(BadInstallFormClass(), nullptr);
  TBIFEntry* reboot = wizard.pages.Add(RebootFormClass(), nullptr);
  TBIFEntry* destination = wizard.pages.Add(SelectDestinationFormClass(), nullptr);
  TBIFEntry* folder = wizard.pages.Add(SelectFolderFormClass(), nullptr);
  TDCFEntry* copy = wizard.duringCopy.Add(CopyFileFormClass(), nullptr);
  // ...then the dialog components' modules withdraw the defaults of their
  // forms: a page is shown once per component placed, or not at all.
  for (TBIFEntry* entry : {welcome, license, readme, good, bad, reboot}) wizard.pages.Remove(entry);
  wizard.duringCopy.Remove(copy);
  // With keepFolderPages false, no entry added here remains in either registry.
  if (!keepFolderPages) {
    wizard.pages.Remove(destination);
    wizard.pages.Remove(folder);
  }
}

}  // namespace velk::installer
