/*
 * Turns a backdrop's direction and colours into bands on a DecorCanvas. PaintBackdrop looks up the
 * colour order, mirroring and axis for the direction, and PaintGradient fills one rectangle per
 * band.
 */
#include "velk/installer/backdrop_paint.h"

#include "velk/mul_div.h"

namespace velk::installer {

void PaintGradient(DecorCanvas& canvas, int width, int height, DecorColor a, DecorColor b, bool mirrored,
                   bool acrossWidth) {
  // Both colours are resolved first so that system colours blend as their RGB values. The
  // per-channel differences may be negative.
  const DecorColor rgbA = canvas.ColorToRGB(a), rgbB = canvas.ColorToRGB(b);
  const int r = RedOf(rgbA), g = GreenOf(rgbA), bl = BlueOf(rgbA);
  const int dr = RedOf(rgbB) - r, dg = GreenOf(rgbB) - g, db = BlueOf(rgbB) - bl;
  // At i == steps the whole difference is added, so the last colour step is exactly b.
  const int steps = mirrored ? 127 : 255;
  const int extent = acrossWidth ? width : height;
  // The band from `from` to `to` along the gradient's axis, across the
  // whole other side.
  auto band = [&](int from, int to, DecorColor colour) {
    const DecorRect rect = acrossWidth ? DecorRect{from, 0, to, height} : DecorRect{0, from, width, to};
    canvas.FillRect(rect, colour);
  };
  for (int i = 0; i <= steps; ++i) {
    const DecorColor colour =
        Rgb(r + velk::MulDiv(i, dr, steps), g + velk::MulDiv(i, dg, steps), bl + velk::MulDiv(i, db, steps));
    band(velk::MulDiv(i, extent, 256), velk::MulDiv(i + 1, extent, 256), colour);
    // The mirror band counts back from the far edge. With extent 512, i = 0 also fills 510..512,
    // and i = 127 fills 256..258, meeting the forward band 254..256 in the middle.
    if (mirrored) band(velk::MulDiv(255 - i, extent, 256), velk::MulDiv(256 - i, extent, 256), colour);
  }
}

void PaintBackdrop(DecorCanvas& canvas, int width, int height, TDirection direction, DecorColor startColor,
                   DecorColor endColor) {
  struct Call {
    bool swap, mirrored, acrossWidth;
  };
  // By direction: whether EndColor comes first, mirrored, across the width.
  static constexpr Call kCalls[] = {
      {false, false, false},  // bdUp
      {true, false, false},   // bdDown
      {false, false, true},   // bdLeft
      {true, false, true},    // bdRight
      {true, true, false},    // bdHorzIn
      {false, true, false},   // bdHorzOut
      {false, true, true},    // bdVertIn
      {true, true, true},     // bdVertOut
  };
  const int index = static_cast<int>(direction);
  // A value outside the eight directions paints as bdUp.
  const Call& call = kCalls[index >= 0 && index < 8 ? index : 0];
  PaintGradient(canvas, width, height, call.swap ? endColor : startColor, call.swap ? startColor : endColor,
                call.mirrored, call.acrossWidth);
}

}  // namespace velk::installer
