#pragma once
// BitBtn: a push button that shows a picture (its glyph) at its left edge,
// beside its centred caption.
#include "velk/ui/std_controls.h"
#include "velk/win_handles.h"

namespace velk::ui {

class BitBtn : public Button {
 public:
  BitBtn(Component* owner, Control* parent);
  // Takes the bitmap over (freed with the button or the next glyph); nullptr
  // removes the glyph.
  void SetGlyph(HBITMAP glyph);
  HBITMAP Glyph() const { return glyph_.Get(); }
  const char* ClassName() const override { return "BitBtn"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Over the button the system drew, for the screen and for WM_PRINTCLIENT.
  void PaintGlyph(HDC dc);
  win::GdiObject<HBITMAP> glyph_;  // owned
};

}  // namespace velk::ui
