// Labels have no window: the parent paints them and hands them the mouse
// over them; they still align, and repaint when they change.
#include <windowsx.h>

#include "ui_fixture.h"
#include "velk/ui/ruler.h"
#include "velk/ui/tool_bar.h"

using namespace velk::ui;

namespace {

// The label's font colour. The tests count screen pixels exactly equal to it, so a count of 0
// means no label text is on screen in that rectangle.
constexpr COLORREF kRed = RGB(255, 0, 0);

// Each test gets a 300x200 panel at (10,10) on the form, used as the labels' parent.
class GraphicLabels : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    panel = new Panel(form, form);
    panel->SetBounds(10, 10, 300, 200);
  }
  // Pixels of the label's colour in RECT of the panel, as the screen shows it.
  int RedPixels(const RECT& r) {
    // Pending invalidations are painted first; without this, the count would show the screen from
    // before the move, hide or delete being checked.
    UpdateWindow(panel->Handle());
    // Labels have no window, so their pixels are read from the parent's DC; r is in panel client
    // coordinates.
    HDC dc = GetDC(panel->Handle());
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) count += GetPixel(dc, x, y) == kRed;
    ReleaseDC(panel->Handle(), dc);
    return count;
  }
  // Label position is relative to its parent; right and bottom come from adding width and height
  // to left and top.
  static RECT BoundsOf(const Control* c) {
    return {c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
  }
  Label* RedLabel(const char* caption, int left, int top) {
    auto* label = new Label(form, panel, caption, left, top);
    // GetFont gives a local copy; only SetFont applies the new colour to the label.
    Font font = label->GetFont();
    font.FontColor = kRed;
    label->SetFont(font);
    return label;
  }
  // Down and move messages carry MK_LBUTTON so the button looks held; the up message carries 0
  // because it is released.
  static void Press(Control* parent, UINT message, int x, int y) {
    SendMessageA(parent->Handle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
  }

  Panel* panel = nullptr;
};

TEST_F(GraphicLabels, AreDrawnByTheirParentAndRepaintWhereTheyChange) {
  auto* label = RedLabel("MMMM", 20, 30);
  // SW_SHOWNA shows the form without activating it; pixels can only be read back while the form is
  // on screen.
  ShowWindow(form->Handle(), SW_SHOWNA);
  const RECT first = BoundsOf(label);
  EXPECT_GT(RedPixels(first), 0);

  label->SetLeft(150);
  // first was taken before the move, so this checks the old place was repainted, not just the new
  // one.
  EXPECT_EQ(RedPixels(first), 0) << "the place it left is repainted";
  EXPECT_GT(RedPixels(BoundsOf(label)), 0);

  label->Hide();
  EXPECT_EQ(RedPixels(BoundsOf(label)), 0);
  label->Show();
  label->SetCaption("");
  EXPECT_EQ(RedPixels(BoundsOf(label)), 0);
  label->SetCaption("WWWWWW");
  EXPECT_GT(RedPixels(BoundsOf(label)), 0);

  // Freed, it leaves nothing behind.
  const RECT last = BoundsOf(label);
  delete label;
  EXPECT_EQ(RedPixels(last), 0);
  ShowWindow(form->Handle(), SW_HIDE);
}

// A label beside a tool bar's buttons (the editor's "Cópias") is drawn by
// the bar's window, not hidden under the system's tool bar.
TEST_F(GraphicLabels, BesideAToolBarsButtonsAreSeen) {
  auto* bar = new ToolBar(form, panel);
  bar->SetBounds(0, 0, 300, 29);
  for (const char* name : {"Um", "Dois", "Tres"}) bar->AddButton(name, name, bar->AddGlyph(Font(), 'x'));
  // Puts the label 12 pixels past the last button, in the bar's client coordinates since the bar
  // is its parent.
  const int x = bar->ButtonsRight() + 12;
  auto* label = new Label(form, bar, "Cópias", x, 8);
  Font font = label->GetFont();
  font.FontColor = kRed;
  label->SetFont(font);
  ShowWindow(form->Handle(), SW_SHOWNA);
  UpdateWindow(bar->Handle());
  HDC dc = GetDC(bar->Handle());
  int red = 0;
  for (int py = label->Top(); py < label->Top() + label->Height(); ++py)
    for (int px = label->Left(); px < label->Left() + label->Width(); ++px) red += GetPixel(dc, px, py) == kRed;
  ReleaseDC(bar->Handle(), dc);
  EXPECT_GT(red, 0);
  ShowWindow(form->Handle(), SW_HIDE);
}

TEST_F(GraphicLabels, TakeTheMouseOverThemFromTheirParent) {
  auto* label = new Label(form, panel, "Clique aqui", 20, 30);
  int clicks = 0;
  label->OnClick = [&](Component*) { ++clicks; };
  const int x = label->Left() + 3, y = label->Top() + 3;
  Press(panel, WM_LBUTTONDOWN, x, y);
  EXPECT_EQ(clicks, 1);
  // Two pixels past the label's right edge, so the press lies outside it.
  Press(panel, WM_LBUTTONDOWN, label->Left() + label->Width() + 2, y);  // beside it
  EXPECT_EQ(clicks, 1);
  // The presses while disabled and while hidden are both covered by the single check at the end:
  // clicks must still be 1.
  label->SetEnabled(false);
  Press(panel, WM_LBUTTONDOWN, x, y);
  label->SetEnabled(true);
  label->Hide();
  Press(panel, WM_LBUTTONDOWN, x, y);
  EXPECT_EQ(clicks, 1);
}

TEST_F(GraphicLabels, ADraggedMarkerKeepsTheMouseUntilReleased) {
  auto* marker = new RulerMarker(form, panel);
  marker->SetCaption("v");
  // The marker covers x 40..49 and y 5..16, so the press at (45,8) lands inside it.
  marker->SetBounds(40, 5, 10, 12);
  std::vector<POINT> moves;
  marker->OnMouseMove = [&](Component*, int x, int y) { moves.push_back({x, y}); };
  Press(panel, WM_LBUTTONDOWN, 45, 8);
  EXPECT_TRUE(marker->MouseCaptured());
  // Far beside the marker, the move is still its own, in its coordinates.
  Press(panel, WM_MOUSEMOVE, 140, 8);
  Press(panel, WM_LBUTTONUP, 140, 8);
  EXPECT_FALSE(marker->MouseCaptured());
  Press(panel, WM_MOUSEMOVE, 140, 8);  // not captured: the panel's own
  ASSERT_EQ(moves.size(), 1u);
  // The move at panel (140,8) minus the marker's origin (40,5) gives (100,3) in the marker's
  // coordinates.
  EXPECT_EQ(moves[0].x, 100);
  EXPECT_EQ(moves[0].y, 3);
}

TEST_F(GraphicLabels, TakePartInAlignment) {
  // With no bevel, the aligned area starts at the client origin, so the top strip sits at 0 and
  // the client panel at 20.
  panel->SetBevelOuter(Bevel::None);
  auto* label = new Label(form, panel, "Título", 0, 0);
  label->SetAutoSize(false);
  label->SetHeight(20);
  label->SetAlign(Align::Top);
  auto* rest = new Panel(form, panel);
  rest->SetAlign(Align::Client);
  EXPECT_EQ(label->Top(), 0);
  EXPECT_EQ(label->Width(), panel->ClientWidth());
  EXPECT_EQ(rest->Top(), 20);
  label->Hide();  // a hidden label gives its strip back
  EXPECT_EQ(rest->Top(), 0);
}

TEST_F(GraphicLabels, ShowTheirOwnCursorOverThem) {
  auto* label = new Label(form, panel, "link", 20, 30);
  HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
  // Cursor id 1 is tied to the hand cursor, and the label then asks for id 1.
  Screen.SetCursorHandle(static_cast<Cursor>(1), hand);
  label->SetCursor(1);
  // The arrow is set first, so a hand cursor afterwards can only come from the label.
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  POINT p{label->Left() + 2, label->Top() + 2};
  ClientToScreen(panel->Handle(), &p);
  // WM_SETCURSOR carries no mouse position, so the real pointer has to be over the label for the
  // panel to find it.
  ASSERT_TRUE(SetCursorPos(p.x, p.y));
  SendMessageA(panel->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(panel->Handle()),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), hand);
}

}  // namespace
