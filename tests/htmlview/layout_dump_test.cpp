// A page of nested lists, definition lists, floating pictures and tables laid
// out on the fake measurer at three widths must give, section by section and
// line by line, the dump kept beside it. The dump was taken from the layout
// as it stood before the indent manager stopped scanning every entry it had
// ever made; any change in how edges, list bottoms or float bottoms are found
// shows here as the first line that differs.
// VELK_LAYOUT_DUMP_OUT=FILE writes the dump this build makes, to renew the
// kept one when a layout change is meant.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "velk/htmlview/builder.h"
#include "velk/htmlview/document_dump.h"
#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/section_list.h"

namespace velk::htmlview {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string DumpAt(const std::string& page, int width) {
  FakePlatform platform;
  TSectionList document(nullptr, platform);
  document.SetDefaults("Times New Roman", "Courier New", 12, clBlack, 0xFF0000, clWhite);
  AnchorList anchors;
  ParseHtmlStrings({page}, document, anchors);
  FakeCanvas canvas;
  int index = 0, maxWidth = 0;
  const int height = document.LayoutCell(canvas, 0, index, maxWidth, width);
  std::ostringstream out;
  out << "width " << width << " height " << height << " widest " << maxWidth << "\n";
  DumpCell(out, document);
  return out.str();
}

TEST(LayoutDump, ListsDefinitionListsAndFloatsLayOutAsBefore) {
  const std::string page = ReadFile(VELK_LAYOUT_PAGES "/lists_floats.html");
  ASSERT_GT(page.size(), 1000u);
  std::string dump;
  for (int width : {600, 300, 1000}) dump += DumpAt(page, width);
  if (const char* out = std::getenv("VELK_LAYOUT_DUMP_OUT")) std::ofstream(out, std::ios::binary) << dump;
  const std::string kept = ReadFile(VELK_LAYOUT_PAGES "/lists_floats.dump");
  ASSERT_FALSE(kept.empty());
  std::istringstream a(dump), b(kept);
  std::string lineA, lineB;
  for (int n = 1;; ++n) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA)), moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) break;
    ASSERT_EQ(moreA ? lineA : "(end)", moreB ? lineB : "(end)") << "first difference at line " << n;
  }
}

}  // namespace
}  // namespace velk::htmlview
