// Text sections and rules painted by GDI into a memory bitmap, and the
// shared GDI font cache.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "memory_bitmap.h"
#include "velk/htmlview/block_sections.h"
#include "velk/htmlview/gdi_canvas.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/win_platform.h"

namespace velk::htmlview::testing {
namespace {

constexpr TColor kBlue = 0xFF0000;  // (0, 0, 255)

class GdiTextTest : public MemoryBitmap {
 protected:
  void SetUp() override {
    MemoryBitmap::SetUp();
    document.SetDefaults("Arial", "Courier New", 12, clBlack, kBlue, clWhite);
  }
  void TearDown() override {
    document.ClearSections();
    MemoryBitmap::TearDown();
  }
  TMyFont Font(int size = 12) {
    TMyFont f;
    f.Name = document.FontName;
    f.SetRelativeSize(size, document.FontSize);
    f.Color = PaletteColour(document.FontColor);
    return f;
  }
  TSection* Add(std::unique_ptr<TSection> section) {
    TSection* raw = section.get();
    document.AppendSection(std::move(section));
    return raw;
  }
  // Lays out and paints; returns the first section's text width.
  int LayoutAndPaint(TSection* measured = nullptr) {
    GdiCanvas canvas(dc);
    int index = 0, maxWidth = 0;
    document.LayoutCell(canvas, 0, index, maxWidth, kWidth);
    document.DrawCell(canvas, {0, 0, kWidth, kHeight}, 0, 0, kWidth);
    return measured ? measured->TextWidth(canvas, 0, measured->Length, true) : 0;
  }

  WinViewerPlatform platform;
  TSectionList document{nullptr, platform};
};

TEST_F(GdiTextTest, SelectedTextIsWhiteOnBlack) {
  auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(24), 1);
  section->AppendText("abc");
  TSection* s = Add(std::move(section));
  document.SelStart = 0;
  document.SelEnd = 3;
  const int width = LayoutAndPaint(s);
  const LineRec& line = s->Lines().at(0);
  ASSERT_GT(width, 20);
  const int area = width * line.LineHt;
  const int black = CountIn(0, 0, width, line.LineHt, clBlack);
  const int white = CountIn(0, 0, width, line.LineHt, clWhite);
  EXPECT_GT(black, area / 2);
  EXPECT_GT(white, 20);  // the glyphs
  EXPECT_EQ(InkIn(width + 2, 0, kWidth, kHeight), 0);  // nothing beside the selection
}

TEST_F(GdiTextTest, RulesAreBlackWithoutShadeAndGroovedOtherwise) {
  TAttributeList noShade;
  noShade.Add({NoShadeSy, 0, ""});
  document.AppendSection(std::make_unique<THorzLine>(noShade));
  document.AppendSection(std::make_unique<THorzLine>(TAttributeList{}));
  LayoutAndPaint();
  // Each rule is 20 high, its 2-pixel groove 9 pixels down; the ends 10 pixels in.
  EXPECT_EQ(Pixel(150, 9), clBlack);
  EXPECT_EQ(Pixel(150, 11), clBlack);
  EXPECT_EQ(Pixel(10, 10), clBlack);
  EXPECT_EQ(Pixel(150, 29), static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(Pixel(150, 31), clSilver);
  EXPECT_EQ(Pixel(150, 30), clWhite);
  EXPECT_EQ(Pixel(5, 29), clWhite);
}

TEST_F(GdiTextTest, ALinkRunIsBlueAndUnderlined) {
  auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(), 1);
  TUrlTarget link;
  link.Assign("pinos.html");
  TMyFont underlined = Font(18);
  underlined.Style.Underline = true;
  section->SetCurrentFontAndLink(HrefSy, underlined, link);
  section->AppendText("pinout");
  TSection* s = Add(std::move(section));
  // The builder's link colour comes from the defaults: the hot-spot colour.
  document.SetDefaults("Arial", "Courier New", 12, clBlack, kBlue, clWhite);
  const int width = LayoutAndPaint(s);
  const LineRec& line = s->Lines().at(0);
  EXPECT_EQ(InkIn(width + 2, 0, kWidth, kHeight), 0);
  EXPECT_GT(CountIn(0, 0, width, line.LineHt, kBlue), 30);
  EXPECT_EQ(CountIn(0, 0, width, line.LineHt, clBlack), 0);
  int underline = -1;
  for (int y = line.LineHt - line.Descent; y < line.LineHt && underline < 0; ++y)
    if (CountIn(0, y, width, y + 1, kBlue) >= width * 9 / 10) underline = y;
  EXPECT_GE(underline, 0) << "no blue row under the text";
}

TEST_F(GdiTextTest, ThousandsOfRunsUseAHandfulOfFontsFreedWithTheDocument) {
  FontCache& cache = platform.Fonts();
  const int liveBefore = cache.Live(), createdBefore = cache.Created();
  TMyFont fonts[3] = {Font(), Font(18), Font()};
  fonts[2].Style.Bold = true;
  for (int i = 0; i < 3000; ++i) {
    auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, fonts[0], 1);
    for (int run = 0; run < 4; ++run) {
      section->SetCurrentFont(fonts[run % 3]);
      section->AppendText("BC547 " + std::to_string(i) + " ");
    }
    document.AppendSection(std::move(section));
  }
  LayoutAndPaint();
  EXPECT_LE(cache.Live() - liveBefore, 10);
  EXPECT_LE(cache.Created() - createdBefore, 10);
  EXPECT_GT(InkIn(0, 0, kWidth, kHeight), 100);
  document.ClearSections();
  EXPECT_EQ(cache.Live(), liveBefore);
}

}  // namespace
}  // namespace velk::htmlview::testing
