/*
 * Runs the install wizard's dialogs on Windows. A dialog component creates its registered form
 * class, copies its translation settings onto the form and shows it modally. Dialog managers react
 * to broadcast install codes by showing a window of pages, a change-disk form, or non-modal forms
 * that follow copying and downloading. A reference-counted WizardModule owns the shared registries
 * of form classes and the manager currently showing pages, while the current wizard driver
 * supplies the fallback theme bitmap and the cancel confirmation. Dialogs and managers hold raw
 * pointers to each other, kept in step through AddDialog, RemoveDialog and ForgetContainer.
 */
#include "velk/installer/dialog_framework.h"

#include <algorithm>
#include <stdexcept>

#include "velk/installer/exceptions.h"
#include "velk/installer/format.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/net_cancel.h"
#include "velk/installer/translator.h"
#include "velk/installer/translator_component.h"
#include "velk/scope_guard.h"
#include "velk/ui/application.h"
#include "velk/ui/modal.h"

namespace velk::installer {

namespace {

// Set and read only through SetCurrentWizardDriver and CurrentWizardDriver; null means no driver,
// so a cancel counts as confirmed and dialogs get no fallback theme bitmap.
WizardDriver* gWizardDriver = nullptr;
std::unique_ptr<WizardRegistries> gWizard;
// Number of live WizardModule objects; the registries exist only while this is above zero, so
// nested modules share one instance.
int gWizardStarts = 0;

// A plain exception whose English format passes through the translator first.
[[noreturn]] void RaiseTranslated(std::string_view format, std::initializer_list<FormatArg> args) {
  const std::string translated = TranslateText(format);
  std::string message;
  // If the translated text does not fit the arguments and Format throws, the English format is
  // used instead, so an error is still raised with a readable message.
  try {
    message = Format(translated, args);
  } catch (const FormatError&) {
    message = Format(format, args);
  }
  throw std::runtime_error(message);
}

}  // namespace

WizardDriver* CurrentWizardDriver() { return gWizardDriver; }
void SetCurrentWizardDriver(WizardDriver* driver) { gWizardDriver = driver; }
bool DriverConfirmsCancel() { return gWizardDriver ? gWizardDriver->ConfirmCancel() : true; }

// ---- registries ----
TBIFEntry* TBIFList::Add(const FormClass& formClass, TCustomBaseInstallDlg* dialog) {
  // Entries are held by unique_ptr so the returned pointer stays valid as the vector grows; it is
  // the handle Remove expects. The third field starts at 0.
  entries_.push_back(std::make_unique<TBIFEntry>(TBIFEntry{&formClass, dialog, 0}));
  return entries_.back().get();
}

void TBIFList::Remove(TBIFEntry* entry) {
  // Matches by address, so an unknown pointer removes nothing; removing destroys the entry and
  // leaves the handle dangling.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [entry](const auto& e) { return e.get() == entry; }),
                 entries_.end());
}

TBIFEntry& TBIFList::Entry(int index) const {
  // Valid indices run from 0 to Count()-1; in a list of 3, index 3 raises "3 is an invalid index
  // in the BIFList".
  if (index < 0 || index >= Count()) RaiseTranslated("%d is an invalid index in the BIFList", {index});
  TBIFEntry* entry = entries_[static_cast<std::size_t>(index)].get();
  // An entry without a form class is refused too, so callers may dereference formClass without
  // checking.
  if (!entry || !entry->formClass) RaiseTranslated("The %d 'th entry in the BIFList is NIL", {index});
  return *entry;
}

WizardRegistries& Wizard() {
  // Throws rather than creating the registries, which exist only between the first WizardModule's
  // construction and the last one's destruction.
  if (!gWizard) throw std::logic_error("The BIFList is NIL");
  return *gWizard;
}
bool WizardStarted() { return gWizard != nullptr; }

WizardModule::WizardModule() {
  // Post-increment: only the module that moves the count from 0 to 1 creates the registries; with
  // two modules there is one instance, reset when the second of them is destroyed.
  if (gWizardStarts++ == 0) gWizard = std::make_unique<WizardRegistries>();
}
WizardModule::~WizardModule() {
  if (--gWizardStarts == 0) gWizard.reset();
}

// ---- the dialog component ----
TCustomBaseInstallDlg::TCustomBaseInstallDlg(TConfiguration* owner) : TInstallObject(owner) {
  SetInstallTypes({itFull, itDefault, itCompact, itCustom});
}

TCustomBaseInstallDlg::~TCustomBaseInstallDlg() {
  // Unregisters first so the manager keeps no pointer to a destroyed dialog; the bitmap is the
  // dialog's own copy made in SetThemeBitmap.
  if (dialogManager_) dialogManager_->RemoveDialog(this);
  if (themeBitmap_) DeleteObject(themeBitmap_);
}

void TCustomBaseInstallDlg::SetFormRef(ui::Form* form) { formRef_ = form; }

void TCustomBaseInstallDlg::SetThemeBitmap(HBITMAP bitmap) {
  if (themeBitmap_) DeleteObject(themeBitmap_);
  // The caller keeps its bitmap: the dialog stores a copy that it owns and deletes, and a null
  // argument just clears it.
  themeBitmap_ = bitmap ? static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0)) : nullptr;
}

void TCustomBaseInstallDlg::ForgetContainer(TInstallContainer* container) {
  TInstallObject::ForgetContainer(container);
  // If the vanishing container is this dialog's manager, the pointer is dropped without calling
  // RemoveDialog on it.
  if (container && container == dialogManager_) dialogManager_ = nullptr;
}

void TCustomBaseInstallDlg::SetDialogManager(TDialogManager* manager) {
  // Assigning the current manager again changes nothing, so the dialog is never listed twice by
  // one manager through this path.
  if (manager == dialogManager_) return;
  // Only managers that exist are told: none may stand on either side.
  if (manager) manager->AddDialog(this);
  if (dialogManager_) dialogManager_->RemoveDialog(this);
  dialogManager_ = manager;
}

void TCustomBaseInstallDlg::Translate() {
  if (!formRef_) return;
  if (AutoSetFont) {
    if (OverrideMainTranslator) ApplyLanguageFontsInto(TranslateIntoLanguage, formRef_, false);
    else ApplyLanguageFonts(formRef_, false);
  }
  if (AutoTranslate) {
    // The value returned replaces TextLanguage and is passed back in on the next call; with
    // OverrideMainTranslator both fonts and texts use TranslateIntoLanguage.
    TextLanguage = OverrideMainTranslator ? TranslateFormTextsInto(TextLanguage, TranslateIntoLanguage, formRef_)
                                          : TranslateFormTexts(TextLanguage, formRef_);
  }
}

void TCustomBaseInstallDlg::AssignDialogProperties() {
  // Needs a live form: during ShowForm, between the form's creation and its deletion, or after
  // SetFormRef.
  if (!formRef_) RaiseTranslated("Cannot AssignDialogProperties for %s because the Dialog is Nil", {Name()});
  // The two casts are independent, so a form that is both kinds receives both sets of properties
  // before it is translated with the settings just copied.
  if (auto* form = dynamic_cast<TBaseQuorvelForm*>(formRef_)) {
    form->AutoSetFont = AutoSetFont;
    form->AutoTranslate = AutoTranslate;
    form->OverrideMainTranslator = OverrideMainTranslator;
    form->TranslateIntoLanguage = TranslateIntoLanguage;
  }
  if (auto* page = dynamic_cast<TBaseInstallForm*>(formRef_)) {
    page->InstallObject = Container();
    page->DC = this;
  }
  Translate();
}

// ui::Abort from the hooks or the form gives false; other exceptions propagate, and OnAfterExecute
// runs only when ShowForm returned.
bool TCustomBaseInstallDlg::Execute() {
  try {
    if (OnBeforeExecute) OnBeforeExecute(*this);
    const bool result = ShowForm();
    ui::Application.ProcessMessages();
    if (OnAfterExecute) OnAfterExecute(*this);
    return result;
  } catch (const ui::Abort&) {
    return false;
  }
}

bool TCustomBaseInstallDlg::ShowForm() {
  // A disabled dialog counts as passed: true is returned without creating a form.
  if (!Enabled()) return true;
  ui::Form* form = GetFormClass().create(&ui::Application);
  formRef_ = form;
  // On every exit, the abort throw below included, formRef_ is cleared and the form deleted, so
  // the dialog keeps no dangling form pointer.
  const auto free = OnScopeExit([&] {
    formRef_ = nullptr;
    delete form;
  });
  AssignDialogProperties();
  int result = mrNone;
  // Only page and during-copy forms report their own modal result; any other form class reports
  // mrNone.
  if (auto* page = dynamic_cast<TBaseInstallForm*>(form)) {
    result = ShowModalResult(*form, [page] { return page->ModalResult(); });
  } else if (auto* copy = dynamic_cast<TBaseDuringCopyForm*>(form)) {
    result = ShowModalResult(*form, [copy] { return copy->ModalResult(); });
  } else {
    result = ShowModalResult(*form, [] { return mrNone; });
  }
  // Any result other than mrOk, such as a cancel, raises EAIUserAbort; the scope guard still frees
  // the form.
  if (result != mrOk) throw EAIUserAbort();
  return true;
}

void TCustomBaseInstallDlg::ApplyThemeBitmap(ThemeImage* image) {
  if (!image) return;
  // The dialog's own bitmap wins; without one the driver's bitmap is used, and with neither the
  // image is left as it was.
  if (!themeBitmap_) {
    if (gWizardDriver) image->SetBitmap(gWizardDriver->DialogThemeBitmap());
  } else {
    image->SetBitmap(themeBitmap_);
  }
}

// ---- the dialog manager ----
TDialogManager::TDialogManager(TConfiguration* owner) : TInstallObject(owner) {}

// The copy forms are deleted while the manager that tracks them still exists.
TDialogManager::~TDialogManager() { CloseDuringCopyForms(); }

void TDialogManager::ForgetContainer(TInstallContainer* container) {
  TInstallObject::ForgetContainer(container);
  // The object is half destroyed already: it is compared by address only.
  dialogs_.erase(std::remove_if(dialogs_.begin(), dialogs_.end(),
                                [container](TCustomBaseInstallDlg* d) { return static_cast<TInstallContainer*>(d) == container; }),
                 dialogs_.end());
}

void TDialogManager::AddDialog(TCustomBaseInstallDlg* dialog) {
  // Duplicates are not checked here; SetDialogManager's same-manager test keeps one dialog from
  // being added twice through it.
  if (!dialog) RaiseTranslated("Cannot add a NIL Dialog to the Dialog Manager %s", {Name()});
  dialogs_.push_back(dialog);
}

void TDialogManager::RemoveDialog(TCustomBaseInstallDlg* dialog) {
  // Removes every occurrence; an unknown dialog is ignored.
  dialogs_.erase(std::remove(dialogs_.begin(), dialogs_.end(), dialog), dialogs_.end());
}

void TDialogManager::HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) {
  // The base class handles the code first; after that a manager acts only on codes that match its
  // ManagerType.
  TInstallObject::HandleBroadcast(sender, code, po);
  switch (code) {
    case call::kBeforeInstall:
      if (ManagerType == dmBeforeInstall) ShowPages();
      break;
    case call::kAfterGoodInstall:
    case call::kAfterBadInstall:
    case call::kRebootNeeded: {
      // A copy that ends without its finishing code (a cancel, an error)
      // must not leave its forms over the pages that follow, whichever
      // manager hears the code first.
      if (ManagerType == dmDuringCopyFiles) CloseDuringCopyForms();
      // Maps the end code to the type of manager that shows pages for it; kRebootNeeded maps to
      // dmReboot.
      const TManagerType wanted = code == call::kAfterGoodInstall ? dmAfterGoodInstall
                                  : code == call::kAfterBadInstall ? dmAfterBadInstall
                                                                   : dmReboot;
      if (ManagerType == wanted) {
        // Closes the forms of every during-copy manager in the kit, not only this one's, before
        // the pages appear.
        CloseEveryDuringCopyForm();
        ShowPages();
      }
      break;
    }
    case call::kFileStatus:
      // Status codes are handled only by during-copy managers, and the PO must have the matching
      // parameter type; a null or different PO raises IException naming this manager.
      if (ManagerType != dmDuringCopyFiles) break;
      if (!po) throw IException("%s got a nil PO parameter", {Name()});
      if (auto* status = PoAs<TFileStatusParameter>(po)) UpdateDuringCopyForms(status, nullptr);
      else throw IException("The PO object passed to %s is not a TFileStatusParameter object", {Name()});
      break;
    case call::kDownloadStatus:
      if (ManagerType != dmDuringCopyFiles) break;
      if (!po) throw IException("%s got a nil PO parameter", {Name()});
      if (auto* status = PoAs<TDownloadStatusParameter>(po)) UpdateDuringCopyForms(nullptr, status);
      else throw IException("The PO object passed to %s is not a TDownloadStatusParameter object", {Name()});
      break;
    case call::kStepEnded:
      // The end of a step closes the copy forms; the next status code creates them again.
      if (ManagerType == dmDuringCopyFiles) CloseDuringCopyForms();
      break;
    case call::kNewDisk:
      if (ManagerType == dmChangeDisk) ShowChangeDisk(po);
      break;
    default: break;
  }
}

void TDialogManager::ShowPages() {
  // currentDialogManager names this manager while its page window exists and is cleared on any
  // exit, provided the registries still exist then.
  Wizard().currentDialogManager = this;
  TBaseFormContainer* window = nullptr;
  const auto cleanup = OnScopeExit([&] {
    if (WizardStarted()) Wizard().currentDialogManager = nullptr;
    delete window;
  });
  window = ui::NewForm<TBaseFormContainer>(&ui::Application);
  // Only the size comes from the manager here; PlaceWindow then sets the position.
  window->SetBounds(window->Left(), window->Top(), Width, Height);
  window->PlaceWindow(Position, RelativeLeftOffset, RelativeTopOffset);
  // With no pages nothing is shown; the guard still deletes the window.
  if (window->BuildPages() == 0) return;
  const int result = ShowModalResult(*window, [window] { return window->ModalResult(); });
  // Only mrAbort counts as a user abort here; every other result returns normally.
  if (result == mrAbort) throw EAIUserAbort();
  if (ui::Form* main = ui::Application.MainForm(); main && main->Handle()) RedrawWindow(main->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ui::Application.ProcessMessages();
}

void TDialogManager::ShowChangeDisk(TKitObject* po) {
  WizardRegistries& wizard = Wizard();
  // Only the first registered change-disk class is used; with none registered the code is ignored.
  if (wizard.changeDisk.empty()) return;
  ui::Form* form = wizard.changeDisk.front()->create(&ui::Application);
  wizard.currentDialogManager = this;
  const auto cleanup = OnScopeExit([&] {
    if (WizardStarted()) Wizard().currentDialogManager = nullptr;
    delete form;
  });
  auto* page = dynamic_cast<TBaseInstallForm*>(form);
  // A form that is not a page, or that belongs to another manager, is deleted unshown by the
  // guard.
  if (!page || page->DM != this) return;
  // The PO must be a TList of at least two items, an install file first and a disk parameter
  // second; anything else raises.
  if (!po) RaiseTranslated("The ParameterObject is Nil in the TDialogManager. Cannot show the change disk form", {});
  auto* list = PoAs<TList>(po);
  if (!list) RaiseTranslated("TChangeDiskDlg--PO is not a TList object", {});
  if (list->Count() < 2) RaiseTranslated("TChangeDiskDlg--Not engouh parameters for status event", {});
  TCustomInstallFile* file = PoAsInstallFile(list->Items[0]);
  if (!file) RaiseTranslated("TChangeDiskDlg says bad first parameter", {});
  auto* disk = PoAs<TDiskParameter>(list->Items[1]);
  if (!disk) RaiseTranslated("TChangeDiskDlg says bad second parameter", {});
  // No change-disk form exists in this installation; a form registered here
  // would read the disk parameter and the file it is shown for.
  page->InitControls();
  page->ApplyLanguage();
  if (ShowModalResult(*page, [page] { return page->ModalResult(); }) == mrAbort) throw EAIUserAbort();
}

void TDialogManager::CreateDuringCopyForms() {
  // A form is created for each registered class but kept only if it is a during-copy form bound to
  // this manager; the others are deleted at once.
  TDCFList& registry = Wizard().duringCopy;
  for (int i = 0; i < registry.Count(); ++i) {
    TDCFEntry& entry = registry.Entry(i);
    ui::Form* form = entry.formClass->create(&ui::Application);
    auto* copy = dynamic_cast<TBaseDuringCopyForm*>(form);
    if (!copy || copy->DM != this) {
      delete form;
      continue;
    }
    // When a dialog component is registered with the class, it is linked to the form and sets its
    // size and place on the primary screen.
    if (entry.dialog) {
      entry.dialog->SetFormRef(copy);
      const ScreenMetrics screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 GetSystemMetrics(SM_CYCAPTION)};
      const WindowPlace place = ComputeDialogBounds(entry.dialog->Position, entry.dialog->RelativeLeftOffset,
                                                    entry.dialog->RelativeTopOffset, entry.dialog->Width,
                                                    entry.dialog->Height, screen);
      copy->SetBounds(place.left, place.top, entry.dialog->Width, entry.dialog->Height);
    }
    copy->InitControls();
    copy->ApplyLanguage();
    // Shown modelessly so copying goes on; duringCopyForms_ keeps the form for status updates and
    // closing.
    copy->Show();
    duringCopyForms_.push_back(copy);
  }
}

void TDialogManager::UpdateDuringCopyForms(TFileStatusParameter* fileStatus,
                                           TDownloadStatusParameter* downloadStatus) {
  // An empty list means no status since the last close, so the forms are built now; if no class
  // matches this manager, creation is tried again on each status.
  if (duringCopyForms_.empty()) CreateDuringCopyForms();
  for (TBaseDuringCopyForm* form : duringCopyForms_) form->UpdateStatus(fileStatus, downloadStatus);
}

void TDialogManager::CloseDuringCopyForms() {
  std::vector<TBaseDuringCopyForm*> forms;
  // The member is emptied before any delete, so a call made while forms are being deleted finds
  // nothing to delete again.
  forms.swap(duringCopyForms_);
  for (TBaseDuringCopyForm* form : forms) {
    // Registered dialogs still pointing at the form are unlinked before it is deleted; this is
    // skipped once the registries are gone.
    if (WizardStarted()) {
      TDCFList& registry = Wizard().duringCopy;
      for (int i = 0; i < registry.Count(); ++i)
        if (registry.Entry(i).dialog && registry.Entry(i).dialog->FormRef() == form)
          registry.Entry(i).dialog->SetFormRef(nullptr);
    }
    delete form;
  }
}

void CloseEveryDuringCopyForm() {
  if (!KitStarted()) return;
  const TInstallContainerList& containers = Kit().containers;
  // Managers are collected first and closed afterwards, so no form is deleted while the container
  // list is being walked.
  std::vector<TDialogManager*> copying;
  for (int i = 0; i < containers.Count(); ++i)
    if (auto* manager = dynamic_cast<TDialogManager*>(containers.Item(i)); manager && manager->ManagerType == dmDuringCopyFiles)
      copying.push_back(manager);
  for (TDialogManager* manager : copying) manager->CloseDuringCopyForms();
}

TDialogManager* FindDialogManager(TManagerType type) {
  if (!KitStarted()) return nullptr;
  InstallDriver* driver = CurrentDriver();
  if (!driver) return nullptr;
  TInstallContainer* root = &driver->Root();
  const TInstallContainerList& containers = Kit().containers;
  for (int i = 0; i < containers.Count(); ++i) {
    auto* manager = dynamic_cast<TDialogManager*>(containers.Item(i));
    // The first manager in kit order with the requested type whose container is the driver's root;
    // null if none matches or the kit or driver is missing.
    if (manager && manager->ManagerType == type && manager->Container() == root) return manager;
  }
  return nullptr;
}

// ---- theme image ----
ThemeImage::ThemeImage(ui::Component* owner, ui::Control* parent) : ui::Control(owner) {
  CreateHandle(parent, {.windowClass = "STATIC", .style = WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE});
}

ThemeImage::~ThemeImage() {
  if (bitmap_) DeleteObject(bitmap_);
}

void ThemeImage::SetBitmap(HBITMAP bitmap) {
  // The copy is handed to the window before the old copy is freed, so the window never holds a
  // deleted bitmap; the caller keeps its own bitmap.
  HBITMAP copy = bitmap ? static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0)) : nullptr;
  if (Handle()) SendMessageA(Handle(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(copy));
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = copy;
}

bool ThemeImage::ReadProperty(std::string_view property, std::string& value) const {
  if (property != "bitmap") return ui::Control::ReadProperty(property, value);
  // What the window itself holds, not the copy kept here.
  const auto shown = reinterpret_cast<HBITMAP>(SendMessageA(Handle(), STM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP info{};
  // Gives, for example, "120x80" for a 120 by 80 bitmap, or "none" when no bitmap is set or its
  // size cannot be read.
  value = shown && GetObjectA(shown, sizeof(info), &info) ? std::to_string(info.bmWidth) + "x" + std::to_string(info.bmHeight)
                                                        : "none";
  return true;
}

LRESULT ThemeImage::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a bitmap the control fills itself with the button-face colour; WM_ERASEBKGND returns 1
  // to mark the background as erased.
  if (!bitmap_ && (message == WM_PAINT || message == WM_PRINTCLIENT || message == WM_ERASEBKGND)) {
    RECT r{};
    GetClientRect(Handle(), &r);
    if (message == WM_PAINT) {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(Handle(), &paint);
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      EndPaint(Handle(), &paint);
    } else {
      // For WM_PRINTCLIENT and WM_ERASEBKGND the device context arrives in wParam.
      FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
    }
    return message == WM_ERASEBKGND ? 1 : 0;
  }
  return ui::Control::WndProc(message, wParam, lParam);
}

// ---- modal ----
int ShowModalResult(ui::Form& form, const std::function<int()>& result) {
  // The result is read through the callback after the modal loop ends, since the form classes
  // expose it through different members.
  ui::ShowModal(form);
  return result();
}

}  // namespace velk::installer
