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

#include "velk/bench/quiet_canvas.h"
#include "velk/bench/timed_run.h"
#include "velk/htmlview/builder.h"
#include "velk/htmlview/document_dump.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/source.h"

namespace {

namespace hv = velk::htmlview;
using velk::bench::Clock;
using velk::bench::QuietCanvas;
using velk::bench::Seconds;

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
