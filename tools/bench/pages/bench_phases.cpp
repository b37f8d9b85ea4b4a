// velk-bench-phases PAGE [RUNS [DUMP]]
// The viewer's path for a page of lines, phase by phase, as the workbench
// takes it: the lines read from PAGE (CR LF), handed to the builder as a
// list of lines, then laid out at width 1000. The measuring canvas here
// sums a width per character (as the program's canvas does with a font's
// width table) and logs nothing, so a profile of this program shows the
// viewer's own work and not the fake's log. Best of RUNS (default 5) per
// phase. Meant for `valgrind --tool=callgrind` too: one run there gives the
// instructions of each phase by its function (ParseHtmlStrings, LayoutCell).
// DUMP, when given, receives the laid-out document (document_dump.h), so
// that two builds can be shown to lay the page out alike. A measurement,
// not a test.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "velk/bench/timed_run.h"
#include "velk/htmlview/builder.h"
#include "velk/htmlview/document_dump.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/source.h"

namespace {

namespace hv = velk::htmlview;
using velk::bench::Clock;
using velk::bench::Seconds;

// Measures with a width table per font size and draws nothing.
class QuietCanvas : public hv::Canvas {
 public:
  void SetFont(const hv::FontDesc& font) override {
    if (font.Size != size_ || font.Bold != bold_) {
      size_ = font.Size;
      bold_ = font.Bold;
      for (int c = 0; c < 256; ++c) widths_[c] = (size_ * (4 + c % 5) + 6) / 12 + (bold_ ? 1 : 0);
    }
  }
  hv::FontMetrics GetMetrics() override {
    hv::FontMetrics m;
    m.Height = (16 * size_ + 6) / 12;
    m.Descent = (3 * size_ + 6) / 12;
    m.Ascent = m.Height - m.Descent;
    m.AveCharWidth = (6 * size_ + 6) / 12;
    return m;
  }
  hv::Size TextExtent(std::string_view text) override {
    int width = 0;
    for (const char c : text) width += widths_[static_cast<unsigned char>(c)];
    return {width, (16 * size_ + 6) / 12};
  }
  void SetTextColor(hv::TColor) override {}
  void SetTextAlign(hv::TextAlign) override {}
  void SetBackColor(hv::TColor) override {}
  void TextOut(int, int, std::string_view) override {}
  void ExtTextOut(int, int, unsigned, const hv::Rect&, std::string_view) override {}
  void SetPen(hv::TColor, int) override {}
  void SetBrush(hv::TColor) override {}
  void SetClearBrush() override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void Rectangle(const hv::Rect&) override {}
  void Ellipse(const hv::Rect&) override {}
  void FillRect(const hv::Rect&, hv::TColor) override {}
  void FillRegion(const hv::Region&, hv::TColor) override {}
  void PushClip(const hv::Rect&) override {}
  void PopClip() override {}
  hv::PaletteHandle SelectPalette(hv::PaletteHandle, bool) override { return 0; }
  void RealizePalette() override {}
  void StretchPixels(const velk::imaging::Bitmap32&, const hv::Rect&, velk::imaging::RasterOp, bool) override {}
  hv::TColor ColorToRGB(hv::TColor colour) override { return colour & 0xFFFFFF; }

 private:
  int size_ = -1;
  bool bold_ = false;
  std::array<int, 256> widths_{};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::cerr << "usage: velk-bench-phases PAGE [RUNS [DUMP]]\n";
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "velk-bench-phases: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::vector<std::string> lines = hv::SplitLines(text);
  double parse = 1e9, layout = 1e9, clear = 1e9;
  int height = 0;
  hv::FakePlatform platform;
  for (int i = 0; i < runs; ++i) {
    auto document = std::make_unique<hv::TSectionList>(nullptr, platform);
    document->SetDefaults("Times New Roman", "Courier New", 12, hv::clBlack, 0xFF0000, hv::clWhite);
    hv::AnchorList anchors;
    const auto start = Clock::now();
    hv::ParseHtmlStrings(lines, *document, anchors);
    const auto parsed = Clock::now();
    QuietCanvas canvas;
    int index = 0, maxWidth = 0;
    height = document->LayoutCell(canvas, 0, index, maxWidth, 1000);
    const auto laid = Clock::now();
    if (argc > 3 && i == 0) {
      std::ofstream dump(argv[3], std::ios::binary);
      hv::DumpCell(dump, *document);
    }
    // The next page's load lets the last one go first.
    const auto clearing = Clock::now();
    document.reset();
    anchors.clear();
    const auto cleared = Clock::now();
    parse = std::min(parse, Seconds(parsed - start));
    layout = std::min(layout, Seconds(laid - parsed));
    clear = std::min(clear, Seconds(cleared - clearing));
  }
  std::printf("%zu lines: parse %.1f ms, layout %.1f ms (height %d), clear %.1f ms, best of %d\n", lines.size(),
              parse * 1e3, layout * 1e3, height, clear * 1e3, runs);
  return 0;
}
