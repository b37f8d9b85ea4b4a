// Images, maps and form controls as far as they stand now: their tag
// attributes, their pictures-off sizes and the position queries the line
// layout will use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/section_list.h"

namespace {

using namespace velk::htmlview;

TAttributeList Attributes(std::vector<TAttribute> list) {
  TAttributeList a;
  for (auto& item : list) a.Add(item);
  return a;
}

// Each expectation below comes from one attribute of the tag above. WIDTH "40%" keeps 40 and sets
// PercentWidth. A zero HEIGHT comes out as 1. TRANSP and ISMAP count as set with no text. USEMAP
// loses its blanks and its '#' and is upper-cased. The negative HSPACE comes out as 20.
TEST(ImageObj, ReadsItsTag) {
  TImageObj image(7, Attributes({{SrcSy, 0, "a.gif"},
                                 {AltSy, 0, "Logo"},
                                 {AlignSy, 0, "absmiddle"},
                                 {BorderSy, 0, "0"},
                                 {WidthSy, 40, "40%"},
                                 {HeightSy, 0, "0"},
                                 {TranspSy, 0, ""},
                                 {IsMapSy, 0, ""},
                                 {UseMapSy, 0, " #Mapa1 "},
                                 {HSpaceSy, -30, "-30"}}));
  EXPECT_EQ(image.Pos, 7);
  EXPECT_EQ(image.Source, "a.gif");
  EXPECT_EQ(image.Alt, "Logo");
  EXPECT_EQ(image.ObjAlign, ImageAlign::Middle);
  EXPECT_TRUE(image.NoBorder);
  EXPECT_EQ(image.SpecWidth, 40);
  EXPECT_TRUE(image.PercentWidth);
  EXPECT_EQ(image.SpecHeight, 1);
  EXPECT_EQ(image.Transparent, 1);
  EXPECT_TRUE(image.IsMap);
  EXPECT_TRUE(image.UseMap);
  EXPECT_EQ(image.MapName, "MAPA1");
  EXPECT_EQ(image.HSpace, 20);

  struct Case {
    const char* align;
    ImageAlign value;
  } aligns[] = {{"TOP", ImageAlign::Top},     {"middle", ImageAlign::Middle}, {"Left", ImageAlign::Left},
                {"right", ImageAlign::Right}, {"bottom", ImageAlign::Bottom}, {"center", ImageAlign::Bottom}};
  // Alignment is read without regard to case. "center" gives Bottom, the same as "bottom", so only
  // the five other words reach another value.
  for (const Case& c : aligns)
    EXPECT_EQ(TImageObj(0, Attributes({{AlignSy, 0, c.align}})).ObjAlign, c.value) << c.align;
  // With no HSPACE the space is 5. A positive value such as 7 is kept. The smallest int, like the
  // -30 above, comes out as 20.
  EXPECT_EQ(TImageObj(0, Attributes({})).HSpace, 5);
  EXPECT_EQ(TImageObj(0, Attributes({{HSpaceSy, 7, "7"}})).HSpace, 7);
  EXPECT_EQ(TImageObj(0, Attributes({{HSpaceSy, -2147483647 - 1, ""}})).HSpace, 20);
  // A percentage over 100 is refused and leaves no width, while the same number in pixels is kept.
  EXPECT_EQ(TImageObj(0, Attributes({{WidthSy, 150, "150%"}})).SpecWidth, 0);
  EXPECT_EQ(TImageObj(0, Attributes({{WidthSy, 150, "150"}})).SpecWidth, 150);
}

// The sizes without pictures are traced here. ALT "abc" gives 41: three 5-pixel characters, 2
// more, and the 24 of the empty frame. Inside a link the box grows by 2 on each axis unless BORDER
// is 0. A HEIGHT without a WIDTH is ignored.
TEST(ImageObj, WithoutPicturesItIsAFrameOfAtLeast24) {
  FakePlatform platform;
  TSectionList document(nullptr, platform);
  FakeCanvas canvas;
  struct Case {
    std::vector<TAttribute> tag;
    bool inLink;
    int width, height;
    bool known;
  } cases[] = {
      {{}, false, 24, 24, false},
      {{{AltSy, 0, "abc"}}, false, 5 * 3 + 2 + 24, 24, false},  // Arial 8: 5 px a character
      {{{WidthSy, 60, "60"}, {HeightSy, 30, "30"}}, false, 60, 30, true},
      {{{WidthSy, 10, "10"}, {HeightSy, 10, "10"}}, true, 12, 12, true},  // a link's border
      {{{WidthSy, 10, "10"}, {HeightSy, 10, "10"}, {BorderSy, 0, "0"}}, true, 10, 10, true},
      {{{HeightSy, 40, "40"}}, false, 24, 24, false},  // a lone HEIGHT: the natural size
  };
  for (const Case& c : cases) {
    TImageObj image(0, Attributes(c.tag));
    image.DrawLogic(&document, canvas, 300, c.inLink);
    EXPECT_EQ(image.ImageWidth, c.width);
    EXPECT_EQ(image.ImageHeight, c.height);
    EXPECT_EQ(image.Known, c.known);
    // DrawLogic also records the document the image belongs to.
    EXPECT_EQ(image.ParentSectionList, &document);
  }
  // Drawn as a sunken frame round the box, less the scroll offset; the
  // drawn place is kept in document terms.
  TImageObj image(0, Attributes({{AltSy, 0, "ab"}}));
  image.DrawLogic(&document, canvas, 300, false);
  // Drawing at y 150 with a scroll offset of 100 gives y 50 on the canvas. The 2-character box
  // then runs from 10 to 46 across (2*5+2+24) and from 50 to 74 down. The text starts 24 pixels
  // in, at 34, and the frame's bottom-left corner is at 10 74.
  document.SetScrollOffset(100);
  canvas.ClearLog();
  image.Draw(canvas, 10, 150);
  EXPECT_EQ(image.DrawX, 10);
  EXPECT_EQ(image.DrawY, 150);
  const auto& log = canvas.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "ExtTextOut 34 50 clipped 10 50 46 74 \"ab\""), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "MoveTo 10 74"), log.end());
}

TEST(ImageObjList, PositionQueriesAndHitsOnTheDrawnBox) {
  FakePlatform platform;
  TSectionList document(nullptr, platform);
  auto map = std::make_unique<TMapItem>();
  map->MapName = "MAPA";
  TMapItem* mapa = map.get();
  document.MapList.push_back(std::move(map));

  TImageObjList list;
  // The first image is left-aligned and drawn inside a link, so it is bordered. The second names
  // its map in lower case, and the map was stored as MAPA.
  TImageObj* first = list.Add(std::make_unique<TImageObj>(3, Attributes({{AlignSy, 0, "left"}})));
  TImageObj* second = list.Add(std::make_unique<TImageObj>(9, Attributes({{UseMapSy, 0, "#mapa"}})));
  FakeCanvas canvas;
  first->DrawLogic(&document, canvas, 300, true);  // bordered: 26 x 26
  second->DrawLogic(&document, canvas, 300, false);
  first->Draw(canvas, 0, 0);
  second->Draw(canvas, 100, 0);

  ImageAlign align = ImageAlign::Top;
  // Each size query fills the alignment of the image at that position. A position with no image
  // gives -1.
  EXPECT_EQ(list.GetWidthAt(3, align), 26);
  EXPECT_EQ(align, ImageAlign::Left);
  EXPECT_EQ(list.GetHeightAt(9, align), 24);
  EXPECT_EQ(align, ImageAlign::Bottom);
  EXPECT_EQ(list.GetHeightAt(4, align), -1);
  EXPECT_EQ(list.FindImage(9), second);
  EXPECT_EQ(list.NextImagePos(0), 3);
  EXPECT_EQ(list.NextImagePos(4), 5);
  // No image remains after 10, and 9999 comes back.
  EXPECT_EQ(list.NextImagePos(10), 9999);

  TImageObjList::ImageHit hit;
  // A border: the picture sits 1 pixel in, and the box is 2 less.
  EXPECT_FALSE(list.PtInImage(0, 0, hit));
  EXPECT_TRUE(list.PtInImage(24, 24, hit));
  EXPECT_EQ(hit.Image, first);
  EXPECT_FALSE(list.PtInImage(25, 5, hit));
  // The second image is drawn at x 100. Hit X and Y are taken from the picture's own corner, so
  // (110, 20) becomes (10, 20). The map is found even though its name differs in case.
  EXPECT_TRUE(list.PtInImage(110, 20, hit));
  EXPECT_EQ(hit.Image, second);
  EXPECT_EQ(hit.X, 10);
  EXPECT_EQ(hit.Y, 20);
  EXPECT_EQ(hit.Pos, 9);
  EXPECT_EQ(hit.Map, mapa);
  TImageObj* image = nullptr;
  int x = 0, y = 0;
  EXPECT_TRUE(list.PtInObject(101, 1, image, x, y));
  EXPECT_EQ(image, second);
  EXPECT_EQ(x, 1);
  TUrlTarget url;
  // A map with no areas gives no URL for any point.
  EXPECT_FALSE(mapa->GetURL(5, 5, url));
}

TEST(FormControls, FormsCountControlsAndSectionsFindThemByPosition) {
  FakePlatform platform;
  TSectionList document(nullptr, platform);
  std::vector<TFormControlObj*> added;
  document.OnFormControlAdded = [&](TFormControlObj* c) { added.push_back(c); };
  ThtmlForm* form = document.AddForm(std::make_unique<ThtmlForm>(
      &document, Attributes({{MethodSy, 0, "POSTED"}, {ActionSy, 0, "/cgi"}, {TargetSy, 0, "main"}})));
  // A METHOD that begins with POST, as POSTED does, is stored as "POST". No METHOD gives "Get".
  EXPECT_EQ(form->Method, "POST");
  EXPECT_EQ(form->Action, "/cgi");
  EXPECT_EQ(form->Target, "main");
  EXPECT_EQ(ThtmlForm(&document, Attributes({})).Method, "Get");

  auto edit = std::make_unique<FakeControl>(120, 20);
  edit->SetBounds(3, 3, 120, 20);
  TFormControlObj* text = form->AddControl(std::make_unique<TFormControlObj>(
      &document, 4, Attributes({{NameSy, 0, "nome"}, {ValueSy, 0, "x"}}), std::move(edit)));
  auto box = std::make_unique<FakeControl>(13, 13);
  TFormControlObj* check =
      form->AddControl(std::make_unique<TFormControlObj>(&document, 10, Attributes({}), std::move(box)));
  check->OnBaseline = true;
  TFormControlObj* hidden = form->AddControl(std::make_unique<THiddenFormControlObj>(&document, 12, Attributes({})));
  EXPECT_EQ(text->Name, "nome");
  EXPECT_EQ(text->Value, "x");
  EXPECT_EQ(text->MyForm, form);
  // SetBounds put the control at top 3, but after AddControl its top reads -400.
  EXPECT_EQ(text->GetControl()->Top(), -400);
  // The hidden control is listed with the others but not counted, and it has no window control.
  EXPECT_EQ(form->NonHiddenCount, 2);
  EXPECT_EQ(document.FormControls, (std::vector<TFormControlObj*>{text, check, hidden}));
  EXPECT_EQ(added, document.FormControls);
  EXPECT_EQ(hidden->GetControl(), nullptr);

  // A section lists only the controls it places.
  TFormControlList list;
  list.Add(text);
  list.Add(check);
  bool onBaseline = false;
  EXPECT_EQ(list.FindControl(10), check);
  EXPECT_EQ(list.FindControl(5), nullptr);
  // Each height query also reports whether the control sits on the baseline. Position 12 holds the
  // hidden control, which this list never got, so the answer is -1.
  EXPECT_EQ(list.GetHeightAt(4, onBaseline), 20);
  EXPECT_FALSE(onBaseline);
  EXPECT_EQ(list.GetHeightAt(10, onBaseline), 13);
  EXPECT_TRUE(onBaseline);
  EXPECT_EQ(list.GetHeightAt(12, onBaseline), -1);
  EXPECT_EQ(list.GetWidthAt(4), 120);
  EXPECT_EQ(list.GetWidthAt(11), -1);
  EXPECT_EQ(list.NextControlPos(0), 4);
  EXPECT_EQ(list.NextControlPos(5), 5);
  // No control remains after 11, and 9999 comes back.
  EXPECT_EQ(list.NextControlPos(11), 9999);
}

}  // namespace
