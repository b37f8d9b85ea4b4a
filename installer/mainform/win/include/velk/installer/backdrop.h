#pragma once
// TBackdrop: a panel filled with a colour gradient (backdrop_paint.h),
// aligned to fill its parent. One backdrop may be the main one (Tag -1).
#include "velk/installer/backdrop_paint.h"
#include "velk/installer/main_instance.h"
#include "velk/ui/control.h"

namespace velk::installer {

class TBackdrop : public ui::Control {
 public:
  TBackdrop(ui::Component* owner, ui::Control* parent);
  ~TBackdrop() override;

  TDirection Direction() const { return direction_; }
  void SetDirection(TDirection value);
  DecorColor StartColor() const { return startColor_; }
  void SetStartColor(DecorColor value);
  DecorColor EndColor() const { return endColor_; }
  void SetEndColor(DecorColor value);
  // Copies the direction, the two colours and the alignment.
  void Assign(const TBackdrop& source);

  // Tag -1 makes this the main backdrop (main_instance.h).
  void SetTag(int tag);
  static TBackdrop* Main();

  // Paints the gradient over the client area on `dc`.
  void Paint(HDC dc);
  const char* ClassName() const override { return "TBackdrop"; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Repaint();
  TDirection direction_ = TDirection::bdUp;
  DecorColor startColor_ = kBlue;
  DecorColor endColor_ = kBlack;
};

}  // namespace velk::installer
