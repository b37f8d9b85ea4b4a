// The wizard window and the bases of its pages and of the copy forms.
#include <algorithm>

#include "velk/installer/dialog_framework.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/translator.h"
#include "velk/scope_guard.h"
#include "velk/ui/application.h"

namespace velk::installer {

namespace {

// Removes the sizing frame, the maximize and minimize boxes and the system menu, and adds a
// caption and a modal dialog frame. SWP_FRAMECHANGED applies the new styles without moving, sizing
// or reordering the window.
void MakeDialogBorder(ui::Form& form) {
  HWND window = form.Handle();
  LONG style = GetWindowLongA(window, GWL_STYLE);
  style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX | WS_SYSMENU);
  SetWindowLongA(window, GWL_STYLE, style | WS_CAPTION | WS_DLGFRAME);
  SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_DLGMODALFRAME);
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
}

// This is the same font that TWizardPageForm sets on its pages.
ui::Font WizardFont() {
  ui::Font font;
  font.Name = "Arial";
  font.Size = 8;
  font.FontColor = RGB(0, 0, 0);
  font.Charset = ANSI_CHARSET;
  return font;
}

// True when the window is the control's own window or a descendant of it. A null control, or one
// without a handle, gives false.
bool IsInside(HWND window, const ui::Control* control) {
  return control && control->Handle() && (window == control->Handle() || IsChild(control->Handle(), window));
}

}  // namespace

// ---- page base ----
TBaseInstallForm::TBaseInstallForm(ui::Component* owner) : TBaseQuorvelForm(owner) {
  if (auto* wizard = dynamic_cast<TBaseFormContainer*>(owner)) {
    // A page of the wizard: a child window without a border over the
    // wizard's client area.
    HWND window = Handle();
    SetWindowLongA(window, GWL_STYLE, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    SetWindowLongA(window, GWL_EXSTYLE, WS_EX_CONTROLPARENT);
    SetParent(wizard);
    // Sized to the wizard at first; BuildPages then sets it to DisplayPanel's bounds.
    SetBounds(0, 0, wizard->ClientWidth(), wizard->Height());
  } else {
    MakeDialogBorder(*this);
  }
}

// Null for a standalone page, and navigation, cancel and modal results all branch on this.
TBaseFormContainer* TBaseInstallForm::Wizard() const { return dynamic_cast<TBaseFormContainer*>(Owner()); }

// True when every page before the current index is skipped. For example, at index 2 with pages 0
// and 1 skipped it gives true. It is false outside a wizard.
bool TBaseInstallForm::IsFirstPage() {
  TBaseFormContainer* wizard = Wizard();
  if (!wizard) return false;
  for (int i = 0; i < wizard->TabIndex() && i < wizard->PageCount(); ++i)
    if (!wizard->Page(i)->IsSkipped()) return false;
  return true;
}

bool TBaseInstallForm::IsLastPage() {
  TBaseFormContainer* wizard = Wizard();
  return wizard && wizard->TabIndex() == wizard->PageCount() - 1;
}

void TBaseInstallForm::SetCancelResult() {
  if (TBaseFormContainer* wizard = Wizard()) wizard->SetModalResult(mrAbort);
  else SetModalResult(mrAbort);
}

void TBaseInstallForm::Next() {
  if (TBaseFormContainer* wizard = Wizard()) wizard->Next();
}

void TBaseInstallForm::Back() {
  if (TBaseFormContainer* wizard = Wizard()) wizard->Back();
}

void TBaseInstallForm::ShowPage() {
  TBaseFormContainer* wizard = Wizard();
  if (!wizard) return;
  // InitControls runs before Show, so a page appears with its buttons and values already set.
  InitControls();
  // One page shown at a time, so keys and tabbing reach only its controls.
  Show();
  BringWindowToTop(Handle());
  for (int i = 0; i < wizard->PageCount(); ++i)
    if (wizard->Page(i) != this) wizard->Page(i)->Hide();
}

void TBaseInstallForm::CancelWithConfirm() {
  // A refused confirmation leaves everything as it was.
  if (!DriverConfirmsCancel()) return;
  SetCancelResult();
}

void TBaseInstallForm::SetModalResult(int result) {
  modalResult_ = result;
  // Only a standalone page hides itself; inside the wizard, the wizard's own result closes it.
  if (result != mrNone && !Wizard()) Hide();
}

// The earlier handler runs first and the result is set only outside a wizard. Each call adds
// another wrapper around whatever handler is there.
void TBaseInstallForm::SetButtonModalResult(ui::Control* button, int result) {
  ui::NotifyEvent click = button->OnClick;
  button->OnClick = [this, click, result](ui::Component* sender) {
    if (click) click(sender);
    if (!Wizard()) SetModalResult(result);
  };
}

void TBaseInstallForm::DefaultThemeBitmap(ThemeImage* image) {
  if (image && CurrentWizardDriver()) image->SetBitmap(CurrentWizardDriver()->DialogThemeBitmap());
}

bool TBaseInstallForm::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "Order") {
    value = std::to_string(Order);
    return true;
  }
  if (property == "topmost") {
    // Reports "1" or "0" from the window's current extended style.
    value = (GetWindowLongA(Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) ? "1" : "0";
    return true;
  }
  return TBaseQuorvelForm::ReadProperty(property, value);
}

// ---- copy form base ----
TBaseDuringCopyForm::TBaseDuringCopyForm(ui::Component* owner) : TBaseQuorvelForm(owner) { MakeDialogBorder(*this); }

void TBaseDuringCopyForm::AbortCopy() {
  if (DriverConfirmsCancel()) {
    CancelRun();
  }
  modalResult_ = mrAbort;
}

// ---- the wizard window ----
TBaseFormContainer::TBaseFormContainer(ui::Component* owner) : ui::Form(owner) {
  SetName("BaseFormContainer");
  SetText("BaseFormContainer");
  MakeDialogBorder(*this);
  SetFont(WizardFont());
  DisplayPanel = new ui::Panel(this, this);
  DisplayPanel->SetName("DisplayPanel");
  DisplayPanel->SetBevelOuter(ui::Bevel::None);
  DisplayPanel->SetAlign(ui::Align::Client);
  // Fixes the window at 478 by 395, centred. resizing_ keeps FormResize from laying out pages
  // while these bounds are applied.
  OnCreate = [this](ui::Component*) {
    const auto guard = OnScopeExit([this] { resizing_ = false; });
    resizing_ = true;
    SetBounds((GetSystemMetrics(SM_CXSCREEN) - 478) / 2, (GetSystemMetrics(SM_CYSCREEN) - 395) / 2, 478, 395);
    finishing_ = false;
  };
  OnShow = [this](ui::Component*) { FormShow(); };
  OnResize = [this](ui::Component*) { FormResize(); };
  OnClose = [this](ui::Component*, ui::CloseAction& action) {
    // Refuses to close unless Next has finished the wizard or the result is mrAbort, and resets
    // the result so that a refused close leaves no stale value.
    if (!finishing_ && modalResult_ != mrAbort) {
      action = ui::CloseAction::None;
      modalResult_ = mrNone;
    }
  };
}

TBaseFormContainer::~TBaseFormContainer() {
  DoDestroy();
  // The pages go with the window (they are its components); their dialogs
  // stop pointing at them first.
  for (TBaseInstallForm* page : pages_)
    if (page->DC && page->DC->FormRef() == page) page->DC->SetFormRef(nullptr);
}

void TBaseFormContainer::PlaceWindow(TQuorvelDialogPosition position, int x, int y) {
  const ScreenMetrics screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                             GetSystemMetrics(SM_CYCAPTION)};
  // Only the position changes; the current width and height are kept.
  const WindowPlace place = velk::installer::PlaceWindow(position, x, y, Width(), Height(), screen);
  SetBounds(place.left, place.top, Width(), Height());
}

int TBaseFormContainer::BuildPages() {
  TDialogManager* current = velk::installer::Wizard().currentDialogManager;
  if (!current) throw std::runtime_error(TranslateText("The current dialog manager is not defined"));
  TBIFList& registry = velk::installer::Wizard().pages;
  for (int i = 0; i < registry.Count(); ++i) {
    TBIFEntry& entry = registry.Entry(i);
    // Skips dialogs that belong to another manager or are disabled.
    if (entry.dialog && (entry.dialog->DialogManager() != current || !entry.dialog->Enabled())) continue;
    ui::Form* form = entry.formClass->create(this);
    auto* page = dynamic_cast<TBaseInstallForm*>(form);
    // Deletes forms that are not install pages, and default pages that belong to another manager.
    if (!page || (!entry.dialog && page->DM != current)) {
      delete form;
      continue;
    }
    page->DC = entry.dialog;
    if (entry.dialog) {
      page->InstallObject = entry.dialog->Container();
      page->Order = entry.dialog->Order;
      // FormRef has to be set before AssignDialogProperties, because the dialogs reach the page
      // through it. The dialog's Order replaces the page's own.
      entry.dialog->SetFormRef(page);
      entry.dialog->AssignDialogProperties();
    }
    page->SetBounds(DisplayPanel->Left(), DisplayPanel->Top(), DisplayPanel->Width(), DisplayPanel->Height());
    page->ApplyLanguage();
    pages_.push_back(page);
  }
  // Pages are shown in Order, not in registry order.
  ExchangeSortByOrder(pages_, [](const TBaseInstallForm* page) { return page->Order; });
  return PageCount();
}

bool TBaseFormContainer::ShowPageAt(int index, bool forward) {
  if (index < 0 || index >= PageCount()) return false;
  TBaseInstallForm* page = Page(index);
  // Skipped pages pass the call on in the same direction. For example, with three pages and page 1
  // skipped, ShowPageAt(1, true) shows page 2. Running past either end returns false.
  if (page->IsSkipped()) return forward ? ShowPageAt(index + 1, true) : ShowPageAt(index - 1, false);
  tabIndex_ = index;
  SetText(page->Text());
  page->ShowPage();
  return true;
}

void TBaseFormContainer::SetTabIndex(int index) {
  if (tabIndex_ >= 0 && tabIndex_ < PageCount()) Page(tabIndex_)->LeavingPage();
  tabIndex_ = index;
  // Tries the nearest shown page at or before the index, and after it only if that fails.
  if (!ShowPageAt(index, false)) ShowPageAt(index, true);
}

void TBaseFormContainer::Next() {
  const int before = tabIndex_;
  // If no later page shows, the backward search may land back on the current page. For example, on
  // page 1 of three with page 2 skipped, tabIndex_ stays 1.
  if (!ShowPageAt(before + 1, true)) ShowPageAt(before + 1, false);
  if (tabIndex_ == before) {
    // finishing_ is set before SetModalResult closes the window, so OnClose lets it close.
    finishing_ = true;
    SetModalResult(mrOk);
  }
}

void TBaseFormContainer::Back() {
  // On the first page both searches fail and nothing changes.
  if (!ShowPageAt(tabIndex_ - 1, false)) ShowPageAt(tabIndex_ - 1, true);
}

void TBaseFormContainer::SetModalResult(int result) {
  modalResult_ = result;
  if (result != mrNone) Close();
}

void TBaseFormContainer::FormShow() {
  if (!ShowPageAt(0, false)) ShowPageAt(0, true);
  SetForegroundWindow(Handle());
}

void TBaseFormContainer::FormResize() {
  // Ignored during OnCreate's sizing and before DisplayPanel exists.
  if (resizing_ || !DisplayPanel) return;
  for (TBaseInstallForm* page : pages_)
    page->SetBounds(DisplayPanel->Left(), DisplayPanel->Top(), DisplayPanel->Width(), DisplayPanel->Height());
}

// Return and Escape reach the wizard as the dialog manager's commands; they
// press the current page's own buttons and no other page's.
void TBaseFormContainer::PressCurrent(bool proceed) {
  if (tabIndex_ < 0 || tabIndex_ >= PageCount()) return;
  TBaseInstallForm* page = Page(tabIndex_);
  // Return tries Next and then Finish, taking the first that is visible and enabled. Escape tries
  // only Cancel.
  const char* names[] = {proceed ? "ProceedBtn" : "CancelBtn", proceed ? "FinishBtn" : nullptr};
  for (const char* name : names) {
    if (!name) continue;
    auto* button = dynamic_cast<ui::Control*>(page->FindComponent(name));
    if (button && button->Visible() && button->Enabled()) {
      button->Click();
      return;
    }
  }
}

LRESULT TBaseFormContainer::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Reports no default button.
  if (message == DM_GETDEFID) return 0;
  // Button clicks, and commands without a control such as IDOK and IDCANCEL, are checked here.
  // Those from the wizard's own direct children go to the base handler.
  if (message == WM_COMMAND && (HIWORD(wParam) == BN_CLICKED || lParam == 0)) {
    HWND from = reinterpret_cast<HWND>(lParam);
    ui::Control* sender = from ? ui::Control::FromHandle(from) : nullptr;
    if (!sender || sender->Parent() != this) {
      TBaseInstallForm* page = tabIndex_ >= 0 && tabIndex_ < PageCount() ? Page(tabIndex_) : nullptr;
      if (sender && page && IsInside(from, page) && dynamic_cast<ui::Button*>(sender)) {
        // Return on a focused button of the current page presses that button.
        sender->Click();
        return 0;
      }
      // Return and Escape press the current page's buttons through PressCurrent.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        PressCurrent(LOWORD(wParam) == IDOK);
        return 0;
      }
    }
  }
  return ui::Form::WndProc(message, wParam, lParam);
}

bool TBaseFormContainer::ReadProperty(std::string_view property, std::string& value) const {
  // Exposes the current page index and modal result as text.
  if (property == "TabIndex") {
    value = std::to_string(tabIndex_);
    return true;
  }
  if (property == "ModalResult") {
    value = std::to_string(modalResult_);
    return true;
  }
  return ui::Form::ReadProperty(property, value);
}

}  // namespace velk::installer
