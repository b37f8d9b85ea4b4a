#include "velk/installer/copy_status.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "velk/installer/exceptions.h"
#include "velk/installer/wizard_pages.h"
#include "velk/ui/application.h"

namespace velk::installer {

namespace {

// The status window: its usual height, the message panel's border, and the
// room it keeps from the screen's edges.
constexpr int kStatusHeight = 58, kStatusBorder = 5, kStatusScreenMargin = 8;

template <class T, class... Args>
T* Make(ui::Component* owner, ui::Control* parent, const char* name, Args&&... args) {
  T* control = new T(owner, parent, std::forward<Args>(args)...);
  control->SetName(name);
  return control;
}

// A windowed control made where it stays: each window move costs requests to
// the window server, and the copy form is made while the copy waits for it.
template <class T, class... Args>
T* MakeAt(ui::Component* owner, ui::Control* parent, const char* name, int left, int top, int width, int height,
          Args&&... args) {
  const ui::PlaceNextControl place(left, top, width, height);
  return Make<T>(owner, parent, name, std::forward<Args>(args)...);
}

TTranslateLabel* MakeLabel(ui::Component* owner, ui::Control* parent, const char* name, int glid, const char* text,
                           int left, int top) {
  auto* label = Make<TTranslateLabel>(owner, parent, name);
  label->SetText(text);
  label->SetGLID(glid);
  label->SetBounds(left, top, label->Width(), label->Height());
  return label;
}

// The kit's own picture ("KITPICTURE" in the program's resources), loaded
// once; none in a program without it, whose images then stay empty.
HBITMAP KitPicture() {
  static const HBITMAP picture =
      static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), "KITPICTURE", IMAGE_BITMAP, 0, 0, 0));
  return picture;
}

void SetClientSize(ui::Form& form, int width, int height) {
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(form.Handle(), GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(form.Handle(), GWL_EXSTYLE)));
  form.SetBounds(form.Left(), form.Top(), frame.right - frame.left, frame.bottom - frame.top);
}

}  // namespace

// ---- pictures of bars ----
namespace {

// Pixels of 32 bits, rows from the top, as pictures are kept.
BITMAPINFO PixelsOf(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace

BarPictures::~BarPictures() { Forget(); }

void BarPictures::Forget() {
  for (auto& picture : pictures_) picture.clear();
  if (memory_) {
    SelectObject(memory_, memoryDefault_);
    DeleteDC(memory_);
  }
  if (canvas_) DeleteObject(canvas_);
  memory_ = nullptr;
  canvas_ = nullptr;
  canvasBits_ = nullptr;
  width_ = height_ = 0;
}

// The bitmap the control draws in, for bars of this one's size and style.
bool BarPictures::Prepare(HWND bar) {
  RECT client{};
  GetClientRect(bar, &client);
  const LONG style = GetWindowLongA(bar, GWL_STYLE);
  if (memory_ && client.right == width_ && client.bottom == height_ && style == style_) return true;
  Forget();
  if (client.right <= 0 || client.bottom <= 0) return false;
  const BITMAPINFO info = PixelsOf(client.right, client.bottom);
  memory_ = CreateCompatibleDC(nullptr);
  canvas_ = memory_ ? CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &canvasBits_, nullptr, 0) : nullptr;
  if (!canvas_ || !canvasBits_) {
    Forget();
    return false;
  }
  memoryDefault_ = SelectObject(memory_, canvas_);
  width_ = client.right;
  height_ = client.bottom;
  style_ = style;
  return true;
}

void BarPictures::Show(HWND bar, HDC dc, int position) {
  if (position < 0 || position >= kPositions || !Prepare(bar)) {
    SendMessageA(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    return;
  }
  const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  std::vector<std::uint32_t>& picture = pictures_[position];
  if (picture.empty()) {
    SendMessageA(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory_), PRF_CLIENT);
    GdiFlush();  // the drawing is in the bits before they are read
    const auto* bits = static_cast<const std::uint32_t*>(canvasBits_);
    picture.assign(bits, bits + pixels);
  }
  const BITMAPINFO info = PixelsOf(width_, height_);
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(width_), static_cast<DWORD>(height_), 0, 0, 0,
                    static_cast<UINT>(height_), picture.data(), &info, DIB_RGB_COLORS);
}

// ---- progress bar ----
ProgressBar::ProgressBar(ui::Component* owner, ui::Control* parent, std::shared_ptr<BarPictures> pictures)
    : ui::Control(owner), pictures_(std::move(pictures)) {
  ui::InitCommonControlsOnce();
  CreateHandle(parent, {.windowClass = PROGRESS_CLASSA, .style = WS_CHILD | WS_VISIBLE});
  SendMessageA(Handle(), PBM_SETRANGE32, 0, 100);
}

// The new position is drawn at once, straight into the bar's window (the
// control draws itself on the device context it is given, or its picture of
// that position is copied there), not through the paint the control would
// ask for: under Wine that paint's round trips to the server add about half
// again to the drawing, and a file's copy moves each bar a hundred times.
void ProgressBar::SetPosition(int position) {
  position_ = position;
  drawingNow_ = true;
  SendMessageA(Handle(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
  drawingNow_ = false;
  if (HDC dc = GetDC(Handle())) {
    const int shown = static_cast<int>(SendMessageA(Handle(), PBM_GETPOS, 0, 0));
    if (pictures_) pictures_->Show(Handle(), dc, shown);
    else SendMessageA(Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    ReleaseDC(Handle(), dc);
  }
}

LRESULT ProgressBar::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The paint the control asks for while its position is set: the whole bar
  // is drawn right after, so what was invalid is valid then.
  if (message == WM_PAINT && drawingNow_) {
    ValidateRect(Handle(), nullptr);
    return 0;
  }
  // What the bar looks like may have changed.
  if (pictures_ && (message == WM_THEMECHANGED || message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE ||
                    message == WM_ENABLE || message == PBM_SETBARCOLOR || message == PBM_SETBKCOLOR ||
                    message == PBM_SETRANGE || message == PBM_SETRANGE32))
    pictures_->Forget();
  return ui::Control::WndProc(message, wParam, lParam);
}

bool ProgressBar::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "position") {
    value = std::to_string(static_cast<int>(SendMessageA(Handle(), PBM_GETPOS, 0, 0)));
    return true;
  }
  return ui::Control::ReadProperty(property, value);
}

// ---- copy form ----
TCopyFileForm::TCopyFileForm(ui::Component* owner) : TBaseDuringCopyForm(owner) {
  SetName("CopyFileForm");
  SetText("Copying installation files");
  DM = FindDialogManager(dmDuringCopyFiles);
  // The client size first, so that the panels are made at their aligned
  // bounds and aligning them moves nothing.
  constexpr int kWidth = 466, kHeight = 119, kLeftWidth = 56, kRightWidth = 97;
  SetClientSize(*this, kWidth, kHeight);

  auto* left = MakeAt<ui::Panel>(this, this, "pnlLeft", 0, 0, kLeftWidth, kHeight);
  left->SetBevelOuter(ui::Bevel::None);
  left->SetAlign(ui::Align::Left);
  UnZipImage = MakeAt<ThemeImage>(this, left, "UnZipImage", 10, 10, 36, 36);
  TransferBitmap = MakeAt<ThemeImage>(this, left, "TransferBitmap", 10, 10, 36, 36);
  TransferBitmap->Hide();
  if (HBITMAP picture = KitPicture()) {
    UnZipImage->SetBitmap(picture);
    TransferBitmap->SetBitmap(picture);
  }

  auto* right = MakeAt<ui::Panel>(this, this, "pnlRight", kWidth - kRightWidth, 0, kRightWidth, kHeight);
  right->SetBevelOuter(ui::Bevel::None);
  right->SetAlign(ui::Align::Right);
  CancelBtn = MakeAt<TTranslateBitBtn>(this, right, "CancelBtn", 4, 10, 89, 25);
  CancelBtn->SetText("Cancel");
  CancelBtn->SetGLID(6);
  CancelBtn->OnClick = [this](ui::Component*) { AbortCopy(); };

  auto* middle =
      MakeAt<ui::Panel>(this, this, "pnlMiddle", kLeftWidth, 0, kWidth - kLeftWidth - kRightWidth, kHeight);
  middle->SetBevelOuter(ui::Bevel::None);
  middle->SetAlign(ui::Align::Client);
  lblCopyFileHeader = MakeLabel(this, middle, "lblCopyFileHeader", 14, "Processing", 4, 8);
  lblCopyingFile = Make<ui::Label>(this, middle, "lblCopyingFile");
  lblCopyingFile->SetText("---");
  lblCopyingFile->SetBounds(4, 26, lblCopyingFile->Width(), lblCopyingFile->Height());
  Label1 = MakeLabel(this, middle, "Label1", 15, "File progress", 4, 52);
  ProgressBar1 = MakeAt<ProgressBar>(this, middle, "ProgressBar1", 130, 50, 176, 16, barPictures_);
  Label2 = MakeLabel(this, middle, "Label2", 16, "Total progress", 4, 80);
  ProgressBar2 = MakeAt<ProgressBar>(this, middle, "ProgressBar2", 130, 78, 176, 16, barPictures_);
}

void TCopyFileForm::UpdateStatus(TFileStatusParameter* fileStatus, TDownloadStatusParameter* downloadStatus) {
  // Statuses come every few kilobytes; the form is touched and repainted
  // only when something it shows changes (a percent, the name, the picture).
  // A percent changes a hundred times a file and its bar draws itself at
  // once; the name and the picture, once a file, repaint what they
  // invalidated anywhere on the form.
  bool changed = false;
  auto setPosition = [&](ProgressBar* bar, std::uint32_t value) {
    if (bar->Position() != static_cast<int>(value)) bar->SetPosition(static_cast<int>(value));
  };
  auto setName = [&](const std::string& name) {
    if (shownName_ == name) return;
    shownName_ = name;
    lblCopyingFile->SetText(name);
    changed = true;
  };
  auto setTransfer = [&](bool shown) {
    if (TransferBitmap->Visible() == shown) return;
    TransferBitmap->SetVisible(shown);
    changed = true;
  };
  if (fileStatus) {
    setTransfer(false);
    setPosition(ProgressBar2, fileStatus->OverallPercent);
    setPosition(ProgressBar1, fileStatus->FilePercent);
    setName(fileStatus->FileName);
  } else if (downloadStatus) {
    setTransfer(true);
    setPosition(ProgressBar1, downloadStatus->Percent);
    setName(downloadStatus->FileName);
  }
  // At once, but only what the changes invalidated: a bar has drawn its new
  // position itself and left nothing to paint.
  if (changed) RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

namespace {

ui::Form* CreateCopyFileForm(ui::Component* owner) { return ui::NewForm<TCopyFileForm>(owner); }
ui::Form* CreateStatusForm(ui::Component* owner) { return ui::NewForm<TInstallStatusForm>(owner); }

}  // namespace

const FormClass& CopyFileFormClass() {
  static const FormClass cls{"TCopyFileForm", &CreateCopyFileForm};
  return cls;
}

TCopyFileDlg::TCopyFileDlg(TConfiguration* owner) : TCustomBaseInstallDlg(owner) {
  Height = 146;
  Width = 474;
  Position = qdpBottomCenter;
  RelativeTopOffset = 30;
  entry_ = Wizard().duringCopy.Add(CopyFileFormClass(), this);
  SetDialogManager(FindDialogManager(dmDuringCopyFiles));
}

TCopyFileDlg::~TCopyFileDlg() {
  if (WizardStarted()) Wizard().duringCopy.Remove(entry_);
}

const FormClass& TCopyFileDlg::GetFormClass() const { return CopyFileFormClass(); }

// ---- status window ----
TInstallStatusForm::TInstallStatusForm(ui::Component* owner) : ui::Form(owner) {
  SetName("InstallStatusForm");
  HWND window = Handle();
  SetWindowLongA(window, GWL_STYLE, WS_POPUP | WS_CLIPCHILDREN);
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
  SetBounds((GetSystemMetrics(SM_CXSCREEN) - 428) / 2, (GetSystemMetrics(SM_CYSCREEN) - 58) / 2, 428, 58);
  pnlBack = Make<ui::Panel>(this, this, "pnlBack");
  pnlBack->SetAlign(ui::Align::Client);
  Image1 = Make<ThemeImage>(this, pnlBack, "Image1");
  Image1->SetBounds(1, 1, 49, 56);
  Image1->SetAlign(ui::Align::Left);
  if (HBITMAP picture = KitPicture()) Image1->SetBitmap(picture);
  // The message panel follows the window as it takes the text's width.
  pnlMessage = Make<ui::Panel>(this, pnlBack, "pnlMessage");
  pnlMessage->SetBounds(50, 1, 376, 56);
  pnlMessage->SetBevelOuter(ui::Bevel::None);
  pnlMessage->SetBorderWidth(kStatusBorder);
  pnlMessage->SetAlign(ui::Align::Client);
  lblMessage = Make<ui::Label>(this, pnlMessage, "lblMessage");
  lblMessage->SetBounds(kStatusBorder, kStatusBorder, 10, 13);
}

TInstallStatusForm::~TInstallStatusForm() {
  if (OnFreed) OnFreed();
}

TInstallStatusDlg::TInstallStatusDlg(TConfiguration* owner) : TCustomBaseInstallDlg(owner) {}

TInstallStatusDlg::~TInstallStatusDlg() {
  if (!form_) return;
  form_->OnFreed = nullptr;
  if (FormRef() == form_) SetFormRef(nullptr);
  delete form_;
}

const FormClass& TInstallStatusDlg::GetFormClass() const {
  static const FormClass cls{"TInstallStatusForm", &CreateStatusForm};
  return cls;
}

void TInstallStatusDlg::Translate() {
  TCustomBaseInstallDlg::Translate();
  TextLanguage = qlEnglish;
}

void TInstallStatusDlg::HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) {
  TCustomBaseInstallDlg::HandleBroadcast(sender, code, po);
  if (DialogManager()) return;
  if (code == call::kStatusText) {
    if (!po) throw IException("%s got a nil PO parameter", {Name()});
    auto* message = PoAs<TMessageParameter>(po);
    if (!message) throw IException("The PO object passed to %s is not a TMessageParameter object", {Name()});
    stack_.Push(message->Text);
    ShowStatusText();
  } else if (code == call::kEndStatusText) {
    switch (stack_.Pop()) {
      case StatusStack::Action::Show: ShowStatusText(); break;
      case StatusStack::Action::Hide:
        if (form_) form_->Hide();
        ui::Application.ProcessMessages();
        break;
      case StatusStack::Action::None: break;  // no text was ever shown
    }
  }
}

void TInstallStatusDlg::ShowStatusText() {
  if (!form_) {
    form_ = ui::NewForm<TInstallStatusForm>(&ui::Application);
    form_->OnFreed = [this] {
      if (FormRef() == form_) SetFormRef(nullptr);
      form_ = nullptr;
    };
    SetFormRef(form_);
    AssignDialogProperties();
  }
  ui::Label* label = form_->lblMessage;
  label->SetWordWrap(false);
  label->SetText(stack_.Current());
  Translate();

  HDC dc = GetDC(form_->Handle());
  HGDIOBJ old = dc ? SelectObject(dc, form_->GetFont().Handle()) : nullptr;
  const auto measure = [dc](const std::string& text) {
    SIZE size{};
    if (dc) GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  };
  // Beside the text: the picture, the panels' edges and the room after it.
  const int chrome = form_->pnlBack->Left() + form_->pnlMessage->Left() + label->Left() + 25;
  // The window stays on the screen: a text too wide for it loses folders in
  // the middle of its paths, or else wraps.
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const int widest = screenWidth - 2 * kStatusScreenMargin;
  const std::optional<std::string> line = FitStatusText(label->Text(), widest - chrome, measure);
  const int width = line ? measure(*line) + chrome : widest;
  if (dc) {
    SelectObject(dc, old);
    ReleaseDC(form_->Handle(), dc);
  }
  if (line) label->SetText(*line);

  form_->SetBounds(RoundHalfEven((screenWidth - width) / 2.0), form_->Top(), width, form_->Height());
  const int room = form_->pnlMessage->ClientWidth() - 2 * kStatusBorder;
  label->SetAutoSize(false);
  label->SetWordWrap(!line);
  label->SetBounds(kStatusBorder, label->Top(), line ? label->Width() : room, label->Height());
  label->SetAutoSize(true);
  // A wrapped text makes the window taller than its usual height.
  const int frame = form_->Height() - form_->pnlMessage->ClientHeight();
  const int height = std::max(kStatusHeight, label->Height() + 2 * kStatusBorder + frame);
  form_->SetBounds(form_->Left(), RoundHalfEven((screenHeight - height) / 2.0), width, height);
  label->SetTop(RoundHalfEven((form_->ClientHeight() - label->Height()) / 2.0));
  form_->Show();
  RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  ui::Application.ProcessMessages();
}

}  // namespace velk::installer
