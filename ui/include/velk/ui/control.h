#pragma once
// Control: a component with a real window. Standard Windows controls are made
// through superclasses of the same name; the framework's own windows (forms,
// panels, tab sheets) use classes registered by the framework. Either way the
// control is attached to its window before the window's first message, so
// its window procedure sees WM_NCCREATE, WM_CREATE and the first WM_SIZE.
// The one exception is a graphic control (a label): it has no window of its
// own, keeps its bounds, text and flags itself, is painted by its parent in
// the parent's window and gets the mouse messages over it from the parent.
// Notifications that Windows sends to a parent (WM_COMMAND, WM_NOTIFY,
// WM_CTLCOLOR*) are handed back to the child control that sent them, so each
// control class handles its own.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "velk/ui/component.h"
#include "velk/ui/events.h"
#include "velk/ui/font.h"
#include "velk/ui/layout.h"

namespace velk::ui {

class Control : public Component {
 public:
  ~Control() override;

  HWND Handle() const { return handle_; }
  Control* Parent() const { return parent_; }
  void SetParent(Control* parent);
  int ControlCount() const { return static_cast<int>(controls_.size()); }
  Control* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }

  // Bounds relative to the parent's client area (the screen for top-level windows).
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  virtual void SetBounds(int left, int top, int width, int height);
  void SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
  void SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }
  void SetWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
  void SetHeight(int value) { SetBounds(Left(), Top(), Width(), value); }
  int ClientWidth() const;
  int ClientHeight() const;

  Align GetAlign() const { return align_; }
  void SetAlign(Align align);

  // The control's own visibility flag; Showing() also needs every parent shown.
  bool Visible() const;
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Showing() const;

  bool Enabled() const;
  void SetEnabled(bool enabled);

  virtual std::string Text() const;
  virtual void SetText(std::string_view text);
  std::string Caption() const { return Text(); }
  void SetCaption(std::string_view text) { SetText(text); }

  const Font& GetFont() const { return font_; }
  void SetFont(const Font& font);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);

  // The help text of the control (kept for its owner; not shown by itself).
  const std::string& Hint() const { return hint_; }
  void SetHint(std::string hint) { hint_ = std::move(hint); }

  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // The cursor shown over the control (a Screen cursor number; crDefault
  // keeps the window class's own). The screen's cursor, when set, wins.
  int GetCursor() const { return cursor_; }
  void SetCursor(int cursor) { cursor_ = cursor; }

  bool Focused() const;
  void SetFocus();

  // What a user's click does: fires OnClick (check boxes also toggle).
  virtual void Click();
  // What a user's typing of the whole text does (a combo box also fires its
  // OnChange); plain controls just take the text.
  virtual void TypeAsUser(std::string_view text) { SetText(text); }

  NotifyEvent OnClick;
  NotifyEvent OnEnter;
  NotifyEvent OnExit;
  KeyPressEvent OnKeyPress;  // a Key set to 0 drops the key

  // Places the aligned children again (after their sizes or texts changed).
  void Realign();

  // The mouse's messages go to this control until ReleaseMouse, wherever the
  // pointer goes (a graphic control's come through its parent's window).
  void CaptureMouse();
  void ReleaseMouse();
  bool MouseCaptured() const;

  // The control whose window this is, or nullptr.
  static Control* FromHandle(HWND window);
  const char* ClassName() const override { return "Control"; }
  // Whether the control only shows a picture (it carries no text).
  virtual bool IsPicture() const { return false; }
  // Name, Caption and Hint.
  void PublishedTexts(std::vector<PublishedText>& texts) override;

 protected:
  explicit Control(Component* owner);

  struct CreateParams {
    const char* windowClass;
    DWORD style = 0;
    DWORD exStyle = 0;
    int left = 0, top = 0, width = 100, height = 20;
    const char* text = "";  // the window's text from the start
  };
  // Makes the window; a control without a parent becomes a top-level window.
  // Windows of system classes are made through superclasses that run the
  // framework's window procedure, as those of its own classes (kFormClass,
  // kPanelClass) do.
  void CreateHandle(Control* parent, const CreateParams& params);
  // The bounds a PlaceNextControl holds for the next control made, if one
  // does (they stay for it).
  static bool PlacedNext(RECT& bounds);
  // Makes the control a graphic one (no window; see the top of this file):
  // params.windowClass and the styles are not used.
  void CreateGraphic(Control* parent, const CreateParams& params);
  bool Graphic() const { return graphic_; }
  // A graphic control draws itself at `bounds` (in its parent's client
  // coordinates) on the parent's device context, clipped to what is due.
  virtual void PaintGraphic(HDC dc, const RECT& bounds) {}
  // Has the parent repaint the graphic control's area (when it shows).
  void InvalidateGraphic() const;

  virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultProc(UINT message, WPARAM wParam, LPARAM lParam);

  // Notifications that the parent received from this control.
  virtual void CommandNotify(WORD code) {}
  virtual bool NotifyReflected(const NMHDR& header, LRESULT& result) { return false; }
  virtual HBRUSH CtlColor(HDC dc);
  // The text in the font's colour on a background of the system colour
  // `background` (COLOR_BTNFACE, COLOR_WINDOW); nullptr (the window's own
  // colours) while the font has the default colour.
  HBRUSH FontColorBrush(HDC dc, int background) const;

  // The part of the client area that aligned children share.
  virtual RECT AlignRect() const;
  virtual void FontChanged() {}
  void SetStyleBit(DWORD bit, bool on);

 private:
  friend class Form;
  static LRESULT CALLBACK StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Attach(HWND window, bool subclass);
  void Detach();
  RECT ClientRect() const;
  RECT Bounds() const;  // relative to the parent; the deferred ones while a DeferBounds lives
  void ApplyFont(const Font& font, bool redraw = true);
  void ChildFontChanged();
  void SetGraphicBounds(int left, int top, int width, int height);
  bool HasGraphicChildren() const;
  // The topmost shown, enabled graphic child under the point (client
  // coordinates), or nullptr.
  Control* GraphicChildAt(POINT point) const;
  void PaintGraphicChildren(HRGN due);
  // Hands a mouse message over a graphic child (or to the one that has the
  // mouse) to it; false when none takes it.
  bool RouteMouseToGraphic(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  HWND handle_ = nullptr;
  WNDPROC oldProc_ = nullptr;  // the system class's procedure
  bool subclassed_ = false;     // oldProc_ was replaced in the window itself
  Control* parent_ = nullptr;
  std::vector<Control*> controls_;
  Align align_ = Align::None;
  Font font_;
  std::string hint_;
  bool parentFont_ = true;
  int tag_ = 0;
  int cursor_ = 0;
  bool aligning_ = false;
  // A graphic control's own state (a window keeps these for the others).
  bool graphic_ = false;
  RECT graphicBounds_{};
  std::string graphicText_;
  bool graphicVisible_ = true;
  bool graphicEnabled_ = true;
};

// While one is alive, the next control made on this thread is made at these
// bounds (relative to its parent) instead of its class's default ones, and
// not moved there afterwards: every window move costs requests to the
// window server. Builders of forms use it around `new SomeControl(...)`.
class PlaceNextControl {
 public:
  PlaceNextControl(int left, int top, int width, int height);
  ~PlaceNextControl();
  PlaceNextControl(const PlaceNextControl&) = delete;
  PlaceNextControl& operator=(const PlaceNextControl&) = delete;
};

// While one is alive, SetBounds records a control's bounds (Left, Top, Width
// and Height give them back) and moves no window; when the outermost one
// ends, each control is moved once to the last bounds it was given. A size
// set and set back while it lives moves nothing.
class DeferBounds {
 public:
  DeferBounds();
  ~DeferBounds();
  DeferBounds(const DeferBounds&) = delete;
  DeferBounds& operator=(const DeferBounds&) = delete;
};

// Moves the window to the bounds (relative to the parent's client area) unless
// it is there already; true if it moved.
bool MoveWindowIfMoved(HWND window, const Control* parent, int left, int top, int width, int height);

// Window classes registered by the framework.
inline constexpr char kFormClass[] = "VelkForm";
inline constexpr char kPanelClass[] = "VelkPanel";

// A control whose items a user picks one of (a combo box's items, a page
// control's tabs): what the test probe selects through, whatever the class.
class ItemChoice {
 public:
  virtual int ChoiceCount() const = 0;
  // The index of the item shown as `text` (or named so, where items have
  // names); -1 if there is none.
  virtual int FindChoice(std::string_view text) const = 0;
  // What a user's pick of the item does.
  virtual void ChooseAsUser(int index) = 0;

 protected:
  ~ItemChoice() = default;
};

// A control that shows rows of cells (a grid): what the test probe reads
// cells and selects rows through, whatever the class. Rows and columns count
// from 0.
class CellView {
 public:
  virtual int RowCount() const = 0;
  virtual int ColumnCount() const = 0;
  virtual std::string CellText(int row, int column) const = 0;
  // What a user's click on a row does.
  virtual void SelectRowAsUser(int row) = 0;

 protected:
  ~CellView() = default;
};

}  // namespace velk::ui
