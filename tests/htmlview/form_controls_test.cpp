// Forms built from pages on the fake platform: what each kind submits and
// resets to, Enter in single-field forms, radio groups, options, the size
// limits, image inputs, focus, and that windows are freed exactly once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velk/htmlview/builder.h"
#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/form_controls.h"
#include "velk/htmlview/section_list.h"

namespace {

using namespace velk::htmlview;

// Each test parses a page into document, whose OnFormSubmit receiver records every submission in
// sent, and then works the controls through their fake windows as a user would.
struct Forms : ::testing::Test {
  FakePlatform platform;
  TSectionList document{nullptr, platform};
  AnchorList anchors;
  // One submission as the receiver got it: the action, the method and the name=value items in the
  // order the form gave them.
  struct Sent {
    std::string action, method;
    std::vector<std::string> items;
  };
  std::vector<Sent> sent;

  Forms() {
    document.SetDefaults("Times New Roman", "Courier New", 12, clBlack, 0xFF0000, clWhite);
    // The two middle strings the receiver is passed are ignored here, so no test checks them.
    document.OnFormSubmit = [this](const std::string& action, const std::string&, const std::string&,
                                   const std::string& method, const std::vector<std::string>& items) {
      sent.push_back({action, method, items});
    };
  }
  // Clearing sent along with the sections and anchors lets each case count only the submissions
  // its own page makes.
  void Parse(const std::string& html) {
    document.ClearSections();
    anchors.clear();
    sent.clear();
    ParseHtmlStrings({html}, document, anchors);
  }
  // Controls are numbered across all forms in the order the page made them, and at() throws for an
  // index past the last one.
  TFormControlObj& Control(std::size_t n) { return *document.FormControls.at(n); }
  // The static_cast assumes the control's window is the fake platform's window, whose plain fields
  // stand for what a user typed, checked or picked.
  FakeFormWindow& Window(std::size_t n) { return *static_cast<FakeFormWindow*>(Control(n).GetControl()); }
  // Layout at width 600 sets the windows' sizes and the controls' YValue, so size checks must come
  // after it.
  void Layout() {
    FakeCanvas canvas;
    int start = 0, width = 0;
    document.LayoutCell(canvas, 0, start, width, 600);
  }
  // The items of a submission of control n's form.
  std::vector<std::string> Items(std::size_t n) {
    sent.clear();
    Control(n).MyForm->SubmitTheForm();
    return sent.empty() ? std::vector<std::string>{"<none>"} : sent.back().items;
  }
  using Items_ = std::vector<std::string>;
};

// The controls are indexed a=0, b=1, c=2, d=3, s=4, m=5, t=6, reset=7 and submit=8; an unchecked
// box sends nothing, and the textarea sends one t= item per line.
TEST_F(Forms, ButtonsSubmitEveryFieldAndTheirOwnNameAndResetRestoresEveryKind) {
  Parse("<form method=POSTED action=/cgi><input name=a value=1><input name=b value=2>"
        "<input type=checkbox name=c><input type=checkbox name=d value=sim checked>"
        "<select name=s><option>Um<option value=dois selected>Dois</select>"
        "<select name=m multiple><option>X<option selected>Y<option>Z</select>"
        "<textarea name=t>linha 1\rlinha 2</textarea>"
        "<input type=reset><input type=submit name=go></form>");
  const Items_ initial{"a=1", "b=2", "d=sim", "s=dois", "m=Y", "t=linha 1", "t=linha 2"};
  // METHOD=POSTED still arrives as "POST", and the submit button adds its own name with the value
  // "Submit".
  dynamic_cast<TButtonFormControlObj&>(Control(8)).Clicked();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].action, "/cgi");
  Items_ withButton = initial;
  withButton.push_back("go=Submit");
  EXPECT_EQ(sent[0].items, withButton);

  // A user changes every control...
  Window(0).text = "x";
  Window(2).checked = true;
  Window(3).checked = false;
  Window(4).index = 0;
  Window(5).selected = {true, false, true};
  Window(6).lines = {"", "outra"};
  // The newly checked box has no VALUE and sends "c=On"; the multiple select sends one item per
  // selected option; the textarea's empty first line still sends "t=".
  EXPECT_EQ(Items(0), (Items_{"a=x", "b=2", "c=On", "s=Um", "m=X", "m=Z", "t=", "t=outra"}));
  // ...and the reset button puts each back, caret at the text's start.
  Window(6).caret = 5;
  // Reset sends nothing and also sets the textarea's caret back to 0 and scrolls the list box to
  // its top.
  Window(5).topIndex = 2;
  sent.clear();
  dynamic_cast<TButtonFormControlObj&>(Control(7)).Clicked();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Items(0), initial);
  EXPECT_EQ(Window(6).caret, 0);
  EXPECT_EQ(Window(5).topIndex, 0);
}

// Hidden inputs do not count as visible fields but are still submitted, while a checkbox counts as
// one, which stops Enter from submitting.
TEST_F(Forms, EnterSubmitsOnlyAFormWithOneVisibleFieldAndNeverFromATextArea) {
  struct Case {
    const char* page;
    std::size_t typedIn;
    bool submits;
  } cases[] = {
      {"<form><input name=a><input name=b></form>", 0, false},
      {"<form><input name=a><input type=hidden name=h value=9><input type=hidden name=i></form>", 0, true},
      {"<form><input name=a><input type=checkbox name=c></form>", 0, false},
      {"<form><textarea name=t></textarea></form>", 0, false},
      // After the end of a form, the next control starts a form of its own.
      {"<form><input name=a></form><input name=b>", 0, true},
  };
  for (const Case& c : cases) {
    Parse(c.page);
    char key = '\r';
    // The key is passed by reference, and a submitting Enter sets it to 0 so that it goes no
    // further.
    Window(c.typedIn).OnKeyPress(key);
    EXPECT_EQ(!sent.empty(), c.submits) << c.page;
    EXPECT_EQ(key == 0, c.submits) << c.page;  // a submitting Enter is taken, any other passes on
    // Any other key passes through unchanged, even in a form that Enter submits.
    char letter = 'x';
    Window(c.typedIn).OnKeyPress(letter);
    EXPECT_EQ(letter, 'x');
  }
  Parse("<form><input name=a value=1><input type=hidden name=h value=9></form>");
  // Typing into the window takes the same path as OnKeyPress, and the hidden field's value goes
  // with the submission.
  Window(0).Type('\r');
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].items, (Items_{"a=1", "h=9"}));
}

// Names r and R fall in one group because case is ignored, the second form's r is a group of its
// own, and radios without a name are never unchecked by another.
TEST_F(Forms, RadioButtonsAreGroupedByFormAndNameInAnyCase) {
  Parse("<form><input type=radio name=r value=1 checked><input type=radio name=R value=2>"
        "<input type=radio value=3 checked><input type=radio value=4 checked></form>"
        "<form><input type=radio name=r value=5 checked></form>");
  // The fake does not check a radio on click, so the test sets checked first, as the system would.
  Window(1).checked = true;  // the system checks the clicked one
  Window(1).OnClick();
  EXPECT_FALSE(Window(0).checked);
  EXPECT_TRUE(Window(4).checked);  // another form
  // Radio 0 was cleared by the click, and the unnamed radios 2 and 3 are sent with an empty name.
  EXPECT_EQ(Items(0), (Items_{"R=2", "=3", "=4"}));
  Window(3).OnClick();  // without a name nothing else changes
  EXPECT_TRUE(Window(2).checked);
  // A radio sits on the text baseline, and its window is 13 by 14.
  EXPECT_TRUE(Control(1).OnBaseline);
  EXPECT_EQ(Window(1).Width(), 13);
  EXPECT_EQ(Window(1).Height(), 14);
}

// Option text is trimmed, and text and VALUE are cut to 80 characters, the length LongestText then
// reports; the empty option is dropped, so the 100-character one lands at index 1.
TEST_F(Forms, OptionsAreTrimmedCutAndSubmitTheirTextWithoutAValue) {
  const std::string longText(100, 'a'), longValue(100, 'v');
  Parse("<form><select name=s><option>  Um  <option></option><option value=" + longValue + ">" + longText +
        "<option selected>Tres<option selected value=4>Quatro</select></form>");
  auto& select = dynamic_cast<TComboFormControlObj&>(Control(0));
  ASSERT_EQ(select.Options.size(), 4u);  // the empty one is not added
  EXPECT_EQ(select.Options[0].Text, "Um");
  EXPECT_EQ(select.Options[1].Text, std::string(80, 'a'));
  EXPECT_EQ(select.Options[1].Value, std::string(80, 'v'));
  EXPECT_EQ(select.LongestText, 80);
  EXPECT_EQ(Window(0).items, (Items_{"Um", std::string(80, 'a'), "Tres", "Quatro"}));
  // A single select with two options marked selected keeps the last of them, Quatro, whose value
  // is 4.
  EXPECT_EQ(Items(0), (Items_{"s=4"}));  // the last marked one
  Window(0).index = 0;
  EXPECT_EQ(Items(0), (Items_{"s=Um"}));  // no VALUE: the text
}

// Edits and text areas default to 20 and 30 columns, widths are capped at 500 characters and rows
// at 500 for lists and 200 for text areas, and a SIZE of "30, 1" reads as 30 while "x, 1" falls
// back to 20.
TEST_F(Forms, SelectKindsAndSizes) {
  struct Case {
    const char* page;
    int kind;
    int width, height;  // the fake's client area: 8 x 16 per character
  } cases[] = {
      {"<select><option>Um<option>Dois</select>", kComboBoxControl, 8 * 4 + 30, 21},
      {"<select size=4><option>A</select>", kListBoxControl, 8 * 3 + 15, 4 * 16},
      {"<select multiple><option>A<option>B</select>", kListBoxControl, 8 * 3 + 15, 2 * 16},
      {"<select multiple><option>1<option>2<option>3<option>4<option>5<option>6<option>7<option>8<option>9</select>",
       kListBoxControl, 8 * 3 + 15, 8 * 16},
      {"<select size=2000000000><option>A</select>", kListBoxControl, 8 * 3 + 15, 500 * 16},
      {"<input size=2000000000>", kEditControl, 8 * 500 + 5, 20},
      {"<input size=\"30, 1\">", kEditControl, 8 * 30 + 5, 20},
      {"<input size=\"x, 1\">", kEditControl, 8 * 20 + 5, 20},
      {"<input size=7>", kEditControl, 8 * 7 + 5, 20},
      {"<textarea rows=999999 cols=999999></textarea>", kTextAreaControl, 8 * 500 + 5, 16 * 200 + 5},
      {"<textarea></textarea>", kTextAreaControl, 8 * 30 + 5, 16 * 5 + 5},
      {"<input type=submit value=Enviar>", kButtonControl, 8 * 6 + 20, 16 + 8},
      {"<input type=checkbox>", kCheckBoxControl, 13, 13},
  };
  for (const Case& c : cases) {
    Parse(c.page);
    Layout();
    EXPECT_EQ(Control(0).Kind, c.kind) << c.page;
    EXPECT_EQ(Window(0).Width(), c.width) << c.page;
    EXPECT_EQ(Window(0).Height(), c.height) << c.page;
  }
  // Counting the window requests before this parse picks out exactly its four new ones, in page
  // order.
  const std::size_t made = platform.windowRequests.size();
  Parse("<select multiple><option>A</select><textarea wrap=SOFT></textarea><input type=password maxlength=8>"
        "<textarea wrap=off></textarea>");
  ASSERT_EQ(platform.windowRequests.size(), made + 4);
  EXPECT_TRUE(platform.windowRequests[made].multiSelect);
  EXPECT_TRUE(platform.windowRequests[made + 1].wordWrap);
  EXPECT_TRUE(platform.windowRequests[made + 2].password);
  EXPECT_EQ(platform.windowRequests[made + 2].maxLength, 8);
  EXPECT_EQ(platform.windowRequests[made + 2].fontName, "Courier New");
  EXPECT_FALSE(platform.windowRequests[made + 3].wordWrap);
}

// A named image input sends name.x and name.y, and one without a name sends x and y.
TEST_F(Forms, AnImageInputSubmitsItsClickPointOnce) {
  Parse("<form><input type=image name=p src=x.gif><input type=submit></form>"
        "<form><input type=image src=y.gif></form>");
  auto& named = dynamic_cast<TImageFormControlObj&>(Control(0));
  auto& plain = dynamic_cast<TImageFormControlObj&>(Control(2));
  named.ImageClick(5, 7);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].items, (Items_{"p.x=5", "p.y=7"}));
  // The click point is sent once and then dropped, so a later submit of the same form carries no
  // point.
  dynamic_cast<TButtonFormControlObj&>(Control(1)).Clicked();
  EXPECT_EQ(sent.back().items, Items_{});  // the point went with its click
  plain.ImageClick(0, 3);
  EXPECT_EQ(sent.back().items, (Items_{"x=0", "y=3"}));
  // No receiver: nothing is sent, and the point is not kept for later.
  document.OnFormSubmit = nullptr;
  named.ImageClick(1, 1);
  EXPECT_EQ(named.XPos, -1);
}

// OnEnter reports the focused control's YValue, and any control a paint did not place is moved to
// left -4000 and hidden.
TEST_F(Forms, TheFocusBringsTheControlIntoViewAndParksTheUnplacedOnes) {
  Parse("<p>texto<p><input name=a><p><input name=b>");
  Layout();
  std::vector<int> tops;
  document.OnControlFocused = [&](int top) { tops.push_back(top); };
  // A paint placed the second control only.
  Control(1).ShowIt = true;
  Window(1).SetVisible(true);
  Control(0).ShowIt = false;
  Window(1).OnEnter();
  ASSERT_EQ(tops.size(), 1u);
  EXPECT_EQ(tops[0], Control(1).YValue);
  EXPECT_GT(Control(1).YValue, Control(0).YValue);  // set by the layout, line by line
  EXPECT_EQ(Window(0).Left(), -4000);
  EXPECT_FALSE(Window(0).Visible());
  EXPECT_TRUE(Window(1).Visible());
}

// After ClearSections, every window the fake keeps a pointer to is null and FormControls is empty.
TEST_F(Forms, EveryWindowIsFreedOnceWithItsDocument) {
  Parse("<form><input name=a><select><option>x</select><textarea></textarea><input type=radio></form>");
  ASSERT_EQ(platform.windows.size(), 4u);
  document.ClearSections();
  for (FakeFormWindow* window : platform.windows) EXPECT_EQ(window, nullptr);
  EXPECT_TRUE(document.FormControls.empty());
}

// The submit is never sent once the handler has cleared the document, so the click must stop
// without touching the control it started from.
TEST_F(Forms, AClickHandlerThatClearsTheDocumentEndsTheClick) {
  Parse("<form><input name=a><input type=submit></form>");
  document.OnObjectClick = [this](TFormControlObj*, const std::string&) { document.ClearSections(); };
  Window(1).OnClick();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(document.FormControls.empty());
}

}  // namespace
