// The framework controls the installer's pages add: list box, radio group,
// list view and bitmap button, and the texts they publish.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "velk/ui/bit_btn.h"
#include "velk/ui/list_controls.h"
#include "velk/ui/core.h"

namespace {

using namespace velk::ui;

// Each test gets a fresh parent form, which TearDown deletes after the controls made on the test's
// stack have already gone out of scope.
class ListControls : public ::testing::Test {
 protected:
  void SetUp() override { form = new Form(nullptr); }
  void TearDown() override { delete form; }
  // What Windows sends the parent when the user acts on a child.
  static void UserCommand(Control* parent, Control* child, WORD code) {
    // Builds the WM_COMMAND message a real click sends. The low word of wParam is the child's
    // control ID, the high word is the notification code, and lParam is the child's window, so the
    // parent can route the message back to that child.
    SendMessageA(parent->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(child->Handle()), code),
                 reinterpret_cast<LPARAM>(child->Handle()));
  }
  // Reduces published texts to their names, so a test can check which properties a control exposes
  // and in what order.
  static std::vector<std::string> Names(const std::vector<PublishedText>& texts) {
    std::vector<std::string> names;
    for (const auto& text : texts) names.emplace_back(text.name);
    return names;
  }
  Form* form = nullptr;
};

TEST_F(ListControls, RadioGroupKeepsOneButtonPerItemAndItsChoice) {
  RadioGroup group(nullptr, form);
  int clicks = 0;
  group.OnClick = [&](Component*) { ++clicks; };
  group.Items().Assign({"Yes", "No", "Maybe"});
  // Three items give buttons 0 to 2; index 3 is past the end and yields null instead of failing.
  ASSERT_NE(group.Button(2), nullptr);
  EXPECT_EQ(group.Button(3), nullptr);
  EXPECT_EQ(group.ItemIndex(), -1);
  // The click goes to the group, the buttons' parent. The group turns that notification into
  // ItemIndex 1 and one OnClick.
  UserCommand(&group, group.Button(1), BN_CLICKED);
  EXPECT_EQ(group.ItemIndex(), 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(SendMessageA(group.Button(1)->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(group.Button(0)->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // Buttons are laid out top to bottom in item order.
  EXPECT_GT(group.Button(1)->Top(), group.Button(0)->Top());
  // New captions keep the buttons and the choice; fewer items drop a choice past the end.
  std::vector<PublishedTextList> lists;
  group.PublishedTextLists(lists);
  ASSERT_EQ(lists.size(), 1u);
  Control* kept = group.Button(0);
  // Setting captions through the published list renames the existing buttons in place, so the
  // button pointer and the chosen index both survive.
  lists[0].set({"Sim", "N\xE3o", "Talvez"});
  EXPECT_EQ(group.Button(0), kept);
  EXPECT_EQ(group.Button(1)->Text(), "N\xE3o");
  EXPECT_EQ(group.ItemIndex(), 1);
  group.Items().Delete(2);
  group.Items().Delete(1);
  // Deleting items 2 and then 1 leaves one item, so the chosen index 1 is out of range and resets
  // to -1. This reset is not a user action and fires no OnClick.
  EXPECT_EQ(group.ItemIndex(), -1);
  EXPECT_EQ(clicks, 1);
  std::vector<PublishedText> texts;
  group.PublishedTexts(texts);
  EXPECT_EQ(Names(texts), (std::vector<std::string>{"Name", "Caption", "Hint"}));
}

TEST_F(ListControls, ListBoxItemsSelectionAndClicks) {
  ListBox list(nullptr, form);
  int clicks = 0;
  list.OnClick = [&](Component*) { ++clicks; };
  list.Items().Assign({"a", "b", "c"});
  // Choosing an item in code does not count as a click, and the published list's new captions keep
  // index 2.
  list.SetItemIndex(2);
  std::vector<PublishedTextList> lists;
  list.PublishedTextLists(lists);
  lists[0].set({"x", "y", "z"});
  EXPECT_EQ(list.Items().ToVector(), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_EQ(clicks, 0);
  // The selection-change notification goes to the form, the list's parent, and must be passed on
  // to the list for OnClick to fire.
  UserCommand(form, &list, LBN_SELCHANGE);
  EXPECT_EQ(clicks, 1);
  std::vector<PublishedText> texts;
  list.PublishedTexts(texts);
  EXPECT_EQ(Names(texts), (std::vector<std::string>{"Name", "Hint"}));
}

TEST_F(ListControls, ListViewColumnsAndBitmapButtonGlyph) {
  ListView view(nullptr, form);
  view.AddColumn("File", 100);
  view.AddColumn("Size", 60);
  EXPECT_EQ(view.ColumnCount(), 2);
  view.SetColumnCaption(1, "Tamanho");
  EXPECT_EQ(view.ColumnCaption(0), "File");
  EXPECT_EQ(view.ColumnCaption(1), "Tamanho");
  // Only columns 0 and 1 exist after two AddColumn calls, so asking for 2 throws
  // std::out_of_range.
  EXPECT_THROW(view.ColumnCaption(2), std::out_of_range);
  // The glyph is drawn at the button's left edge, vertically centred.
  BitBtn button(nullptr, form);
  button.SetBounds(0, 0, 89, 33);
  button.SetText("Cancel");
  HDC screen = GetDC(nullptr);
  // A 16 x 16 bitmap is filled red, then taken back out of the memory DC before SetGlyph so the
  // bitmap is free to be selected elsewhere.
  HBITMAP glyph = CreateCompatibleBitmap(screen, 16, 16);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, glyph);
  RECT all{0, 0, 16, 16};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  SelectObject(dc, old);
  button.SetGlyph(glyph);
  EXPECT_EQ(button.Glyph(), glyph);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 89, 33);
  old = SelectObject(dc, canvas);
  SendMessageA(button.Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  // The glyph starts 4 pixels in, so x 12 is its middle column, and row 16 lies near the middle of
  // the 33-row button. Point (60, 3) is well right of the 16-pixel glyph and must not be red.
  EXPECT_EQ(GetPixel(dc, 4 + 8, 16), RGB(255, 0, 0));
  EXPECT_NE(GetPixel(dc, 60, 3), RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteObject(red);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  // Published texts of the standard controls: a memo's text is its lines, a
  // drop-down list's text is its item.
  Memo memo(nullptr, form);
  // A drop-down list publishes no Text because its text is the chosen item. A DropDown combo and
  // an Edit do publish their free text.
  ComboBox list(nullptr, form, ComboStyle::DropDownList);
  ComboBox free(nullptr, form, ComboStyle::DropDown);
  Edit edit(nullptr, form);
  std::vector<PublishedText> texts;
  memo.PublishedTexts(texts);
  EXPECT_EQ(Names(texts), (std::vector<std::string>{"Name", "Hint"}));
  texts.clear();
  list.PublishedTexts(texts);
  EXPECT_EQ(Names(texts), (std::vector<std::string>{"Name", "Hint"}));
  texts.clear();
  free.PublishedTexts(texts);
  EXPECT_EQ(Names(texts), (std::vector<std::string>{"Name", "Text", "Hint"}));
  texts.clear();
  edit.PublishedTexts(texts);
  EXPECT_EQ(Names(texts), (std::vector<std::string>{"Name", "Text", "Hint"}));
}

}  // namespace
