// The link label: a click (the mouse button going down) opens its address
// through the shell; an empty address opens nothing; the link colour is
// the text's colour at once.
#include <gtest/gtest.h>

#include <vector>

#include "link_label/link_label.h"
#include "velk/ui/application.h"
#include "velk/ui/form.h"
#include "velk/ui/shell.h"

using namespace velk::ui;

namespace {

TEST(LinkLabel, AClickOpensTheAddressAndAnEmptyAddressNothing) {
  Form form(&Application);
  auto* link = new TLinkLabel(&form, &form);
  std::vector<ShellRequest> opened;
  SetShellHook([&](const ShellRequest& request) {
    opened.push_back(request);
    return true;
  });
  const struct {
    const char* address;
    bool opens;
  } cases[] = {{"mailto:velk@velk.com.br", true}, {"", false}, {"http://www.velk.com.br", true}};
  for (const auto& c : cases) {
    opened.clear();
    link->SetLinkTo(c.address);
    // A label is drawn by its parent, which hands it the click.
    SendMessageA(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(link->Left() + 2, link->Top() + 2));
    ASSERT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address;
    if (c.opens) {
      EXPECT_EQ(opened[0].verb, "open");
      EXPECT_EQ(opened[0].file, c.address);
      EXPECT_EQ(opened[0].parameters, "");
      EXPECT_EQ(opened[0].folder, "");
      EXPECT_EQ(opened[0].show, SW_SHOWNORMAL);
      EXPECT_EQ(opened[0].owner, GetDesktopWindow());
    }
  }
  SetShellHook(nullptr);
}

TEST(LinkLabel, IsUnderlinedInTheLinkColourWithTheHandCursor) {
  Form form(&Application);
  auto* link = new TLinkLabel(&form, &form);
  EXPECT_TRUE(link->GetFont().Underline);
  EXPECT_EQ(link->LinkColor(), RGB(0, 0, 255));
  EXPECT_EQ(link->GetFont().FontColor, RGB(0, 0, 255));
  EXPECT_EQ(link->GetCursor(), crLinkHand);
  EXPECT_EQ(Screen.CursorHandle(static_cast<Cursor>(crLinkHand)), LoadCursorA(nullptr, IDC_HAND));
  link->SetLinkColor(RGB(128, 0, 0));
  EXPECT_EQ(link->GetFont().FontColor, RGB(128, 0, 0));
  // The label's text is drawn in that colour, on its parent.
  link->SetCaption("velk@velk.com.br");
  ShowWindow(form.Handle(), SW_SHOWNA);
  UpdateWindow(form.Handle());
  HDC dc = GetDC(form.Handle());
  int inColour = 0;
  for (int y = link->Top(); y < link->Top() + link->Height(); ++y)
    for (int x = link->Left(); x < link->Left() + link->Width(); ++x) inColour += GetPixel(dc, x, y) == RGB(128, 0, 0);
  ReleaseDC(form.Handle(), dc);
  EXPECT_GT(inColour, 0);
}

}  // namespace
