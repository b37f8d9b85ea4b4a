#pragma once
// How a TRotate3DLabel paints: the caption turned by the style's angle
// around the label's centre, with its 3-D effect, on a background polygon
// when the label is not transparent. Trunc below rounds toward zero.
#include <string>
#include <vector>

#include "velk/installer/decor_canvas.h"
#include "velk/installer/label_style.h"

namespace velk::installer {

enum class TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// Where the caption goes, from the label's size, the caption's unrotated
// size w x h and the angle:
//   x: left 0; right Width - w; centred cx - Trunc(w/2 c) - Trunc(h/2 s)
//   y: cy + Trunc(w/2 s) - Trunc(h/2 c)
// with cx, cy = Width div 2, Height div 2, c and s the angle's cosine and
// sine. The background polygon is the rectangle (w + 10) x (h + 7) turned
// around (cx, cy), its corners in the order top left, top right, bottom
// right, bottom left of the unturned rectangle.
struct LabelGeometry {
  DecorPoint Text;
  std::vector<DecorPoint> Background;
};
LabelGeometry RotatedLabelGeometry(int width, int height, TAlignment alignment, DecorSize caption, int angle);

struct RotatedLabelLook {
  int Width = 0, Height = 0;
  TAlignment Alignment = TAlignment::taLeftJustify;
  std::string Caption;
  DecorFont Font;                 // unrotated
  DecorColor FontColor = kBlack;  // the caption's own colour
  DecorColor Color = 0;           // the background, when not transparent
  bool Transparent = true;
};

// Paints the label. A label that is not transparent stores A3dNormal in
// `style` first: over a background the caption has no 3-D effect. Order:
// the background polygon; with Resit or Raised the caption in the
// left-top colour (offset +1 for Resit, -1 for Raised), then in the
// right-bottom colour (the opposite offset); with Shadowed the caption in
// the right-bottom colour moved by the two shadow offsets; last the caption
// in its own colour. The rotated font has escapement Angle x 10 and output
// precision 7 (TrueType only), so the device can turn it.
void PaintRotatedLabel(DecorCanvas& canvas, const RotatedLabelLook& look, TLabelStyle& style);

}  // namespace velk::installer
