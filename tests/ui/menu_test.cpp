/*
 * Checks shortcut text conversion in both directions, then builds a MainMenu from MenuItems and
 * checks that the form's real Windows menu bar matches it. Each item appears by position: its
 * caption, a tab, then its shortcut's text; a "-" caption becomes a separator. Commands reach the
 * item's handler either as a WM_COMMAND carrying the item's Command() id, or as a key the message
 * loop turns into that command. Caption changes, disabling and deleting items or the whole menu
 * must all show up in the real menu.
 */
#include "ui_fixture.h"

using namespace velk::ui;

namespace {

// Reads item text by position, not by command id. The zeroed buffer means a failed read returns an
// empty string.
std::string MenuText(HMENU menu, int position) {
  char text[256] = {};
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION);
  return text;
}

// Each pair must convert both ways. Parsing ignores case, an unknown modifier or an empty text
// gives 0, and 0 prints as an empty string.
TEST(ShortCuts, TextRoundTrips) {
  const struct {
    const char* text;
    ShortCut shortCut;
  } cases[] = {
      {"F1", MakeShortCut(VK_F1)},
      {"F5", MakeShortCut(VK_F5)},
      {"Alt+F4", MakeShortCut(VK_F4, scAlt)},
      {"Ctrl+C", MakeShortCut('C', scCtrl)},
      {"Ctrl+Shift+S", MakeShortCut('S', scCtrl | scShift)},
      {"Ins", MakeShortCut(VK_INSERT)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShortCutToText(c.shortCut), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.shortCut) << c.text;
  }
  EXPECT_EQ(TextToShortCut("alt+f4"), MakeShortCut(VK_F4, scAlt));
  EXPECT_EQ(TextToShortCut("Hyper+Q"), 0);
  EXPECT_EQ(TextToShortCut(""), 0);
  EXPECT_EQ(ShortCutToText(0), "");
}

using Menus = FormTest;

TEST_F(Menus, TheRealMenuShowsCaptionsShortcutsAndSeparatorsAndShortcutsClick) {
  auto* menu = new MainMenu(form);
  int opened = 0, closed = 0;
  // A null parent makes a top-level bar entry; the other items hang under it in the order they are
  // added.
  MenuItem* file = menu->Add(nullptr, "Arquivo1", "&Arquivo");
  MenuItem* open = menu->Add(file, "Abrir1", "&Abrir", TextToShortCut("F2"), [&](Component*) { ++opened; });
  menu->Add(file, "N1", "-");
  menu->Add(file, "Sair1", "Sai&r", TextToShortCut("Alt+F4"), [&](Component*) { ++closed; });
  form->SetMenu(menu);

  HMENU bar = GetMenu(form->Handle());
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 1);
  EXPECT_EQ(MenuText(bar, 0), "&Arquivo");
  HMENU popup = GetSubMenu(bar, 0);
  ASSERT_EQ(GetMenuItemCount(popup), 3);
  EXPECT_EQ(MenuText(popup, 0), "&Abrir\tF2");
  EXPECT_TRUE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(MenuText(popup, 2), "Sai&r\tAlt+F4");

  // The menu command, as Windows sends it.
  SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(open->Command(), 0), 0);
  EXPECT_EQ(opened, 1);
  // The shortcut, through the message loop's accelerator table.
  PostMessageA(form->Handle(), WM_KEYDOWN, VK_F2, 0);
  Application.ProcessMessages();
  EXPECT_EQ(opened, 2);

  // Changes show in the real menu; a disabled item neither shows enabled nor fires.
  open->SetCaption("A&brir tabela");
  open->SetEnabled(false);
  // The popup handle is fetched again so the check does not depend on the earlier handle surviving
  // the change.
  popup = GetSubMenu(GetMenu(form->Handle()), 0);
  EXPECT_EQ(MenuText(popup, 0), "A&brir tabela\tF2");
  EXPECT_TRUE(GetMenuState(popup, 0, MF_BYPOSITION) & MF_GRAYED);
  // The command is sent straight to the form, bypassing the greyed menu, so the library itself
  // must refuse to fire a disabled item.
  SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(open->Command(), 0), 0);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(closed, 0);

  // Freeing an item takes it out of the menu.
  delete open;
  popup = GetSubMenu(GetMenu(form->Handle()), 0);
  EXPECT_EQ(GetMenuItemCount(popup), 2);
  // Freeing the menu takes the bar off the form.
  delete menu;
  EXPECT_EQ(GetMenu(form->Handle()), nullptr);
  EXPECT_EQ(form->Menu(), nullptr);
}

}  // namespace
