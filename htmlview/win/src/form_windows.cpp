// The windows of form controls: system controls on the viewer's paint
// panel. Each window belongs to its control object, never to the panel, so
// it is freed once, when the document frees the object.
#include <windows.h>

#include "velk/htmlview/win_platform.h"
#include "velk/ui/std_controls.h"
#include "velk/win_handles.h"

namespace velk::htmlview {

namespace {

// A system control made with exactly the styles a form control needs; its
// clicks (reflected from the parent) reach `clicked`.
class FormChild : public ui::Control {
 public:
  FormChild(ui::Control* parent, const FormWindowRequest& request) : ui::Control(nullptr) {
    CreateParams params{};
    params.top = -400;
    switch (request.kind) {
      case FormWindowRequest::Edit:
        params.windowClass = "EDIT";
        params.style = WS_TABSTOP | ES_AUTOHSCROLL | (request.password ? ES_PASSWORD : 0);
        params.exStyle = WS_EX_CLIENTEDGE;
        params.width = 120;
        break;
      case FormWindowRequest::Button:
        params.windowClass = "BUTTON";
        params.style = WS_TABSTOP | BS_PUSHBUTTON;
        break;
      case FormWindowRequest::CheckBox:
        params.windowClass = "BUTTON";
        params.style = WS_TABSTOP | BS_AUTOCHECKBOX;
        params.width = params.height = 13;
        break;
      case FormWindowRequest::Radio:
        params.windowClass = "BUTTON";
        params.style = WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
        params.top = 0;
        params.width = 13;
        params.height = 14;
        break;
      case FormWindowRequest::ListBox:
        params.windowClass = "LISTBOX";
        params.style = WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                       (request.multiSelect ? LBS_MULTIPLESEL | LBS_EXTENDEDSEL : 0);
        params.exStyle = WS_EX_CLIENTEDGE;
        break;
      case FormWindowRequest::Combo:
        params.windowClass = "COMBOBOX";
        params.style = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        params.height = 200;
        break;
      case FormWindowRequest::Memo:
        params.windowClass = "EDIT";
        params.style = WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | ES_AUTOVSCROLL |
                       (request.wordWrap ? 0 : WS_HSCROLL | ES_AUTOHSCROLL);
        params.exStyle = WS_EX_CLIENTEDGE;
        break;
    }
    // The font goes in with the window, which then needs no repaint for it.
    if (!request.fontName.empty()) {
      ui::Font font;
      font.Name = request.fontName;
      font.Size = 10;
      SetFont(font);
    }
    CreateHandle(parent, params);
  }
  std::function<void()> clicked;

 protected:
  void CommandNotify(WORD code) override {
    if (code == BN_CLICKED && clicked) clicked();
  }
};

// The borderless holder of a radio button, in the button face's colour,
// made hidden and out of sight at its size, as the button's own window is.
class RadioHolder : public ui::Control {
 public:
  explicit RadioHolder(ui::Control* parent) : ui::Control(nullptr) {
    CreateHandle(parent, {.windowClass = ui::kPanelClass,
                          .style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                          .exStyle = WS_EX_CONTROLPARENT,
                          .top = -400,
                          .width = 13,
                          .height = 14});
  }
};

std::vector<std::string> SplitEditLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  if (start < text.size() || !lines.empty()) lines.push_back(text.substr(start));
  return lines;
}

class UiFormWindow : public WinFormWindow {
 public:
  UiFormWindow(ui::Control* parent, const FormWindowRequest& request) : kind_(request.kind) {
    if (request.kind == FormWindowRequest::Radio) {
      // The button sits on a borderless panel of its own colour, so that no
      // two radio buttons ever share a parent (the system would group them).
      outer_ = new RadioHolder(parent);
      control_ = new FormChild(outer_, request);
    } else {
      outer_ = control_ = new FormChild(parent, request);
    }
    if (request.maxLength > 0) SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(request.maxLength), 0);
    placed_ = std::make_unique<WindowControl>(outer_->Handle(), request.kind != FormWindowRequest::Combo);
    control_->OnEnter = [this](ui::Component*) {
      if (OnEnter) OnEnter();
    };
    control_->OnExit = [this](ui::Component*) {
      if (OnExit) OnExit();
    };
    control_->OnKeyPress = [this](ui::Component*, char& key) {
      if (OnKeyPress) OnKeyPress(key);
    };
    control_->clicked = [this] {
      if (OnClick) OnClick();
    };
  }
  ~UiFormWindow() override { delete outer_; }  // the holder frees its radio button

  HWND Handle() const { return control_->Handle(); }
  HWND InputHandle() const override { return Handle(); }
  HWND PlacedHandle() const override { return outer_->Handle(); }

  void SetBounds(int left, int top, int width, int height) override {
    // A combo box's window height includes its drop-down list.
    placed_->SetBounds(left, top, width, kind_ == FormWindowRequest::Combo ? height + 200 : height);
  }
  int Left() const override { return placed_->Left(); }
  int Top() const override { return placed_->Top(); }
  int Width() const override { return placed_->Width(); }
  int Height() const override { return placed_->Height(); }
  void SetVisible(bool visible) override { placed_->SetVisible(visible); }
  bool Visible() const override { return placed_->Visible(); }
  bool Focused() const override { return placed_->Focused(); }

  std::string Text() const override { return control_->Text(); }
  void SetText(const std::string& text) override { control_->SetText(text); }
  bool Checked() const override { return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool checked) override {
    SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  void SetItems(const std::vector<std::string>& items) override {
    const bool list = kind_ == FormWindowRequest::ListBox;
    SendMessageA(Handle(), list ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items)
      SendMessageA(Handle(), list ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  int ItemIndex() const override {
    if (kind_ == FormWindowRequest::Combo) return static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0));
    return static_cast<int>(SendMessageA(Handle(), LB_GETCURSEL, 0, 0));
  }
  void SetItemIndex(int index) override {
    SendMessageA(Handle(), kind_ == FormWindowRequest::Combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  bool ItemSelected(int index) const override {
    return SendMessageA(Handle(), LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
  }
  void SetItemSelected(int index, bool selected) override {
    SendMessageA(Handle(), LB_SETSEL, selected ? TRUE : FALSE, static_cast<LPARAM>(index));
  }
  void ScrollToTop() override { SendMessageA(Handle(), LB_SETTOPINDEX, 0, 0); }

  std::vector<std::string> Lines() const override { return SplitEditLines(control_->Text()); }
  void SetLines(const std::vector<std::string>& lines) override {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    control_->SetText(text);
  }
  void CaretToStart() override {
    SendMessageA(Handle(), EM_SETSEL, 0, 0);
    SendMessageA(Handle(), EM_SCROLLCARET, 0, 0);
  }

  int TextWidth(const std::string& text) const override { return Extent(text).cx; }
  int TextHeight(const std::string& text) const override { return Extent(text).cy; }
  // The frame from the window's styles, without asking the window server
  // for its rectangles. A text area's scroll bars come on top of its client
  // area, shown or not yet; other controls show theirs only when needed.
  void SetClientSize(int width, int height) override {
    const DWORD style = GetWindowLongA(Handle(), GWL_STYLE), exStyle = GetWindowLongA(Handle(), GWL_EXSTYLE);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style & ~(WS_VSCROLL | WS_HSCROLL), FALSE, exStyle);
    int dx = frame.right - frame.left, dy = frame.bottom - frame.top;
    if (kind_ == FormWindowRequest::Memo) {
      if (style & WS_VSCROLL) dx += GetSystemMetrics(SM_CXVSCROLL);
      if (style & WS_HSCROLL) dy += GetSystemMetrics(SM_CYHSCROLL);
    }
    SetBounds(Left(), Top(), width + dx, height < 0 ? Height() : height + dy);
  }

 private:
  // Measured on one memory context shared by every control, in the
  // control's font: a window's own context costs the window server.
  SIZE Extent(const std::string& text) const {
    static HDC measure = CreateCompatibleDC(nullptr);
    SIZE size{};
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(Handle(), WM_GETFONT, 0, 0));
    const win::SelectedObject withFont(measure, font ? font : GetStockObject(SYSTEM_FONT));
    GetTextExtentPoint32A(measure, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
  }

  FormWindowRequest::Kind kind_;
  ui::Control* outer_ = nullptr;
  FormChild* control_ = nullptr;
  std::unique_ptr<WindowControl> placed_;
};

}  // namespace

std::unique_ptr<FormWindow> WinViewerPlatform::CreateFormWindow(const FormWindowRequest& request) {
  if (!formParent_) return nullptr;
  return std::make_unique<UiFormWindow>(formParent_, request);
}

}  // namespace velk::htmlview
