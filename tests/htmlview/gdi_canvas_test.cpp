// The canvas over GDI on a memory bitmap, and the fonts the viewer asks for.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "memory_bitmap.h"
#include "velk/htmlview/gdi_canvas.h"

namespace {

using namespace velk::htmlview;

using GdiCanvasTest = velk::htmlview::testing::MemoryBitmap;

std::string FamilyOf(HDC dc) {
  UINT size = GetOutlineTextMetricsA(dc, 0, nullptr);
  if (size == 0) return "";
  std::vector<char> buffer(size);
  auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer.data());
  if (!GetOutlineTextMetricsA(dc, size, otm)) return "";
  return buffer.data() + reinterpret_cast<std::uintptr_t>(otm->otmpFamilyName);
}

TEST_F(GdiCanvasTest, TheViewersFontsAreRealScalableFaces) {
  struct Case {
    const char* name;
    const char* stand_in;  // the metric-compatible face that stands in under Wine
    bool fixedPitch;
  } cases[] = {{"Times New Roman", "Liberation Serif", false},
               {"Courier New", "Liberation Mono", true},
               {"Verdana", "Liberation Sans", false},
               {"Arial", "Liberation Sans", false}};
  GdiCanvas canvas(dc);
  for (const Case& c : cases) {
    canvas.SetFont({c.name, 12});
    const std::string family = FamilyOf(dc);
    EXPECT_TRUE(family == c.name || family == c.stand_in) << c.name << " came out as \"" << family << "\"";
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE) << c.name;
    const FontMetrics small = canvas.GetMetrics();
    const Size smallText = canvas.TextExtent("Eletronica");
    canvas.SetFont({c.name, 24});
    const FontMetrics large = canvas.GetMetrics();
    const Size largeText = canvas.TextExtent("Eletronica");
    // Scalable: twice the size is twice as large, but for the hinting.
    EXPECT_NEAR(large.Height, 2 * small.Height, 2) << c.name;
    EXPECT_NEAR(largeText.Width, 2 * smallText.Width, smallText.Width / 10) << c.name;
    EXPECT_EQ(small.Height, small.Ascent + small.Descent) << c.name;
    EXPECT_EQ(canvas.TextExtent("iiii").Width == canvas.TextExtent("MMMM").Width, c.fixedPitch) << c.name;
  }
}

TEST_F(GdiCanvasTest, FontsFollowTheirDescription) {
  GdiCanvas canvas(dc);
  canvas.SetFont({"Times New Roman", 12});
  const int plain = canvas.TextExtent("Velk Eletronica").Width;
  canvas.SetFont({"Times New Roman", 12, true});
  EXPECT_GT(canvas.TextExtent("Velk Eletronica").Width, plain);
  // Face names reach the device cut to 31 characters.
  canvas.SetFont({std::string(40, 'F'), 12, false, true, true});
  LOGFONTA lf{};
  GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf);
  EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'F'));
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_TRUE(lf.lfUnderline);
  EXPECT_EQ(lf.lfHeight, -MulDiv(12, GetDeviceCaps(dc, LOGPIXELSY), 72));
}

TEST_F(GdiCanvasTest, MeasurementsAnswerForTheFontSelectedNow) {
  // The canvas remembers what it measured; each answer is still the one the
  // device gives for the font selected at the time.
  const auto device = [&](const char* text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
  };
  // Before the canvas selects a font: the context's own.
  LOGFONTA lf{};
  lf.lfHeight = -40;
  std::strcpy(lf.lfFaceName, "Times New Roman");
  HFONT own = CreateFontIndirectA(&lf);
  HGDIOBJ previous = SelectObject(dc, own);
  {
    GdiCanvas canvas(dc);
    EXPECT_EQ(canvas.TextExtent("Amplificador").Width, device("Amplificador"));
    // Fonts made and deleted by the canvas, and the shared cache's.
    for (int round = 0; round < 2; ++round)
      for (int points : {10, 20, 14, 10}) {
        canvas.SetFont({"Arial", points, points == 14});
        for (const char* text : {"Amplificador", "74LS00", "Amplificador"})
          EXPECT_EQ(canvas.TextExtent(text).Width, device(text)) << points << " " << text;
      }
    // A cache's font measures as the device measures in it, though a
    // measurement leaves it out of the context (the canvas's answer is
    // taken first, then the device's with the font put in by hand).
    const FontRef shared = GdiFontCache().Acquire({"Courier New", 9});
    const auto inShared = [&](const char* text) {
      HGDIOBJ before = SelectObject(dc, reinterpret_cast<HFONT>(shared->Handle()));
      const int width = device(text);
      SelectObject(dc, before);
      return width;
    };
    canvas.SelectFont(*shared);
    const int amplificador = canvas.TextExtent("Amplificador").Width;
    EXPECT_EQ(amplificador, inShared("Amplificador"));
    canvas.SetFont({"Arial", 10});
    canvas.SelectFont(*shared);
    const int courier = canvas.TextExtent("74LS00").Width;
    EXPECT_EQ(courier, inShared("74LS00"));
    // A text measured before needs no trip to the context either, and
    // whatever reads the context through the canvas finds the font asked
    // for last.
    canvas.SetFont({"Arial", 20});
    canvas.SelectFont(*shared);
    EXPECT_EQ(canvas.TextExtent("74LS00").Width, courier);
    EXPECT_EQ(canvas.GetMetrics().Height, shared->Metrics().Height);
    canvas.SetFont({"Arial", 20});
    EXPECT_NE(canvas.GetMetrics().Height, shared->Metrics().Height);
  }
  SelectObject(dc, previous);
  DeleteObject(own);
}

// Whatever the canvas keeps of what it measured, each text measures as the
// device measures it: width and height, in faces, sizes and styles, every
// character code, pairs that kerning would bring closer, words never
// measured before.
TEST_F(GdiCanvasTest, TextsMeasureAsTheDeviceMeasuresThem) {
  std::string every;
  for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
  const std::string texts[] = {"A", " ", "AVATAR", "WAVE To Ty yo", "Eletrônica Ação ÇÃÕ çãõ é",
                               "74LS00N 0,47µF ±5% 2N3055", "ff fi fl", "a  b\tc", every, every.substr(90)};
  const FontDesc fonts[] = {{"Arial", 8},
                            {"Times New Roman", 12, true},
                            {"Courier New", 10, false, true},
                            {"Verdana", 9, false, false, true},
                            {"Times New Roman", 30, true, true},
                            {"Wingdings", 12, false, false, false, false, SYMBOL_CHARSET}};
  GdiCanvas canvas(dc);
  for (const FontDesc& font : fonts) {
    canvas.SetFont(font);
    for (const std::string& text : texts) {
      SIZE device{};
      GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &device);
      const Size measured = canvas.TextExtent(text);
      EXPECT_EQ(measured.Width, device.cx) << font.Name << " " << font.Size << " \"" << text.substr(0, 20) << "\"";
      EXPECT_EQ(measured.Height, device.cy) << font.Name << " " << font.Size;
    }
  }
}

TEST_F(GdiCanvasTest, DrawsTextShapesAndHonoursClipping) {
  {
    GdiCanvas canvas(dc);
    canvas.SetFont({"Arial", 20});
    canvas.SetTextColor(0x0000FF);
    canvas.SetTextAlign(TextAlign::LeftBaseline);
    canvas.TextOut(10, 40, "Hg");
    EXPECT_GT(InkIn(10, 15, 60, 40), 20);  // above the baseline
    EXPECT_GT(InkIn(10, 40, 60, 50), 0);   // the descender of "g"
    canvas.SetTextAlign(TextAlign::RightTop);
    canvas.TextOut(290, 60, "Hg");
    EXPECT_GT(InkIn(240, 60, 290, 90), 20);
    EXPECT_EQ(InkIn(290, 60, 300, 90), 0);

    canvas.FillRect({100, 10, 120, 20}, 0x00FF00);
    EXPECT_EQ(Pixel(105, 15), 0x00FF00u);
    canvas.FillRect({130, 10, 140, 20}, kPaletteRelative | 0xFF0000);
    EXPECT_EQ(Pixel(135, 15), 0xFF0000u);
    canvas.FillRect({150, 10, 160, 20}, clBtnShadow);
    EXPECT_EQ(Pixel(155, 15), static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(canvas.ColorToRGB(clBtnShadow), static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)));

    canvas.SetPen(0xFF0000);
    canvas.MoveTo(170, 10);
    canvas.LineTo(170, 30);
    EXPECT_EQ(Pixel(170, 20), 0xFF0000u);

    canvas.PushClip({200, 0, 210, 120});
    canvas.FillRect({195, 100, 215, 110}, 0x000000);
    EXPECT_EQ(Pixel(197, 105), clWhite);
    EXPECT_EQ(Pixel(205, 105), 0x000000u);
    canvas.PopClip();
    canvas.FillRect({195, 100, 215, 110}, 0x000000);
    EXPECT_EQ(Pixel(197, 105), 0x000000u);

    canvas.FillRegion(Region::FromEllipse({230, 95, 250, 115}), 0x00FF00);
    EXPECT_EQ(Pixel(240, 105), 0x00FF00u);
    EXPECT_EQ(Pixel(231, 96), clWhite);
    canvas.SetFont({"Courier New", 10});
    canvas.SetPen(0x123456, 2);
    canvas.SetClearBrush();
  }
  // The context has its own objects back.
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(dc, clip), 0);
  DeleteObject(clip);
}

}  // namespace
