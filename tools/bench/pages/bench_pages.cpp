// velk-bench-pages LIST
// One round over the pages named in LIST (one path a line): for each page in
// turn, the viewer's document builder and layout in this process (the file
// read, parsed and laid out at width 1000 on the quiet measuring canvas),
// then `lynx -dump -width=140` on the same file, which also reads, parses
// and lays it out, its process start included. Prints a line per page:
// "OURS_MS LYNX_MS HEIGHT PATH". tools/bench/pages.sh runs the rounds,
// interleaved with the control's, and takes the medians. A measurement, not
// a test.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "velk/bench/quiet_canvas.h"
#include "velk/bench/timed_run.h"
#include "velk/htmlview/builder.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/section_list.h"

namespace {

namespace hv = velk::htmlview;
using velk::bench::Clock;
using velk::bench::QuietCanvas;
using velk::bench::Seconds;
using velk::bench::TimedRun;

// Parses and lays out the file; returns the seconds and the document's height.
double Ours(const std::string& path, int& height) {
  const auto start = Clock::now();
  hv::FakePlatform platform;
  hv::TSectionList document(nullptr, platform);
  document.SetDefaults("Times New Roman", "Courier New", 12, hv::clBlack, 0xFF0000, hv::clWhite);
  hv::AnchorList anchors;
  hv::ParseHtmlFile(path, document, anchors);
  QuietCanvas canvas;
  int index = 0, maxWidth = 0;
  height = document.LayoutCell(canvas, 0, index, maxWidth, 1000);
  return Seconds(Clock::now() - start);
}

// lynx's dump of the file to /dev/null; negative when it could not run.
double Lynx(const std::string& path) {
  return TimedRun({"lynx", "-dump", "-width=140", "-force_html", path}, {{1, "/dev/null"}, {2, "/dev/null"}});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: velk-bench-pages LIST\n";
    return 2;
  }
  std::ifstream list(argv[1]);
  if (!list) {
    std::cerr << "velk-bench-pages: cannot read " << argv[1] << "\n";
    return 1;
  }
  for (std::string path; std::getline(list, path);) {
    if (path.empty()) continue;
    int height = 0;
    const double ours = Ours(path, height);
    const double lynx = Lynx(path);
    if (lynx < 0) {
      std::cerr << "velk-bench-pages: lynx did not run on " << path << " (tools/setup.sh installs it)\n";
      return 1;
    }
    std::printf("%.2f %.2f %d %s\n", ours * 1e3, lynx * 1e3, height, path.c_str());
    std::fflush(stdout);
  }
  return 0;
}
