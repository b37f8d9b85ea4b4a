// Fuzz target for the document builder and the layout it feeds. The first
// byte chooses the operation (HTML from lines, from a file or from memory,
// or plain text from lines) and a second layout width; the rest is the page.
// The page is built, laid out at 600 pixels and at the second width, all of
// it selected and copied, and hit-tested on a grid. Only the line and
// memory operations may raise, and only the open-comment error; the copy
// never holds more than the document's characters and a line end per
// section.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define VELK_PID _getpid()
#else
#include <unistd.h>
#define VELK_PID getpid()
#endif

#include "velk/htmlview/builder.h"
#include "velk/htmlview/errors.h"
#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/source.h"

namespace {

namespace hv = velk::htmlview;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

std::string TempPath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("velk-builder-fuzz-" + std::to_string(VELK_PID) + ".html")).string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const std::string_view page(reinterpret_cast<const char*>(data + 1), size - 1);
  const int operation = mode & 3;
  const int secondWidth = 1 + (mode >> 2) * 16;

  hv::FakePlatform platform;
  hv::TSectionList document(nullptr, platform);
  document.SetDefaults("Times New Roman", "Courier New", 12, hv::clBlack, 0xFF0000, hv::clWhite);
  document.OnScript = [](const std::string&, const std::string& script) { Check(script.size() < (1u << 24)); };
  hv::AnchorList anchors;
  try {
    if (operation == 0) {
      hv::ParseHtmlStrings(hv::SplitLines(page), document, anchors);
    } else if (operation == 1) {
      const std::string path = TempPath();
      std::ofstream(path, std::ios::binary).write(page.data(), static_cast<std::streamsize>(page.size()));
      hv::ParseHtmlFile(path, document, anchors);
      std::remove(path.c_str());
    } else if (operation == 2) {
      hv::ParseHtmlBuffer(page, document, anchors);
    } else {
      hv::ParseTextStrings(hv::SplitLines(page), document, anchors);
    }
  } catch (const hv::EParseError& e) {
    Check(operation != 1 && std::strcmp(e.what(), hv::kOpenCommentMessage) == 0);
  }

  hv::FakeCanvas canvas;
  int length = 0;
  for (int width : {600, secondWidth}) {
    int index = 0, maxWidth = 0;
    const int height = document.LayoutCell(canvas, 0, index, maxWidth, width);
    Check(height >= 0 && index >= 0);
    length = index;
    document.DrawCell(canvas, {0, 0, width, height}, 0, 0, width);
    for (int y = 0; y < height && y < 4000; y += 37)
      for (int x = 0; x < width; x += 53) {
        hv::TFormControlObj* control = nullptr;
        hv::TUrlTarget url;
        document.GetUrlAt(canvas, x, y, control, url);
        hv::CharHit hit;
        const int at = document.FindCharAt(canvas, x, y, hit);
        Check(at >= -1 && at <= length);
        hv::TImageObj* image = nullptr;
        int ix = 0, iy = 0;
        document.GetImageAt(x, y, image, ix, iy);
      }
  }
  document.SelStart = 0;
  document.SelEnd = length;
  document.Clipboard.Clear();
  document.CopyToClipboard();
  // Characters, and a line end at most per section (no more sections than
  // bytes, but for the few the builder starts with).
  Check(document.Clipboard.Text().size() <= 2 * static_cast<std::size_t>(length) + 4 * page.size() + 64);
  return 0;
}
