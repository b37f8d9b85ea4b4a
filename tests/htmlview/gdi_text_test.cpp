// Text sections and rules painted by GDI into a memory bitmap, and the
// shared GDI font cache.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "memory_bitmap.h"
#include "velk/htmlview/block_sections.h"
#include "velk/htmlview/gdi_canvas.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/win_platform.h"

namespace velk::htmlview::testing {
namespace {

// The low byte holds red and the high byte blue, so 0xFF0000 is pure blue; passed to SetDefaults
// as the hot-spot colour, it is also the colour that links paint in.
constexpr TColor kBlue = 0xFF0000;  // (0, 0, 255)

// Each test builds sections into one TSectionList, paints them into the memory bitmap through a
// GdiCanvas, and reads the pixels back; TearDown clears the sections before the bitmap's own
// teardown runs.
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
  // Font reads document.FontName, FontSize and FontColor each time it is called, so a test that
  // calls SetDefaults with another face gets fonts in that face from then on.
  TMyFont Font(int size = 12) {
    TMyFont f;
    f.Name = document.FontName;
    f.SetRelativeSize(size, document.FontSize);
    f.Color = PaletteColour(document.FontColor);
    return f;
  }
  // AppendSection takes ownership, so the raw pointer has to be taken before the move; it stays
  // usable until the document's sections are cleared.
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

  // Tests that loop over cases need both steps: the document starts empty, and the bitmap is
  // repainted white so the pixel counts see only the new case.
  void ClearPage() {
    document.ClearSections();
    RECT all{0, 0, kWidth, kHeight};
    ::FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The rightmost column left of `right` holding the colour in rows [top, bottom), or -1.
  int LastColumnOf(TColor colour, int top, int bottom, int right = kWidth) {
    // The scan runs right to left one column at a time, so the first hit is the rightmost; a
    // colour found nowhere costs a check of every column before -1 comes back.
    for (int x = right - 1; x >= 0; --x)
      if (CountIn(x, top, x + 1, bottom, colour) > 0) return x;
    return -1;
  }

  WinViewerPlatform platform;
  TSectionList document{nullptr, platform};
};

TEST_F(GdiTextTest, SelectedTextIsWhiteOnBlack) {
  auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(24), HorzAlign::Left);
  section->AppendText("abc");
  TSection* s = Add(std::move(section));
  document.SelStart = 0;
  document.SelEnd = 3;
  // SelStart 0 to SelEnd 3 covers all three characters, so more than half of the line box must be
  // black background, with white glyphs inside it.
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
  // The second rule starts at y=20, so its groove is shadow on row 29, white on 30 and silver on
  // 31; at x=5, left of the 10-pixel inset, row 29 stays white.
  EXPECT_EQ(Pixel(150, 29), static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(Pixel(150, 31), clSilver);
  EXPECT_EQ(Pixel(150, 30), clWhite);
  EXPECT_EQ(Pixel(5, 29), clWhite);
}

TEST_F(GdiTextTest, ALinkRunIsBlueAndUnderlined) {
  auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
  TUrlTarget link;
  link.Assign("pinos.html");
  TMyFont underlined = Font(18);
  underlined.Style.Underline = true;
  // HrefSy opens a link run in the underlined 18-point font, and the text appended next takes both
  // the font and the link.
  section->SetCurrentFontAndLink(HrefSy, underlined, link);
  section->AppendText("pinout");
  TSection* s = Add(std::move(section));
  // The builder's link colour comes from the defaults: the hot-spot colour.
  document.SetDefaults("Arial", "Courier New", 12, clBlack, kBlue, clWhite);
  const int width = LayoutAndPaint(s);
  const LineRec& line = s->Lines().at(0);
  EXPECT_EQ(InkIn(width + 2, 0, kWidth, kHeight), 0);
  EXPECT_GT(CountIn(0, 0, width, line.LineHt, kBlue), 30);
  // Not one black pixel may appear: the link colour replaces the font's black everywhere in the
  // run.
  EXPECT_EQ(CountIn(0, 0, width, line.LineHt, clBlack), 0);
  int underline = -1;
  // Only rows from the baseline to the bottom of the line are searched, and a row counts only if
  // at least 90% of the width is blue; for a width of 60 that is 54 pixels, which glyph rows
  // seldom reach.
  for (int y = line.LineHt - line.Descent; y < line.LineHt && underline < 0; ++y)
    if (CountIn(0, y, width, y + 1, kBlue) >= width * 9 / 10) underline = y;
  EXPECT_GE(underline, 0) << "no blue row under the text";
}

// The glyphs GDI draws sit where the text was measured: a piece's ink fills
// its measured width, so that a link's underline ends with its last letter
// and the blank before a change of font is one blank wide.
TEST_F(GdiTextTest, ALinksUnderlineEndsWithItsLastLetter) {
  // Each face is tried with the link followed by a lone blank and by a blank and then a word, so
  // the underline's end is checked whatever follows it.
  for (const char* face : {"Times New Roman", "Arial"}) {
    for (const char* after : {" ", " here"}) {
      SCOPED_TRACE(std::string(face) + ", then \"" + after + "\"");
      ClearPage();
      document.SetDefaults(face, "Courier New", 12, clBlack, kBlue, clWhite);
      auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
      TUrlTarget link;
      link.Assign("x");
      TMyFont underlined = Font();
      underlined.Style.Underline = true;
      section->SetCurrentFontAndLink(HrefSy, underlined, link);
      section->AppendText("Examples");
      // AEndSy closes the link and goes back to the plain, non-underlined font.
      section->SetCurrentFontAndLink(AEndSy, Font(), TUrlTarget{});
      section->AppendText(after);
      TSection* s = Add(std::move(section));
      document.SetDefaults(face, "Courier New", 12, clBlack, kBlue, clWhite);  // the link's colour
      LayoutAndPaint();
      GdiCanvas canvas(dc);
      // The first 8 characters are "Examples", the link's own text.
      const int linkWidth = s->TextWidth(canvas, 0, 8, false);
      const LineRec& line = s->Lines().at(0);
      const int baseline = line.LineHt - line.Descent;
      // Letters are looked for above the baseline and the underline below it, each as the
      // rightmost blue column; the underline must reach half the link's width, stay inside it, and
      // end within two pixels of the last letter.
      const int letters = LastColumnOf(kBlue, 0, baseline);
      const int underline = LastColumnOf(kBlue, baseline, line.LineHt);
      ASSERT_GE(underline, linkWidth / 2) << "no underline";
      EXPECT_LT(underline, linkWidth);
      EXPECT_LE(underline, letters + 2) << "the letters end at " << letters << " of " << linkWidth;
    }
  }
}

TEST_F(GdiTextTest, TheBlankBeforeAChangeOfFontIsOneBlankWide) {
  struct Case {
    const char* face;
    bool bold;
    const char* changedFace;  // or null
  } cases[] = {{"Arial", true, nullptr}, {"Times New Roman", true, nullptr}, {"Times New Roman", false, "Courier New"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + (c.bold ? ", then bold" : ", then ") + (c.changedFace ? c.changedFace : ""));
    ClearPage();
    document.SetDefaults(c.face, "Courier New", 12, clBlack, kBlue, clWhite);
    auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, Font(), HorzAlign::Left);
    section->AppendText("called ");
    TMyFont changed = Font();
    changed.Style.Bold = c.bold;
    if (c.changedFace) changed.Name = c.changedFace;
    section->SetCurrentFont(changed);
    section->AppendText("match");
    section->SetCurrentFont(Font());
    section->AppendText(" that");
    TSection* s = Add(std::move(section));
    LayoutAndPaint();
    GdiCanvas canvas(dc);
    // word is the width of "called" (6 characters) and blank is the width of "called " less that,
    // which is one blank in the plain font.
    const int word = s->TextWidth(canvas, 0, 6, false), blank = s->TextWidth(canvas, 0, 7, false) - word;
    ASSERT_GT(blank, 2);
    const LineRec& line = s->Lines().at(0);
    // Bounding the search at word+2 keeps it to the left of "match", so it finds the last black
    // column of "called".
    const int calledEnds = LastColumnOf(clBlack, 0, line.LineHt, word + 2);
    int matchStarts = word + 2;
    while (matchStarts < kWidth && InkIn(matchStarts, 0, matchStarts + 1, line.LineHt) == 0) ++matchStarts;
    // The gap is the number of columns strictly between the two words; with calledEnds 40 and
    // matchStarts 45 it is 4, and it must be within two pixels of blank.
    const int gap = matchStarts - calledEnds - 1;
    EXPECT_GE(gap, blank - 2) << "a blank is " << blank;
    EXPECT_LE(gap, blank + 2) << "a blank is " << blank;
  }
}

// The 3000 sections, four runs each, use only three distinct fonts; the cache may create and keep
// at most ten of them, and clearing the document must return Live to where it started.
TEST_F(GdiTextTest, ThousandsOfRunsUseAHandfulOfFontsFreedWithTheDocument) {
  FontCache& cache = platform.Fonts();
  const int liveBefore = cache.Live(), createdBefore = cache.Created();
  // fonts[0] and fonts[2] differ only in Bold and fonts[1] only in size; run % 3 over four runs
  // picks 0, 1, 2, 0.
  TMyFont fonts[3] = {Font(), Font(18), Font()};
  fonts[2].Style.Bold = true;
  for (int i = 0; i < 3000; ++i) {
    auto section = std::make_unique<TSection>(document, 0, TUrlTarget{}, fonts[0], HorzAlign::Left);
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
