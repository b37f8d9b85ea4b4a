// The document's platform over the form framework: timer ticks through the
// message loop, error boxes through the framework's one hook, and windows
// placed, hidden and parked as the document asks.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "velk/htmlview/errors.h"
#include "velk/htmlview/gdi_canvas.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/win_platform.h"
#include "velk/ui/application.h"
#include "velk/ui/message_box.h"

namespace {

using namespace velk::htmlview;
namespace ui = velk::ui;

// Lets messages through until `done` holds or 5 s have passed.
template <class F>
bool PumpUntil(F done) {
  // The 5 s bound keeps a test whose condition never comes from hanging. The condition is read
  // once more after the loop, so a condition met on the last pass still counts as success.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    ui::Application.ProcessMessages();
    // Sleeps up to 10 ms or until any input arrives instead of spinning. Checking `done` first
    // skips that sleep when the pass just processed already met the condition.
    if (!done()) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return done();
}

class WinPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every message box request is recorded and answered Ok at once, so no modal window can block
    // a test. The hook in force before is kept so TearDown can put it back.
    previousHook = ui::SetMessageBoxHook([this](const ui::MessageBoxRequest& request) {
      boxes.push_back(request);
      return ui::MessageResult::Ok;
    });
    // Exceptions the application catches are kept by their text, so a test can see an error that
    // never reached a window.
    ui::Application.OnException = [this](const std::exception& e) { errors.push_back(e.what()); };
  }
  // Puts back the hook and clears the handler, so the next test starts with the framework's own
  // behaviour.
  void TearDown() override {
    ui::SetMessageBoxHook(previousHook);
    ui::Application.OnException = nullptr;
  }
  WinViewerPlatform platform;
  ui::MessageBoxHook previousHook;
  std::vector<ui::MessageBoxRequest> boxes;
  std::vector<std::string> errors;
};

TEST_F(WinPlatformTest, TimerTicksThroughTheMessageLoopAndKeepsErrorsOutOfWindows) {
  auto timer = platform.CreateTimer();
  EXPECT_FALSE(timer->Enabled());
  int ticks = 0;
  timer->OnTimer = [&] {
    // Only the second tick throws. A third tick can come only if that exception did not stop the
    // timer, and it must show up exactly once in `errors`.
    if (++ticks == 2) throw std::runtime_error("tick failed");
  };
  timer->SetInterval(10);
  EXPECT_EQ(timer->Interval(), 10u);
  timer->SetEnabled(true);
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
  timer->SetEnabled(false);
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(errors, std::vector<std::string>{"tick failed"});
}

// A section whose processing fails, as a table with too many columns does.
class FailingSection : public TSectionBase {
 public:
  // Throws before any layout, so the document has to catch EProcessError somewhere inside
  // LayoutCell.
  int LayoutSection(Canvas&, int, int&, int&, IndentManager&) override {
    throw EProcessError("Table has too many Columns");
  }
};

TEST_F(WinPlatformTest, ADroppedSectionsMessageGoesThroughTheMessageBoxHook) {
  TSectionList document(nullptr, platform);
  document.AppendSection(std::make_unique<FailingSection>());
  // A memory DC compatible with the screen gives the canvas a surface without a window. The canvas
  // lives in the inner scope, so it is gone before the DC is deleted.
  HDC dc = CreateCompatibleDC(nullptr);
  {
    GdiCanvas canvas(dc);
    int index = 0, width = 0;
    // Laying out the cell reaches the failing section. Its message must come out as one error box
    // with only an Ok button.
    document.LayoutCell(canvas, 0, index, width, 400);
  }
  DeleteDC(dc);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Table has too many Columns");
  EXPECT_EQ(boxes[0].kind, ui::MessageKind::Error);
  EXPECT_EQ(boxes[0].buttons, ui::MessageButtons::Ok);
}

TEST_F(WinPlatformTest, WindowsArePlacedHiddenAndParkedWithTheFocus) {
  HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(parent, nullptr);
  auto child = [&] {
    return CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  };
  // Two edit children of a visible popup, so that visibility and keyboard focus are real window
  // state.
  HWND first = child(), second = child();

  TSectionList document(nullptr, platform);
  ThtmlForm* form = document.AddForm(std::make_unique<ThtmlForm>(&document, TAttributeList{}));
  form->AddControl(std::make_unique<TFormControlObj>(&document, 0, TAttributeList{},
                                                     std::make_unique<WindowControl>(first)));
  form->AddControl(std::make_unique<TFormControlObj>(&document, 1, TAttributeList{},
                                                     std::make_unique<WindowControl>(second)));
  PlacedControl& a = *document.FormControls[0]->GetControl();
  EXPECT_EQ(a.Top(), -400);  // out of sight until placed
  a.SetBounds(10, 20, 100, 30);
  EXPECT_EQ(a.Left(), 10);
  EXPECT_EQ(a.Top(), 20);
  EXPECT_EQ(a.Width(), 100);
  EXPECT_EQ(a.Height(), 30);

  document.HideUnplacedControls();  // no focus inside: hidden
  // `a` is hidden too, although SetBounds gave it a place: bounds alone do not keep a control
  // shown.
  EXPECT_FALSE(IsWindowVisible(first));
  EXPECT_FALSE(IsWindowVisible(second));

  // Both are shown again so that the second HideUnplacedControls runs with the focus inside one of
  // them.
  a.SetVisible(true);
  document.FormControls[1]->GetControl()->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(first));
  SetFocus(first);
  // Asserted because the parking checks below mean nothing without the focus in `first`.
  ASSERT_TRUE(a.Focused());
  EXPECT_FALSE(document.FormControls[1]->GetControl()->Focused());
  document.HideUnplacedControls();  // the focus inside: parked, still shown
  // With the focus inside, each control is moved to left -4000 rather than hidden. The focused
  // window stays visible and keeps the focus.
  EXPECT_EQ(a.Left(), -4000);
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_EQ(document.FormControls[1]->GetControl()->Left(), -4000);
  EXPECT_TRUE(GetFocus() == first);
  // Destroying the parent also destroys both edit children.
  DestroyWindow(parent);
}

}  // namespace
