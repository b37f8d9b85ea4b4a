/*
 * Wraps the system edit control for single-line edits and multi-line memos. Edit passes selection,
 * length and read-only requests straight to the window and turns EN_CHANGE into OnChange. While
 * hidden, Memo keeps its text in held_ instead of the window and moves it into the window when
 * shown. Around its own writes it raises settingText_, so the window's EN_CHANGE is dropped and
 * OnChange fires once. MemoLines presents the memo's text as lines, splitting the whole text
 * afresh on every call and writing the whole text back on every change.
 */
#include <algorithm>

#include "velk/scope_guard.h"
#include "velk/ui/std_controls.h"

namespace velk::ui {

// ---- Edit ---------------------------------------------------------------------

Edit::Edit(Component* owner, Control* parent) : Edit(owner, parent, ES_AUTOHSCROLL) {}

Edit::Edit(Component* owner, Control* parent, DWORD style) : Control(owner) {
  CreateHandle(parent, {.windowClass = "EDIT",
                        .style = WS_VISIBLE | WS_TABSTOP | style,
                        .exStyle = WS_EX_CLIENTEDGE,
                        .width = 121,
                        .height = 21});
}

int Edit::MaxLength() const { return maxLength_; }

void Edit::SetMaxLength(int length) {
  // A negative length becomes 0, which the system edit control takes as its largest limit, not as
  // room for no text.
  maxLength_ = std::max(length, 0);
  SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

bool Edit::ReadOnly() const { return (GetWindowLongA(Handle(), GWL_STYLE) & ES_READONLY) != 0; }

void Edit::SetReadOnly(bool value) { SendMessageA(Handle(), EM_SETREADONLY, value, 0); }

int Edit::SelStart() const {
  DWORD start = 0, end = 0;
  SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(start);
}

int Edit::SelLength() const {
  DWORD start = 0, end = 0;
  SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // EM_GETSEL fills in start and end offsets, and the selection's length is their difference.
  return static_cast<int>(end - start);
}

// With start and end the same, the selection collapses to a caret at start.
void Edit::SetSelStart(int start) { SendMessageA(Handle(), EM_SETSEL, start, start); }

void Edit::SetSelLength(int length) {
  int start = SelStart();
  SendMessageA(Handle(), EM_SETSEL, start, start + length);
}

// Start 0 and end -1 select the whole text.
void Edit::SelectAll() { SendMessageA(Handle(), EM_SETSEL, 0, -1); }

bool Edit::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "maxlength") {
    value = std::to_string(maxLength_);
    return true;
  }
  return Control::ReadProperty(property, value);
}

void Edit::CommandNotify(WORD code) {
  // Any other notification is dropped here.
  if (code == EN_CHANGE) Fire(OnChange, this);
}

// Edits paint on the window colour, not on the button face that Control uses.
HBRUSH Edit::CtlColor(HDC dc) { return FontColorBrush(dc, COLOR_WINDOW); }

// ---- Memo ---------------------------------------------------------------------

// A memo's lines, read from and written to its text.
class MemoLines : public Strings {
 public:
  explicit MemoLines(Memo& memo) : memo_(memo) {}
  int Count() const override { return static_cast<int>(memo_.SplitText().size()); }
  std::string Get(int index) const override {
    auto lines = memo_.SplitText();
    CheckIndex(index, static_cast<int>(lines.size()));
    return lines[static_cast<size_t>(index)];
  }
  void Insert(int index, std::string_view line) override {
    auto lines = memo_.SplitText();
    // One past the last index is allowed, so inserting at Count appends a line.
    CheckIndex(index, static_cast<int>(lines.size()) + 1);
    lines.insert(lines.begin() + index, std::string(line));
    Store(lines);
  }
  void Delete(int index) override {
    auto lines = memo_.SplitText();
    CheckIndex(index, static_cast<int>(lines.size()));
    lines.erase(lines.begin() + index);
    Store(lines);
  }
  void Clear() override { memo_.SetText(""); }
  std::vector<std::string> ToVector() const override { return memo_.SplitText(); }

 private:
  void Store(const std::vector<std::string>& lines) {
    // A break follows every line, the last one included, so the stored text ends with a break.
    memo_.SetText(velk::JoinLines(lines, velk::Breaks::AfterEach));
  }
  Memo& memo_;
};

Memo::Memo(Component* owner, Control* parent)
    : Edit(owner, parent, ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL),
      lines_(std::make_unique<MemoLines>(*this)) {
  // Keeps the position the window was made at and gives the memo its own default size.
  SetBounds(Left(), Top(), 185, 89);
}

Memo::~Memo() = default;

std::vector<std::string> Memo::SplitText() const {
  // Counts the splits, since each one reads and splits the whole text.
  ++textSplits_;
  return SplitLines(Text());
}

std::string Memo::Text() const { return held_ ? *held_ : Edit::Text(); }

void Memo::SetText(std::string_view text) {
  {
    const auto setting = Temporarily(settingText_, true);
    // When shown, the window takes the text, and any held copy is dropped first so Text reads the
    // window again.
    if (Visible()) {
      held_.reset();
      Edit::SetText(text);
    } else {
      if (!held_) {
        // What the window held before goes: the text is here now.
        Edit::SetText("");
        held_.emplace();
      }
      // Into the room of the last text: a long one is megabytes, which a
      // new block would take from the system again, page by page.
      held_->assign(text);
    }
  }
  // Fires after settingText_ is restored, and fires even when the text did not change.
  Fire(OnChange, this);
}

void Memo::SwapText(std::string& text) {
  if (Visible()) {
    SetText(text);
    // When visible, the text is copied into the window and the caller's string is still emptied,
    // just as after the swap below.
    text.clear();
    return;
  }
  {
    const auto setting = Temporarily(settingText_, true);
    if (!held_) {
      Edit::SetText("");
      held_.emplace();
    }
    // The caller gets back the previously held buffer, emptied below, so its allocated room can be
    // reused.
    held_->swap(text);
  }
  text.clear();
  Fire(OnChange, this);
}

void Memo::SetVisible(bool visible) {
  // The held text goes into the window before the window shows; settingText_ keeps this from
  // firing OnChange, since the text itself has not changed.
  if (visible && held_) {
    const auto setting = Temporarily(settingText_, true);
    const std::string text = std::move(*held_);
    held_.reset();
    Edit::SetText(text);
  }
  Edit::SetVisible(visible);
}

bool Memo::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "count") {
    value = std::to_string(lines_->Count());
    return true;
  }
  return Edit::ReadProperty(property, value);
}

bool Memo::ReadPropertyRows(std::string_view property, PropertyRows& rows) const {
  if (property == "lines" || property == "items") {
    // Rows come through lines_, so each read splits the whole text.
    rows = lines_->Rows();
    return true;
  }
  return Edit::ReadPropertyRows(property, rows);
}

void Memo::CommandNotify(WORD code) {
  if (code == EN_CHANGE && settingText_) return;  // SetText fires it once itself
  Edit::CommandNotify(code);
}

}  // namespace velk::ui
