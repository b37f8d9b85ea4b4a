#pragma once
// RichEdit: a rich-text edit box (riched20). Text goes in and out as rich
// text or plain text through the control's streams; character and paragraph
// formats apply to the selection. Indents are in points here and twips (1/20
// point) on the wire.
#include <windows.h>
#include <richedit.h>

#include <functional>
#include <string>
#include <string_view>

#include "velk/ui/control.h"

namespace velk::ui {

enum class TextFormat { Rtf, Plain };
enum class ParaAlignment { Left = 0, Right = 1, Center = 2 };

struct ParaAttributes {
  ParaAlignment alignment = ParaAlignment::Left;
  int firstIndent = 0;  // points, from the margin to the first line
  int leftIndent = 0;   // points, from the first line's start to the other lines'
  int rightIndent = 0;  // points
  bool bullet = false;
};

struct CharAttributes {
  std::string name;
  int size = 0;  // points
  bool bold = false, italic = false, underline = false, strikeOut = false;
  COLORREF color = 0;
  int charset = DEFAULT_CHARSET;
  int pitchAndFamily = DEFAULT_PITCH;
};

class RichEdit : public Control {
 public:
  // `readOnly` boxes show their vertical scroll bar always.
  RichEdit(Component* owner, Control* parent, bool readOnly = false);

  // The whole text replaced; it counts as unmodified afterwards only if the
  // caller says so (SetModified).
  void Load(std::string_view content, TextFormat format);
  std::string Save(TextFormat format) const;
  std::string Text() const override;  // plain, paragraphs ended by "\r\n"
  void SetText(std::string_view text) override;
  void Clear();

  int SelStart() const;
  int SelLength() const;
  void SetSelection(int start, int length);  // length -1: to the end
  void SelectAll() { SetSelection(0, -1); }
  int LineFromChar(int index) const;
  int LineIndex(int line) const;

  bool Modified() const;
  void SetModified(bool value);
  bool CanUndo() const;
  void Undo();
  bool CanPaste(UINT clipboardFormat) const;
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void SetReadOnly(bool value);
  void SetMaxLength(int length);
  // The formatting rectangle, in client pixels.
  void SetFormattingRect(const RECT& rect);

  ParaAttributes Paragraph() const;  // of the selection's first paragraph
  // Only the attributes in `mask` (PFM_ALIGNMENT, PFM_STARTINDENT for the
  // first indent, PFM_OFFSET for the left, PFM_RIGHTINDENT, PFM_NUMBERING)
  // change, in every paragraph of the selection.
  void SetParagraph(const ParaAttributes& attributes, DWORD mask);
  CharAttributes SelAttributes() const;
  // Only the effects in `mask` (CFM_BOLD, CFM_FACE ...) change.
  void SetSelAttributes(const CharAttributes& attributes, DWORD mask);

  // Pages of the text on a printer's device context, from `first`
  // (character index); returns the index after the text that fitted.
  int FormatRange(HDC dc, const RECT& pageTwips, int first, bool render);

  NotifyEvent OnChange;
  NotifyEvent OnSelectionChange;
  // Asked with each rich text of the clipboard before a paste (the paste
  // command, Ctrl+V, Shift+Insert) lets the control read it; false keeps the
  // clipboard out (the check tells the user why). Drops of text from other
  // programs are not taken at all, so the clipboard and Load are the only
  // ways rich text comes in.
  std::function<bool(std::string_view rtf)> AcceptRichText;

  // What typing does: each character as the keyboard sends it ("\n" is Enter).
  void TypeAsUser(std::string_view text) override;

  // "rtf", "plaintext", "selstart", "sellength", "modified", "readonly";
  // "para:N" the paragraph N (from 0): alignment, first, left, right indent in
  // twips, bullet; "char:START:LENGTH": face, points, bold, italic, underline
  // ("mixed" where the range differs).
  bool ReadProperty(std::string_view property, std::string& value) const override;
  bool ReadPropertyRows(std::string_view property, PropertyRows& rows) const override;
  const char* ClassName() const override { return "RichEdit"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void CommandNotify(WORD code) override;
  bool NotifyReflected(const NMHDR& header, LRESULT& result) override;

 private:
  // Runs `read` with the selection at [start, start + length), then puts the
  // selection back; no selection-change events meanwhile.
  template <class F>
  void WithSelection(int start, int length, F read) const;
  // Whether every rich text now on the clipboard passes AcceptRichText.
  bool ClipboardAccepted();
};

// The class name of riched20's edit (loads the library once).
const char* RichEditClass();

}  // namespace velk::ui
