// The document model with scripted sections on the fake measurer: the cell's
// walks, copying, dropped sections, the timer and the placing of controls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "velk/htmlview/errors.h"
#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/section_list.h"

namespace {

using namespace velk::htmlview;
using V = std::vector<std::string>;

// A block of text in the fake's fixed pitch: as many characters per line as
// the width takes, lines one font height apart. Content may hang `hang`
// pixels below it, holding a link.
class Block : public TSectionBase {
 public:
  explicit Block(std::string text, int hang = 0) : text_(std::move(text)), hang_(hang) {}

  // Measures one character and one line on the canvas, fits as many characters per line as the
  // indent width takes, and claims Length indices starting at startIndex. For example, with width
  // 70 and a 7-pixel character, perLine_ is 10, so 19 characters take 2 lines. The height returned
  // leaves out the hang, so the next section starts right below the text.
  int LayoutSection(Canvas& canvas, int y, int& startIndex, int& maxWidth, IndentManager& indent) override {
    if (onLayout) onLayout();
    canvas.SetFont(font_);
    charWidth_ = canvas.TextExtent("A").Width;
    lineHeight_ = canvas.GetMetrics().Height;
    // Keeps perLine_ at one or more, so Lines() and FindCharAt never divide by zero when the
    // indent is narrower than one character.
    perLine_ = std::max(1, indent.Width / charWidth_);
    Top = y;
    StartIndex = startIndex;
    Length = static_cast<int>(text_.size());
    // Advancing the shared counter is what gives the next section a StartIndex directly after this
    // block's characters.
    startIndex += Length;
    SectionHeight = Lines() * lineHeight_;
    // DrawHeight counts the hang, so the cell's hit tests reach below SectionHeight into the next
    // section's area.
    DrawHeight = SectionHeight + hang_;
    // Reports the unwrapped text width, not the width it was laid out in.
    maxWidth = Length * charWidth_;
    return SectionHeight;
  }
  // Logs the text at the draw position. The base call then sets Top to the draw Y and returns the
  // Y below the section.
  int DrawSection(Canvas& canvas, const Rect& clip, int y, int x, IndentManager& indent) override {
    if (onDraw) onDraw();
    canvas.TextOut(x, y, text_);
    return TSectionBase::DrawSection(canvas, clip, y, x, indent);
  }
  // Y arrives relative to the section's top and is logged so tests can check how the cell
  // translated it. With SectionHeight 16 and hang 30, only Y 26 to 35 hit, because 16 + 10 and 16
  // + 20 bound the middle third.
  bool GetUrlAt(Canvas& canvas, int x, int y, TFormControlObj*& control, TUrlTarget& url) override {
    asked.push_back(y);
    // The link is the hanging part's middle third.
    if (hang_ == 0 || y < SectionHeight + hang_ / 3 || y >= SectionHeight + 2 * hang_ / 3) return false;
    // The block's own text becomes the URL, so a test can tell which section answered.
    url.Assign(text_);
    return true;
  }
  int FindCharAt(Canvas& canvas, int x, int y, CharHit& hit) override {
    const int line = y / lineHeight_;
    const int column = std::min(x / charWidth_, perLine_ - 1);
    const int offset = line * perLine_ + column;
    if (offset >= Length) return -1;
    hit.InText = true;
    hit.LineHeight = lineHeight_;
    hit.LineTop = line * lineHeight_;
    hit.CaretX = column * charWidth_;
    return StartIndex + offset;
  }
  // This is the inverse of FindCharAt, except that Y is given in document terms by adding Top.
  // Offset 15 with 10 per line gives X 5 * charWidth_ and Y Top + lineHeight_.
  bool CharPosToXY(Canvas& canvas, int index, int& x, int& y) override {
    if (index < StartIndex || index >= StartIndex + Length) return false;
    x = (index - StartIndex) % perLine_ * charWidth_;
    y = Top + (index - StartIndex) / perLine_ * lineHeight_;
    return true;
  }
  // The range is half open: StartIndex + Length belongs to the next section, not this one.
  bool CharAtPos(int index, char& character, TSectionBase*& section) override {
    if (index < StartIndex || index >= StartIndex + Length) return false;
    character = text_[static_cast<std::size_t>(index - StartIndex)];
    section = this;
    return true;
  }
  // A start before the block searches the whole text; a later start is turned into an offset
  // within the block. The hit is returned as a document index.
  int SearchText(int start, std::string_view text, bool matchCase) override {
    const std::size_t from = start > StartIndex ? static_cast<std::size_t>(start - StartIndex) : 0;
    const std::size_t at = text_.find(text, from);
    return at == std::string::npos ? -1 : StartIndex + static_cast<int>(at);
  }
  // Clamps the selection to this block. A line end is written only when the selection runs to the
  // block's end. With "hello" at 0 and SelStart 3, from is 3 and to is 5, giving "lo" plus a line
  // end. With "again" at 10 and SelEnd 12, from is 0 and to is 2, giving "ag" with no line end.
  void CopyToClipboard() override {
    const int from = std::max(ParentSectionList->SelStart - StartIndex, 0);
    const int to = std::min(ParentSectionList->SelEnd - StartIndex, Length);
    ParentSectionList->Clipboard.Write(text_.data() + from, static_cast<std::size_t>(to - from));
    if (to == Length) ParentSectionList->Clipboard.WriteLineEnd();
  }
  // Counts calls, so tests can see when fonts are worked out again.
  void ComputeFixedHeight() override { ++fixedHeightRuns; }
  // Records whether CloseText ran before any fixed-height pass, which is the order AppendSection
  // is expected to keep.
  void CloseText() override { closedBeforeFixedHeight = fixedHeightRuns == 0; }

  // Run at the start of each layout and draw, so tests can look at shared state in the middle of a
  // pass or throw from it.
  std::function<void()> onLayout, onDraw;
  std::vector<int> asked;  // the Y of every GetUrlAt
  int fixedHeightRuns = 0;
  bool closedBeforeFixedHeight = false;

 private:
  // Rounds up, so 19 characters at 10 per line take (19 + 9) / 10 = 2 lines, and an empty text
  // takes none.
  int Lines() const { return (Length + perLine_ - 1) / perLine_; }
  std::string text_;
  int hang_;
  FontDesc font_{"Times New Roman", 12};
  // perLine_ starts at 1 so that Lines() is defined before the first layout.
  int charWidth_ = 0, lineHeight_ = 0, perLine_ = 1;
};

// A section whose processing fails, as a table with too many columns does.
class FailingSection : public TSectionBase {
 public:
  // Moves the index before throwing, so the test can check that the list undoes whatever a failed
  // section claimed.
  int LayoutSection(Canvas&, int, int& startIndex, int&, IndentManager&) override {
    ++layouts;
    startIndex += 5;  // what it did before failing must not count
    throw EProcessError("Table has too many Columns");
  }
  // Writes a line the drop test looks for in the canvas log, so a dropped section that still
  // paints would show.
  int DrawSection(Canvas& canvas, const Rect&, int y, int, IndentManager&) override {
    canvas.TextOut(0, y, "failed section painted");
    return y;
  }
  int layouts = 0;
  // Read after the drop to show that the section object is still alive and readable.
  int anchorTarget = 42;  // what an anchor of the page points at
};

// Logs each call as a string, in the order the document makes them.
class FakeAnimation : public AnimatedImage {
 public:
  void SetCurrentFrame(int frame) override { calls.push_back("frame " + std::to_string(frame)); }
  void SetAnimate(bool animate) override { calls.push_back(animate ? "on" : "off"); }
  void CheckTime() override { calls.push_back("step"); }
  V calls;
};

// Each test gets a fresh platform, a document on it with no host, and a fake canvas.
class ModelTest : public ::testing::Test {
 protected:
  FakePlatform platform;
  TSectionList document{nullptr, platform};
  FakeCanvas canvas;

  // This is the first timer the platform made; at() throws if the document made none.
  FakeTimer& Timer() { return *platform.timers.at(0); }
  // Keeps a raw pointer before ownership moves into the document. The pointer stays usable only
  // while the document holds the section.
  template <class T>
  T* Append(std::unique_ptr<T> section) {
    T* raw = section.get();
    document.AppendSection(std::move(section));
    return raw;
  }
  // Lays out from Y 0 and index 0. Width 70 is narrow enough to wrap the longer blocks.
  int Layout(int width = 70) {
    int index = 0, maxWidth = 0;
    return document.LayoutCell(canvas, 0, index, maxWidth, width);
  }
  void Paint() { document.DrawCell(canvas, {0, 0, 500, 500}, 0, 0, 500); }
};

TEST_F(ModelTest, EveryCharacterIsFoundWhereItIsDrawn) {
  Append(std::make_unique<Block>("The quick brown fox"));
  // A base section adds height but no characters, so indices run straight from 18 to 19 across it.
  Append(std::make_unique<TSectionBase>())->SectionHeight = 14;  // a fixed space
  Append(std::make_unique<Block>("jumps over the lazy dog, twice over"));
  Append(std::make_unique<Block>("!"));
  Layout();
  ASSERT_EQ(document.Length, 19 + 35 + 1);
  for (int i = 0; i < document.Length; ++i) {
    int x = -1, y = -1;
    ASSERT_TRUE(document.CharPosToXY(canvas, i, x, y)) << i;
    CharHit hit;
    EXPECT_EQ(document.FindCharAt(canvas, x, y, hit), i) << "at " << x << "," << y;
    EXPECT_EQ(hit.Cell, &document);
    // Block reports LineTop relative to itself, so matching the Y from CharPosToXY shows that the
    // cell adds the section's top.
    EXPECT_EQ(hit.LineTop, y);  // a document Y
  }
  CharHit hit;
  EXPECT_EQ(document.FindCharAt(canvas, 0, 1000, hit), -1);  // below everything
  int x = 0, y = 0;
  EXPECT_FALSE(document.CharPosToXY(canvas, document.Length, x, y));
  // The cell's range includes its end; a section's does not.
  char c = 0;
  TSectionBase* section = nullptr;
  EXPECT_TRUE(document.CharAtPos(54, c, section));
  EXPECT_EQ(c, '!');
  EXPECT_FALSE(document.CharAtPos(55, c, section));
  EXPECT_FALSE(document.CharAtPos(-1, c, section));
  // "jumps over" puts the first match at offset 6 of the second block, which is 25. From 26 on,
  // the next match is at offset 31, which is 50.
  EXPECT_EQ(document.SearchText(0, "over", true), 19 + 6);
  EXPECT_EQ(document.SearchText(26, "over", true), 19 + 31);
  EXPECT_EQ(document.SearchText(0, "cat", true), -1);
}

// Heights 10, 0, 20 and 5 give tops 0, 10, 10 and 30, and a total of 35. The zero-height section
// is never returned, and Y 35 falls past every section.
TEST_F(ModelTest, SectionAtYAndSectionTop) {
  for (int height : {10, 0, 20, 5}) Append(std::make_unique<TSectionBase>())->SectionHeight = height;
  Layout();
  struct Case {
    int y;
    int index;  // -1: none
    int top;
  } cases[] = {{0, 0, 0}, {9, 0, 0}, {10, 2, 10}, {29, 2, 10}, {30, 3, 30}, {34, 3, 30}, {35, -1, 0}};
  for (const Case& c : cases) {
    auto place = document.SectionAtY(c.y);
    if (c.index < 0) {
      EXPECT_FALSE(place.has_value()) << c.y;
      continue;
    }
    ASSERT_TRUE(place.has_value()) << c.y;
    EXPECT_EQ(place->Index, static_cast<std::size_t>(c.index)) << c.y;
    EXPECT_EQ(place->Top, c.top) << c.y;
  }
  // Sums the heights of sections 0 to min(n - 1, count - 2).
  EXPECT_EQ(document.SectionTop(0), 0);
  EXPECT_EQ(document.SectionTop(1), 10);
  EXPECT_EQ(document.SectionTop(3), 30);
  // With four sections the last height is never added, so 4 and 99 both give 30.
  EXPECT_EQ(document.SectionTop(4), 30);
  EXPECT_EQ(document.SectionTop(99), 30);
}

TEST_F(ModelTest, LinksHangingBelowASectionAreHit) {
  // The first block is one line (16 px) with 30 px hanging below, its link at
  // 26-35; the second block starts at 16.
  Block* first = Append(std::make_unique<Block>("first", 30));
  Block* second = Append(std::make_unique<Block>("second block text here", 30));
  Layout();
  TFormControlObj* control = nullptr;
  TUrlTarget url;
  EXPECT_TRUE(document.GetUrlAt(canvas, 5, 30, control, url));
  EXPECT_EQ(url.Url, "first");
  // The first block's top is 0, so its own Y equals the document Y.
  EXPECT_EQ(first->asked, std::vector<int>{30});
  EXPECT_TRUE(second->asked.empty());  // the first hit wins
  // Below the first's link, the second is asked with its own Y.
  url.Clear();
  EXPECT_FALSE(document.GetUrlAt(canvas, 5, 40, control, url));
  // The second block starts at 16, the first's SectionHeight, so document Y 40 reaches it as 24.
  EXPECT_EQ(second->asked, std::vector<int>{24});
  EXPECT_TRUE(url.Url.empty());
  // Past every draw height nothing is asked.
  EXPECT_FALSE(document.GetUrlAt(canvas, 5, 2000, control, url));
  EXPECT_EQ(second->asked.size(), 1u);
}

TEST_F(ModelTest, CopyWritesTheSelectedSectionsWithCrLf) {
  Block* a = Append(std::make_unique<Block>("hello"));
  Append(std::make_unique<Block>("world"));
  Append(std::make_unique<Block>("again"));
  Layout();
  // An empty selection writes nothing at all, not even a line end.
  document.SelStart = document.SelEnd = 3;  // empty: nothing at all
  document.CopyToClipboard();
  EXPECT_EQ(document.Clipboard.Text(), "");
  // A reversed selection is treated as empty rather than swapped.
  document.SelStart = 8;
  document.SelEnd = 3;
  document.CopyToClipboard();
  EXPECT_EQ(document.Clipboard.Text(), "");

  document.SelStart = 3;
  document.SelEnd = 12;
  document.CopyToClipboard();
  // "hello" gives "lo" and a line end, "world" is copied whole with a line end, and "again" gives
  // only "ag".
  EXPECT_EQ(document.Clipboard.Text(), "lo\r\nworld\r\nag");
  EXPECT_EQ(a->StartIndex, 0);
  // Sections wholly before or after the selection are not asked.
  document.Clipboard.Clear();
  // "world" spans indices 5 to 10 exactly, so it alone is copied, with a line end because the
  // selection reaches its end.
  document.SelStart = 5;
  document.SelEnd = 10;
  document.CopyToClipboard();
  EXPECT_EQ(document.Clipboard.Text(), "world\r\n");
}

TEST_F(ModelTest, AFailingSectionIsDroppedWithOneMessageAfterTheLayout) {
  Block* before = Append(std::make_unique<Block>("before"));
  FailingSection* failing = Append(std::make_unique<FailingSection>());
  Block* after = Append(std::make_unique<Block>("after"));
  int* anchor = &failing->anchorTarget;
  // The message comes once the last section is laid out, not before.
  after->onLayout = [&] { EXPECT_TRUE(platform.messages.empty()) << "message shown during the layout"; };
  // Two one-line blocks of 16 pixels each make 32, and the failed section adds no height.
  const int height = Layout();
  after->onLayout = nullptr;
  EXPECT_EQ(platform.messages, V{"Table has too many Columns"});
  EXPECT_EQ(after->Top, before->Top + before->SectionHeight);  // right below
  // "before" has 6 characters; the 5 the failing section claimed are undone.
  EXPECT_EQ(after->StartIndex, 6);                              // its characters dropped too
  EXPECT_EQ(height, 32);
  EXPECT_TRUE(failing->Dropped);
  EXPECT_EQ(failing->SectionHeight, 0);

  // It stays in memory for what points into it, and answers nothing.
  EXPECT_EQ(*anchor, 42);
  // A second layout does not retry the dropped section: its count stays 1 and no second message
  // appears.
  Layout();
  EXPECT_EQ(failing->layouts, 1);
  EXPECT_EQ(platform.messages.size(), 1u);
  canvas.ClearLog();
  Paint();
  for (const std::string& line : canvas.Log()) EXPECT_EQ(line.find("failed"), std::string::npos) << line;
  EXPECT_EQ(after->Top, 16);
  CharHit hit;
  // Y 16 is the top of "after", so it finds "after"'s first character at index 6.
  EXPECT_EQ(document.FindCharAt(canvas, 0, 16, hit), 6);
  document.ClearSections();
  EXPECT_TRUE(document.Sections.empty());
}

TEST_F(ModelTest, TheTimerIsOffInEveryLayoutAndPaintAndOnOnlyWithAnimations) {
  Block* block = Append(std::make_unique<Block>("text"));
  std::vector<bool> seen;
  block->onLayout = [&] { seen.push_back(Timer().Enabled()); };
  block->onDraw = [&] { seen.push_back(Timer().Enabled()); };
  // The document makes its timer at 50 ms and leaves it off.
  EXPECT_EQ(Timer().Interval(), 50u);
  EXPECT_FALSE(Timer().Enabled());

  Layout();
  Paint();
  EXPECT_FALSE(Timer().Enabled());

  FakeAnimation gif;
  document.AnimatedImages.push_back(&gif);
  Layout();
  EXPECT_TRUE(Timer().Enabled());
  // The first layout with an animation sets frame 1, turns animation off, then turns it on again.
  EXPECT_EQ(gif.calls, (V{"frame 1", "off", "on"}));
  gif.ShowIt = true;
  Paint();
  EXPECT_TRUE(Timer().Enabled());
  EXPECT_FALSE(gif.ShowIt);  // cleared by the paint; no section painted it
  // There were two layouts and two paints, and the timer was off during each one.
  EXPECT_EQ(seen, (std::vector<bool>{false, false, false, false}));

  // A tick steps only the animations painted last time.
  gif.calls.clear();
  Timer().SetInterval(500);
  Timer().Tick();
  EXPECT_TRUE(gif.calls.empty());
  // Now the section marks the animation as shown during the paint, so the next tick steps it.
  block->onDraw = [&] { gif.ShowIt = true; };
  Paint();
  Timer().Tick();
  EXPECT_EQ(gif.calls, V{"step"});
  EXPECT_EQ(Timer().Interval(), 50u);
}

TEST_F(ModelTest, PaintSelectsTheViewerPaletteAndPutsTheOldOneBackOnFailure) {
  Block* block = Append(std::make_unique<Block>("text"));
  Layout();
  canvas.SelectPalette(7, false);
  block->onDraw = [] { throw std::runtime_error("paint failed"); };
  canvas.ClearLog();
  EXPECT_THROW(Paint(), std::runtime_error);
  // The viewer palette is selected and realised, and the canvas's earlier palette 7 is selected
  // again even though the draw threw.
  EXPECT_EQ(canvas.Log(), (V{"SelectPalette 0 background", "RealizePalette", "SelectPalette 7 background"}));
}

class ControlsTest : public ModelTest {
 protected:
  // The form gets windowed controls at positions 0 and 5 and a hidden control at 7. NonHiddenCount
  // counts 2 of the 3.
  void SetUp() override {
    ThtmlForm* form = document.AddForm(std::make_unique<ThtmlForm>(&document, TAttributeList{}));
    auto make = [&](int position) {
      auto window = std::make_unique<FakeControl>(120, 20);
      FakeControl* raw = window.get();
      form->AddControl(std::make_unique<TFormControlObj>(&document, position, TAttributeList{}, std::move(window)));
      return raw;
    };
    a = make(0);
    b = make(5);
    form->AddControl(std::make_unique<THiddenFormControlObj>(&document, 7, TAttributeList{}));
    block = Append(std::make_unique<Block>("text"));
  }
  FakeControl* a = nullptr;
  FakeControl* b = nullptr;
  Block* block = nullptr;
};

TEST_F(ControlsTest, UnplacedControlsAreHiddenOrParkedWhenOneHasTheFocus) {
  EXPECT_EQ(a->Top(), -400);  // out of sight until placed
  EXPECT_EQ(document.Forms[0]->NonHiddenCount, 2);
  EXPECT_EQ(document.FormControls.size(), 3u);

  // Nothing placed, no focus: hidden.
  Layout();
  EXPECT_FALSE(a->Visible());
  EXPECT_FALSE(b->Visible());

  // A paint places the first; scrolling marks all unplaced again, and the
  // next paint places neither while the first has the focus: both are
  // parked at X -4000 and stay visible so the focus stays.
  a->SetVisible(true);
  b->SetVisible(true);
  block->onDraw = [&] {
    document.FormControls[0]->ShowIt = true;
    a->SetBounds(10, 10, 120, 20);
  };
  Paint();
  EXPECT_EQ(a->Left(), 10);
  // A new offset clears every control's ShowIt and asks for placing on the next paint.
  document.SetScrollOffset(300);
  EXPECT_TRUE(document.ControlsNeedPlacing);
  EXPECT_FALSE(document.FormControls[0]->ShowIt);
  a->focused = true;
  block->onDraw = nullptr;
  Paint();
  EXPECT_FALSE(document.ControlsNeedPlacing);
  EXPECT_EQ(a->Left(), -4000);
  EXPECT_EQ(b->Left(), -4000);
  EXPECT_TRUE(a->Visible());
  EXPECT_TRUE(b->Visible());

  // The same offset again changes nothing.
  document.SetScrollOffset(300);
  EXPECT_FALSE(document.ControlsNeedPlacing);
}

TEST_F(ModelTest, DefaultsAppendAndClear) {
  // A null section is ignored rather than stored.
  EXPECT_NO_THROW(document.AppendSection(nullptr));
  EXPECT_TRUE(document.Sections.empty());
  Block* block = Append(std::make_unique<Block>("x"));
  EXPECT_EQ(block->ParentSectionList, &document);
  // Appending runs CloseText and then one fixed-height pass.
  EXPECT_EQ(block->fixedHeightRuns, 1);
  EXPECT_TRUE(block->closedBeforeFixedHeight);

  std::vector<TColor> backgrounds;
  document.OnBackgroundChange = [&](TColor c) { backgrounds.push_back(c); };
  // The 40-character font name is cut to 33. The background goes to OnBackgroundChange exactly as
  // given, high byte included.
  document.SetDefaults(std::string(40, 'N'), "Courier New", 10, 0x000080, 0xFF0000, 0x02C0C0C0);
  EXPECT_EQ(document.FontName, std::string(33, 'N'));
  EXPECT_EQ(document.PreFontName, "Courier New");
  EXPECT_EQ(document.FontSize, 10);
  EXPECT_EQ(backgrounds, std::vector<TColor>{0x02C0C0C0});
  // SetDefaults reruns the fixed-height pass on sections already appended.
  EXPECT_EQ(block->fixedHeightRuns, 2);  // fonts refreshed

  document.SelStart = 1;
  document.SelEnd = 3;
  document.BackgroundImageName = "fundo.gif";
  document.BackgroundTried = true;
  document.MapList.push_back(std::make_unique<TMapItem>());
  document.PendingImages.push_back({"X.GIF", &document});
  // Clearing also resets the selection, the background picture and the try flag, the maps and the
  // pending images.
  document.ClearSections();
  EXPECT_TRUE(document.Sections.empty());
  EXPECT_EQ(document.SelStart, 0);
  EXPECT_EQ(document.SelEnd, 0);
  EXPECT_TRUE(document.BackgroundImageName.empty());
  EXPECT_FALSE(document.BackgroundTried);
  EXPECT_TRUE(document.MapList.empty());
  EXPECT_TRUE(document.PendingImages.empty());
}

class Host : public ViewerHost {
 public:
  // Puts a fixed folder in front of the name and logs every request.
  std::string ExpandName(const std::string& name) override {
    asked.push_back(name);
    return "c:\\site\\" + name;
  }
  V asked;
};

TEST(SectionList, BackgroundPictureIsTriedOnceAndOnlyWithImagesShown) {
  FakePlatform platform;
  Host host;
  TSectionList document(&host, platform);
  document.BackgroundImageName = "fundo.gif";
  EXPECT_EQ(document.GetBackgroundBitmap(), nullptr);
  EXPECT_FALSE(document.BackgroundTried);  // images off: not tried
  document.ShowImages = true;
  EXPECT_EQ(document.GetBackgroundBitmap(), nullptr);
  EXPECT_TRUE(document.BackgroundTried);
  EXPECT_EQ(host.asked, V{"fundo.gif"});
  // Once BackgroundTried is set, the host is not asked again.
  document.GetBackgroundBitmap();
  EXPECT_EQ(host.asked.size(), 1u);
  // With an image-request handler the name goes as written.
  document.BackgroundTried = false;
  // With a handler set, the host's ExpandName is not called.
  document.OnImageRequest = [](const std::string&, const ImageStream*& stream) { stream = &WaitStream(); };
  document.GetBackgroundBitmap();
  EXPECT_EQ(host.asked.size(), 1u);
}

TEST(SectionBase, BaseLayoutAndPaint) {
  TSectionBase section;
  section.SectionHeight = 12;
  FakeCanvas canvas;
  IndentManager indent;
  indent.Width = 300;
  int index = 17, maxWidth = 0;
  // The base layout returns SectionHeight, leaves the index where it was, and reports the indent
  // width as its widest.
  EXPECT_EQ(section.LayoutSection(canvas, 40, index, maxWidth, indent), 12);
  EXPECT_EQ(index, 17);  // no characters
  EXPECT_EQ(section.StartIndex, 17);
  EXPECT_EQ(section.DrawHeight, 12);
  EXPECT_EQ(maxWidth, 300);
  // Drawing at Y 90 sets Top to 90 and returns 90 + 12.
  EXPECT_EQ(section.DrawSection(canvas, {}, 90, 0, indent), 102);
  EXPECT_EQ(section.Top, 90);
  CharHit hit;
  EXPECT_EQ(section.FindCharAt(canvas, 0, 0, hit), -1);
  int low = -1, high = -1;
  section.WidthRange(canvas, low, high);
  EXPECT_EQ(low + high, 0);
}

TEST(Cell, LayoutReachesTheLowestFloatAndWidthRangeTakesTheMaxima) {
  FakePlatform platform;
  TSectionList document(nullptr, platform);
  TCell cell(&document);
  auto space = std::make_unique<TSectionBase>();
  space->SectionHeight = 10;
  cell.AppendSection(std::move(space));
  FakeCanvas canvas;
  int index = 0, maxWidth = 0;
  // This float is not in the indent once LayoutCell finishes.
  cell.Indent.AddFloat(0, 100, HorzAlign::Left, 500);  // left over from another layout
  // The base section reports the indent width, 200, as its widest.
  EXPECT_EQ(cell.LayoutCell(canvas, 20, index, maxWidth, 200), 10);
  EXPECT_TRUE(cell.Indent.Empty());
  EXPECT_EQ(cell.LayoutTop, 20);
  EXPECT_EQ(maxWidth, 200);
  // A float placed during layout reaches further down than the text.
  class Floating : public TSectionBase {
   public:
    int LayoutSection(Canvas&, int y, int&, int& maxWidth, IndentManager& indent) override {
      indent.AddFloat(y, 50, HorzAlign::Right, 80);
      maxWidth = 120;
      return 5;
    }
    void WidthRange(Canvas&, int& low, int& high) override {
      low = 40;
      high = 90;
    }
  };
  cell.AppendSection(std::make_unique<Floating>());
  // Floating is laid out at 30, which is 20 + 10. Its float of height 80 reaches 110, and 110 less
  // LayoutTop 20 is 90, well below the 15 pixels of text.
  EXPECT_EQ(cell.LayoutCell(canvas, 20, index, maxWidth, 200), 90);  // 10 + 80
  // The widest width is a maximum over sections, so Floating's 120 does not lower 200.
  EXPECT_EQ(maxWidth, 200);
  int low = 0, high = 0;
  // The base section gives 0 and 0 while Floating gives 40 and 90; each bound takes its maximum.
  cell.CellWidthRange(canvas, low, high);
  EXPECT_EQ(low, 40);
  EXPECT_EQ(high, 90);
  // Paint sets the edges from X and the width from the layout.
  cell.DrawCell(canvas, {0, 0, 999, 999}, 0, 30, 150);
  EXPECT_EQ(cell.Indent.LeftEdge, 30);
  EXPECT_EQ(cell.Indent.RightEdge, 230);
  EXPECT_EQ(cell.Indent.ClipWidth, 150);
}

TEST(CellObj, TakesSpansWidthsHeightAndColourFromTheTag) {
  FakePlatform platform;
  TSectionList document(nullptr, platform);
  auto attributes = [](std::vector<TAttribute> list) {
    TAttributeList a;
    for (auto& item : list) a.Add(item);
    return a;
  };
  TCellObj plain(&document, VertAlign::Middle, attributes({}));
  EXPECT_EQ(plain.ColSpan, 1);
  EXPECT_EQ(plain.RowSpan, 1);
  EXPECT_EQ(plain.VAlign, VertAlign::Middle);
  EXPECT_FALSE(plain.Cell.HasBackground);
  EXPECT_EQ(plain.Cell.ParentSectionList, &document);

  TCellObj cell(&document, VertAlign::Bottom,
                attributes({{BgColorSy, 0, "red"}, {ColSpanSy, 3, "3"}, {RowSpanSy, 1, "1"},
                            {WidthSy, 50, "50%"}, {HeightSy, -7, "-7"}}));
  EXPECT_TRUE(cell.Cell.HasBackground);
  // "red" is stored as 0xBBGGRR with the 0x02 high byte set.
  EXPECT_EQ(cell.Cell.Background, 0x020000FFu);
  EXPECT_EQ(cell.ColSpan, 3);
  EXPECT_EQ(cell.RowSpan, 1);
  // Percentages are kept in tenths, so 50% gives 500 and 100% gives 1000.
  EXPECT_EQ(cell.SpecWidth, 500);
  EXPECT_TRUE(cell.AsPercent);
  // A negative height is kept as written.
  EXPECT_EQ(cell.SpecHeight, -7);

  struct Case {
    TAttribute width;
    int specWidth;
    bool percent;
  } widths[] = {{{WidthSy, 100, "100%"}, 1000, true}, {{WidthSy, 150, "150%"}, 0, false},
                {{WidthSy, 0, "0%"}, 0, false},      {{WidthSy, 120, "120"}, 120, false},
                {{WidthSy, 0, "0"}, 0, false},        {{WidthSy, 0, "abc"}, 0, false}};
  for (const Case& c : widths) {
    TCellObj w(&document, VertAlign::Top, attributes({c.width}));
    EXPECT_EQ(w.SpecWidth, c.specWidth) << c.width.Text;
    EXPECT_EQ(w.AsPercent, c.percent) << c.width.Text;
  }
  // Seven hex digits are not taken as a colour.
  TCellObj badColour(&document, VertAlign::Top, attributes({{BgColorSy, 0, "#1234567"}}));
  EXPECT_FALSE(badColour.Cell.HasBackground);
}

TEST(Attributes, FirstOfACodeAndPartialLinkAssignment) {
  TAttributeList list;
  list.Add({NameSy, 0, "first"});
  list.Add({NameSy, 0, "second"});
  ASSERT_NE(list.FindAttribute(NameSy), nullptr);
  // With the same code given twice, the first one added wins.
  EXPECT_EQ(list.FindAttribute(NameSy)->Text, "first");
  EXPECT_EQ(list.FindAttribute(HrefSy), nullptr);

  TUrlTarget url;
  EXPECT_TRUE(url.Url.empty() && url.Target.empty());
  url.Assign("a.htm", "main");
  // A missing URL leaves the old one and sets only the target.
  url.Assign(std::nullopt, "other");
  EXPECT_EQ(url.Url, "a.htm");
  EXPECT_EQ(url.Target, "other");
  // Assigning a URL alone keeps the existing target.
  url.Assign("b.htm");
  EXPECT_EQ(url.Target, "other");
  url.Clear();
  EXPECT_TRUE(url.Url.empty() && url.Target.empty());
}

}  // namespace

namespace {

// A font let go by its last user is gone from every way of finding it: the
// same description asked for again makes and measures a new one, and a
// description asked for while another was recent gets its own font.
TEST(FontCache, RecentDescriptionsNeverOutliveTheirFonts) {
  FontCache cache(std::make_unique<FakeFontMaker>());
  const FontDesc small{"Verdana", 8}, link{"Verdana", 8, false, false, true};
  FontRef kept = cache.Acquire(small);
  FontHandle gone = 0;
  {
    const FontRef a = cache.Acquire(link);
    const FontRef b = cache.Acquire(link);
    // The same description, while held, gives the same font object.
    EXPECT_EQ(&*a, &*b);
    EXPECT_NE(&*a, &*kept);
    gone = a->Handle();
  }
  // Only `kept` is alive once a and b go.
  EXPECT_EQ(cache.Live(), 1);
  const FontRef again = cache.Acquire(link);
  EXPECT_NE(again->Handle(), gone);
  EXPECT_TRUE(again->Desc().Underline);
  // Pushed out of the recent ones, a held font is still found by its key.
  for (int points = 9; points < 15; ++points) cache.Acquire({"Arial", points});  // each let go at once
  // `kept` is found again without making a font.
  EXPECT_EQ(cache.Acquire(small)->Handle(), kept->Handle());
  EXPECT_EQ(cache.Live(), 2);
  // small, link, again and the six Arial sizes make 9; the last Acquire of small made none.
  EXPECT_EQ(cache.Created(), 9);
}

}  // namespace
