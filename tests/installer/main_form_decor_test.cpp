// The main form's decoration on a fake canvas: the label style's rules, the
// main-instance rule, the backdrop's bands and the rotated label's geometry
// and drawing order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_decor_canvas.h"
#include "velk/installer/backdrop_paint.h"
#include "velk/installer/label_style.h"
#include "velk/installer/main_instance.h"
#include "velk/installer/rotated_label_paint.h"
#include "velk/mul_div.h"

namespace velk::installer {
namespace {

using testing::FakeDecorCanvas;
using testing::kUnpainted;
using Effect = T3DEffectShort;

// ---- TLabelStyle

struct CountedStyle {
  // Counts each OnChange from the wrapped style, so tests can tell which setters report a change
  // that shows.
  TLabelStyle style;
  int changes = 0;
  CountedStyle() {
    // The lambda captures this, so a CountedStyle copied or moved after construction would keep
    // counting into the original object.
    style.OnChange = [this] { ++changes; };
  }
};

TEST(LabelStyle, AngleOutsideTheCircleIsStoredAsZero) {
  struct Case {
    int given, stored;
  } cases[] = {{90, 90}, {359, 359}, {360, 0}, {-1, 0}, {720, 0}, {0, 0}};
  for (const Case& c : cases) {
    TLabelStyle style;
    style.SetAngle(45);
    style.SetAngle(c.given);
    EXPECT_EQ(style.Angle(), c.stored) << c.given;
  }
}

TEST(LabelStyle, OnChangeFiresOnlyForChangesThatShow) {
  CountedStyle s;
  s.style.SetAngle(30);
  s.style.SetAngle(30);  // unchanged
  EXPECT_EQ(s.changes, 1);
  // The colour and effect changes each fire once, bringing the count to 3 after the angle's 1.
  s.style.SetAShadeRightBottom(0x0000FF);
  s.style.SetAStyle3D(Effect::A3dRaised);
  EXPECT_EQ(s.changes, 3);
  // The offsets only matter to a shadow.
  s.style.SetAHShadeOffSet(7);
  s.style.SetAVShadeOffSet(-7);
  EXPECT_EQ(s.changes, 3);
  EXPECT_EQ(s.style.AHShadeOffSet(), 7);
  s.style.SetAStyle3D(Effect::A3dShadowed);
  s.style.SetAHShadeOffSet(2);
  s.style.SetAVShadeOffSet(-2);
  EXPECT_EQ(s.changes, 6);
  // An angle out of range that leaves 0 in place changes nothing.
  s.style.SetAngle(0);
  // SetAngle(0) fires because the angle goes from 30 to 0 (count 7). The value 400 would store 0,
  // which is already there, so the count stays 7.
  s.style.SetAngle(400);
  EXPECT_EQ(s.changes, 7);
}

TEST(LabelStyle, LeftTopColourIsHeldAtWhileWhileSetAndComesBack) {
  CountedStyle s;
  s.style.SetAStyle3D(Effect::A3dRaised);
  // Raised draws the left-top colour, so holding it at white is a change that shows.
  s.style.SetAShadeLeftTop(0x00FF00);
  const int before = s.changes;
  s.style.SetAShadeLTSet(true);
  EXPECT_EQ(s.style.AShadeLeftTop(), kWhite);
  EXPECT_EQ(s.changes, before + 1);
  // While the hold is on, a new left-top colour is dropped, not saved. Releasing the hold later
  // brings back green, not blue.
  s.style.SetAShadeLeftTop(0x0000FF);  // held: nothing happens
  EXPECT_EQ(s.style.AShadeLeftTop(), kWhite);
  EXPECT_EQ(s.changes, before + 1);
  // A second "on" keeps the saved colour.
  s.style.SetAShadeLTSet(true);
  s.style.SetAShadeLTSet(false);
  EXPECT_EQ(s.style.AShadeLeftTop(), 0x00FF00u);
  // The colour that comes back shows, so the label repaints.
  EXPECT_EQ(s.changes, before + 2);
}

TEST(LabelStyle, LtSetRepaintsOnlyWhereTheHighlightShows) {
  struct Case {
    Effect style;
    DecorColor leftTop;
    int changes;
  } cases[] = {{Effect::A3dRaised, 0x00FF00, 1}, {Effect::A3dResit, 0x00FF00, 1},
               {Effect::A3dNormal, 0x00FF00, 0}, {Effect::A3dShadowed, 0x00FF00, 0},
               {Effect::A3dRaised, kWhite, 0}};
  for (const Case& c : cases) {
    CountedStyle s;
    s.style.SetAStyle3D(c.style);
    s.style.SetAShadeLeftTop(c.leftTop);
    // Resets the count so that the setup setters' own notifications are not counted.
    s.changes = 0;
    s.style.SetAShadeLTSet(true);
    EXPECT_EQ(s.changes, c.changes) << static_cast<int>(c.style) << " " << c.leftTop;
  }
}

TEST(LabelStyle, AssignCopiesEverythingAndFiresOnce) {
  TLabelStyle source;
  source.SetAngle(45);
  source.SetAStyle3D(Effect::A3dShadowed);
  source.SetAShadeRightBottom(0x0000FF);
  source.SetAShadeLeftTop(0x00FF00);
  source.SetAShadeLTSet(true);
  source.SetAHShadeOffSet(3);
  source.SetAVShadeOffSet(4);
  CountedStyle target;
  // Assign copies every field, including the held flag and the saved colour, and reports one
  // change instead of one per field.
  target.style.Assign(source);
  EXPECT_EQ(target.changes, 1);
  EXPECT_EQ(target.style.Angle(), 45);
  EXPECT_EQ(target.style.AStyle3D(), Effect::A3dShadowed);
  EXPECT_EQ(target.style.AShadeRightBottom(), 0x0000FFu);
  // The copied held flag makes left-top read as white. Releasing it below shows that the saved
  // green came across too.
  EXPECT_EQ(target.style.AShadeLeftTop(), kWhite);
  EXPECT_TRUE(target.style.AShadeLTSet());
  EXPECT_EQ(target.style.AHShadeOffSet(), 3);
  EXPECT_EQ(target.style.AVShadeOffSet(), 4);
  target.style.SetAShadeLTSet(false);
  EXPECT_EQ(target.style.AShadeLeftTop(), 0x00FF00u);
}

// ---- the main instance

struct TaggedControl {
  // A minimal control whose SetTag reports every tag change to the registry after storing the tag.
  MainInstance<TaggedControl>* registry;
  int tag = 0;
  void SetTag(int value) {
    tag = value;
    registry->TagChanged(this, value);
  }
};

TEST(MainInstance, TagMinusOneMovesTheMainOneAndOnlyTheMainOneClearsIt) {
  MainInstance<TaggedControl> registry;
  TaggedControl first{&registry}, second{&registry}, other{&registry};
  first.SetTag(-1);
  EXPECT_EQ(registry.Get(), &first);
  second.SetTag(-1);
  // The second -1 takes the main role and the first control ends with tag 0. That tag change does
  // not clear the registry, which now points at second.
  EXPECT_EQ(first.tag, 0);
  EXPECT_EQ(registry.Get(), &second);  // the first one's Tag 0 does not clear it
  other.SetTag(5);
  first.SetTag(3);
  EXPECT_EQ(registry.Get(), &second);
  // Destroying a control that is not the main one leaves the main one in place.
  registry.Destroyed(&first);
  EXPECT_EQ(registry.Get(), &second);
  second.SetTag(-1);  // again: still the main one
  EXPECT_EQ(registry.Get(), &second);
  second.SetTag(1);
  // Only the main control moving off -1 clears the registry, and destroying a main control clears
  // it too.
  EXPECT_EQ(registry.Get(), nullptr);
  other.SetTag(-1);
  registry.Destroyed(&other);
  EXPECT_EQ(registry.Get(), nullptr);
}

// ---- the backdrop

constexpr DecorColor kStart = Rgb(200, 40, 0), kEnd = Rgb(10, 240, 255);

TEST(Backdrop, UpPaintsOneBandPerRowFromStartToEnd) {
  FakeDecorCanvas canvas(4, 256);
  // Blue to black over 256 rows gives one band per row. Row y is blue 255 - y, so the top row is
  // blue and the bottom row is black.
  PaintBackdrop(canvas, 4, 256, TDirection::bdUp, kBlue, kBlack);
  for (int y = 0; y < 256; ++y) {
    ASSERT_EQ(canvas.Pixel(0, y), Rgb(0, 0, 255 - y)) << y;
    ASSERT_EQ(canvas.Pixel(3, y), Rgb(0, 0, 255 - y)) << y;
  }
}

TEST(Backdrop, BandsOfAnyHeightAreTheMulDivRows) {
  // The main form's backdrop: bands of 1 or 2 rows, no row left out.
  const int height = 341;
  FakeDecorCanvas canvas(3, height);
  PaintBackdrop(canvas, 3, height, TDirection::bdUp, kBlue, kBlack);
  for (int i = 0; i < 256; ++i)
    for (int y = velk::MulDiv(i, height, 256); y < velk::MulDiv(i + 1, height, 256); ++y)
      ASSERT_EQ(canvas.Pixel(1, y), Rgb(0, 0, 255 - i)) << "band " << i << " row " << y;
  // Every row of column 2 is checked, to catch gaps that the per-band loop would skip.
  for (int y = 0; y < height; ++y) ASSERT_NE(canvas.Pixel(2, y), kUnpainted) << y;
}

TEST(Backdrop, EachDirectionPutsItsColoursAtTheEdgesAndTheMiddle) {
  struct Case {
    // For Up, band 128 of 255 steps from (200, 40, 0) to (10, 240, 255) works out to 200 -
    // 190·128/255 ≈ 104.6, then 40 + 200·128/255 ≈ 140.4, then 128. The test expects (105, 140,
    // 128). Down runs the other way and lands on (105, 140, 127). The In and Out cases mirror
    // around the middle, so both ends share one colour.
    TDirection direction;
    bool acrossWidth;
    DecorColor first, middle, last;  // along the axis: first band, band 128, last band
  } cases[] = {
      {TDirection::bdUp, false, kStart, Rgb(105, 140, 128), kEnd},
      {TDirection::bdDown, false, kEnd, Rgb(105, 140, 127), kStart},
      {TDirection::bdLeft, true, kStart, Rgb(105, 140, 128), kEnd},
      {TDirection::bdRight, true, kEnd, Rgb(105, 140, 127), kStart},
      {TDirection::bdHorzIn, false, kEnd, kStart, kEnd},
      {TDirection::bdHorzOut, false, kStart, kEnd, kStart},
      {TDirection::bdVertIn, true, kStart, kEnd, kStart},
      {TDirection::bdVertOut, true, kEnd, kStart, kEnd},
  };
  for (const Case& c : cases) {
    // The axis the bands run along gets 256 pixels, so each band is one pixel wide; the other side
    // is 5 pixels.
    const int w = c.acrossWidth ? 256 : 5, h = c.acrossWidth ? 5 : 256;
    FakeDecorCanvas canvas(w, h);
    PaintBackdrop(canvas, w, h, c.direction, kStart, kEnd);
    auto at = [&](int along) { return c.acrossWidth ? canvas.Pixel(along, 2) : canvas.Pixel(2, along); };
    const int d = static_cast<int>(c.direction);
    EXPECT_EQ(at(0), c.first) << d;
    EXPECT_EQ(at(128), c.middle) << d;
    EXPECT_EQ(at(255), c.last) << d;
    // Across the other side the colour is the same.
    auto across = [&](int along, int other) {
      return c.acrossWidth ? canvas.Pixel(along, other) : canvas.Pixel(other, along);
    };
    // Position 77 is compared at both outer edges of the other side, so a band's colour must not
    // vary across the axis.
    EXPECT_EQ(across(77, 0), across(77, 4)) << d;
  }
}

TEST(Backdrop, MirroredHalvesAreEqualRowForRow) {
  FakeDecorCanvas canvas(2, 256);
  PaintBackdrop(canvas, 2, 256, TDirection::bdHorzOut, kBlue, kBlack);
  // bdHorzOut puts the start colour at both ends and the end colour in the middle, with rows 127
  // and 128 both black.
  EXPECT_EQ(canvas.Pixel(0, 0), kBlue);
  EXPECT_EQ(canvas.Pixel(0, 255), kBlue);
  EXPECT_EQ(canvas.Pixel(0, 127), kBlack);
  EXPECT_EQ(canvas.Pixel(0, 128), kBlack);
  for (int y = 0; y < 128; ++y) {
    ASSERT_EQ(canvas.Pixel(1, y), canvas.Pixel(1, 255 - y)) << y;
    // Each half ramps over 128 rows. Row 0 gives 255 + MulDiv(0, -255, 127) = 255 and row 127
    // gives 0, and row 255 - y mirrors row y.
    ASSERT_EQ(canvas.Pixel(1, y), Rgb(0, 0, 255 + velk::MulDiv(y, -255, 127))) << y;
  }
}

TEST(Backdrop, SystemColoursAreResolvedBeforeMixing) {
  FakeDecorCanvas canvas(1, 256);
  // The start colour carries the kSystemColor flag. The test expects it resolved to 0xC0C0C0
  // before mixing, so the top row is that grey.
  PaintBackdrop(canvas, 1, 256, TDirection::bdUp, kSystemColor | 5, kBlack);
  EXPECT_EQ(canvas.Pixel(0, 0), 0xC0C0C0u);
  EXPECT_EQ(canvas.Pixel(0, 255), kBlack);
}

// ---- the rotated label

TEST(RotatedLabel, GeometryByAngleAndAlignment) {
  // A 301 x 65 label, a 131 x 21 caption: cx 150, cy 32.
  struct Case {
    int angle;
    TAlignment alignment;
    // Text is where the caption starts. At 0° and centred, x = 150 - 65 = 85 and y = 32 - 10 = 22.
    // Left and right justification move only x, to 0 and to 301 - 131 = 170.
    DecorPoint text;
  } cases[] = {
      {0, TAlignment::taCenter, {150 - 65, 32 - 10}},
      {0, TAlignment::taLeftJustify, {0, 32 - 10}},
      {0, TAlignment::taRightJustify, {301 - 131, 32 - 10}},
      // Vertical, reading upwards: it starts below the centre.
      {90, TAlignment::taCenter, {150 - 10, 32 + 65}},
      {180, TAlignment::taCenter, {150 + 65, 32 + 10}},
      // cos 30 = 0.866, sin 30 = 0.5: 65.5 c = 56.7, 10.5 s = 5.25, 65.5 s = 32.75, 10.5 c = 9.09
      {30, TAlignment::taCenter, {150 - 56 - 5, 32 + 32 - 9}},
      {270, TAlignment::taCenter, {150 + 10, 32 - 65}},
  };
  for (const Case& c : cases) {
    // At 90° the half sizes swap axes: x = 150 - 10 = 140 and y = 32 + 65 = 97. At 30° the offsets
    // mix, giving x = 150 - 56 - 5 = 89 and y = 32 + 32 - 9 = 55, with each product's fraction
    // dropped.
    const LabelGeometry g = RotatedLabelGeometry(301, 65, c.alignment, {131, 21}, c.angle);
    EXPECT_EQ(g.Text, c.text) << c.angle << " " << static_cast<int>(c.alignment);
  }
}

TEST(RotatedLabel, BackgroundIsTheEnlargedRectangleTurnedAroundTheCentre) {
  LabelGeometry g = RotatedLabelGeometry(301, 65, TAlignment::taLeftJustify, {131, 21}, 0);
  // 141 x 28 around (150, 32).
  EXPECT_EQ(g.Background, (std::vector<DecorPoint>{{80, 18}, {220, 18}, {220, 46}, {80, 46}}));
  g = RotatedLabelGeometry(301, 65, TAlignment::taCenter, {131, 21}, 90);
  // At 90° the same rectangle turns around (150, 32): x spans 136 to 164 and y runs from 102 down
  // to -38, past the label's top edge.
  EXPECT_EQ(g.Background, (std::vector<DecorPoint>{{136, 102}, {136, -38}, {164, -38}, {164, 102}}));
}

// Builds a 301 x 65 centred label; transparent decides whether a background polygon is filled.
RotatedLabelLook Look(bool transparent) {
  RotatedLabelLook look;
  look.Width = 301;
  look.Height = 65;
  look.Alignment = TAlignment::taCenter;
  look.Caption = "Velk Eletrônica";
  look.Font = {.Name = "Arial", .Height = -32, .Bold = true};
  look.FontColor = Rgb(1, 2, 3);
  look.Color = Rgb(9, 9, 9);
  look.Transparent = transparent;
  return look;
}

TEST(RotatedLabel, DrawingOrderAndColoursByStyle) {
  struct Shot {
    int dx, dy;
    DecorColor colour;
  };
  const DecorColor own = Rgb(1, 2, 3);
  struct Case {
    Effect style;
    std::vector<Shot> shots;
  } cases[] = {
      {Effect::A3dNormal, {{0, 0, own}}},
      {Effect::A3dResit, {{1, 1, kWhite}, {-1, -1, kGrey}, {0, 0, own}}},
      {Effect::A3dRaised, {{-1, -1, kWhite}, {1, 1, kGrey}, {0, 0, own}}},
      {Effect::A3dShadowed, {{6, -4, kGrey}, {0, 0, own}}},
  };
  for (const Case& c : cases) {
    TLabelStyle style;
    style.SetAngle(20);
    style.SetAStyle3D(c.style);
    style.SetAHShadeOffSet(6);
    style.SetAVShadeOffSet(-4);
    // A 1 x 1 canvas is enough because the test reads the fake's record of calls, not its pixels.
    FakeDecorCanvas canvas(1, 1);
    const RotatedLabelLook look = Look(true);
    PaintRotatedLabel(canvas, look, style);
    const int s = static_cast<int>(c.style);
    EXPECT_TRUE(canvas.Polygons().empty()) << s;
    // Measured once, in the unrotated font.
    ASSERT_EQ(canvas.Measured().size(), 1u) << s;
    EXPECT_EQ(canvas.Measured()[0], look.Font) << s;
    // The expected positions come from the geometry with a 150 x 21 caption at 20°.
    const DecorPoint at = RotatedLabelGeometry(301, 65, TAlignment::taCenter, {150, 21}, 20).Text;
    ASSERT_EQ(canvas.Texts().size(), c.shots.size()) << s;
    for (size_t i = 0; i < c.shots.size(); ++i) {
      const auto& text = canvas.Texts()[i];
      // Resit draws white down-right and grey up-left, and Raised does the reverse. Shadowed draws
      // one grey copy at the offsets (6, -4). Every style draws the caption in its own colour
      // last, on top.
      EXPECT_EQ(text.X, at.X + c.shots[i].dx) << s << " text " << i;
      EXPECT_EQ(text.Y, at.Y + c.shots[i].dy) << s << " text " << i;
      EXPECT_EQ(text.Colour, c.shots[i].colour) << s << " text " << i;
      EXPECT_EQ(text.Caption, look.Caption);
      DecorFont rotated = look.Font;
      // The escapement is the angle in tenths of a degree, so 20° gives 200, following the Windows
      // font convention.
      rotated.Escapement = 200;
      rotated.OutPrecision = 7;
      EXPECT_EQ(text.Font, rotated) << s << " text " << i;
    }
    // A depth of 0 means every font the painter selected was taken back off the canvas.
    EXPECT_EQ(canvas.FontDepth(), 0) << s;  // the canvas's font is restored
  }
}

TEST(RotatedLabel, ABackgroundDropsThe3DEffectAndIsFilledFirst) {
  TLabelStyle style;
  style.SetAStyle3D(Effect::A3dRaised);
  FakeDecorCanvas canvas(1, 1);
  PaintRotatedLabel(canvas, Look(false), style);
  // Painting an opaque label resets the style itself to Normal, so the effect stays gone for later
  // paints.
  EXPECT_EQ(style.AStyle3D(), Effect::A3dNormal);
  // The polygon is filled before the text, so the caption is drawn over the background.
  EXPECT_EQ(canvas.Order(), "PT");
  ASSERT_EQ(canvas.Polygons().size(), 1u);
  EXPECT_EQ(canvas.Polygons()[0].Colour, Rgb(9, 9, 9));
  EXPECT_EQ(canvas.Polygons()[0].Points,
            RotatedLabelGeometry(301, 65, TAlignment::taCenter, {150, 21}, 0).Background);
  EXPECT_EQ(canvas.Texts()[0].Colour, Rgb(1, 2, 3));
}

}  // namespace
}  // namespace velk::installer
