// velk-bench-text [MEGABYTES] [RUNS]
// Lays out MEGABYTES (default 2) of text at width 700 in paragraphs of about
// 2000 characters (single blanks, words of 1 to 30 letters), one text
// section per paragraph; the best of RUNS layouts (default 5) counts.
// Natively the fake measurer takes 100 characters per line, and the same
// text, one paragraph per line, goes through `fold -s -w 100`: both times,
// their ratio and both line counts are printed. Under Windows the canvas is
// GDI on a memory context, and the text-extent calls per 10 characters are
// printed too. A measurement, not a test.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

// windows.h first: its TextOut macros must rename the canvas's operations everywhere alike.
#ifdef _WIN32
#include <windows.h>

#include "velk/htmlview/gdi_canvas.h"
#include "velk/htmlview/win_platform.h"
#else
#include <fstream>

#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#endif

#include "velk/bench/timed_run.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/text_section.h"

namespace {

namespace hv = velk::htmlview;
using velk::bench::Clock;
using velk::bench::Seconds;

// The paragraphs: the same on every run and in both configurations.
std::vector<std::string> MakeParagraphs(std::size_t bytes) {
  std::uint32_t state = 12345;
  const auto next = [&state](std::uint32_t range) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % range;
  };
  std::vector<std::string> paragraphs;
  std::size_t total = 0;
  while (total < bytes) {
    std::string p;
    const std::size_t target = 1800 + next(401);
    while (p.size() < target) {
      if (!p.empty()) p += ' ';
      const std::uint32_t length = 1 + next(30);
      for (std::uint32_t i = 0; i < length; ++i) p += static_cast<char>('a' + next(26));
    }
    total += p.size() + 1;
    paragraphs.push_back(std::move(p));
  }
  return paragraphs;
}

struct Result {
  double seconds = 0;
  long lines = 0;
};

Result LayOut(hv::TSectionList& document, hv::Canvas& canvas, int runs) {
  Result best{1e9, 0};
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    int index = 0, maxWidth = 0;
    document.LayoutCell(canvas, 0, index, maxWidth, 700);
    best.seconds = std::min(best.seconds, Seconds(Clock::now() - start));
  }
  for (auto& section : document.Sections)
    best.lines += static_cast<long>(static_cast<hv::TSection&>(*section).Lines().size());
  return best;
}

void Fill(hv::TSectionList& document, const std::vector<std::string>& paragraphs) {
  document.SetDefaults("Arial", "Courier New", 12, hv::clBlack, 0xFF0000, hv::clWhite);
  hv::TMyFont font;
  font.Name = "Arial";
  font.SetRelativeSize(12, 12);
  for (const std::string& p : paragraphs) {
    auto section = std::make_unique<hv::TSection>(document, 0, hv::TUrlTarget{}, font, hv::HorzAlign::Left);
    // The builder hands text over in short tokens.
    for (std::size_t at = 0; at < p.size(); at += 100) section->AppendText(std::string_view(p).substr(at, 100));
    document.AppendSection(std::move(section));
  }
}

#ifndef _WIN32
// Runs `fold -s -w 100 path` into `out`; the wall time, or a negative value.
double RunFold(const std::string& path, const std::string& out) {
  return velk::bench::TimedRun({"fold", "-s", "-w", "100", path}, {{1, out, O_WRONLY | O_CREAT | O_TRUNC}});
}

long CountLines(const std::string& path) {
  std::ifstream in(path);
  long lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 2;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const auto paragraphs = MakeParagraphs(static_cast<std::size_t>(megabytes * 1024 * 1024));
  long characters = 0;
  for (const std::string& p : paragraphs) characters += static_cast<long>(p.size());
  std::printf("text: %zu paragraphs, %ld characters, width 700\n", paragraphs.size(), characters);

#ifdef _WIN32
  hv::WinViewerPlatform platform;
  hv::TSectionList document(nullptr, platform);
  Fill(document, paragraphs);
  HDC dc = CreateCompatibleDC(nullptr);
  hv::GdiCanvas canvas(dc);
  const Result ours = LayOut(document, canvas, runs);
  const double perTen = static_cast<double>(canvas.ExtentCalls()) / runs / (characters / 10.0);
  std::printf("GDI layout: %.3f s (%.1f MB/s), %ld lines, %.2f text-extent calls per 10 characters\n", ours.seconds,
              megabytes / ours.seconds, ours.lines, perTen);
  document.ClearSections();
  DeleteDC(dc);
#else
  hv::FakePlatform platform;
  hv::TSectionList document(nullptr, platform);
  Fill(document, paragraphs);
  hv::FakeCanvas canvas;
  const Result ours = LayOut(document, canvas, runs);
  const double perTen = static_cast<double>(canvas.ExtentCalls()) / runs / (characters / 10.0);

  char in[] = "/tmp/velk-bench-text.XXXXXX";
  const int fd = mkstemp(in);
  if (fd < 0) return 1;
  close(fd);
  const std::string out = std::string(in) + ".out";
  {
    std::ofstream file(in);
    for (const std::string& p : paragraphs) file << p << '\n';
  }
  double fold = 1e9;
  for (int run = 0; run < runs; ++run) {
    const double t = RunFold(in, out);
    if (t < 0) {
      std::cerr << "fold could not run\n";
      return 1;
    }
    fold = std::min(fold, t);
  }
  const long foldLines = CountLines(out);
  std::remove(in);
  std::remove(out.c_str());
  std::printf("fake-measurer layout: %.3f s, %ld lines, %.2f text-extent calls per 10 characters\n", ours.seconds,
              ours.lines, perTen);
  std::printf("fold -s -w 100:       %.3f s, %ld lines\n", fold, foldLines);
  std::printf("layout / fold time: %.2f\n", ours.seconds / fold);
#endif
  return 0;
}
