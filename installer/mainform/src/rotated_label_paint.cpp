/*
 * Paints a rotated 3-D label through a DecorCanvas. RotatedLabelGeometry places the upright
 * caption and its margin polygon around the label's centre, and PaintRotatedLabel measures the
 * caption, then draws the background, the effect copies and the caption with a rotated font.
 */
#include "velk/installer/rotated_label_paint.h"

#include <cmath>

namespace velk::installer {

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;  // pi / 180
constexpr int kOutTrueTypeOnly = 7;

// Toward zero: -2.5 gives -2, where floor would give -3.
int Trunc(double value) { return static_cast<int>(std::trunc(value)); }

}  // namespace

LabelGeometry RotatedLabelGeometry(int width, int height, TAlignment alignment, DecorSize caption, int angle) {
  const double c = std::cos(angle * kDegreesToRadians), s = std::sin(angle * kDegreesToRadians);
  const int cx = width / 2, cy = height / 2;
  double w = caption.Width, h = caption.Height;
  LabelGeometry geometry;
  switch (alignment) {
    case TAlignment::taLeftJustify: geometry.Text.X = 0; break;
    case TAlignment::taRightJustify: geometry.Text.X = width - caption.Width; break;
    case TAlignment::taCenter: geometry.Text.X = cx - Trunc(w / 2 * c) - Trunc(h / 2 * s); break;
  }
  // For example, a 100x40 label with a 40x20 caption at angle 0 gives cx 50, cy 20, a centred text
  // at (30, 10), and a background from (25, 7) to (75, 33), since Trunc(27/2) is 13.
  geometry.Text.Y = cy + Trunc(w / 2 * s) - Trunc(h / 2 * c);
  // The background: a margin around the caption, turned with it.
  w += 10;
  h += 7;
  const int wc = Trunc(w / 2 * c), ws = Trunc(w / 2 * s), hc = Trunc(h / 2 * c), hs = Trunc(h / 2 * s);
  geometry.Background = {{cx - wc - hs, cy + ws - hc},
                         {cx + wc - hs, cy - ws - hc},
                         {cx + wc + hs, cy - ws + hc},
                         {cx - wc + hs, cy + ws + hc}};
  return geometry;
}

void PaintRotatedLabel(DecorCanvas& canvas, const RotatedLabelLook& look, TLabelStyle& style) {
  // SetAStyle3D fires the style's OnChange if the style was not already A3dNormal.
  if (!look.Transparent) style.SetAStyle3D(T3DEffectShort::A3dNormal);
  int highlight = 0, shadow = 0;
  switch (style.AStyle3D()) {
    case T3DEffectShort::A3dResit: highlight = 1, shadow = -1; break;
    case T3DEffectShort::A3dRaised: highlight = -1, shadow = 1; break;
    default: break;
  }
  canvas.PushFont(look.Font);
  // Measured with the unturned font, so the geometry receives the upright size and turns it
  // itself.
  const DecorSize size = canvas.TextExtent(look.Caption);
  canvas.PopFont();
  const LabelGeometry geometry = RotatedLabelGeometry(look.Width, look.Height, look.Alignment, size, style.Angle());
  if (!look.Transparent) canvas.FillPolygon(geometry.Background, look.Color);

  DecorFont rotated = look.Font;
  rotated.Escapement = style.Angle() * 10;
  rotated.OutPrecision = kOutTrueTypeOnly;
  canvas.PushFont(rotated);
  const int x = geometry.Text.X, y = geometry.Text.Y;
  switch (style.AStyle3D()) {
    case T3DEffectShort::A3dResit:
    case T3DEffectShort::A3dRaised:
      // Resit draws the left-top colour one pixel down-right and the right-bottom colour one pixel
      // up-left; Raised reverses both.
      canvas.PutText(x + highlight, y + highlight, look.Caption, style.AShadeLeftTop());
      canvas.PutText(x + shadow, y + shadow, look.Caption, style.AShadeRightBottom());
      break;
    case T3DEffectShort::A3dShadowed:
      canvas.PutText(x + style.AHShadeOffSet(), y + style.AVShadeOffSet(), look.Caption, style.AShadeRightBottom());
      break;
    case T3DEffectShort::A3dNormal: break;
  }
  // Drawn last, so the caption's own colour lies over the effect copies.
  canvas.PutText(x, y, look.Caption, look.FontColor);
  canvas.PopFont();
}

}  // namespace velk::installer
