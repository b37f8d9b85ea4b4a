/*
 * Implements the link label: the constructor underlines the text, paints it in the link colour and
 * gives it the hand cursor; a left-button press opens LinkTo through the shell instead of reaching
 * the label; property reads answer linkto and linkcolor and pass any other name to Label.
 */
#include "link_label/link_label.h"
#include "velk/ui/application.h"
#include "velk/ui/shell.h"

#include <cstdio>

using namespace velk::ui;

TLinkLabel::TLinkLabel(Component* owner, Control* parent) : Label(owner, parent) {
  Font font = GetFont();
  font.Underline = true;
  font.FontColor = linkColor_;
  SetFont(font);
  // The system hand is registered under the number crLinkHand before SetCursor names it; each new
  // label registers it again.
  Screen.SetCursorHandle(static_cast<Cursor>(crLinkHand), LoadCursorA(nullptr, IDC_HAND));
  SetCursor(crLinkHand);
}

void TLinkLabel::SetLinkColor(Color color) {
  linkColor_ = color;
  Font font = GetFont();
  font.FontColor = color;
  SetFont(font);
}

void TLinkLabel::Open() {
  // An empty address would ask the shell to open nothing in particular.
  if (linkTo_.empty()) return;
  ShellOpenLink(linkTo_);
}

LRESULT TLinkLabel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) {
    Open();
    return 0;  // the click is not passed on
  }
  return Label::WndProc(message, wParam, lParam);
}

bool TLinkLabel::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "linkto") {
    value = linkTo_;
    return true;
  }
  if (property == "linkcolor") {
    char text[16];
    // Six upper-case hex digits of the colour value: the default RGB(0, 0, 255) reads "FF0000".
    std::snprintf(text, sizeof(text), "%06lX", static_cast<unsigned long>(linkColor_));
    value = text;
    return true;
  }
  return Label::ReadProperty(property, value);
}
