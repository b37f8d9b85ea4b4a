// velk-bench-viewer PAGE [RUNS]: the viewer control at 1024 x 768 on a page
// of lines (the IC result page): the median of RUNS for LoadHtmlFromStrings
// until laid out, for one PageDown step (key and repaint of the panel), and
// for a full repaint of the control into a memory bitmap.
// velk-bench-viewer --files LIST: one round over the pages named in LIST (one
// Unix path a line, read through Wine's Z: drive): the control's
// LoadHtmlFile until laid out, a line "MS PATH" each (tools/bench/pages.sh).
// velk-bench-viewer --memory PAGE: the workbench's path for a large page in
// steps (windows made, the page's text read, a hidden memo given it, the
// control's layout, a paint), each announced by a line "step WHAT" and
// ended by a line on standard input, so that the caller can read the
// process's memory between them (tools/bench/memoria_pagina.sh).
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
#include "velk/ui/std_controls.h"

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

// A Unix path as the Wine drive Z: shows it.
std::string OnDriveZ(const std::string& path) {
  std::string name = "Z:" + path;
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

int LoadFiles(hv::THtmlDisplay& viewer, const char* listPath) {
  std::ifstream list(listPath);
  if (!list) {
    std::fprintf(stderr, "velk-bench-viewer: cannot read %s\n", listPath);
    return 1;
  }
  for (std::string path; std::getline(list, path);) {
    if (path.empty()) continue;
    const std::string name = OnDriveZ(path);
    const double ms = MedianMs(1, [&] { viewer.LoadHtmlFile(name); });
    std::printf("%.2f %s\n", ms, path.c_str());
    std::fflush(stdout);
  }
  return 0;
}

int MemorySteps(const char* pagePath) {
  auto* form = new ui::Form(&ui::Application);
  form->SetBounds(0, 0, 1100, 850);
  auto* memo = new ui::Memo(form, form);
  memo->SetMaxLength(0x7FFFFFFE);
  memo->Hide();
  auto* viewer = new hv::THtmlDisplay(form, form);
  viewer->SetBounds(0, 0, 1024, 768);
  viewer->SetViewImages(false);
  form->Show();
  // Wine opens files through its server, so the process cannot read its own
  // /proc entry: each step is named and the caller, who reads it, answers
  // with a line.
  const auto step = [&](const char* what) {
    std::printf("step %s\n", what);
    std::fflush(stdout);
    char answer[8];
    if (!std::fgets(answer, sizeof answer, stdin)) std::exit(1);
  };
  step("windows made");
  std::string text;
  {
    std::ifstream in(pagePath, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
  }
  step("page text read");
  memo->SwapText(text);  // as the IC tab hands its page over
  step("hidden memo took it");
  viewer->LoadHtmlFromText(memo->HeldText());
  step("viewer laid out (LoadHtmlFromText)");
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 1024, 768);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  viewer->PrintTo(dc);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  step("painted");
  std::printf("page %zu bytes, document %d px high\n", memo->HeldText().size(), viewer->DocumentHeight());
  delete form;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--memory") return MemorySteps(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--files") {
    auto* form = new ui::Form(&ui::Application);
    form->SetBounds(0, 0, 1100, 850);
    auto* viewer = new hv::THtmlDisplay(form, form);
    viewer->SetBounds(0, 0, 1024, 768);
    form->Show();
    const int status = LoadFiles(*viewer, argv[2]);
    delete form;
    return status;
  }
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
