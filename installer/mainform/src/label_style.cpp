/*
 * Holds a rotated label's angle, 3-D style, shade colours and shadow offsets. Each setter returns
 * early on an equal value and calls OnChange only when the change alters what is drawn.
 */
#include "velk/installer/label_style.h"

namespace velk::installer {

void TLabelStyle::Changed() {
  if (OnChange) OnChange();
}

void TLabelStyle::SetAngle(int value) {
  // Out-of-range values become 0, so setting 360 while the angle is already 0 fires nothing.
  if (value < 0 || value > 359) value = 0;
  if (value == angle_) return;
  angle_ = value;
  Changed();
}

void TLabelStyle::SetAStyle3D(T3DEffectShort value) {
  if (value == style_) return;
  style_ = value;
  Changed();
}

void TLabelStyle::SetAShadeRightBottom(DecorColor value) {
  if (value == rightBottom_) return;
  rightBottom_ = value;
  Changed();
}

void TLabelStyle::SetAShadeLeftTop(DecorColor value) {
  if (ltSet_ || value == leftTop_) return;
  leftTop_ = value;
  Changed();
}

void TLabelStyle::SetAShadeLTSet(bool value) {
  if (value == ltSet_) return;
  ltSet_ = value;
  if (value) {
    savedLeftTop_ = leftTop_;
    leftTop_ = kWhite;
  } else {
    leftTop_ = savedLeftTop_;
  }
  // savedLeftTop_ is the colour hidden on "on" and the one brought back on "off". When it is
  // white, the visible colour is white either way, so no change is reported.
  if (Is3D() && savedLeftTop_ != kWhite) Changed();
}

void TLabelStyle::SetAHShadeOffSet(int value) {
  if (value == hOffset_) return;
  hOffset_ = value;
  if (style_ == T3DEffectShort::A3dShadowed) Changed();
}

void TLabelStyle::SetAVShadeOffSet(int value) {
  if (value == vOffset_) return;
  vOffset_ = value;
  if (style_ == T3DEffectShort::A3dShadowed) Changed();
}

void TLabelStyle::Assign(const TLabelStyle& source) {
  angle_ = source.angle_;
  style_ = source.style_;
  rightBottom_ = source.rightBottom_;
  leftTop_ = source.leftTop_;
  ltSet_ = source.ltSet_;
  savedLeftTop_ = source.savedLeftTop_;
  hOffset_ = source.hOffset_;
  vOffset_ = source.vOffset_;
  // Fires even when the source already matched.
  Changed();
}

}  // namespace velk::installer
