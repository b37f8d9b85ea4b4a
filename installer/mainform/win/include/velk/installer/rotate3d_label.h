#pragma once
// TRotate3DLabel: a label whose caption is turned by its style's angle and
// drawn with a 3-D effect (rotated_label_paint.h). Around the caption (and
// its background polygon when not transparent) it shows its parent's
// picture, which the parent draws on WM_PRINTCLIENT, as TBackdrop does. One
// label may be the main one (Tag -1).
#include "velk/installer/label_style.h"
#include "velk/installer/main_decoration.h"
#include "velk/installer/rotated_label_paint.h"

namespace velk::installer {

class TRotate3DLabel : public MainDecoration<TRotate3DLabel> {
 public:
  TRotate3DLabel(ui::Component* owner, ui::Control* parent);

  TLabelStyle& LabelStyle() { return style_; }
  bool MyTransparent() const { return transparent_; }
  void SetMyTransparent(bool value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  DecorColor Color() const { return color_; }
  void SetColor(DecorColor value);
  void SetText(std::string_view text) override;


  void Paint(HDC dc);
  const char* ClassName() const override { return "TRotate3DLabel"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void FontChanged() override { Repaint(); }

 private:
  TLabelStyle style_;
  bool transparent_ = true;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  DecorColor color_ = kSystemColor | COLOR_BTNFACE;
};

}  // namespace velk::installer
