// velk-bench-viewer PAGE [RUNS]: the viewer control at 1024 x 768 on a page
// of lines (the IC result page): the median of RUNS for LoadHtmlFromStrings
// until laid out, for one PageDown step (key and repaint of the panel), and
// for a full repaint of the control into a memory bitmap.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "velk/htmlview/html_display.h"
#include "velk/htmlview/source.h"
#include "velk/ui/application.h"
#include "velk/ui/form.h"

namespace hv = velk::htmlview;
namespace ui = velk::ui;

namespace {

template <class F>
double MedianMs(int runs, F&& body) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    body();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velk-bench-viewer PAGE [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 100;
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::vector<std::string> lines = hv::SplitLines(bytes.str());

  auto* form = new ui::Form(&ui::Application);
  form->SetBounds(0, 0, 1100, 850);
  auto* viewer = new hv::THtmlDisplay(form, form);
  viewer->SetBounds(0, 0, 1024, 768);
  form->Show();

  const double load = MedianMs(runs, [&] { viewer->LoadHtmlFromStrings(lines); });
  std::printf("page: %zu lines, %zu bytes, document %d px high\n", lines.size(), bytes.str().size(),
              viewer->DocumentHeight());

  HWND panel = viewer->PaintPanel().Handle();
  UpdateWindow(panel);
  const double pageDown = MedianMs(runs, [&] {
    if (viewer->VScrollBarPosition() >= viewer->MaxVertical()) viewer->KeyDown(VK_HOME, 0), UpdateWindow(panel);
    viewer->KeyDown(VK_NEXT, 0);
    UpdateWindow(panel);
  });

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 1024, 768);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  viewer->KeyDown(VK_HOME, 0);
  const double repaint = MedianMs(runs, [&] {
    viewer->PrintTo(dc);
    GdiFlush();
  });
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);

  std::printf("medians of %d: LoadHtmlFromStrings to laid out %.2f ms, PageDown step %.3f ms, "
              "full 1024x768 repaint %.2f ms\n",
              runs, load, pageDown, repaint);
  delete form;
  return 0;
}
