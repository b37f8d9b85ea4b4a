#pragma once
// The wizard's pages and the two windows that accompany the copying. Each
// page is a pair: a page form and a dialog component that registers it.
// Texts are English here and pass through the translator (their GLIDs name
// the translator's strings).
#include <string>
#include <vector>

#include "velk/installer/dialog_framework.h"
#include "velk/installer/translate_controls.h"
#include "velk/ui/list_controls.h"
#include "velk/ui/rich_edit.h"

namespace velk::installer {

// The layout every page shares: the theme picture on the left, the buttons
// at the bottom, the texts in the rest.
class TWizardPageForm : public TBaseInstallForm {
 public:
  const char* ClassName() const override { return "TWizardPageForm"; }
  ThemeImage* ThemeBitmap = nullptr;
  TTranslateBitBtn* BackBtn = nullptr;
  TTranslateBitBtn* ProceedBtn = nullptr;
  TTranslateBitBtn* CancelBtn = nullptr;  // none on the closing pages
  TTranslateBitBtn* FinishBtn = nullptr;  // only on the closing pages
  ui::Panel* TextPanel = nullptr;

 protected:
  enum class Closing { No, Yes };
  // Shown alone (outside the wizard), a page stays on top of other windows
  // unless it says otherwise.
  enum class OnTop { No, Yes };
  TWizardPageForm(ui::Component* owner, const char* name, const char* caption, TManagerType manager, int order,
                  Closing closing, int clientWidth = 470, OnTop onTop = OnTop::Yes);
  // A word-wrapped label at the top of the text panel.
  TTranslateLabel* AddText(const char* name, int glid, const char* english);
  void AddSpacer(int height);
  // Back unless first; focus on Next (welcome, licence, readme, destination).
  void InitOpeningButtons();
  // Back unless first, Next unless last, Finish exactly when Next is hidden.
  void InitClosingButtons();
};

class TWelcomeForm : public TWizardPageForm {
 public:
  explicit TWelcomeForm(ui::Component* owner);
  const char* ClassName() const override { return "TWelcomeForm"; }
  void InitControls() override;
};

class TLicenseForm : public TWizardPageForm {
 public:
  explicit TLicenseForm(ui::Component* owner);
  const char* ClassName() const override { return "TLicenseForm"; }
  void InitControls() override;
  ui::RichEdit* Agreement = nullptr;
};

class TReadmeForm : public TWizardPageForm {
 public:
  explicit TReadmeForm(ui::Component* owner);
  const char* ClassName() const override { return "TReadmeForm"; }
  void InitControls() override;
  ui::RichEdit* Information = nullptr;
};

class TGoodInstallForm : public TWizardPageForm {
 public:
  explicit TGoodInstallForm(ui::Component* owner);
  const char* ClassName() const override { return "TGoodInstallForm"; }
  void InitControls() override;
};

class TBadInstallForm : public TWizardPageForm {
 public:
  explicit TBadInstallForm(ui::Component* owner);
  const char* ClassName() const override { return "TBadInstallForm"; }
  void InitControls() override;
  TTranslateLabel* TopLabel = nullptr;
};

class TRebootForm : public TWizardPageForm {
 public:
  explicit TRebootForm(ui::Component* owner);
  const char* ClassName() const override { return "TRebootForm"; }
  void InitControls() override;
  ui::RadioGroup* RG = nullptr;

 private:
  bool settingChoice_ = false;
};

// The destination folder; no dialog component shows it in this installation.
class TSelectDestinationForm : public TWizardPageForm {
 public:
  explicit TSelectDestinationForm(ui::Component* owner);
  const char* ClassName() const override { return "TSelectDestinationForm"; }
  void InitControls() override;
  ui::GroupBox* gbDirectory = nullptr;
  ui::Edit* edDestDir = nullptr;
  TTranslateBitBtn* BrowseBtn = nullptr;

 private:
  void BrowseBtnClick();
  bool filling_ = false;
};

// The Start-menu program folder; shown only with a main link group, and no
// dialog component shows it in this installation.
class TSelectFolderForm : public TWizardPageForm {
 public:
  explicit TSelectFolderForm(ui::Component* owner);
  const char* ClassName() const override { return "TSelectFolderForm"; }
  void InitControls() override;
  bool IsSkipped() override { return InstallObject == nullptr; }
  // The file-name part of the link group's destination when it lies in the
  // Programs menu; "" otherwise.
  std::string CurrentProgramFolder() const;
  ui::ListBox* FolderListBox = nullptr;
  ui::Edit* FolderEdit = nullptr;

 private:
  void FillProgramFolders();
};

// The main link group of the tree (the one container of that class), or none.
TInstallContainer* FindMainLinkGroup();

// ---- page dialog components ----
// A page dialog registers its form with itself while it lives and, without
// a manager, shows its page alone on its own broadcast code.
class TBaseInstallDlg : public TCustomBaseInstallDlg {
 public:
  ~TBaseInstallDlg() override;
  const FormClass& GetFormClass() const override { return formClass_; }
  void HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) override;
  void AssignDialogProperties() override;

 protected:
  TBaseInstallDlg(TConfiguration* owner, const FormClass& formClass, int order, TManagerType manager, int ownCode);
  TWizardPageForm* PageForm() const { return dynamic_cast<TWizardPageForm*>(FormRef()); }

 private:
  const FormClass& formClass_;
  TBIFEntry* entry_ = nullptr;
  int ownCode_;
};

class TWelcomeDlg : public TBaseInstallDlg {
 public:
  explicit TWelcomeDlg(TConfiguration* owner);
  const char* ClassName() const override { return "TWelcomeDlg"; }
  void AssignDialogProperties() override;
};

class TLicenseDlg : public TBaseInstallDlg {
 public:
  explicit TLicenseDlg(TConfiguration* owner);
  const char* ClassName() const override { return "TLicenseDlg"; }
  void AssignDialogProperties() override;
  std::vector<std::string> LicenseAgreement;
};

class TReadmeDlg : public TBaseInstallDlg {
 public:
  explicit TReadmeDlg(TConfiguration* owner);
  const char* ClassName() const override { return "TReadmeDlg"; }
  void AssignDialogProperties() override;
  std::vector<std::string> ReadmeText;
};

class TGoodInstallationDlg : public TBaseInstallDlg {
 public:
  explicit TGoodInstallationDlg(TConfiguration* owner);
  const char* ClassName() const override { return "TGoodInstallationDlg"; }
  void AssignDialogProperties() override;
};

class TBadInstallationDlg : public TBaseInstallDlg {
 public:
  explicit TBadInstallationDlg(TConfiguration* owner);
  const char* ClassName() const override { return "TBadInstallationDlg"; }
  void AssignDialogProperties() override;
};

class TRebootDlg : public TBaseInstallDlg {
 public:
  explicit TRebootDlg(TConfiguration* owner);
  const char* ClassName() const override { return "TRebootDlg"; }
  void AssignDialogProperties() override;
};

// The form classes, for registrations and tests.
const FormClass& WelcomeFormClass();
const FormClass& LicenseFormClass();
const FormClass& ReadmeFormClass();
const FormClass& GoodInstallFormClass();
const FormClass& BadInstallFormClass();
const FormClass& RebootFormClass();
const FormClass& SelectDestinationFormClass();
const FormClass& SelectFolderFormClass();
const FormClass& CopyFileFormClass();

// The default registrations at start, in this fixed order; each is withdrawn
// again as its dialog component's module starts, and the destination and
// Start-menu pages' because no component shows them here. With
// `keepFolderPages` (the test harness) those two stay registered by default.
void RegisterWizardForms(bool keepFolderPages = false);

}  // namespace velk::installer
