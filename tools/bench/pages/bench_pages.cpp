// velk-bench-pages ICPAGE [RUNS]
// The document builder and the layout (fake measurer, width 1000) on three
// pages against `w3m -dump -cols 140`, which also parses and lays out: the
// IC result page ICPAGE, a page of one 200 x 30 table, and a page of tables
// nested 6 deep. Each page is written to a temporary file; every run parses
// it from the file. RUNS times each (default 5), interleaved; the best run
// of each counts. A measurement, not a test.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "velk/htmlview/builder.h"
#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/bench/timed_run.h"
#include "velk/htmlview/section_list.h"

namespace {

namespace hv = velk::htmlview;
using velk::bench::Clock;
using velk::bench::Seconds;
using velk::bench::TimedRun;

std::string WideTable() {
  std::string page = "<html><body><table border=1 cellpadding=2>\n";
  for (int r = 0; r < 200; ++r) {
    page += "<tr>";
    for (int c = 0; c < 30; ++c)
      page += "<td>r" + std::to_string(r) + "c" + std::to_string(c) + (c % 7 == 0 ? " some longer words" : "") + "</td>";
    page += "</tr>\n";
  }
  return page + "</table></body></html>\n";
}

std::string Nested(int depth) {
  if (depth == 0) return "innermost text with a few words";
  return "<table border=1><tr><td>level " + std::to_string(depth) + "</td><td>" + Nested(depth - 1) +
         "</td></tr><tr><td colspan=2>below " + std::to_string(depth) + "</td></tr></table>";
}

// Parses and lays out the file; returns the seconds and the document's height.
double Ours(const std::string& path, int& height) {
  const auto start = Clock::now();
  hv::FakePlatform platform;
  hv::TSectionList document(nullptr, platform);
  document.SetDefaults("Times New Roman", "Courier New", 12, hv::clBlack, 0xFF0000, hv::clWhite);
  hv::AnchorList anchors;
  hv::ParseHtmlFile(path, document, anchors);
  hv::FakeCanvas canvas;
  int index = 0, maxWidth = 0;
  height = document.LayoutCell(canvas, 0, index, maxWidth, 1000);
  return Seconds(Clock::now() - start);
}

// w3m's dump of the file to /dev/null; negative when it could not run.
double W3m(const std::string& path) {
  return TimedRun({"w3m", "-dump", "-cols", "140", "-T", "text/html", path}, {{1, "/dev/null"}, {2, "/dev/null"}});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: velk-bench-pages ICPAGE [RUNS]\n";
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  struct Page {
    std::string name, path;
    bool temporary;
  };
  std::vector<Page> pages = {{"icpage", argv[1], false}};
  for (const auto& [name, text] : {std::pair<std::string, std::string>{"table-200x30", WideTable()},
                                   std::pair<std::string, std::string>{"nested-6", Nested(6)}}) {
    char path[] = "/tmp/velk-bench-page.XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
      std::cerr << "velk-bench-pages: cannot make a temporary file\n";
      return 1;
    }
    close(fd);
    std::ofstream(path, std::ios::binary) << text;
    pages.push_back({name, path, true});
  }
  int status = 0;
  for (const Page& page : pages) {
    double ours = 1e9, theirs = 1e9;
    int height = 0;
    for (int i = 0; i < runs; ++i) {
      ours = std::min(ours, Ours(page.path, height));
      const double w = W3m(page.path);
      if (w < 0) {
        std::cerr << "velk-bench-pages: w3m did not run (tools/setup.sh installs it)\n";
        status = 1;
        break;
      }
      theirs = std::min(theirs, w);
    }
    std::printf("%-14s ours %8.1f ms (height %d)  w3m %8.1f ms  ours/w3m %.2f\n", page.name.c_str(), ours * 1e3,
                height, theirs * 1e3, ours / theirs);
    if (page.temporary) std::remove(page.path.c_str());
  }
  return status;
}
