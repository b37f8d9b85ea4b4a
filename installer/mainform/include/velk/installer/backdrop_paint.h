#pragma once
// The backdrop's gradient: bands of colour from one colour to another, in
// one of eight directions, over the whole client area.
#include "velk/installer/decor_canvas.h"

namespace velk::installer {

enum class TDirection { bdUp = 0, bdDown, bdLeft, bdRight, bdHorzIn, bdHorzOut, bdVertIn, bdVertOut };

// From colour `a` to colour `b` in 256 bands across the height (bands
// stacked top to bottom) or, with `acrossWidth`, the width (left to right).
// Mirrored: 128 colour steps, each painted at both ends, so `a` is at both
// edges and `b` in the middle. Band i spans MulDiv(i, E, 256) up to
// MulDiv(i + 1, E, 256), E being the side the bands divide.
void PaintGradient(DecorCanvas& canvas, int width, int height, DecorColor a, DecorColor b, bool mirrored,
                   bool acrossWidth);

// The gradient of a backdrop of that size, direction and colours.
void PaintBackdrop(DecorCanvas& canvas, int width, int height, TDirection direction, DecorColor startColor,
                   DecorColor endColor);

}  // namespace velk::installer
