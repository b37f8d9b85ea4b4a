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
    SendMessageA(link->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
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
  // The label's text is drawn in that colour.
  HDC dc = GetDC(link->Handle());
  SendMessageA(form.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
               reinterpret_cast<LPARAM>(link->Handle()));
  EXPECT_EQ(GetTextColor(dc), RGB(128, 0, 0));
  ReleaseDC(link->Handle(), dc);
}

}  // namespace
