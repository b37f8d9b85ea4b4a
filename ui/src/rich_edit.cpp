/*
 * Wraps the rich edit control from riched20.dll. Whole-document text moves in and out through
 * EM_STREAMIN and EM_STREAMOUT, with callbacks reading a Source buffer or appending to a
 * std::string; Text and SetText are the plain-text form of these streams. Paragraph and character
 * attributes convert between points and the control's twips, 20 per point. WndProc screens paste
 * messages and keys through AcceptRichText before the control pastes. Property readers report
 * state as strings; the row readers move the selection only for the call, with notifications
 * turned off.
 */
#include "velk/ui/rich_edit.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "velk/lines.h"
#include "velk/ui/keyboard.h"
#include "velk/scope_guard.h"

namespace velk::ui {

namespace {

// The caller's buffer is not owned. at is the read offset, advanced by each callback and never
// past size.
struct Source {
  const char* data;
  size_t size;
  size_t at = 0;
};

// The stream callbacks run inside the control's window procedure: they
// must not throw.
DWORD CALLBACK ReadSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) noexcept {
  auto* source = reinterpret_cast<Source*>(cookie);
  const size_t left = source->size - source->at;
  // Copies the smaller of what is left and what is wanted. For 10000 bytes in 4096-byte requests,
  // that is 4096, 4096, 1808, then 0, which ends the stream.
  const size_t n = left < static_cast<size_t>(wanted) ? left : static_cast<size_t>(wanted);
  std::memcpy(buffer, source->data + source->at, n);
  source->at += n;
  *given = static_cast<LONG>(n);
  return 0;
}

DWORD CALLBACK WriteSink(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* taken) noexcept {
  try {
    // append may throw, for example on allocation failure; the catch turns that into a stopped
    // stream instead of an exception crossing the window procedure.
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(count));
    *taken = count;
    return 0;
  } catch (...) {
    *taken = 0;
    return 1;  // stops the stream; the caller sees the error
  }
}

// The clipboard formats that carry rich text to the control.
const char* const kRichTextFormats[] = {"Rich Text Format", "Rich Text Format Without Objects",
                                        "RichEdit Text and Objects"};

// The text of a clipboard block: up to its first zero byte, never past its size.
std::string BlockText(HANDLE block) {
  const SIZE_T size = GlobalSize(block);
  // An empty block or a failed lock gives an empty string. Otherwise the unlock runs after the
  // string has been copied out.
  const char* bytes = size ? static_cast<const char*>(GlobalLock(block)) : nullptr;
  if (!bytes) return {};
  const auto unlock = OnScopeExit([block] { GlobalUnlock(block); });
  return std::string(bytes, strnlen(bytes, size));
}

bool IsPasteKey(WPARAM key) {
  // GetKeyState sets the high bit, making the value negative, while a key is down. So Ctrl+V
  // without Shift, or Shift+Insert without Ctrl, counts as paste.
  const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  return (key == 'V' && control && !shift) || (key == VK_INSERT && shift && !control);
}

WPARAM StreamFlags(TextFormat format) { return format == TextFormat::Rtf ? SF_RTF : SF_TEXT; }

constexpr int kTwipsPerPoint = 20;

std::string Flag(bool value) { return value ? "1" : "0"; }

}  // namespace

const char* RichEditClass() {
  // The static loads the library once. If loading failed it stays null, and every call throws. The
  // rich edit window class is only available once the DLL is loaded.
  static const HMODULE library = LoadLibraryA("riched20.dll");
  if (!library) throw std::runtime_error("riched20.dll não pôde ser carregada");
  return RICHEDIT_CLASSA;
}

RichEdit::RichEdit(Component* owner, Control* parent, bool readOnly) : Control(owner) {
  DWORD style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  if (readOnly) style |= ES_READONLY | ES_DISABLENOSCROLL;
  CreateHandle(parent, {.windowClass = RichEditClass(), .style = style, .exStyle = WS_EX_CLIENTEDGE,
                        .width = 185, .height = 89});
  // Without this mask the control sends no EN_CHANGE or EN_SELCHANGE, and OnChange and
  // OnSelectionChange never fire.
  SendMessageA(Handle(), EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE);
}

void RichEdit::Load(std::string_view content, TextFormat format) {
  Source source{content.data(), content.size()};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, &ReadSource};
  // No SFF_SELECTION flag is passed, so the streamed text replaces the whole content. A nonzero
  // dwError, from the callback or the control, turns into an exception.
  SendMessageA(Handle(), EM_STREAMIN, StreamFlags(format), reinterpret_cast<LPARAM>(&stream));
  if (stream.dwError != 0) throw std::runtime_error("o texto não pôde ser lido");
}

std::string RichEdit::Save(TextFormat format) const {
  std::string out;
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&out), 0, &WriteSink};
  SendMessageA(Handle(), EM_STREAMOUT, StreamFlags(format), reinterpret_cast<LPARAM>(&stream));
  if (stream.dwError != 0) throw std::runtime_error("o texto não pôde ser gravado");
  return out;
}

std::string RichEdit::Text() const { return Save(TextFormat::Plain); }

void RichEdit::SetText(std::string_view text) { Load(text, TextFormat::Plain); }

void RichEdit::Clear() { SetWindowTextA(Handle(), ""); }

int RichEdit::SelStart() const {
  CHARRANGE range{};
  SendMessageA(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range.cpMin;
}

int RichEdit::SelLength() const {
  CHARRANGE range{};
  SendMessageA(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  return range.cpMax - range.cpMin;
}

void RichEdit::SetSelection(int start, int length) {
  // A negative length sends cpMax -1, which selects from start to the end of the text.
  CHARRANGE range{start, length < 0 ? -1 : start + length};
  SendMessageA(Handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

int RichEdit::LineFromChar(int index) const {
  return static_cast<int>(SendMessageA(Handle(), EM_EXLINEFROMCHAR, 0, index));
}

int RichEdit::LineIndex(int line) const { return static_cast<int>(SendMessageA(Handle(), EM_LINEINDEX, line, 0)); }

bool RichEdit::Modified() const { return SendMessageA(Handle(), EM_GETMODIFY, 0, 0) != 0; }
void RichEdit::SetModified(bool value) { SendMessageA(Handle(), EM_SETMODIFY, value, 0); }
bool RichEdit::CanUndo() const { return SendMessageA(Handle(), EM_CANUNDO, 0, 0) != 0; }
void RichEdit::Undo() { SendMessageA(Handle(), EM_UNDO, 0, 0); }
bool RichEdit::CanPaste(UINT format) const { return SendMessageA(Handle(), EM_CANPASTE, format, 0) != 0; }
void RichEdit::CutToClipboard() { SendMessageA(Handle(), WM_CUT, 0, 0); }
void RichEdit::CopyToClipboard() { SendMessageA(Handle(), WM_COPY, 0, 0); }
void RichEdit::PasteFromClipboard() { SendMessageA(Handle(), WM_PASTE, 0, 0); }

bool RichEdit::ClipboardAccepted() {
  // With no checker set, every paste is allowed.
  if (!AcceptRichText) return true;
  std::vector<std::string> texts;
  if (!OpenClipboard(Handle())) return true;  // busy: the control's own paste finds it so too
  {
    const auto close = OnScopeExit([] { CloseClipboard(); });
    for (const char* name : kRichTextFormats) {
      const UINT format = RegisterClipboardFormatA(name);
      // A format that cannot be registered or is not on the clipboard is skipped. Up to three
      // texts can be gathered, one per format.
      if (!format || !IsClipboardFormatAvailable(format)) continue;
      if (HANDLE block = GetClipboardData(format)) texts.push_back(BlockText(block));
    }
  }
  // Asked with the clipboard closed: the check may show a message box.
  for (const std::string& text : texts)
    if (!AcceptRichText(text)) return false;
  return true;
}

LRESULT RichEdit::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool paste = message == WM_PASTE || message == EM_PASTESPECIAL ||
                     ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && IsPasteKey(wParam));
  // Returning 0 swallows the message, so the control never pastes. The key messages are caught too
  // because the control handles its paste shortcuts without a WM_PASTE.
  if (paste && !ClipboardAccepted()) return 0;
  return Control::WndProc(message, wParam, lParam);
}
void RichEdit::SetReadOnly(bool value) { SendMessageA(Handle(), EM_SETREADONLY, value, 0); }
void RichEdit::SetMaxLength(int length) { SendMessageA(Handle(), EM_EXLIMITTEXT, 0, length); }

void RichEdit::SetFormattingRect(const RECT& rect) {
  SendMessageA(Handle(), EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rect));
}

ParaAttributes RichEdit::Paragraph() const {
  PARAFORMAT2 pf{};
  pf.cbSize = sizeof pf;
  SendMessageA(Handle(), EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  ParaAttributes a;
  a.alignment = pf.wAlignment == PFA_RIGHT    ? ParaAlignment::Right
                : pf.wAlignment == PFA_CENTER ? ParaAlignment::Center
                                              : ParaAlignment::Left;
  // Integer division truncates, so 150 twips reads as 7 points. An alignment other than right or
  // centre, such as justify, reads as Left.
  a.firstIndent = pf.dxStartIndent / kTwipsPerPoint;
  a.leftIndent = pf.dxOffset / kTwipsPerPoint;
  a.rightIndent = pf.dxRightIndent / kTwipsPerPoint;
  a.bullet = pf.wNumbering == PFN_BULLET;
  return a;
}

void RichEdit::SetParagraph(const ParaAttributes& a, DWORD mask) {
  PARAFORMAT2 pf{};
  pf.cbSize = sizeof pf;
  // Only the fields named in mask take effect, though every field is filled.
  pf.dwMask = mask;
  pf.wAlignment = a.alignment == ParaAlignment::Right    ? PFA_RIGHT
                  : a.alignment == ParaAlignment::Center ? PFA_CENTER
                                                         : PFA_LEFT;
  pf.dxStartIndent = a.firstIndent * kTwipsPerPoint;
  pf.dxOffset = a.leftIndent * kTwipsPerPoint;
  pf.dxRightIndent = a.rightIndent * kTwipsPerPoint;
  pf.wNumbering = a.bullet ? PFN_BULLET : 0;
  SendMessageA(Handle(), EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
}

CharAttributes RichEdit::SelAttributes() const {
  CHARFORMAT2A cf{};
  cf.cbSize = sizeof cf;
  SendMessageA(Handle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  CharAttributes a;
  a.name = cf.szFaceName;
  // yHeight is in twips, so 240 gives a size of 12.
  a.size = cf.yHeight / kTwipsPerPoint;
  a.bold = (cf.dwEffects & CFE_BOLD) != 0;
  a.italic = (cf.dwEffects & CFE_ITALIC) != 0;
  a.underline = (cf.dwEffects & CFE_UNDERLINE) != 0;
  a.strikeOut = (cf.dwEffects & CFE_STRIKEOUT) != 0;
  a.color = cf.crTextColor;
  a.charset = cf.bCharSet;
  a.pitchAndFamily = cf.bPitchAndFamily;
  return a;
}

void RichEdit::SetSelAttributes(const CharAttributes& a, DWORD mask) {
  CHARFORMAT2A cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = mask;
  // A longer face name is cut to LF_FACESIZE-1 characters plus the terminating zero.
  lstrcpynA(cf.szFaceName, a.name.c_str(), LF_FACESIZE);
  cf.yHeight = a.size * kTwipsPerPoint;
  cf.dwEffects = (a.bold ? CFE_BOLD : 0) | (a.italic ? CFE_ITALIC : 0) | (a.underline ? CFE_UNDERLINE : 0) |
                 (a.strikeOut ? CFE_STRIKEOUT : 0);
  cf.crTextColor = a.color;
  cf.bCharSet = static_cast<BYTE>(a.charset);
  cf.bPitchAndFamily = static_cast<BYTE>(a.pitchAndFamily);
  SendMessageA(Handle(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

int RichEdit::FormatRange(HDC dc, const RECT& pageTwips, int first, bool render) {
  FORMATRANGE range{};
  range.hdc = dc;
  range.hdcTarget = dc;
  range.rc = pageTwips;
  range.rcPage = pageTwips;
  GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
  // The range runs from first to the text length. EM_FORMATRANGE returns the index just past the
  // last character that fit on the page; with render false it only measures.
  range.chrg = {first, static_cast<LONG>(SendMessageA(Handle(), EM_GETTEXTLENGTHEX,
                                                      reinterpret_cast<WPARAM>(&length), 0))};
  return static_cast<int>(SendMessageA(Handle(), EM_FORMATRANGE, render, reinterpret_cast<LPARAM>(&range)));
}

void RichEdit::TypeAsUser(std::string_view text) { TypeKeys(Handle(), text); }

template <class F>
void RichEdit::WithSelection(int start, int length, F read) const {
  HWND window = Handle();
  // The event mask and selection are saved, and the mask is zeroed so moving the selection fires
  // no OnSelectionChange. The guard puts the selection back before the mask even if read throws,
  // so the restore is silent too.
  const LRESULT mask = SendMessageA(window, EM_GETEVENTMASK, 0, 0);
  CHARRANGE before{};
  SendMessageA(window, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&before));
  SendMessageA(window, EM_SETEVENTMASK, 0, 0);
  const auto restore = OnScopeExit([&] {
    SendMessageA(window, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&before));
    SendMessageA(window, EM_SETEVENTMASK, 0, mask);
  });
  CHARRANGE range{start, start + length};
  SendMessageA(window, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  read();
}

bool RichEdit::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "rtf") value = Save(TextFormat::Rtf);
  else if (property == "plaintext") value = Save(TextFormat::Plain);
  else if (property == "selstart") value = std::to_string(SelStart());
  else if (property == "sellength") value = std::to_string(SelLength());
  else if (property == "modified") value = Flag(Modified());
  else if (property == "readonly") value = Flag((GetWindowLongA(Handle(), GWL_STYLE) & ES_READONLY) != 0);
  else return Control::ReadProperty(property, value);
  return true;
}

bool RichEdit::ReadPropertyRows(std::string_view property, PropertyRows& rows) const {
  if (property.rfind("para:", 0) == 0) {
    // "para:N" names the Nth paragraph; stoi throws on a non-number.
    const int wanted = std::stoi(std::string(property.substr(5)));
    // Paragraph starts count one character for each break.
    const std::vector<std::string> paragraphs = SplitLines(Save(TextFormat::Plain));
    if (wanted < 0 || wanted >= static_cast<int>(paragraphs.size())) throw std::out_of_range("no paragraph");
    int start = 0;
    // Example: for paragraphs "ab" and "cde", para:1 starts at 3. The row holds raw twips, not the
    // points that Paragraph() returns.
    for (int i = 0; i < wanted; ++i) start += static_cast<int>(paragraphs[static_cast<size_t>(i)].size()) + 1;
    WithSelection(start, 0, [&] {
      PARAFORMAT2 pf{};
      pf.cbSize = sizeof pf;
      SendMessageA(Handle(), EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
      const char* alignment = pf.wAlignment == PFA_RIGHT ? "right" : pf.wAlignment == PFA_CENTER ? "center" : "left";
      rows = {{alignment, std::to_string(pf.dxStartIndent), std::to_string(pf.dxOffset),
               std::to_string(pf.dxRightIndent), Flag(pf.wNumbering == PFN_BULLET)}};
    });
    return true;
  }
  if (property.rfind("char:", 0) == 0) {
    const std::string range(property.substr(5));
    const size_t colon = range.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("char:START:LENGTH");
    // Example: "char:4:3" selects characters 4 to 7.
    const int start = std::stoi(range.substr(0, colon)), length = std::stoi(range.substr(colon + 1));
    WithSelection(start, length, [&] {
      CHARFORMAT2A cf{};
      cf.cbSize = sizeof cf;
      SendMessageA(Handle(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
      auto effect = [&](DWORD maskBit, DWORD effectBit) {
        // A cleared mask bit means the selection mixes values, and the row shows "mixed" for that
        // field.
        return (cf.dwMask & maskBit) ? Flag((cf.dwEffects & effectBit) != 0) : std::string("mixed");
      };
      rows = {{(cf.dwMask & CFM_FACE) ? cf.szFaceName : "mixed",
               (cf.dwMask & CFM_SIZE) ? std::to_string(cf.yHeight / kTwipsPerPoint) : "mixed",
               effect(CFM_BOLD, CFE_BOLD), effect(CFM_ITALIC, CFE_ITALIC), effect(CFM_UNDERLINE, CFE_UNDERLINE)}};
    });
    return true;
  }
  return Control::ReadPropertyRows(property, rows);
}

void RichEdit::CommandNotify(WORD code) {
  if (code == EN_CHANGE) Fire(OnChange, this);
}

bool RichEdit::NotifyReflected(const NMHDR& header, LRESULT& result) {
  // Other notification codes return false and are left to the caller. EN_SELCHANGE is answered
  // with 0 and reported as handled.
  if (header.code != EN_SELCHANGE) return false;
  Fire(OnSelectionChange, this);
  result = 0;
  return true;
}

}  // namespace velk::ui
