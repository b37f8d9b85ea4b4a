// Pictures of the viewer: the image cache and its fetch, drawing with a
// mask, inline images' sizes and substitutes, and image maps.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "velk/htmlview/fake_canvas.h"
#include "velk/htmlview/fakes.h"
#include "velk/htmlview/image_cache.h"
#include "velk/htmlview/section_list.h"
#include "velk/test/gif_writer.h"
#include "velk/test/temp_folder.h"

namespace {

using namespace velk::htmlview;
using velk::imaging::Bitmap32;
using velk::imaging::Rgb;

constexpr std::uint32_t kMagenta = 0xFF00FF, kGreen = 0x00FF00, kBlue = 0x0000FF;

TAttributeList Attributes(std::vector<TAttribute> list) {
  TAttributeList a;
  for (auto& item : list) a.Add(item);
  return a;
}

void Put16(std::string& s, std::uint32_t v) { s += {static_cast<char>(v), static_cast<char>(v >> 8)}; }
void Put32(std::string& s, std::uint32_t v) { Put16(s, v & 0xFFFF), Put16(s, v >> 16); }

// A 24-bit bottom-up BMP of `pixels` (0xRRGGBB, rows from the top).
std::string Bmp(const Bitmap32& b) {
  const std::uint32_t row = (3 * b.width + 3) / 4 * 4, size = 54 + row * b.height;
  std::string s = "BM";
  Put32(s, size), Put32(s, 0), Put32(s, 54), Put32(s, 40), Put32(s, b.width), Put32(s, b.height);
  Put16(s, 1), Put16(s, 24), Put32(s, 0), Put32(s, row * b.height), Put32(s, 0), Put32(s, 0), Put32(s, 0), Put32(s, 0);
  for (int y = b.height - 1; y >= 0; --y) {
    std::string line;
    for (int x = 0; x < b.width; ++x) {
      const std::uint32_t p = b.At(x, y);
      line += {static_cast<char>(p), static_cast<char>(p >> 8), static_cast<char>(p >> 16)};
    }
    line.resize(row, '\0');
    s += line;
  }
  return s;
}

// 4 x 4: magenta but for a blue square in the middle.
Bitmap32 MagentaWithBlue() {
  Bitmap32 b(4, 4, kMagenta);
  b.At(1, 1) = b.At(2, 1) = b.At(1, 2) = b.At(2, 2) = kBlue;
  return b;
}

// A frame of a GIF written by the test writer.
velk::test::GifWriterFrame Frame(int width, int height, std::vector<std::uint8_t> pixels, int left = 0, int top = 0,
                                 int delay = 0) {
  velk::test::GifWriterFrame f;
  f.left = left, f.top = top, f.width = width, f.height = height, f.pixels = std::move(pixels);
  f.minCodeSize = 2, f.delay = delay;
  return f;
}

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override { ImageCache().Clear(); ImageCache().MaxAge = 5; }
  void TearDown() override { ImageCache().Clear(); }

  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // An image of `tag` laid out in the document with pictures on.
  std::unique_ptr<TImageObj> Laid(std::vector<TAttribute> tag, int available = 300, bool inLink = false) {
    auto image = std::make_unique<TImageObj>(0, Attributes(std::move(tag)));
    image->DrawLogic(&document, canvas, available, inLink);
    return image;
  }

  velk::test::TempFolder folder;
  FakePlatform platform;
  TSectionList document{nullptr, platform};
  FakeCanvas canvas;
};

TEST_F(Pictures, OneEntryPerNameCountsOneUserPerImageAndAgesOutAfterTheCacheCount) {
  document.ShowImages = true;
  const std::string path = Write("a.bmp", Bmp(MagentaWithBlue()));
  auto first = Laid({{SrcSy, 0, path}});
  std::string other = " " + path + " ";
  for (char& c : other) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto second = Laid({{SrcSy, 0, other}});
  ASSERT_EQ(ImageCache().Count(), 1u);
  TBitmapItem* item = ImageCache().Find(ImageCacheKey(path));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Users, 2);
  EXPECT_EQ(first->Image, second->Image);
  EXPECT_EQ(first->Image->Width(), 4);

  first.reset();
  second.reset();  // its name in another case, with blanks: still this entry
  EXPECT_EQ(item->Users, 0);
  for (int load = 1; load <= 5; ++load) {
    ImageCache().BumpAndCheck();
    EXPECT_EQ(ImageCache().Count(), 1u) << "after load " << load;
  }
  ImageCache().BumpAndCheck();
  EXPECT_EQ(ImageCache().Count(), 0u);
}

TEST_F(Pictures, CacheCountFreesOnlyUnusedEntriesOlderThanIt) {
  document.ShowImages = true;
  auto used = Laid({{SrcSy, 0, Write("u.bmp", Bmp(MagentaWithBlue()))}});
  auto gone = Laid({{SrcSy, 0, Write("g.bmp", Bmp(MagentaWithBlue()))}});
  gone.reset();
  for (int i = 0; i < 3; ++i) ImageCache().BumpAndCheck();
  ImageCache().SetCacheCount(2);
  EXPECT_EQ(ImageCache().Count(), 1u);
  EXPECT_EQ(ImageCache().MaxAge, 2);
  EXPECT_NE(ImageCache().Find(ImageCacheKey(used->Source)), nullptr);
  // Handing an entry out makes it young again.
  bool pending = false, fromCache = false;
  std::uint8_t transparent = 0;
  Picture* mask = nullptr;
  EXPECT_NE(document.GetTheBitmap(used->Source, transparent, mask, pending, fromCache), nullptr);
  EXPECT_TRUE(fromCache);
  EXPECT_EQ(ImageCache().Find(ImageCacheKey(used->Source))->Age, 0);
  ImageCache().DecUsage(used->Source);
}

TEST_F(Pictures, BadPicturesShowTheErrorImageAndCacheNothing) {
  document.ShowImages = true;
  Bitmap32 one(2, 2, kBlue);
  std::string jpeg;
  {
    // Any JPEG start cut short: the decoder refuses it.
    jpeg = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    jpeg.resize(200, '\x55');
  }
  velk::test::GifWriterFile gif = velk::test::Screen(2, 2, {{0, 0, 0}, {255, 255, 255}});
  gif.frames.push_back(Frame(2, 2, {0, 1, 1, 0}));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"p.png", std::string("\x89PNG\r\n\x1A\n", 8) + std::string(40, '\0')},
      {"gif.bmp", velk::test::WriteGif(gif)},  // a GIF file goes to the GIF reader only when named .gif
      {"cut.jpg", jpeg},
      {"short.bmp", Bmp(one).substr(0, 30)},
      {"one.bmp", "B"},
      {"empty.gif", ""},
  };
  for (const auto& c : cases) {
    auto image = Laid({{SrcSy, 0, Write(c.name, c.bytes)}, {AltSy, 0, "x"}});
    EXPECT_EQ(image->Image, &ErrorImage()) << c.name;
    EXPECT_EQ(image->Mask, &ErrorMask()) << c.name;
    EXPECT_EQ(image->Transparent, 1) << c.name;
  }
  auto missing = Laid({{SrcSy, 0, (folder / "nada.bmp").string()}});
  EXPECT_EQ(missing->Image, &ErrorImage());
  EXPECT_EQ(ImageCache().Count(), 0u);
}

TEST_F(Pictures, AnImageThatTookNoReferenceGivesNoneBack) {
  document.ShowImages = true;
  const std::string path = Write("a.bmp", Bmp(MagentaWithBlue()));
  auto user = Laid({{SrcSy, 0, path}});
  // Never laid out (no reference), then laid out with pictures off: neither
  // may take a user from the entry another image holds.
  { TImageObj unlaid(0, Attributes({{SrcSy, 0, path}})); }
  document.ShowImages = false;
  { Laid({{SrcSy, 0, path}}); }
  EXPECT_EQ(ImageCache().Find(ImageCacheKey(path))->Users, 1);
}

TEST_F(Pictures, TheImageRequestHandlerGivesStreamsAndPendingImages) {
  document.ShowImages = true;
  velk::test::GifWriterFile file = velk::test::Screen(4, 3, {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
  // One frame, off the screen's corner: the picture keeps the offset.
  file.frames.push_back(Frame(2, 2, {1, 2, 3, 1}, 2, 1));
  ImageStream gifStream{velk::test::WriteGif(file)};
  ImageStream bmpStream{Bmp(MagentaWithBlue())};
  std::vector<std::string> asked;
  document.OnImageRequest = [&](const std::string& name, const ImageStream*& stream) {
    asked.push_back(name);
    stream = name == "wait.gif" ? &WaitStream() : name == "pic.bmp" ? &bmpStream : name == "none" ? nullptr : &gifStream;
  };
  auto gif = Laid({{SrcSy, 0, "any.name"}});  // the signature decides, not the name
  auto* picture = dynamic_cast<BitmapPicture*>(gif->Image);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->Width(), 4);
  EXPECT_EQ(picture->Pixels.At(2, 1), 0xFF0000u);
  EXPECT_EQ(picture->Pixels.At(3, 2), 0xFF0000u);
  EXPECT_EQ(picture->Pixels.At(3, 1), 0x00FF00u);
  EXPECT_EQ(picture->Pixels.At(0, 0), 0u);

  auto bmp = Laid({{SrcSy, 0, "pic.bmp"}});
  EXPECT_EQ(bmp->Image->Width(), 4);
  auto none = Laid({{SrcSy, 0, "none"}});
  EXPECT_EQ(none->Image, &ErrorImage());

  auto waiting = Laid({{SrcSy, 0, "wait.gif"}});
  auto again = Laid({{SrcSy, 0, "WAIT.GIF"}});  // already pending: the handler is not asked again
  EXPECT_EQ(waiting->Image, &PlaceholderImage());
  EXPECT_EQ(again->Image, &PlaceholderImage());
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "wait.gif"), 1);
  ASSERT_EQ(document.PendingImages.size(), 2u);
  EXPECT_EQ(document.PendingImages[1].Name, "WAIT.GIF");
  EXPECT_EQ(ImageCacheKey(document.PendingImages[0].Name), "WAIT.GIF");
}

TEST_F(Pictures, TransparentDrawingMasksACopyAndLeavesTheCachedPictureAlone) {
  document.ShowImages = true;
  const std::string path = Write("t.bmp", Bmp(MagentaWithBlue()));
  auto image = Laid({{SrcSy, 0, path}, {TranspSy, 0, ""}, {WidthSy, 2, "2"}, {HeightSy, 2, "2"}});
  ASSERT_NE(image->Mask, nullptr);
  EXPECT_EQ(ImageCache().Find(ImageCacheKey(path))->TransparentKind, 1);

  Bitmap32 screen(6, 6, kGreen);
  canvas.Target = &screen;
  image->Draw(canvas, 1, 1);  // half size: 2 x 2 at (1, 1)
  EXPECT_EQ(screen.At(1, 1), kGreen);  // magenta corner: the green shows
  EXPECT_EQ(screen.At(2, 2), kBlue);
  EXPECT_EQ(screen.At(0, 0), kGreen);
  EXPECT_EQ(screen.At(3, 3), kGreen);  // outside the picture

  // A later plain image of the same name draws the cached picture unchanged.
  auto plain = Laid({{SrcSy, 0, path}});
  Bitmap32 again(4, 4, kGreen);
  canvas.Target = &again;
  plain->Transparent = 0;
  plain->Draw(canvas, 0, 0);
  EXPECT_EQ(again.At(0, 0), kMagenta);
  EXPECT_EQ(again.At(1, 1), kBlue);
}

TEST_F(Pictures, ATranspImageAddsAMaskToAnEntryCachedWithoutOne) {
  document.ShowImages = true;
  const std::string path = Write("t.bmp", Bmp(MagentaWithBlue()));
  auto plain = Laid({{SrcSy, 0, path}});
  EXPECT_EQ(plain->Mask, nullptr);
  auto transp = Laid({{SrcSy, 0, path}, {TranspSy, 0, ""}});
  ASSERT_NE(transp->Mask, nullptr);
  auto* mask = dynamic_cast<BitmapPicture*>(transp->Mask);
  EXPECT_EQ(mask->Pixels.At(0, 3), velk::imaging::kWhite);
  EXPECT_EQ(mask->Pixels.At(1, 1), 0u);
}

TEST_F(Pictures, SizesFromTheTagAndTheNaturalSize) {
  document.ShowImages = true;
  Bitmap32 wide(40, 20, kBlue);
  const std::string path = Write("w.bmp", Bmp(wide));
  const struct {
    std::vector<TAttribute> tag;
    int width, height;
    bool known;
  } cases[] = {
      {{}, 40, 20, true},
      {{{WidthSy, 80, "80"}}, 80, 40, true},
      {{{HeightSy, 10, "10"}}, 20, 10, true},
      {{{HeightSy, 0, "0"}, {WidthSy, 7, "7"}}, 7, 1, true},
      {{{WidthSy, 50, "50%"}}, 150, 20, false},  // of the 300 available
      {{{WidthSy, 150, "150%"}}, 40, 20, true},  // ignored
      {{{WidthSy, -30, "-30"}, {HeightSy, -5, "-5"}}, 40, 20, true},  // negative: absent
      {{{WidthSy, 2000000000, "2000000000"}}, 20000, 10000, true},
  };
  for (const auto& c : cases) {
    auto tag = c.tag;
    tag.push_back({SrcSy, 0, path});
    auto image = Laid(tag);
    EXPECT_EQ(image->ObjWidth, c.width) << c.tag.size();
    EXPECT_EQ(image->ObjHeight, c.height);
    EXPECT_EQ(image->Known, c.known);
  }
  // A percentage follows the available width at every layout, also one
  // first laid out with pictures off (with a height, or without) and then
  // with them on.
  auto half = Laid({{SrcSy, 0, path}, {WidthSy, 50, "50%"}});
  half->DrawLogic(&document, canvas, 100, false);
  EXPECT_EQ(half->ObjWidth, 50);
  for (const bool withHeight : {true, false}) {
    document.ShowImages = false;
    std::vector<TAttribute> tag{{SrcSy, 0, path}, {WidthSy, 50, "50%"}};
    if (withHeight) tag.push_back({HeightSy, 30, "30"});
    auto off = Laid(tag, 300);
    EXPECT_EQ(off->ObjWidth, 150) << withHeight;
    off->DrawLogic(&document, canvas, 200, false);
    EXPECT_EQ(off->ObjWidth, 100) << withHeight;
    document.ShowImages = true;
    off->DrawLogic(&document, canvas, 400, false);
    EXPECT_EQ(off->ObjWidth, 200) << withHeight;
    EXPECT_EQ(off->ObjHeight, withHeight ? 30 : 20);
    off->DrawLogic(&document, canvas, 120, false);
    EXPECT_EQ(off->ObjWidth, 60) << withHeight;
  }
}

TEST_F(Pictures, SubstitutesWithAltTextBordersAndFrames) {
  // Pictures off: the placeholder inset in a frame of 24, widened for ALT.
  auto frame = Laid({{SrcSy, 0, "x.bmp"}});
  EXPECT_EQ(frame->ImageWidth, 24);
  EXPECT_EQ(frame->ImageHeight, 24);
  auto alt = Laid({{SrcSy, 0, "x.bmp"}, {AltSy, 0, "Foto"}});
  canvas.SetFont({"Arial", 8});
  EXPECT_EQ(alt->ObjWidth, canvas.TextExtent("Foto").Width + 26);

  document.HotSpotColor = 0x0000FF;
  auto linked = Laid({{SrcSy, 0, "x.bmp"}}, 300, true);
  auto bare = Laid({{SrcSy, 0, "x.bmp"}, {BorderSy, 0, "0"}}, 300, true);
  EXPECT_EQ(linked->ImageWidth, 26);
  EXPECT_EQ(bare->ImageWidth, 24);
  canvas.ClearLog();
  linked->Draw(canvas, 10, 20);
  const auto& log = canvas.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "SetPen 0x0000FF 1"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Rectangle 10 20 36 46"), log.end());
  // The placeholder one pixel in for the border and 4 more for the substitute.
  EXPECT_NE(std::find(log.begin(), log.end(), "StretchPixels 16x16 copy 15 25 31 41"), log.end());
  canvas.ClearLog();
  bare->Draw(canvas, 10, 20);
  for (const std::string& line : canvas.Log()) EXPECT_EQ(line.find("Rectangle"), std::string::npos) << line;

  // Too small to hold the substitute picture: only the frame.
  auto small = Laid({{SrcSy, 0, "x.bmp"}, {WidthSy, 10, "10"}, {HeightSy, 10, "10"}});
  canvas.ClearLog();
  small->Draw(canvas, 0, 0);
  for (const std::string& line : canvas.Log()) EXPECT_EQ(line.find("StretchPixels"), std::string::npos) << line;
  EXPECT_EQ(small->DrawX, TImageObj::kNotDrawn);
}

TEST_F(Pictures, AnUndrawnImageIsNeverHit) {
  TImageObjList list;
  list.Add(std::make_unique<TImageObj>(0, Attributes({{WidthSy, 10, "10"}, {HeightSy, 10, "10"}})))
      ->DrawLogic(&document, canvas, 300, false);
  TImageObjList::ImageHit hit;
  EXPECT_FALSE(list.PtInImage(0, 0, hit));
  EXPECT_FALSE(list.PtInImage(5, 5, hit));
}

TEST_F(Pictures, AnAnimatedGifFromTheCacheGetsAPrivateCopy) {
  document.ShowImages = true;
  velk::test::GifWriterFile file = velk::test::Screen(2, 2, {{0, 0, 0}, {255, 255, 255}});
  file.frames.push_back(Frame(2, 2, {0, 1, 1, 0}, 0, 0, 10));
  file.frames.push_back(Frame(2, 2, {1, 0, 0, 1}, 0, 0, 10));
  const std::string path = Write("anim.gif", velk::test::WriteGif(file));
  auto first = Laid({{SrcSy, 0, path}});
  auto second = Laid({{SrcSy, 0, path}});
  ASSERT_NE(dynamic_cast<GifPicture*>(first->Image), nullptr);
  EXPECT_EQ(first->Image, ImageCache().Find(ImageCacheKey(path))->Pic.get());
  EXPECT_NE(second->Image, first->Image);
  EXPECT_EQ(second->Image, second->OwnGif.get());
  ASSERT_EQ(document.AnimatedImages.size(), 2u);
  EXPECT_EQ(ImageCache().Find(ImageCacheKey(path))->Users, 2);
}

TEST_F(Pictures, TheBackgroundPictureIsTiledFromTheDocumentsTop) {
  Bitmap32 tile(2, 2, kBlue);
  tile.At(0, 0) = kMagenta;
  document.BackgroundImageName = Write("fundo.bmp", Bmp(tile));
  Bitmap32 screen(5, 5, kGreen);
  canvas.Target = &screen;
  document.DrawBackground(canvas, {0, 0, 5, 5}, 0);
  EXPECT_EQ(screen.At(0, 0), kGreen);  // pictures off: none
  document.ShowImages = true;
  document.BackgroundTried = false;
  document.SetScrollOffset(1);
  document.DrawBackground(canvas, {0, 0, 5, 5}, -1);
  // Scrolled 1 down and 1 right: the tiles' corners fall on odd rows and columns.
  EXPECT_EQ(screen.At(1, 1), kMagenta);
  EXPECT_EQ(screen.At(3, 3), kMagenta);
  EXPECT_EQ(screen.At(0, 0), kBlue);
  EXPECT_EQ(screen.At(4, 4), kBlue);
  EXPECT_EQ(screen.At(2, 1), kBlue);
}

// A transparent animation on a tiled page: its transparent pixels show the
// tiles that the page's own background paint puts there, where it is drawn,
// scrolled or not, and after the page scrolls under it.
TEST_F(Pictures, ATransparentAnimationShowsThePagesTilesBehindIt) {
  document.ShowImages = true;
  // 3 x 2 tiles of six colours: any shift across or down shows.
  Bitmap32 tile(3, 2);
  for (int i = 0; i < 6; ++i) tile.pixels[i] = 0x101010u * (i + 1);
  document.BackgroundImageName = Write("fundo.bmp", Bmp(tile));
  document.SetBackground(FromHtmlRgb(0xFFFF00));
  // 4 x 4, disposal 1, index 2 transparent: a red cross in frame 1, a
  // green corner added by frame 2.
  velk::test::GifWriterFile file = velk::test::Screen(4, 4, {{255, 0, 0}, {0, 255, 0}, {0, 0, 0}, {0, 0, 0}});
  auto first = Frame(4, 4, {2, 0, 2, 2, 0, 0, 0, 2, 2, 0, 2, 2, 2, 2, 2, 2}, 0, 0, 10);
  auto second = Frame(1, 1, {1}, 3, 3, 10);
  first.transparent = second.transparent = 2;
  first.disposal = second.disposal = 1;
  file.frames = {first, second};
  auto image = Laid({{SrcSy, 0, Write("anim.gif", velk::test::WriteGif(file))}});
  auto* gif = dynamic_cast<GifPicture*>(image->Image);
  ASSERT_NE(gif, nullptr);
  const std::uint32_t red = 0xFF0000;

  const struct {
    int scroll, xOrigin, x, yTop;
  } cases[] = {{0, 0, 5, 3}, {1, 0, 5, 3}, {5, -2, 4, 7}, {0, -1, 6, 2}};
  for (const auto& c : cases) {
    document.SetScrollOffset(c.scroll);
    Bitmap32 page(14, 12, kGreen), expected(14, 12, kGreen);
    canvas.Target = &expected;
    document.DrawBackground(canvas, {0, 0, 14, 12}, c.xOrigin);
    canvas.Target = &page;
    document.DrawBackground(canvas, {0, 0, 14, 12}, c.xOrigin);
    image->Draw(canvas, c.x, c.yTop);
    const int top = c.yTop - c.scroll;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool opaque = file.frames[0].pixels[y * 4 + x] == 0;
        EXPECT_EQ(page.At(c.x + x, top + y), opaque ? red : expected.At(c.x + x, top + y))
            << "scroll " << c.scroll << " origin " << c.xOrigin << " at " << x << "," << y;
      }
  }
  // The next frame keeps the tiles under what stays transparent.
  gif->Gif().SetCurrentFrame(2);
  document.SetScrollOffset(0);
  Bitmap32 page(14, 12, kGreen), expected(14, 12, kGreen);
  canvas.Target = &expected;
  document.DrawBackground(canvas, {0, 0, 14, 12}, 0);
  canvas.Target = &page;
  image->Draw(canvas, 5, 8);
  EXPECT_EQ(page.At(8, 11), 0x00FF00u);
  EXPECT_EQ(page.At(5, 8), expected.At(5, 8));
  EXPECT_EQ(page.At(8, 8), expected.At(8, 8));
  EXPECT_EQ(page.At(6, 8), red);

  // Inside a table cell of its own colour the cell's colour lies behind it.
  TCell cell(&document);
  cell.HasBackground = true;
  cell.Background = FromHtmlRgb(0x0000FF);
  image->Cell = &cell;
  Bitmap32 inCell(14, 12, kGreen);
  canvas.Target = &inCell;
  image->Draw(canvas, 2, 6);
  EXPECT_EQ(inCell.At(2, 6), kBlue);
  EXPECT_EQ(inCell.At(3, 6), red);

  // Without a background picture, the page's colour.
  document.BackgroundImageName.clear();
  document.BackgroundBitmap = nullptr;
  image->Cell = &document;
  Bitmap32 plain(14, 12, kGreen);
  canvas.Target = &plain;
  image->Draw(canvas, 2, 7);
  EXPECT_EQ(plain.At(2, 7), 0xFFFF00u);
}

TAttributeList Area(const char* shape, const char* coords, const char* href) {
  TAttributeList a;
  a.Add({ShapeSy, 0, shape});
  a.Add({CoordsSy, 0, coords});
  if (href) a.Add({HrefSy, 0, href}), a.Add({TargetSy, 0, "quadro"});
  else a.Add({NoHrefSy, 0, ""});
  return a;
}

TEST(ImageMap, TheFirstAreaHoldingThePointDecides) {
  TMapItem map;
  map.AddArea(Area("circle", "50,50,10", "c.htm"));
  map.AddArea(Area("rect", "0,0,100,100", nullptr));
  map.AddArea(Area("RECTANGLE", "0,0,200,200", "r.htm"));
  map.AddArea(Area("rect", "300,300", "dropped.htm"));  // too few numbers
  map.AddArea(Area("polygon", " 300 , 300 ,400,300, 300,400 ", "p.htm"));
  EXPECT_EQ(map.Areas.size(), 4u);
  const struct {
    int x, y;
    const char* url;
  } cases[] = {{60, 50, "c.htm"}, {40, 40, nullptr}, {50, 40, "c.htm"}, {61, 50, nullptr}, {150, 150, "r.htm"},
               {200, 200, "r.htm"}, {201, 200, nullptr}, {310, 310, "p.htm"}, {390, 390, nullptr}};
  for (const auto& c : cases) {
    TUrlTarget url;
    EXPECT_EQ(map.GetURL(c.x, c.y, url), c.url != nullptr) << c.x << "," << c.y;
    if (c.url) {
      EXPECT_EQ(url.Url, c.url);
      EXPECT_EQ(url.Target, "quadro");
    }
  }
}

TEST(ImageMap, CoordsReadWithBlanksRoundEachNumber) {
  TMapItem map;
  map.AddArea(Area("rect", "10, 20, 30, 40", "a.htm"));
  map.AddArea(Area("circ", "5,5,x", "b.htm"));  // not a number: 0, a circle of radius 0
  TUrlTarget url;
  EXPECT_TRUE(map.GetURL(20, 30, url));
  EXPECT_EQ(url.Url, "a.htm");
  EXPECT_FALSE(map.GetURL(31, 30, url));
  EXPECT_TRUE(map.GetURL(5, 5, url));
  EXPECT_EQ(url.Url, "b.htm");
}

}  // namespace
