// Printing the viewer's document under Wine, on metafile pages: cut between
// table rows, every copy whole and the same, and the screen's layout and
// view position back afterwards, also when a page fails.
#include "velk/htmlview/html_print.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "velk/htmlview/html_display.h"
#include "velk/test/emf_texto.h"
#include "velk/ui/application.h"
#include "velk/ui/form.h"

namespace velk::htmlview {
namespace {

// Pages as the texts their metafiles draw; the page numbered `failAt`
// (from 1) fails as a printer's would.
class MetafilePages : public PageTarget {
 public:
  HDC BeginPage() override {
    dc_ = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    if (!dc_) throw std::runtime_error("no metafile");
    return dc_;
  }
  void EndPage() override {
    HENHMETAFILE file = CloseEnhMetaFile(dc_);
    dc_ = nullptr;
    std::string bytes(GetEnhMetaFileBits(file, 0, nullptr), '\0');
    GetEnhMetaFileBits(file, static_cast<UINT>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data()));
    DeleteEnhMetaFile(file);
    const test::TextosDoEmf read = test::LeTextosDoEmf(bytes);
    EXPECT_TRUE(read.completo);
    pages.push_back(read.textos);
    if (static_cast<int>(pages.size()) == failAt) throw std::runtime_error("page failed");
  }
  // A small page in the screen's units (a metafile measures as the screen).
  // Narrower than the control, so the paper's layout is not the screen's.
  RECT PrintableArea() const override { return {20, 30, 320, 330}; }

  std::vector<std::vector<std::string>> pages;
  int failAt = -1;

 private:
  HDC dc_ = nullptr;
};

std::vector<std::string> Rows(int count) {
  std::string words;
  for (int i = 0; i < 40; ++i) words += " palavra" + std::to_string(i);
  std::vector<std::string> lines{"<p>" + words + "</p><table border=1>"};
  for (int i = 0; i < count; ++i) lines.push_back("<tr><td>row " + std::to_string(i) + "</td><td>x</td></tr>");
  lines.push_back("</table>");
  return lines;
}

class HtmlPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new ui::Form(&ui::Application);
    form->SetBounds(0, 0, 700, 400);
    viewer = new THtmlDisplay(form, form);
    viewer->SetBounds(0, 0, 600, 300);
    form->Show();
    viewer->LoadHtmlFromStrings(Rows(60));
    viewer->SetVScrollBarPosition(200);
    height = viewer->DocumentHeight();
    screen = Dump();
  }
  std::vector<std::string> Dump() const {
    ui::PropertyRows rows;
    viewer->ReadPropertyRows("dump", rows);
    std::vector<std::string> lines;
    for (const auto& row : rows) lines.push_back(row.at(0));
    return lines;
  }
  void TearDown() override { delete form; }
  void ExpectScreenLayoutBack() {
    EXPECT_EQ(Dump(), screen);
    EXPECT_EQ(viewer->DocumentHeight(), height);
    EXPECT_EQ(viewer->VScrollBarPosition(), 200);
    EXPECT_EQ(viewer->Processing(), false);
  }

  ui::Form* form = nullptr;
  THtmlDisplay* viewer = nullptr;
  int height = 0;
  std::vector<std::string> screen;  // the dump of the screen's layout
};

TEST_F(HtmlPrintTest, PrintsEveryRowOncePerCopyAndGivesTheScreenItsLayoutBack) {
  MetafilePages target;
  const int pages = viewer->Print(target, 2);
  ASSERT_GE(pages, 3);
  ASSERT_EQ(target.pages.size(), 2u * static_cast<std::size_t>(pages));
  std::vector<std::string> rows;
  for (int p = 0; p < pages; ++p) {
    EXPECT_EQ(target.pages[static_cast<std::size_t>(p)], target.pages[static_cast<std::size_t>(p + pages)]) << p;
    for (const std::string& text : target.pages[static_cast<std::size_t>(p)])
      if (text.rfind("row ", 0) == 0) rows.push_back(text);
  }
  ASSERT_EQ(rows.size(), 60u);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)], "row " + std::to_string(i));
  ExpectScreenLayoutBack();
}

TEST_F(HtmlPrintTest, AFailedPageEndsThePrintAndGivesTheScreenItsLayoutBack) {
  MetafilePages target;
  target.failAt = 2;
  EXPECT_THROW(viewer->Print(target, 1), std::runtime_error);
  EXPECT_EQ(target.pages.size(), 2u);
  ExpectScreenLayoutBack();
  // Loads are taken again.
  viewer->LoadHtmlFromStrings({"<p>outra</p>"});
  EXPECT_LT(viewer->DocumentHeight(), height);
}

}  // namespace
}  // namespace velk::htmlview
