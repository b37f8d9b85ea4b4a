#pragma once
// TBackdrop: a panel filled with a colour gradient (backdrop_paint.h),
// aligned to fill its parent. One backdrop may be the main one (Tag -1).
#include "velk/installer/backdrop_paint.h"
#include "velk/installer/main_decoration.h"

namespace velk::installer {

class TBackdrop : public MainDecoration<TBackdrop> {
 public:
  TBackdrop(ui::Component* owner, ui::Control* parent);

  TDirection Direction() const { return direction_; }
  void SetDirection(TDirection value);
  DecorColor StartColor() const { return startColor_; }
  void SetStartColor(DecorColor value);
  DecorColor EndColor() const { return endColor_; }
  void SetEndColor(DecorColor value);
  // Copies the direction, the two colours and the alignment.
  void Assign(const TBackdrop& source);


  // Paints the gradient over the client area on `dc`.
  void Paint(HDC dc);
  const char* ClassName() const override { return "TBackdrop"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  TDirection direction_ = TDirection::bdUp;
  DecorColor startColor_ = kBlue;
  DecorColor endColor_ = kBlack;
};

}  // namespace velk::installer
