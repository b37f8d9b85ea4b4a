#pragma once
// TLabelStyle: how a TRotate3DLabel draws its caption (angle and 3-D
// effect). OnChange fires after a change that affects drawing:
//   - any setter whose value changes, except as below;
//   - the two shadow offsets only while the style is A3dShadowed;
//   - AShadeLeftTop never while AShadeLTSet holds it at white;
//   - AShadeLTSet when it changes, the style is A3dResit or A3dRaised and the
//     colour it saves or gives back is not white (else nothing shows).
#include <functional>

#include "velk/installer/decor_canvas.h"

namespace velk::installer {

enum class T3DEffectShort { A3dNormal = 0, A3dResit = 1, A3dRaised = 2, A3dShadowed = 3 };

class TLabelStyle {
 public:
  int Angle() const { return angle_; }
  // Degrees; a value outside 0..359 is stored as 0.
  void SetAngle(int value);
  T3DEffectShort AStyle3D() const { return style_; }
  void SetAStyle3D(T3DEffectShort value);
  DecorColor AShadeRightBottom() const { return rightBottom_; }
  void SetAShadeRightBottom(DecorColor value);
  DecorColor AShadeLeftTop() const { return leftTop_; }
  // Ignored while AShadeLTSet is on.
  void SetAShadeLeftTop(DecorColor value);
  // On: the left-top colour is saved and held at white. Off: the saved
  // colour comes back. Setting the value it already has does nothing, so a
  // second "on" never overwrites the saved colour with white.
  bool AShadeLTSet() const { return ltSet_; }
  void SetAShadeLTSet(bool value);
  int AHShadeOffSet() const { return hOffset_; }
  void SetAHShadeOffSet(int value);
  int AVShadeOffSet() const { return vOffset_; }
  void SetAVShadeOffSet(int value);

  // Copies the seven values (and the saved left-top colour) and fires
  // OnChange.
  void Assign(const TLabelStyle& source);

  std::function<void()> OnChange;

 private:
  void Changed();
  bool Is3D() const { return style_ == T3DEffectShort::A3dResit || style_ == T3DEffectShort::A3dRaised; }

  int angle_ = 0;
  T3DEffectShort style_ = T3DEffectShort::A3dNormal;
  DecorColor rightBottom_ = kGrey;
  DecorColor leftTop_ = kWhite;
  bool ltSet_ = false;
  DecorColor savedLeftTop_ = kWhite;
  int hOffset_ = 5;
  int vOffset_ = -5;
};

}  // namespace velk::installer
