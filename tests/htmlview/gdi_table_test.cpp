// A table painted through GDI: the border colour shows in the gaps around a
// coloured cell, and repaints leave no GDI object behind.
#include <gtest/gtest.h>

#include <windows.h>

#include "memory_bitmap.h"
#include "velk/htmlview/builder.h"
#include "velk/htmlview/gdi_canvas.h"
#include "velk/htmlview/html_table.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/win_platform.h"

namespace {

using namespace velk::htmlview;

using GdiTableTest = velk::htmlview::testing::MemoryBitmap;

// The test lays out the document once, paints it, then paints it a hundred more times and compares
// GdiCanvas::LiveObjects before and after, so any GDI object a paint creates and does not delete
// shows up as a difference.
TEST_F(GdiTableTest, BorderColourAroundABlueCellAndNoObjectsLeftBehind) {
  WinViewerPlatform platform;
  TSectionList document(nullptr, platform);
  document.SetDefaults("Times New Roman", "Courier New", 12, clBlack, 0xFF0000, clWhite);
  AnchorList anchors;
  // Colours here keep red in the low byte, so bordercolor=red is checked below as 0x0000FF and
  // bgcolor=blue as 0xFF0000.
  ParseHtmlStrings({"<table border=1 bordercolor=red cellspacing=6><tr><td bgcolor=blue>x</table>"}, document,
                   anchors);
  const Rect clip{0, 0, kWidth, kHeight};
  const auto paint = [&] {
    GdiCanvas canvas(dc);
    document.DrawCell(canvas, clip, 0, 0, kWidth);
  };
  {
    GdiCanvas canvas(dc);
    int index = 0, maxWidth = 0;
    // Layout has to come before any paint because DrawCell draws at the sizes and positions
    // LayoutCell works out; index and maxWidth are in/out values that the test does not read
    // afterwards.
    document.LayoutCell(canvas, 0, index, maxWidth, kWidth);
  }
  paint();
  ThtmlTable* table = nullptr;
  for (auto& s : document.Sections)
    if ((table = dynamic_cast<ThtmlTable*>(s.get()))) break;
  ASSERT_NE(table, nullptr);
  const TCellObj& cell = *table->Rows[0]->Cells[0];
  const int sp = table->CellSpacing, x0 = table->PaintedX, y0 = table->PaintedY;
  // The markup asks for a spacing of 6, but the test expects 8, and every probe below is measured
  // from the table's painted corner by this amount.
  ASSERT_EQ(sp, 8);
  const TColor red = 0x0000FF, blue = 0xFF0000;
  // Red in the spacing left of and above the cell, blue inside it.
  EXPECT_EQ(Pixel(x0 + 2, y0 + cell.Height / 2), red);
  EXPECT_EQ(Pixel(x0 + cell.Width / 2, y0 + 2), red);
  EXPECT_EQ(Pixel(x0 + sp + 3, y0 + sp + 3), blue);
  EXPECT_GT(CountIn(x0 + sp, y0 + sp, x0 + cell.Width - 1, y0 + cell.Height - 1, blue), 0);
  EXPECT_EQ(CountIn(x0 + sp + 1, y0 + sp + 1, x0 + cell.Width - 1, y0 + cell.Height - 1, red), 0);

  // The baseline is taken after the first paint, so objects that paint creates and keeps between
  // paints are not counted as leaks.
  const int live = GdiCanvas::LiveObjects();
  for (int i = 0; i < 100; ++i) paint();
  EXPECT_EQ(GdiCanvas::LiveObjects(), live);
}

}  // namespace
