#include "ui_fixture.h"

#include <commctrl.h>

#include <stdexcept>

#include "velk/test/window_pixels.h"
#include "velk/ui/std_controls.h"

using namespace velk::ui;

namespace {

std::vector<std::string> TabCaptions(PageControl* pages) {
  std::vector<std::string> captions;
  int count = static_cast<int>(SendMessageA(pages->Handle(), TCM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[128] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    SendMessageA(pages->Handle(), TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    captions.push_back(text);
  }
  return captions;
}

// A click on tab `index`, as the mouse makes it.
void ClickTab(PageControl* pages, int index) {
  RECT r{};
  SendMessageA(pages->Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageA(pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(pages->Handle(), WM_LBUTTONUP, 0, at);
}

class Pages : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    form->Show();
    outer = new PageControl(form, form);
    outer->SetAlign(Align::Client);
    for (const char* caption : {"Sobre...", "Transistores", "Diodos"}) {
      auto* sheet = new TabSheet(form, outer);
      sheet->SetCaption(caption);
    }
    outer->OnChanging = [this](Component*, bool& allow) {
      ++changing;
      allow = allowChange;
    };
    outer->OnChange = [this](Component*) { ++changed; };
  }
  void TearDown() override {
    form->Hide();
    FormTest::TearDown();
  }
  PageControl* outer = nullptr;
  int changing = 0, changed = 0;
  bool allowChange = true;
};

TEST_F(Pages, TabsShowTheSheetsCaptionsAndOnlyTheActiveSheetIsShown) {
  EXPECT_EQ(TabCaptions(outer), (std::vector<std::string>{"Sobre...", "Transistores", "Diodos"}));
  EXPECT_EQ(outer->ActivePage(), outer->Pages(0));
  EXPECT_TRUE(outer->Pages(0)->Showing());
  EXPECT_FALSE(outer->Pages(1)->Visible());
  // The sheet covers the tab control's display area.
  EXPECT_GT(outer->Pages(0)->Width(), 0);
  EXPECT_GT(outer->Pages(0)->Top(), 0);

  outer->SetActivePage(outer->Pages(2));
  EXPECT_EQ(changing + changed, 0);  // the program's own change fires nothing
  EXPECT_TRUE(outer->Pages(2)->Showing());
  EXPECT_FALSE(outer->Pages(0)->Visible());
  EXPECT_EQ(SendMessageA(outer->Handle(), TCM_GETCURSEL, 0, 0), 2);

  outer->Pages(1)->SetCaption("Transistores bipolares");
  outer->Pages(2)->SetPageIndex(0);
  EXPECT_EQ(TabCaptions(outer), (std::vector<std::string>{"Diodos", "Sobre...", "Transistores bipolares"}));
  EXPECT_EQ(outer->ActivePageIndex(), 0);
  EXPECT_EQ(SendMessageA(outer->Handle(), TCM_GETCURSEL, 0, 0), 0);
}

TEST_F(Pages, AClickOnATabAsksOnChangingWhichMayRefuse) {
  ClickTab(outer, 1);
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(outer->ActivePage(), outer->Pages(1));
  EXPECT_TRUE(outer->Pages(1)->Showing());

  allowChange = false;
  ClickTab(outer, 2);
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(outer->ActivePage(), outer->Pages(1));
  EXPECT_EQ(SendMessageA(outer->Handle(), TCM_GETCURSEL, 0, 0), 1);

  EXPECT_FALSE(outer->SelectPageAsUser(outer->Pages(2)));
  allowChange = true;
  EXPECT_TRUE(outer->SelectPageAsUser(outer->Pages(2)));
  EXPECT_EQ(changed, 2);
  EXPECT_TRUE(outer->Pages(2)->Showing());
}

TEST_F(Pages, NestedPageControlsWorkInsideASheet) {
  TabSheet* sheet = outer->Pages(1);
  auto* inner = new PageControl(form, sheet);
  inner->SetAlign(Align::Client);
  auto* deepest = new PageControl(form, new TabSheet(form, inner));
  deepest->SetAlign(Align::Client);
  (new TabSheet(form, deepest))->SetCaption("Folha 1");
  (new TabSheet(form, deepest))->SetCaption("Folha 2");
  int innerChanges = 0;
  deepest->OnChange = [&](Component*) { ++innerChanges; };

  outer->SetActivePage(sheet);
  // Each nested control fills the sheet it stands on.
  EXPECT_EQ(inner->Width(), sheet->ClientWidth());
  EXPECT_EQ(deepest->Height(), deepest->Parent()->ClientHeight());
  EXPECT_TRUE(deepest->Pages(0)->Showing());

  ClickTab(deepest, 1);
  EXPECT_EQ(innerChanges, 1);
  EXPECT_EQ(changing + changed, 0);  // the outer control heard nothing
  EXPECT_TRUE(deepest->Pages(1)->Showing());
  // Showing another outer tab hides the nested ones with their sheet.
  outer->SetActivePage(outer->Pages(0));
  EXPECT_FALSE(deepest->Pages(1)->Showing());
  EXPECT_TRUE(deepest->Pages(1)->Visible());
}

TEST_F(Pages, ASheetsContentIsMadeOnceOnItsFirstShow) {
  TabSheet* later = outer->Pages(1);
  TabSheet* never = outer->Pages(2);
  int made = 0;
  Edit* edit = nullptr;
  later->SetContentMaker([&] {
    ++made;
    // Made while hidden, so the page shows once, whole.
    EXPECT_FALSE(later->Visible());
    edit = new Edit(form, later);
    edit->SetName("EditOnLater");
    edit->SetAlign(Align::Top);
  });
  never->SetContentMaker([&] { ++made; });
  EXPECT_EQ(made, 0);
  EXPECT_EQ(later->ControlCount(), 0);
  EXPECT_TRUE(TabSheet::AnyContentPending());

  // A user's click makes it, the program's own choice as well; showing it
  // again makes nothing more.
  ClickTab(outer, 1);
  EXPECT_EQ(made, 1);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->Showing());
  EXPECT_EQ(edit->Width(), later->ClientWidth());  // aligned as if made with the page
  outer->SetActivePage(outer->Pages(0));
  outer->SetActivePage(later);
  later->MakeContent();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(never->ContentPending());

  // Whoever needs every control (a lookup by name) makes the rest.
  TabSheet::MakeAllPendingContent();
  EXPECT_EQ(made, 2);
  EXPECT_FALSE(TabSheet::AnyContentPending());
  EXPECT_FALSE(never->Visible());
}

TEST_F(Pages, AMakerSetOnTheActiveSheetRunsAtOnceAndAFreedSheetIsNoLongerPending) {
  int made = 0;
  outer->Pages(0)->SetContentMaker([&] { ++made; });
  EXPECT_EQ(made, 1);
  outer->Pages(2)->SetContentMaker([&] { ++made; });
  delete outer->Pages(2);
  EXPECT_FALSE(TabSheet::AnyContentPending());
  TabSheet::MakeAllPendingContent();
  EXPECT_EQ(made, 1);
  // A maker that throws is not run a second time.
  outer->Pages(1)->SetContentMaker([&] {
    ++made;
    throw std::runtime_error("half made");
  });
  EXPECT_THROW(outer->Pages(1)->MakeContent(), std::runtime_error);
  outer->Pages(1)->MakeContent();
  EXPECT_EQ(made, 2);
}

}  // namespace

// The control paints around its active sheet band by band; what shows of it
// (the tabs and the frame) is what its own paint of the whole draws.
TEST_F(Pages, ThePaintAroundTheActiveSheetShowsTheTabsAndFrameWhole) {
  outer->SetActivePage(outer->Pages(1));
  InvalidateRect(outer->Handle(), nullptr, TRUE);
  UpdateWindow(outer->Handle());
  const std::vector<COLORREF> shown = velk::test::WindowPixels(outer->Handle());
  // The whole, drawn by the control into its window's own context.
  HDC dc = GetDC(outer->Handle());
  SendMessageA(outer->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(outer->Handle(), dc);
  const std::vector<COLORREF> whole = velk::test::WindowPixels(outer->Handle());
  ASSERT_EQ(shown.size(), whole.size());
  RECT client{};
  GetClientRect(outer->Handle(), &client);
  TabSheet* sheet = outer->Pages(1);
  const RECT covered{sheet->Left(), sheet->Top(), sheet->Left() + sheet->Width(), sheet->Top() + sheet->Height()};
  int compared = 0, differ = 0, colours = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) {
      if (PtInRect(&covered, POINT{x, y})) continue;
      const size_t i = static_cast<size_t>(y) * client.right + x;
      ++compared;
      differ += shown[i] != whole[i];
      colours += whole[i] != whole[0];
    }
  EXPECT_GT(compared, 0);
  EXPECT_GT(colours, 0) << "the tabs and frame draw something";
  EXPECT_EQ(differ, 0);
}
