// THtmlDisplay and the user: mouse, selection, auto-scroll, double click,
// keys, the clipboard, form submissions and the control's messages.
#include <algorithm>

#include "velk/htmlview/gdi_canvas.h"
#include "velk/htmlview/html_display.h"
#include "velk/scope_guard.h"
#include "velk/ui/application.h"
#include "velk/win_handles.h"

namespace velk::htmlview {

namespace {

// Button numbers as passed to the mouse handlers. Shift bits are tested in the shift argument;
// kLeftHeld marks a held left button during a move.
constexpr int kLeftButton = 1, kRightButton = 2;
constexpr int kShiftKey = 1, kCtrlKey = 4, kLeftHeld = 8;
constexpr DWORD kAutoScrollInterval = 100;  // ms between auto-scroll steps

// GetKeyState returns a negative value while the key is down. Only Shift and Ctrl are reported, so
// kLeftHeld never comes from here.
int KeyShift() {
  int shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= kShiftKey;
  if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrlKey;
  return shift;
}

// Records the cursor on the panel. When the screen cursor is crDefault (no hourglass from a load),
// it is also shown at once through the Win32 call.
void ShowCursorNumber(ui::Control& panel, int cursor) {
  panel.SetCursor(cursor);
  if (ui::Screen.GetCursor() == ui::crDefault) ::SetCursor(ui::Screen.CursorHandle(static_cast<ui::Cursor>(cursor)));
}

}  // namespace

// --- Hit tests -------------------------------------------------------------

int THtmlDisplay::DocY(int panelY) const { return panelY + vBar_->Position() - document_->LayoutTop; }

// Measures text on a DC of the panel after turning the panel y into a document y. A negative
// result means no character at the point.
int THtmlDisplay::CharAt(int x, int y, CharHit& hit) {
  const win::WindowDC dc(panel_->Handle());
  GdiCanvas canvas(dc.Get());
  return document_->FindCharAt(canvas, x, DocY(y), hit);
}

// control is reset first. A true result with a non-null control means a form control, not a link,
// is at the point.
bool THtmlDisplay::LinkAt(int x, int y, TFormControlObj*& control, TUrlTarget& link) {
  const win::WindowDC dc(panel_->Handle());
  GdiCanvas canvas(dc.Get());
  control = nullptr;
  return document_->GetUrlAt(canvas, x, DocY(y), control, link);
}

// url is empty when the point is on no link, or when LinkAt reports a hit without one.
int THtmlDisplay::CharIndexAt(int x, int y, std::string& url) {
  CharHit hit;
  const int index = CharAt(x, y, hit);
  TFormControlObj* control = nullptr;
  TUrlTarget link;
  url = LinkAt(x, y, control, link) ? link.Url : std::string();
  return index;
}

// --- Mouse -------------------------------------------------------------------

void THtmlDisplay::PanelMouseDown(int button, int shift, int x, int y) {
  ui::Fire(OnMouseDown, this, button, shift, x, y);
  // Focus comes first, so keys go to the viewer after any click.
  SetFocus();
  // Cleared so that a double click following this press may select a word again.
  linkFollowed_ = false;
  lastMouse_ = {x, y};
  // Other buttons only fire OnMouseDown.
  if (button != kLeftButton) return;
  clickStarted_ = dragging_ = true;
  // Held until the button comes up, wherever that is.
  ::SetCapture(panel_->Handle());
  CharHit hit;
  // selAnchor_ stays -1 when the press misses text, and ExtendSelection then does nothing. The
  // selection collapses to the press point, or to 0.
  selAnchor_ = CharAt(x, y, hit);
  if (document_->SelStart < document_->SelEnd) InvalidateRect(panel_->Handle(), nullptr, FALSE);
  const int at = std::max(selAnchor_, 0);
  document_->SelStart = document_->SelEnd = at;
  caret_ = at;
}

void THtmlDisplay::PanelMouseMove(int shift, int x, int y) {
  ui::Fire(OnMouseMove, this, shift, x, y);
  lastMouse_ = {x, y};
  // Starts from the current link, so a point on a form control keeps url_ and fires nothing.
  std::string url = url_, target = target_;
  TFormControlObj* control = nullptr;
  TUrlTarget link;
  TImageObj* image = nullptr;
  int imageX = 0, imageY = 0;
  if (LinkAt(x, y, control, link)) {
    ShowCursorNumber(*panel_, kHandCursor);
    if (!control) {
      url = link.Url;
      target = link.Target;
    }
  } else {
    url.clear();
    target.clear();
    // Images are looked up only when a handler wants them; otherwise text decides the cursor.
    if ((OnImageClick || OnImageOver) && document_->GetImageAt(x, DocY(y), image, imageX, imageY)) {
      ShowCursorNumber(*panel_, ui::crArrow);
      ui::Fire(OnImageOver, this, image, shift, imageX, imageY);
    } else {
      CharHit hit;
      CharAt(x, y, hit);
      ShowCursorNumber(*panel_, hit.InText ? kViewerCursor : ui::crArrow);
    }
  }
  // OnHotSpotCovered fires only when the link changes, on entering or leaving one, not on every
  // move.
  if (url != url_) {
    url_ = url;
    target_ = target;
    ui::Fire(OnHotSpotCovered, this, url_);
  }
  if (dragging_ && (shift & kLeftHeld)) {
    // Leaving the panel vertically while dragging posts a single auto-scroll message. The flag
    // stops further posts until the loop ends.
    if ((y < 0 || y > panel_->ClientHeight()) && !autoScrolling_) {
      autoScrolling_ = true;
      PostMessageA(Handle(), kAutoScrollMessage, 0, 0);
    }
    if (!noSelect_) ExtendSelection(x, y);
  }
}

void THtmlDisplay::ExtendSelection(int x, int y) {
  // y is clamped to the panel, so above it the top row is picked. Example: anchor 40 and index 25
  // give a selection of 25..40. An index equal to caret_ changes nothing and saves a repaint.
  if (!dragging_ || selAnchor_ < 0) return;
  y = std::clamp(y, 0, panel_->ClientHeight());
  CharHit hit;
  const int index = CharAt(x, y, hit);
  if (index < 0 || index == caret_) return;
  document_->SelStart = std::min(selAnchor_, index);
  document_->SelEnd = std::max(selAnchor_, index);
  InvalidateRect(panel_->Handle(), nullptr, FALSE);
  caret_ = index;
}

void THtmlDisplay::PanelMouseUp(int button, int shift, int x, int y) {
  ui::Fire(OnMouseUp, this, button, shift, x, y);
  TImageObj* image = nullptr;
  int imageX = 0, imageY = 0;
  bool onImage = false;
  // The image hit test runs only if an image or right-click handler needs it.
  if (OnImageClick || OnRightClick) {
    onImage = document_->GetImageAt(x, DocY(y), image, imageX, imageY);
    if (onImage) ui::Fire(OnImageClick, this, image, button, shift, imageX, imageY);
  }
  if (button == kRightButton && OnRightClick) {
    TRightClickParameters parameters;
    if (onImage) {
      parameters.Image = image;
      parameters.ImageX = imageX;
      parameters.ImageY = imageY;
    }
    TFormControlObj* control = nullptr;
    TUrlTarget link;
    if (LinkAt(x, y, control, link)) {
      parameters.URL = link.Url;
      parameters.Target = link.Target;
    }
    OnRightClick(this, parameters);
  }
  // The rest applies only to the left button.
  if (button != kLeftButton) return;
  if (!noSelect_) ExtendSelection(x, y);
  // Clearing both flags ends a running auto-scroll loop, which checks them on each pass.
  dragging_ = autoScrolling_ = false;
  if (GetCapture() == panel_->Handle()) ReleaseCapture();
  const bool started = clickStarted_;
  clickStarted_ = false;
  TFormControlObj* control = nullptr;
  TUrlTarget link;
  // A link is followed only if the press started in the viewer and no text was selected, so a drag
  // that selected text over a link does not follow it.
  if (started && document_->SelEnd <= document_->SelStart && LinkAt(x, y, control, link)) {
    // An image input submits its form with the point inside its picture.
    if (control) {
      TImageObj* image = nullptr;
      int imageX = 0, imageY = 0;
      auto* input = dynamic_cast<TImageFormControlObj*>(control);
      if (input && document_->GetImageAt(x, DocY(y), image, imageX, imageY)) input->ImageClick(imageX, imageY);
      return;
    }
    url_ = link.Url;
    target_ = link.Target;
    // Set so the double click that may follow does not select a word.
    linkFollowed_ = true;
    FollowHotSpot();
  }
}

void THtmlDisplay::PanelDoubleClick(int x, int y) {
  // A double click does nothing with selection off, during a load, or right after a followed link.
  if (noSelect_ || processing_ || linkFollowed_) return;
  CharHit hit;
  const int index = CharAt(x, y, hit);
  if (index < 0) return;
  caret_ = index;
  if (!hit.InText) return;
  char clicked = 0;
  TSectionBase* home = nullptr;
  // home is the section holding the clicked character.
  if (!document_->CharAtPos(index, clicked, home)) return;
  // Sections' characters are numbered without a gap: a word ends where its section does.
  const auto charAt = [this, home](int i) {
    char c = 0;
    TSectionBase* section = nullptr;
    // -1 outside the document or outside home, so the word search stops there.
    return document_->CharAtPos(i, c, section) && section == home ? static_cast<unsigned char>(c) : -1;
  };
  const auto [start, end] = WordAround(charAt, index);
  // start == end means there is no word at the click.
  if (start == end) return;
  document_->SelStart = start;
  document_->SelEnd = end;
  // Anchor and caret are set as if a drag had run from start to end.
  selAnchor_ = start;
  caret_ = end;
  InvalidateRect(panel_->Handle(), nullptr, FALSE);
}

// Auto-scroll: runs inside its message's handler while the button is held
// and the pointer is above or below the panel.
//   step:  at most every 100 ms, scroll by the step for the pointer's place,
//          extend the selection and paint;
//   wait:  let the pending messages through (the button's release among
//          them), or sleep until a message comes or the next step is due;
//   end:   the button is up (mouse-up cleared the flags), the pointer is back
//          inside, the viewer was freed, or WM_QUIT came (posted again for
//          the loop that owns it).
void THtmlDisplay::AutoScroll() {
  // Copies the shared flag so it outlives the viewer if a dispatched message frees it.
  const std::shared_ptr<bool> alive = alive_;
  // Set one interval back so the first step happens at once.
  DWORD lastStep = GetTickCount() - kAutoScrollInterval;
  bool quit = false;
  while (!quit && *alive && autoScrolling_ && dragging_) {
    const int step = AutoScrollStep(lastMouse_.y, panel_->ClientHeight(), vBar_->SmallChange);
    // A step of 0 means the pointer is back inside the panel.
    if (step == 0) break;
    const DWORD now = GetTickCount();
    // Unsigned subtraction stays correct when GetTickCount wraps.
    if (now - lastStep >= kAutoScrollInterval) {
      lastStep = now;
      MoveTo(vBar_->Position() + step, false);
      if (!noSelect_) ExtendSelection(lastMouse_.x, lastMouse_.y);
      UpdateWindow(panel_->Handle());
    }
    MSG message;
    bool any = false;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      any = true;
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        quit = true;
        break;
      }
      ui::Application.HandleQueuedMessage(message);
      // The viewer is gone, so return without touching any member.
      if (!*alive) return;
    }
    if (!any && !quit) {
      const DWORD waited = GetTickCount() - lastStep;
      // Example: 30 ms since the last step gives a 70 ms wait, shorter if a message arrives.
      const DWORD wait = waited >= kAutoScrollInterval ? 0 : kAutoScrollInterval - waited;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
    }
  }
  // Cleared only if the viewer still exists. The next drag outside may then post again.
  if (*alive) autoScrolling_ = false;
}

// --- Keys and the clipboard ------------------------------------------------

void THtmlDisplay::KeyDown(WORD key, int shift) {
  // Vertical keys go through MoveTo and horizontal keys through SetHPosition, by the bars' small
  // or large steps. End aims at docHeight_.
  const int y = vBar_->Position();
  switch (key) {
    case VK_PRIOR: MoveTo(y - vBar_->LargeChange, false); break;
    case VK_NEXT: MoveTo(y + vBar_->LargeChange, false); break;
    case VK_END: MoveTo(docHeight_, false); break;
    case VK_HOME: MoveTo(0, false); break;
    case VK_UP: MoveTo(y - vBar_->SmallChange, false); break;
    case VK_DOWN: MoveTo(y + vBar_->SmallChange, false); break;
    case VK_LEFT: SetHPosition(hBar_->Position() - hBar_->SmallChange); break;
    case VK_RIGHT: SetHPosition(hBar_->Position() + hBar_->SmallChange); break;
    // Ctrl+C and Ctrl+Insert copy. Plain C or Insert does nothing.
    case 'C':
    case VK_INSERT:
      if (shift & kCtrlKey) CopyToClipboard();
      break;
  }
}

std::string THtmlDisplay::SelectionText() {
  // The document's own Clipboard buffer is emptied before and after, so no text stays there
  // between calls.
  document_->Clipboard.Clear();
  document_->CopyToClipboard();
  std::string text = document_->Clipboard.Text();
  document_->Clipboard.Clear();
  return text;
}

void THtmlDisplay::CopyToClipboard() {
  if (document_->SelStart >= document_->SelEnd) return;
  const std::string text = SelectionText();
  // One byte more for the terminating zero that CF_TEXT needs.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!memory) return;
  char* bytes = static_cast<char*>(GlobalLock(memory));
  std::copy(text.begin(), text.end(), bytes);
  bytes[text.size()] = '\0';
  GlobalUnlock(memory);
  // A clipboard viewer may hold the clipboard open for a moment after a
  // change: wait a little for it rather than lose the copy.
  bool opened = false;
  // Up to 50 tries, 10 ms apart: about half a second.
  for (int tries = 0; tries < 50 && !(opened = OpenClipboard(Handle())); ++tries) Sleep(10);
  if (!opened) {
    GlobalFree(memory);
    return;
  }
  EmptyClipboard();
  // On success the clipboard owns the memory. Only on failure is it freed here.
  if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
  CloseClipboard();
}

// --- Form submissions ----------------------------------------------------------

void THtmlDisplay::SubmitForm(const std::string& action, const std::string& target, const std::string& encType,
                              const std::string& method, const std::vector<std::string>& results) {
  // Posted rather than fired, so the handler runs on a later message after the document's current
  // work. The pointer in lParam is only a key; DeliverSubmission looks it up, so a message whose
  // entry is gone does nothing.
  if (!OnFormSubmit) return;
  submissions_.push_back(std::make_unique<Submission>(Submission{action, target, encType, method, results}));
  PostMessageA(Handle(), kFormSubmitMessage, 0, reinterpret_cast<LPARAM>(submissions_.back().get()));
}

void THtmlDisplay::DeliverSubmission(LPARAM data) {
  const auto found = std::find_if(submissions_.begin(), submissions_.end(),
                                  [&](const auto& s) { return reinterpret_cast<LPARAM>(s.get()) == data; });
  if (found == submissions_.end()) return;
  // The entry leaves the list before the event fires, and the unique_ptr keeps it alive for the
  // handler's call.
  const std::unique_ptr<Submission> submission = std::move(*found);
  submissions_.erase(found);
  ui::Fire(OnFormSubmit, this, submission->Action, submission->Target, submission->EncType, submission->Method,
           submission->Results);
}

// --- The control's messages ----------------------------------------------------

LRESULT THtmlDisplay::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      // Base handling runs first. The relayout is skipped for WM_SIZE messages that arrive inside
      // CreateHandle, before the panel and bars exist.
      const LRESULT result = ui::Control::WndProc(message, wParam, lParam);
      if (panel_ && vBar_ && hBar_) Resized();
      return result;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      // Only the border is drawn for this window. The document is drawn on the panel.
      HDC dc = BeginPaint(Handle(), &paint);
      const auto end = OnScopeExit([&] { EndPaint(Handle(), &paint); });
      PaintBorder(dc);
      return 0;
    }
    case WM_PRINTCLIENT:
    case WM_PRINT:
      PrintTo(reinterpret_cast<HDC>(wParam));
      return 0;
    // Returns 1 without erasing, so the background is never painted over first.
    case WM_ERASEBKGND:
      return 1;
    // Arrow keys come to the control instead of moving dialog focus.
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
      hasFocus_ = true;
      RedrawBorder();
      break;
    case WM_KILLFOCUS:
      hasFocus_ = false;
      RedrawBorder();
      break;
    case WM_KEYDOWN: {
      WORD key = static_cast<WORD>(wParam);
      const int shift = KeyShift();
      ui::Fire(OnKeyDown, this, key, shift);
      // The viewer's own key handling runs after OnKeyDown has fired.
      if (key) KeyDown(key, shift);
      return 0;
    }
    case WM_KEYUP: {
      WORD key = static_cast<WORD>(wParam);
      ui::Fire(OnKeyUp, this, key, KeyShift());
      return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL: {
      // The bars are child windows; lParam names the window that sent the message.
      HWND bar = reinterpret_cast<HWND>(lParam);
      if (vBar_ && bar == vBar_->Handle()) vBar_->Scrolled(LOWORD(wParam));
      else if (hBar_ && bar == hBar_->Handle()) hBar_->Scrolled(LOWORD(wParam));
      return 0;
    }
    case kFormSubmitMessage:
      DeliverSubmission(lParam);
      return 0;
    case kAutoScrollMessage:
      // The loop runs inside this handler until the drag ends or the pointer comes back inside.
      AutoScroll();
      return 0;
  }
  return ui::Control::WndProc(message, wParam, lParam);
}

}  // namespace velk::htmlview
