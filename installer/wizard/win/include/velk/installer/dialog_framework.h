#pragma once
// The wizard's dialog framework. A dialog component (TCustomBaseInstallDlg)
// stands for one page and lives in the install tree beside the engine's
// objects; a dialog manager (TDialogManager) stands for one phase and, when
// the driver broadcasts that phase's code, shows the phase's pages in one
// modal wizard window (TBaseFormContainer), or keeps copy-progress forms
// (TBaseDuringCopyForm) open while files are copied. A dialog component
// without a manager shows its page alone when it hears its own code.
//
// Pages and copy forms become known through two registries of form
// classes, filled by explicit registration (WizardModule, in a fixed
// order) and by each dialog component while it lives.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "velk/installer/base_quorvel_form.h"
#include "velk/installer/install_container.h"
#include "velk/installer/wizard_rules.h"
#include "velk/ui/std_controls.h"

namespace velk::installer {

class TDialogManager;
class TBaseInstallForm;
class TBaseDuringCopyForm;
class TBaseFormContainer;
class TCustomBaseInstallDlg;

enum TManagerType { dmBeforeInstall, dmAfterGoodInstall, dmAfterBadInstall, dmDuringCopyFiles, dmChangeDisk, dmReboot };

// What the wizard asks of the install driver beside the tree's InstallDriver
// (which gives Reboot).
class WizardDriver {
 public:
  virtual ~WizardDriver() = default;
  // Whether the user really wants to stop the installation.
  virtual bool ConfirmCancel() = 0;
  // The picture of the pages that have none of their own (may be null).
  virtual HBITMAP DialogThemeBitmap() = 0;
};
WizardDriver* CurrentWizardDriver();
// The driver registers itself while it lives (nullptr when it ends).
void SetCurrentWizardDriver(WizardDriver* driver);
// ConfirmCancel of the driver; true without one.
bool DriverConfirmsCancel();

// A class of page or copy-progress forms.
struct FormClass {
  const char* name;
  ui::Form* (*create)(ui::Component* owner);
};

// An entry of the page registry (TBIFList) or the during-copy registry
// (TDCFList): the form class, the dialog component (none for a default
// registration) and a value that is always 0.
struct TBIFEntry {
  const FormClass* formClass = nullptr;
  TCustomBaseInstallDlg* dialog = nullptr;
  int value = 0;
};
using TDCFEntry = TBIFEntry;

class TBIFList {
 public:
  TBIFEntry* Add(const FormClass& formClass, TCustomBaseInstallDlg* dialog);
  // Withdraws a registration (nothing for one not listed).
  void Remove(TBIFEntry* entry);
  int Count() const { return static_cast<int>(entries_.size()); }
  // A bad index raises "%d is an invalid index in the BIFList"; an empty
  // slot "The %d 'th entry in the BIFList is NIL".
  TBIFEntry& Entry(int index) const;

 private:
  std::vector<std::unique_ptr<TBIFEntry>> entries_;
};
using TDCFList = TBIFList;

struct WizardRegistries {
  TBIFList pages;
  TDCFList duringCopy;
  // Change-disk form classes: nothing in this installation adds one.
  std::vector<const FormClass*> changeDisk;
  TDialogManager* currentDialogManager = nullptr;
};
// The registries; raises std::logic_error when no WizardModule lives.
WizardRegistries& Wizard();
bool WizardStarted();

// The wizard's registries with a start counter: the first start creates them
// and registers every page and copy form by default, and each dialog
// component's module withdraws its form's default again (as do the
// destination and Start-menu pages, which no component shows here); the last
// end frees them.
class WizardModule {
 public:
  WizardModule();
  ~WizardModule();
  WizardModule(const WizardModule&) = delete;
  WizardModule& operator=(const WizardModule&) = delete;
};

// ---- the dialog component ----------------------------------------------------------
class TCustomBaseInstallDlg : public TInstallObject {
 public:
  static constexpr const char* kClassName = "TCustomBaseInstallDlg";
  static constexpr int kClassId = 9000;
  explicit TCustomBaseInstallDlg(TConfiguration* owner);
  ~TCustomBaseInstallDlg() override;
  const char* ClassName() const override { return kClassName; }

  bool AutoSetFont = true;
  bool AutoTranslate = true;
  TQvrlLanguage TextLanguage = qlEnglish;
  int Height = 0;
  int Order = 0;
  bool OverrideMainTranslator = false;
  TQuorvelDialogPosition Position = qdpCenter;
  int RelativeLeftOffset = 0;
  int RelativeTopOffset = 0;
  TQvrlLanguage TranslateIntoLanguage = qlUser;
  int Width = 0;
  std::function<void(TCustomBaseInstallDlg&)> OnBeforeExecute, OnAfterExecute;

  ui::Form* FormRef() const { return formRef_; }
  void SetFormRef(ui::Form* form);
  TDialogManager* DialogManager() const { return dialogManager_; }
  // The theme picture, owned: the setter keeps a copy.
  HBITMAP ThemeBitmap() const { return themeBitmap_; }
  void SetThemeBitmap(HBITMAP bitmap);

  void ForgetContainer(TInstallContainer* container) override;
  int RegisteredType() const override { return 9000; }
  void TranslateObject() override { Translate(); }
  virtual void SetDialogManager(TDialogManager* manager);
  virtual void Translate();
  virtual void AssignDialogProperties();
  // False after a silent abort; other errors pass on.
  virtual bool Execute();
  virtual bool ShowForm();
  virtual const FormClass& GetFormClass() const = 0;
  virtual bool Enabled() const { return true; }

  // The dialog's picture into a page's image, or the driver's when the
  // dialog has none.
  void ApplyThemeBitmap(class ThemeImage* image);

 private:
  ui::Form* formRef_ = nullptr;
  TDialogManager* dialogManager_ = nullptr;
  HBITMAP themeBitmap_ = nullptr;
};

// ---- the dialog manager ------------------------------------------------------------
class TDialogManager : public TInstallObject {
 public:
  static constexpr const char* kClassName = "TDialogManager";
  static constexpr int kClassId = 9001;
  explicit TDialogManager(TConfiguration* owner);
  ~TDialogManager() override;
  const char* ClassName() const override { return kClassName; }

  int Height = 395;
  TManagerType ManagerType = dmBeforeInstall;
  TQuorvelDialogPosition Position = qdpCenter;
  int RelativeLeftOffset = 0;
  int RelativeTopOffset = 0;
  int Width = 478;

  void ForgetContainer(TInstallContainer* container) override;
  void HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) override;
  int RegisteredType() const override { return 9000; }
  virtual void ShowPages();
  virtual void ShowChangeDisk(TKitObject* po);
  virtual void AddDialog(TCustomBaseInstallDlg* dialog);
  virtual void RemoveDialog(TCustomBaseInstallDlg* dialog);

  int DialogCount() const { return static_cast<int>(dialogs_.size()); }
  TCustomBaseInstallDlg* Dialogs(int index) const { return dialogs_.at(static_cast<std::size_t>(index)); }
  // The open copy-progress forms.
  const std::vector<TBaseDuringCopyForm*>& DuringCopyForms() const { return duringCopyForms_; }
  void UpdateDuringCopyForms(TFileStatusParameter* fileStatus, TDownloadStatusParameter* downloadStatus);
  void CloseDuringCopyForms();

 private:
  void CreateDuringCopyForms();
  std::vector<TBaseDuringCopyForm*> duringCopyForms_;
  std::vector<TCustomBaseInstallDlg*> dialogs_;
};

// The first manager of the type in the kit's container list whose Container
// is the current driver's root; none otherwise.
TDialogManager* FindDialogManager(TManagerType type);
// Closes the copy-progress forms of every copy-phase manager, before a page
// that follows the copy shows.
void CloseEveryDuringCopyForm();

// ---- a picture on a page -----------------------------------------------------------
// A STATIC that shows a bitmap centred (the pages' theme picture).
class ThemeImage : public ui::Control {
 public:
  ThemeImage(ui::Component* owner, ui::Control* parent);
  ~ThemeImage() override;
  // Keeps a copy of the bitmap (null clears it).
  void SetBitmap(HBITMAP bitmap);
  HBITMAP Bitmap() const { return bitmap_; }
  bool Empty() const { return bitmap_ == nullptr; }
  const char* ClassName() const override { return "ThemeImage"; }
  // "bitmap": the size of the bitmap the window shows ("117x290"), "none"
  // without one.
  bool ReadProperty(std::string_view property, std::string& value) const override;

 protected:
  // Without a bitmap nothing is drawn but the background it stands on (the
  // static control would fill its square from a picture it has not got).
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HBITMAP bitmap_ = nullptr;
};

// ---- forms -------------------------------------------------------------------------
// What a form's modal result is, for the forms that may stand alone.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrAbort = 3;

// The base of wizard pages. Inside a wizard window (its owner) it is a child
// window of that window; alone it is an ordinary dialog window.
class TBaseInstallForm : public TBaseQuorvelForm {
 public:
  explicit TBaseInstallForm(ui::Component* owner);
  const char* ClassName() const override { return "TBaseInstallForm"; }

  TCustomBaseInstallDlg* DC = nullptr;
  TDialogManager* DM = nullptr;
  int Order = 0;
  // The install object the page reads (the dialog's Container).
  TInstallContainer* InstallObject = nullptr;

  virtual bool IsFirstPage();
  virtual bool IsLastPage();
  virtual void LeavingPage() {}
  virtual void SetCancelResult();
  virtual void Next();
  virtual void Back();
  virtual void ShowPage();
  virtual bool IsSkipped() { return false; }
  virtual void CancelWithConfirm();

  // Alone: the result the form closed with; a result other than none closes it.
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result);
  // A click on the button closes the page with the result when it stands alone.
  void SetButtonModalResult(ui::Control* button, int result);
  TBaseFormContainer* Wizard() const;
  bool ReadProperty(std::string_view property, std::string& value) const override;

 protected:
  // The driver's theme picture into the image when it has none.
  void DefaultThemeBitmap(ThemeImage* image);

 private:
  int modalResult_ = mrNone;
};

// The base of the forms shown while files are copied.
class TBaseDuringCopyForm : public TBaseQuorvelForm {
 public:
  explicit TBaseDuringCopyForm(ui::Component* owner);
  const char* ClassName() const override { return "TBaseDuringCopyForm"; }
  TDialogManager* DM = nullptr;
  // Asks the driver; when confirmed, raises the archive's and the network
  // source's abort flags. Its own modal result becomes abort in every case.
  virtual void AbortCopy();
  virtual void UpdateStatus(TFileStatusParameter* fileStatus, TDownloadStatusParameter* downloadStatus) {}
  int ModalResult() const { return modalResult_; }

 private:
  int modalResult_ = mrNone;
};

// The wizard window: the pages lie over DisplayPanel, one shown at a time;
// the current page is the (hidden) tab index.
//
//   building --FormShow--> showing page i --Next/Back--> showing page j
//   showing --Next past the last page--> Finishing, result OK, closed
//   showing --confirmed cancel--> result abort, closed
//   any other close request is refused.
class TBaseFormContainer : public ui::Form {
 public:
  explicit TBaseFormContainer(ui::Component* owner);
  ~TBaseFormContainer() override;
  const char* ClassName() const override { return "TBaseFormContainer"; }

  ui::Panel* DisplayPanel = nullptr;

  virtual void Next();
  virtual void Back();
  virtual void PlaceWindow(TQuorvelDialogPosition position, int x, int y);
  // Builds the pages of the current dialog manager; the number of pages.
  int BuildPages();
  bool ShowPageAt(int index, bool forward);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TBaseInstallForm* Page(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  int TabIndex() const { return tabIndex_; }
  // Changes the tab as the hidden strip does (LeavingPage, then the page).
  void SetTabIndex(int index);
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result);
  bool Finishing() const { return finishing_; }
  bool ReadProperty(std::string_view property, std::string& value) const override;

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FormShow();
  void FormResize();
  void PressCurrent(bool proceed);
  std::vector<TBaseInstallForm*> pages_;
  int tabIndex_ = -1;
  int modalResult_ = mrNone;
  bool finishing_ = false;
  bool resizing_ = false;
};

// Runs `form` modally (ui::ShowModal) and gives its modal result.
int ShowModalResult(ui::Form& form, const std::function<int()>& result);

}  // namespace velk::installer
