#pragma once
// BitBtn: a push button that shows a picture (its glyph) at its left edge,
// beside its centred caption.
#include "velk/ui/std_controls.h"

namespace velk::ui {

class BitBtn : public Button {
 public:
  BitBtn(Component* owner, Control* parent);
  ~BitBtn() override;
  // Takes the bitmap over (freed with the button or the next glyph); nullptr
  // removes the glyph.
  void SetGlyph(HBITMAP glyph);
  HBITMAP Glyph() const { return glyph_; }
  const char* ClassName() const override { return "BitBtn"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Over the button the system drew, for the screen and for WM_PRINTCLIENT.
  void PaintGlyph(HDC dc);
  HBITMAP glyph_ = nullptr;
};

}  // namespace velk::ui
