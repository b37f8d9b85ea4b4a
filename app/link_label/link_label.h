#pragma once
// TLinkLabel: a label that behaves like a web link: underlined, in the link
// colour, with a hand cursor; a click opens LinkTo with the shell (a web
// address, a file, or "mailto:" and an e-mail address).
#include <string>

#include "velk/ui/font.h"
#include "velk/ui/std_controls.h"

// The screen cursor number of the hand that links show.
inline constexpr int crLinkHand = 1;

class TLinkLabel : public velk::ui::Label {
 public:
  TLinkLabel(velk::ui::Component* owner, velk::ui::Control* parent);

  velk::ui::Color LinkColor() const { return linkColor_; }
  // Also the text's colour, at once.
  void SetLinkColor(velk::ui::Color color);
  const std::string& LinkTo() const { return linkTo_; }
  void SetLinkTo(std::string target) { linkTo_ = std::move(target); }

  bool ReadProperty(std::string_view property, std::string& value) const override;
  const char* ClassName() const override { return "TLinkLabel"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Open();

  velk::ui::Color linkColor_ = RGB(0, 0, 255);  // 0xFF0000 as blue-green-red
  std::string linkTo_;
};
