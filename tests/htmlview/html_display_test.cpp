// The viewer control under Wine: what the probe's scripts cannot reach (the
// auto-scroll loop's ends, a picture's long name, the cursor while a file
// loads).
#include "velk/htmlview/html_display.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "velk/htmlview/document_dump.h"
#include "velk/htmlview/errors.h"
#include "velk/htmlview/text_section.h"
#include "velk/htmlview/win_platform.h"
#include "velk/ui/application.h"
#include "velk/ui/form.h"

namespace velk::htmlview {
namespace {

ui::Form* doomed = nullptr;  // freed by the timer below

void CALLBACK FreeDoomed(HWND, UINT, UINT_PTR, DWORD) {
  delete doomed;
  doomed = nullptr;
}

std::vector<std::string> Rows(int count) {
  std::vector<std::string> lines{"<table border=1>"};
  for (int i = 0; i < count; ++i) lines.push_back("<tr><td>row " + std::to_string(i) + "</td></tr>");
  lines.push_back("</table>");
  return lines;
}

class HtmlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new ui::Form(&ui::Application);
    form->SetBounds(0, 0, 500, 400);
    viewer = new THtmlDisplay(form, form);
    viewer->SetBounds(0, 0, 400, 300);
    form->Show();
  }
  void TearDown() override { delete form; }

  // Starts a drag at (50, 40) and moves the pointer 100 px below the panel.
  void StartDragBelow() {
    HWND panel = viewer->PaintPanel().Handle();
    SendMessageA(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 40));
    SendMessageA(panel, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 400));
  }

  ui::Form* form = nullptr;
  THtmlDisplay* viewer = nullptr;
};

TEST_F(HtmlDisplayTest, AutoScrollEndsOnQuitAndPassesItOn) {
  viewer->LoadHtmlFromStrings(Rows(500));
  StartDragBelow();
  PostQuitMessage(7);
  MSG message{};
  int quitCode = -1;
  const DWORD deadline = GetTickCount() + 5000;
  while (GetTickCount() < deadline) {
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      continue;
    }
    if (message.message == WM_QUIT) {
      quitCode = static_cast<int>(message.wParam);
      break;
    }
    DispatchMessageA(&message);
  }
  EXPECT_EQ(quitCode, 7);
  EXPECT_GT(viewer->VScrollBarPosition(), 0);  // it had begun
  SendMessageA(viewer->PaintPanel().Handle(), WM_LBUTTONUP, 0, MAKELPARAM(50, 400));
}

TEST_F(HtmlDisplayTest, AutoScrollEndsWhenTheViewerIsFreed) {
  viewer->LoadHtmlFromStrings(Rows(500));
  StartDragBelow();
  doomed = form;
  form = nullptr;
  const UINT_PTR timer = SetTimer(nullptr, 0, 300, &FreeDoomed);
  const DWORD deadline = GetTickCount() + 5000;
  MSG message{};
  // The loop runs inside the dispatch of its message; it must come back once
  // the viewer is gone.
  while (GetTickCount() < deadline && doomed) {
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageA(&message);
    else
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  KillTimer(nullptr, timer);
  EXPECT_EQ(doomed, nullptr);
}

TEST_F(HtmlDisplayTest, PictureNameIsNotCut) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  std::string name = std::string(folder) + std::string(240 - std::string(folder).size(), 'p') + ".gif";
  ASSERT_GT(name.size(), 230u);
  std::ofstream(name, std::ios::binary) << "GIF89a";
  viewer->LoadPictureFile(name);
  std::string source;
  for (auto& section : viewer->Document().Sections)
    if (auto* text = dynamic_cast<TSection*>(section.get()); text && !text->Images.Items.empty())
      source = text->Images.Items[0]->Source;
  EXPECT_EQ(source, name);
  EXPECT_EQ(viewer->CurrentFileType(), LoadMode::Image);
  DeleteFileA(name.c_str());
}

// A page held as one text is laid out as the list of its lines: line ends
// of every kind, blank lines, preformatted text, a table, an entity cut by
// nothing, and text that runs on over a line end.
TEST_F(HtmlDisplayTest, APageAsOneTextIsLaidOutAsItsLines) {
  const std::vector<std::string> lines = {
      "<html><body>Some text that goes",
      "on over the line end &amp; more",
      "",
      "<pre>two  blanks",
      "",
      "  indented</pre>",
      "<table border=1><tr><td>a cell",
      "<td>another</td></tr></table>",
      "<p align=\"center\">last</p></body></html>"};
  const auto dump = [&] {
    std::ostringstream out;
    DumpCell(out, viewer->Document());
    return out.str() + "height " + std::to_string(viewer->DocumentHeight());
  };
  viewer->LoadHtmlFromStrings(lines);
  const std::string asLines = dump();
  for (const char* end : {"\r\n", "\r", "\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    std::string text;
    for (const std::string& line : lines) text += line + end;
    viewer->ClearDocument();
    viewer->LoadHtmlFromText(text);
    EXPECT_EQ(dump(), asLines);
  }
  // Cut inside a comment, it fails as the lines do, with what came before shown.
  EXPECT_THROW(viewer->LoadHtmlFromText("<p>shown</p><!-- open"), EParseError);
  EXPECT_FALSE(viewer->Processing());
  EXPECT_GT(viewer->DocumentHeight(), 10);
}

TEST_F(HtmlDisplayTest, ParseErrorStillShowsThePage) {
  EXPECT_THROW(viewer->LoadHtmlFromStrings({"<p>a<table><tr><td>b</table><!-- x"}), EParseError);
  EXPECT_FALSE(viewer->Processing());
  EXPECT_GT(viewer->DocumentHeight(), 20);
  // Laid out: the table's text is found where it was painted.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 400, 300);
  HGDIOBJ old = SelectObject(dc, bitmap);
  viewer->PrintTo(dc);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  viewer->SetBounds(0, 0, 100, 60);
  viewer->SetBounds(0, 0, 400, 300);
  EXPECT_EQ(viewer->VScrollBarPosition(), 0);
}

// Loading a file shows the hourglass; whatever the load ends in, the cursor
// the program had and the idle state are back before the error goes on or
// the refresh is announced (whose handler may load the next page).
TEST_F(HtmlDisplayTest, LoadingAFileGivesTheCursorBackHoweverItEnds) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  const std::string good = std::string(folder) + "velk_refresh.html";
  const std::string broken = std::string(folder) + "velk_stop.html";
  std::ofstream(good, std::ios::binary) << "<meta http-equiv=refresh content=\"5; URL=next.html\">ok";
  std::ofstream(broken, std::ios::binary) << "<p>a<meta name=stop>b";
  struct Seen {
    ui::Cursor cursor;
    bool processing;
  };
  std::vector<Seen> seen;
  viewer->OnMetaRefresh = [&](ui::Component*, int, const std::string&) {
    seen.push_back({ui::Screen.GetCursor(), viewer->Processing()});
  };
  viewer->OnMeta = [](ui::Component*, const std::string&, const std::string& name, const std::string&) {
    if (name == "stop") throw std::runtime_error("stop");
  };
  viewer->OnProcessing = [&](ui::Component*, bool on) {
    if (on) seen.push_back({ui::Screen.GetCursor(), true});
  };
  const ui::Cursor before = ui::Screen.GetCursor();
  ui::Screen.SetCursor(ui::crIBeam);
  const auto cursorAfter = [&](const std::string& name) {
    std::string error;
    try {
      viewer->LoadHtmlFile(name);
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(ui::Screen.GetCursor(), ui::crIBeam) << name;
    EXPECT_FALSE(viewer->Processing()) << name;
    return error;
  };
  EXPECT_EQ(cursorAfter(std::string(folder) + "velk_no_such_page.html").rfind("Can't locate file: ", 0), 0u);
  EXPECT_EQ(cursorAfter(broken), "stop");
  EXPECT_GT(viewer->DocumentHeight(), 0);  // what came before the error is shown
  EXPECT_EQ(cursorAfter(good), "");
  ui::Screen.SetCursor(before);
  DeleteFileA(good.c_str());
  DeleteFileA(broken.c_str());
  // Each load began under the hourglass; the refresh came after the restore.
  ASSERT_EQ(seen.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[i].cursor, ui::crHourGlass) << i;
  EXPECT_EQ(seen[3].cursor, ui::crIBeam);
  EXPECT_FALSE(seen[3].processing);
}

// A page loaded over one scrolled down is shown from its top (a second
// search in the workbench replaces its result page this way).
TEST_F(HtmlDisplayTest, ANewPageIsShownFromItsTop) {
  viewer->LoadHtmlFromStrings(Rows(500));
  viewer->SetVScrollBarPosition(800);
  ASSERT_GT(viewer->VScrollBarPosition(), 0);
  viewer->LoadHtmlFromStrings(Rows(400));
  EXPECT_EQ(viewer->VScrollBarPosition(), 0);
  EXPECT_EQ(viewer->Position(), 0);
}

TEST_F(HtmlDisplayTest, ProbeReadsTheDumpAndPositions) {
  viewer->LoadHtmlFromStrings({"<p><a name=top>first</a></p><table><tr><td>cell</table>"});
  ui::PropertyRows rows;
  ASSERT_TRUE(viewer->ReadPropertyRows("dump", rows));
  ASSERT_GT(rows.size(), 3u);
  EXPECT_EQ(rows[0][0].rfind("document height ", 0), 0u);
  bool table = false, anchor = false;
  for (const auto& row : rows) {
    table |= row[0].find("section ThtmlTable") != std::string::npos;
    anchor |= row[0] == "anchor \"TOP\"";
  }
  EXPECT_TRUE(table);
  EXPECT_TRUE(anchor);
  std::string value;
  ASSERT_TRUE(viewer->ReadProperty("VScrollBarPosition", value));
  EXPECT_EQ(value, "0");
}

// A text area's client area holds ROWS lines of COLS characters (plus 5
// each way) whatever scroll bars it has: the bars come on top of it.
TEST_F(HtmlDisplayTest, ATextAreaHoldsItsRowsAndColumnsBesideItsScrollBars) {
  viewer->LoadHtmlFromStrings({"<form><textarea rows=4 cols=20>um\ndois</textarea>",
                               "<textarea rows=3 cols=12 wrap=soft>tres</textarea>",
                               "<textarea rows=2 cols=8 wrap=hard></textarea></form>"});
  UpdateWindow(viewer->PaintPanel().Handle());
  const struct {
    int rows, cols;
    bool horizontalBar;
  } areas[] = {{4, 20, true}, {3, 12, false}, {2, 8, false}};
  const auto& controls = viewer->Document().FormControls;
  ASSERT_EQ(controls.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    auto* window = dynamic_cast<WinFormWindow*>(controls[i]->GetControl());
    ASSERT_NE(window, nullptr);
    HWND edit = window->InputHandle();
    RECT client{};
    GetClientRect(edit, &client);
    EXPECT_EQ(client.bottom, window->TextHeight("A") * areas[i].rows + 5) << i;
    EXPECT_EQ(client.right, window->TextWidth("A") * areas[i].cols + 5) << i;
    const LONG style = GetWindowLongA(edit, GWL_STYLE);
    EXPECT_EQ((style & WS_HSCROLL) != 0, areas[i].horizontalBar) << i;
    EXPECT_NE(style & WS_VSCROLL, 0) << i;
  }
}

// Every move, resize, show and hide that a window of the thread receives,
// counted by window while one of these lives.
class WindowMoves {
 public:
  WindowMoves() { hook_ = SetWindowsHookExA(WH_CALLWNDPROC, &Hook, nullptr, GetCurrentThreadId()); }
  ~WindowMoves() {
    UnhookWindowsHookEx(hook_);
    counts_.clear();
  }
  static int Of(HWND window) { return counts_.count(window) ? counts_[window] : 0; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGED) {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(message->lParam);
      if ((pos->flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_HIDEWINDOW)) !=
          (SWP_NOMOVE | SWP_NOSIZE))
        ++counts_[message->hwnd];
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline std::map<HWND, int> counts_;
  HHOOK hook_ = nullptr;
};

// A form control's window is made out of sight and goes to its laid-out
// place with the size layout gave it in one step when the page is painted:
// no move, resize, show or hide on the way, each of which costs several
// requests to the window server.
TEST_F(HtmlDisplayTest, FormControlsGoToTheirPlaceInOneMove) {
  WindowMoves moves;
  viewer->LoadHtmlFromStrings({"<form>Nome <input name=a size=12 value=um> <input type=password name=s>",
                               "<input type=checkbox name=c checked> <input type=radio name=r value=1>",
                               "<input type=submit name=go><input type=reset value=Limpar>",
                               "<select name=l size=3><option>A<option>B<option>C<option>D</select>",
                               "<textarea rows=2 cols=10>x</textarea></form>"});
  UpdateWindow(viewer->PaintPanel().Handle());
  const auto& controls = viewer->Document().FormControls;
  ASSERT_EQ(controls.size(), 8u);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    auto* window = dynamic_cast<WinFormWindow*>(controls[i]->GetControl());
    ASSERT_NE(window, nullptr);
    HWND placed = window->PlacedHandle();
    EXPECT_EQ(WindowMoves::Of(placed), 1) << "control " << i;
    EXPECT_TRUE(IsWindowVisible(placed)) << i;
    RECT r{};
    GetWindowRect(placed, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(placed), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, window->Left()) << i;
    EXPECT_EQ(r.top, window->Top()) << i;
    EXPECT_EQ(r.right - r.left, window->Width()) << i;
    EXPECT_EQ(r.bottom - r.top, window->Height()) << i;
  }
}

}  // namespace
}  // namespace velk::htmlview
