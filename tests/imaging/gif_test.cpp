// The GIF reader: LZW on files of our writer, damaged files, the block
// structure, the animation clock, composing and disposing, drawing, copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velk/test/gif_writer.h"
#include "velk/imaging/gif.h"
#include "velk/test/fuzz_entry.h"

namespace {

using namespace velk::imaging;
using velk::test::GifWriterFile;
using velk::test::GifWriterFrame;
using velk::test::NoisePixels;
using velk::test::RampTable;
using velk::test::Screen;
using velk::test::WriteGif;

// Only the size, the indices and a minimum code size of 2 are set; the other writer fields keep
// their defaults until a caller changes them.
GifWriterFrame Frame(int w, int h, std::vector<std::uint8_t> pixels) {
  GifWriterFrame f;
  f.width = w, f.height = h, f.pixels = std::move(pixels), f.minCodeSize = 2;
  return f;
}

// Keeps only the image from LoadGif. A null pointer means the file was refused, which the
// damaged-data cases compare with their read flag.
std::unique_ptr<GifImage> Load(const std::string& bytes) { return LoadGif(bytes).image; }

// Each case writes one frame with the test writer and requires the decoder to return exactly the
// indices written. The cases cover small and large code sizes, a table left full without a clear,
// one-byte sub-blocks, and interlaced heights that leave some of the four passes empty.
TEST(GifLzw, DecodesWhatTheWriterEncoded) {
  const struct {
    const char* name;
    int width, height, colours, minCode;
    bool interlaced = false;
    int subBlock = 255;
    bool clearWhenFull = true;
  } cases[] = {
      {"min code 2", 37, 23, 4, 2},
      {"min code 8, cleared when full", 120, 90, 256, 8},
      {"full table without clear", 150, 100, 64, 6, false, 255, false},
      {"1-byte sub-blocks", 31, 17, 32, 5, false, 1},
      {"interlaced height 19", 7, 19, 16, 4, true},
      {"interlaced height 1", 7, 1, 16, 4, true},
      {"interlaced height 2", 7, 2, 16, 4, true},
      {"interlaced height 3", 7, 3, 16, 4, true},
      {"interlaced height 5", 7, 5, 16, 4, true},
      {"interlaced height 9", 7, 9, 16, 4, true},
      {"single pixel", 1, 1, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GifWriterFile file = Screen(c.width, c.height, RampTable(c.colours));
    GifWriterFrame f = Frame(c.width, c.height, NoisePixels(c.width * c.height, c.colours, c.width));
    f.minCodeSize = c.minCode, f.interlaced = c.interlaced, f.subBlock = c.subBlock;
    f.clearWhenFull = c.clearWhenFull;
    file.frames.push_back(f);
    auto gif = Load(WriteGif(file));
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->Frames().size(), 1u);
    EXPECT_EQ(gif->Frames()[0].indices, f.pixels);
  }
}

// Codes written by hand, least significant bit first, in 3-bit codes.
std::string ThreeBitCodes(std::initializer_list<int> codes) {
  // Codes must be below 8 and the packed data under 256 bytes, because everything goes into one
  // sub-block with a one-byte length.
  std::string data;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (int c : codes) {
    buffer |= static_cast<std::uint32_t>(c) << bits;
    // Each code is ORed in above the bits still pending, and a byte is emitted whenever eight or
    // more are held. For {4, 1, 5}: 4 | 1<<3 = 12 with 6 bits held; 5<<6 then makes 332 with 9
    // bits, so 0x4C goes out and one bit of value 1 remains.
    for (bits += 3; bits >= 8; bits -= 8, buffer >>= 8) data.push_back(static_cast<char>(buffer & 0xFF));
  }
  // The remaining bits fill the last byte from its low end, giving 0x01 in that example.
  if (bits) data.push_back(static_cast<char>(buffer));
  // Prefixes the sub-block length and appends the zero terminator, so {4, 1, 5} becomes 02 4C 01
  // 00. With minimum code size 2, code 4 is clear and code 5 is end of information.
  return std::string(1, static_cast<char>(data.size())) + data + '\0';
}

// A 4x2 screen with a 4-colour table and one image of `w` x `h` whose data
// are `lzw` (minimum code size byte included).
std::string HandMade(int w, int h, const std::string& lzw, int packed = 0) {
  // This is the header and logical screen: 4 x 2 little-endian, then packed 0x81 for a global
  // table of 2^(1+1) = 4 colours, background 0 and no aspect ratio.
  std::string s("GIF89a\x04\x00\x02\x00\x81\x00\x00", 13);
  // The four table colours are black, red, green and blue.
  s += std::string("\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF", 12);
  s += ',';
  // The image descriptor after the ',' separator: left and top are 0, then the caller's width and
  // height, each a little-endian 16-bit value.
  velk::test::PutU16(s, 0), velk::test::PutU16(s, 0), velk::test::PutU16(s, w), velk::test::PutU16(s, h);
  // A packed byte of 0 means no local table and no interlacing.
  s.push_back(static_cast<char>(packed));
  // The data end with the ';' trailer.
  return s + lzw + ";";
}

TEST(GifLzw, DamagedDataEndsTheFrameOrIsRefused) {
  // The good file is an 8 x 8 frame of four colours; cutting it supplies the truncation cases.
  GifWriterFile good = Screen(8, 8, RampTable(4));
  good.frames.push_back(Frame(8, 8, NoisePixels(64, 4, 7)));
  const std::string whole = WriteGif(good);

  // Height 3, interlaced, with data for eight rows: rows 0, 2, 1 only.
  GifWriterFile interlaced = good;
  interlaced.frames[0].height = 3, interlaced.frames[0].interlaced = true, interlaced.frames[0].rawOrder = true;
  // tooManyFrames holds 300 frames of 2 x 2, and its case expects the reader to keep 256.
  std::string tooManyFrames;
  {
    GifWriterFile many = Screen(2, 2, RampTable(4));
    for (int i = 0; i < 300; ++i) many.frames.push_back(Frame(2, 2, NoisePixels(4, 4, i)));
    tooManyFrames = WriteGif(many);
  }
  const struct {
    const char* name;
    std::string bytes;
    bool read;
    std::size_t frames = 0;
    std::vector<std::uint8_t> pixels = {};  // frame 1's, when given
  } cases[] = {
      {"a 1-byte file", "G", false},
      {"header only", "GIF89a", false},
      {"minimum code size 0", HandMade(4, 2, std::string("\x00\x01\xAA\x00", 4)), true, 1},
      {"minimum code size 12", HandMade(4, 2, std::string("\x0C\x01\xAA\x00", 4)), false},
      {"minimum code size 255", HandMade(4, 2, std::string("\xFF\x01\xAA\x00", 4)), false},
      {"a 65535 x 65535 frame", HandMade(65535, 65535, "\x02" + ThreeBitCodes({4, 1, 5})), false},
      {"a 0 x 0 frame", HandMade(0, 0, "\x02" + ThreeBitCodes({4, 1, 5})), false},
      // After clear and 1 the next free code is 6: 7 cannot be decoded.
      {"a code above the next free one", HandMade(4, 2, "\x02" + ThreeBitCodes({4, 1, 7, 2, 2, 5})), true, 1,
       {1, 0, 0, 0, 0, 0, 0, 0}},
      {"the code equal to the next free one", HandMade(4, 2, "\x02" + ThreeBitCodes({4, 1, 6, 2, 5})), true, 1,
       {1, 1, 1, 2, 0, 0, 0, 0}},
      {"no clear code first", HandMade(4, 2, "\x02" + ThreeBitCodes({3, 3, 5})), true, 1, {3, 3, 0, 0, 0, 0, 0, 0}},
      {"cut inside the data", whole.substr(0, whole.size() - 12), true, 1},
      {"cut in the image descriptor", whole.substr(0, 13 + 12 + 8 + 5), false},
      {"interlaced height 3 with rows to spare", WriteGif(interlaced), true, 1},
      {"300 frames", tooManyFrames, true, 256},
      {"an unknown extension after a frame", whole.substr(0, whole.size() - 1) + "\x21\x42\x01\x00\x00", true, 1},
  };
  // Each case must be read or refused as its flag says. A file that is read must have the expected
  // frame count and, where pixels are given, those indices in frame 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto gif = Load(c.bytes);
    ASSERT_EQ(static_cast<bool>(gif), c.read);
    if (!gif) continue;
    EXPECT_EQ(gif->Frames().size(), c.frames);
    if (!c.pixels.empty()) {
      EXPECT_EQ(gif->Frames()[0].indices, c.pixels);
    }
  }
  // The cut file keeps its decoded rows and zeros after them (never what
  // the memory held before).
  auto cut = Load(cases[10].bytes);
  // cases[10] is "cut inside the data" and cases[12] below is the interlaced file, so reordering
  // the table silently changes what these checks look at.
  ASSERT_TRUE(cut);
  const auto& px = cut->Frames()[0].indices;
  // In the 8 x 8 frame the first 8 indices are its first row, which must match what was written;
  // the last 8 are the last row, which must be all zero.
  EXPECT_TRUE(std::equal(px.begin(), px.begin() + 8, good.frames[0].pixels.begin()));
  EXPECT_EQ(px.back(), 0);
  EXPECT_EQ(std::vector<std::uint8_t>(px.end() - 8, px.end()), std::vector<std::uint8_t>(8, 0));
  // Those rows are opaque even when index 0 is the transparent one.
  GifWriterFile clear = good;
  // This is the same cut with index 0 transparent. In masks, 0 marks an opaque pixel and kWhite a
  // transparent one, as the compose tests show.
  clear.frames[0].transparent = 0;
  const std::string clearBytes = WriteGif(clear);
  auto cutClear = Load(clearBytes.substr(0, clearBytes.size() - 12));
  ASSERT_TRUE(cutClear);
  EXPECT_EQ(cutClear->Frames()[0].mask.back(), 0);
  // The interlaced one: row 0 from the first row of data, row 2 from the
  // second, row 1 from the third.
  auto il = Load(cases[12].bytes);
  ASSERT_TRUE(il);
  const auto& src = good.frames[0].pixels;
  // With rows of eight, data row 0 goes to offset 0, data row 1 to offset 16 (row 2) and data row
  // 2 to offset 8 (row 1). The interlace passes start at rows 0, 4, 2 and 1 and step by 8, 8, 4
  // and 2, so for height 3 only rows 0, then 2, then 1 exist.
  const std::vector<std::uint8_t> expected = [&] {
    std::vector<std::uint8_t> v(24);
    std::copy(src.begin(), src.begin() + 8, v.begin());
    std::copy(src.begin() + 8, src.begin() + 16, v.begin() + 16);
    std::copy(src.begin() + 16, src.begin() + 24, v.begin() + 8);
    return v;
  }();
  EXPECT_EQ(il->Frames()[0].indices, expected);
}

TEST(GifParse, BlocksAndFrameFields) {
  // The fourth argument is the loop count, which LoopCount reads back as 7.
  GifWriterFile file = Screen(5, 4, RampTable(4), 7);
  file.frames.push_back(Frame(5, 4, NoisePixels(20, 4, 1)));
  // A delay of 25 hundredths of a second is read back as 250 ms.
  file.frames.back().delay = 25, file.frames.back().disposal = 3, file.frames.back().transparent = 2;
  GifWriterFrame second = Frame(3, 3, NoisePixels(9, 8, 2));
  // The second frame sits at (4, 6) with a size of 3 x 3, outside the 5 x 4 screen, so the reader
  // grows the image to 7 x 9.
  second.left = 4, second.top = 6, second.disposal = 5, second.localTable = RampTable(8), second.minCodeSize = 3;
  file.frames.push_back(second);
  std::string bytes = WriteGif(file);
  // A comment and a plain-text block before the second frame.
  const std::size_t at = bytes.find("\x21\xF9", bytes.find(','));
  // Inserts a comment extension with sub-blocks "abc" and "de", then a plain-text extension with a
  // 12-byte block and its terminator. The comment text is joined and given to the frame that
  // follows.
  bytes.insert(at, std::string("\x21\xFE\x03" "abc\x02" "de\x00\x21\x01\x0C", 13) + std::string(12, 'x') + '\0');

  GifLoad load = LoadGif(bytes);
  ASSERT_TRUE(load.image);
  const GifImage& gif = *load.image;
  EXPECT_FALSE(load.notAnimated);
  EXPECT_EQ(gif.LoopCount(), 7);
  EXPECT_EQ(gif.Width(), 7);   // grown to 4 + 3
  EXPECT_EQ(gif.Height(), 9);  // and 6 + 3
  EXPECT_EQ(gif.GlobalBits(), 3);
  EXPECT_TRUE(gif.IsTransparent());
  const GifFrame& f1 = gif.Frames()[0];
  EXPECT_EQ(f1.delay, 250);
  EXPECT_EQ(f1.disposal, 3);
  EXPECT_EQ(f1.transparentIndex, 2);
  EXPECT_EQ(f1.transparentColour, RampTable(4)[2]);
  EXPECT_FALSE(f1.hasLocalTable);
  const GifFrame& f2 = gif.Frames()[1];
  EXPECT_EQ(f2.disposal, 2);  // 4 to 7 count as 2
  EXPECT_EQ(f2.localBits, 3);
  EXPECT_EQ(f2.comment, "abcde");
  EXPECT_EQ(f2.indices, second.pixels);
  EXPECT_EQ(f2.colours[5], RampTable(8)[5]);

  // A scan decodes nothing; a single frame is "not animated".
  GifImage scan;
  // Passing true reads the block structure without decoding: frame indices stay empty and nothing
  // is composed.
  ASSERT_TRUE(scan.Read(bytes, true));
  EXPECT_TRUE(scan.Frames()[1].indices.empty());
  EXPECT_TRUE(scan.Composed().Empty());
  EXPECT_TRUE(scan.FirstBitmap().Empty());
  // Removing the second frame leaves one, which LoadGif reports as not animated.
  file.frames.pop_back();
  EXPECT_TRUE(LoadGif(WriteGif(file)).notAnimated);
}

TEST(GifParse, ViewerPaletteRewritesIndices) {
  // With a viewer palette, the frame's colours are replaced by that palette and all 256 entries
  // count as used. The indices are remapped too: the two screen colours become entries 249 and
  // 225.
  GifWriterFile file = Screen(2, 1, {{250, 0, 0}, {134, 136, 135}});
  file.frames.push_back(Frame(2, 1, {0, 1}));
  const Palette viewer = MakeViewerPalette();
  auto gif = LoadGif(WriteGif(file), &viewer).image;
  ASSERT_TRUE(gif);
  const GifFrame& f = gif->Frames()[0];
  EXPECT_EQ(f.colours, viewer);
  EXPECT_EQ(f.coloursUsed, 256);
  EXPECT_EQ(f.indices, (std::vector<std::uint8_t>{249, 225}));
}

// Three 4x4 frames of one colour each with the given delay (hundredths).
std::unique_ptr<GifImage> ThreeFrames(int loop, int delay = 10) {
  // The frames are filled with indices 1, 2 and 3 of a ramp table, and a loop of -1 writes no loop
  // extension. SetVisible(true) lets Draw paint.
  GifWriterFile file = Screen(4, 4, RampTable(4), loop);
  for (std::uint8_t c = 1; c <= 3; ++c) {
    file.frames.push_back(Frame(4, 4, std::vector<std::uint8_t>(16, c)));
    file.frames.back().delay = delay;
  }
  auto gif = Load(WriteGif(file));
  gif->SetVisible(true);
  return gif;
}

TEST(GifAnimation, HoldsFrameOnePlaysPassesAndStops) {
  {  // no loop extension: one pass, frame 1 held an extra interval
    // Started at 1000 with a delay of 10 hundredths, the interval is 100 ms. At 1100 frame 1 is
    // held once more, so frame 2 comes at 1200 and frame 3 at 1300. At 1400 the single pass ends
    // with frame 3 shown and Animate false.
    auto gif = ThreeFrames(-1);
    gif->SetAnimate(true, 1000);
    EXPECT_EQ(gif->Interval(), 100u);
    EXPECT_FALSE(gif->CheckTime(1099));
    EXPECT_FALSE(gif->CheckTime(1100));  // only re-arms
    EXPECT_EQ(gif->CurrentFrame(), 1);
    EXPECT_TRUE(gif->CheckTime(1200));
    EXPECT_EQ(gif->CurrentFrame(), 2);
    EXPECT_TRUE(gif->CheckTime(1300));
    EXPECT_EQ(gif->CurrentFrame(), 3);
    EXPECT_FALSE(gif->CheckTime(1400));
    EXPECT_FALSE(gif->Animate());
    EXPECT_EQ(gif->CurrentFrame(), 3);
    const Rgb last = RampTable(4)[3];
    // Composed packs each colour as 0xRRGGBB.
    EXPECT_EQ(gif->Composed().At(0, 0), static_cast<std::uint32_t>(last.r << 16 | last.g << 8 | last.b));
  }
  // A pass is counted each time frame 3 is followed by frame 1. Loop 3 plays three passes and
  // stops on frame 3. Loop 0 keeps repeating, and t < 5000 bounds the while loop so the test still
  // ends.
  for (int loop : {3, 0}) {
    SCOPED_TRACE(loop);
    auto gif = ThreeFrames(loop);
    gif->SetAnimate(true, 0);
    int passes = 1;
    std::uint32_t t = 0;
    while (gif->Animate() && t < 5000) {
      t += 100;
      const int before = gif->CurrentFrame();
      gif->CheckTime(t);
      if (before == 3 && gif->CurrentFrame() == 1) ++passes;
    }
    if (loop == 3) {
      EXPECT_EQ(passes, 3);
      EXPECT_EQ(gif->CurrentFrame(), 3);
    } else {
      EXPECT_TRUE(gif->Animate());  // still running at 5 s
      EXPECT_GE(passes, 15);
    }
  }
}

TEST(GifAnimation, IntervalsAndAWrappingClock) {
  auto gif = ThreeFrames(0, 0);
  // A delay of 0 gives an interval of 1 ms. Starting at 0xFFFFFFF0, the time 0xFFFFFFF8 falls in
  // the first-frame hold. The time 4 is 20 ms after the start once the 32-bit clock wraps (16 +
  // 4), which is enough to advance.
  gif->SetAnimate(true, 0xFFFFFFF0u);
  EXPECT_EQ(gif->Interval(), 1u);  // a delay of 0 runs at the timer's pace
  EXPECT_FALSE(gif->CheckTime(0xFFFFFFF0u));
  EXPECT_FALSE(gif->CheckTime(0xFFFFFFF8u));  // hold
  EXPECT_TRUE(gif->CheckTime(4));             // past the wrap: 12 ms later
  EXPECT_EQ(gif->CurrentFrame(), 2);

  auto fast = ThreeFrames(0, 10);
  // A speed of 200 % halves 100 ms to 50 ms. A speed of 0 counts as 1 %, which makes the interval
  // a hundred times 100 ms.
  fast->SetSpeed(200);
  fast->SetAnimate(true, 0);
  EXPECT_EQ(fast->Interval(), 50u);
  fast->SetSpeed(0);  // taken as 1 %: never a division by zero
  // The animation is stopped and restarted before Interval is read again.
  fast->SetAnimate(false, 0);
  fast->SetAnimate(true, 0);
  EXPECT_EQ(fast->Interval(), 10000u);
}

// Frame 1: 4x4, colour 1 with index 3 transparent at (3,3); frame 2: 2x2 of
// colour 2 at (1,1) with the given disposal; frame 3: one pixel at (0,0).
std::unique_ptr<GifImage> Disposals(int disposal) {
  // Colours 1 and 2 pack to 0x0A141E and 0x28323C. Frame 2 covers (1,1) to (2,2), frame 3 covers
  // only (0,0), and frame 1's transparent pixel is (3,3).
  GifWriterFile file = Screen(4, 4, {{0, 0, 0}, {10, 20, 30}, {40, 50, 60}, {9, 9, 9}});
  std::vector<std::uint8_t> first(16, 1);
  first[15] = 3;
  file.frames.push_back(Frame(4, 4, first));
  file.frames.back().transparent = 3;
  file.frames.push_back(Frame(2, 2, {2, 2, 2, 2}));
  file.frames.back().left = 1, file.frames.back().top = 1, file.frames.back().disposal = disposal;
  file.frames.push_back(Frame(1, 1, {2}));
  return Load(WriteGif(file));
}

TEST(GifAnimation, ComposeAndDispose) {
  const std::uint32_t c1 = 0x0A141E, c2 = 0x28323C;
  {
    // With disposal 2, moving to frame 3 clears frame 2's square to black and transparent before
    // frame 3 paints c2 at (0,0). Pixel (3,0) still shows frame 1.
    auto gif = Disposals(2);
    EXPECT_EQ(gif->Composed().At(3, 3), 0u);  // transparent: black
    EXPECT_EQ(gif->ComposedMask().At(3, 3), kWhite);
    EXPECT_EQ(gif->ComposedMask().At(0, 0), 0u);
    gif->SetCurrentFrame(2);
    EXPECT_EQ(gif->Composed().At(1, 1), c2);
    gif->SetCurrentFrame(3);  // disposal 2: black, transparent
    EXPECT_EQ(gif->Composed().At(1, 1), 0u);
    EXPECT_EQ(gif->ComposedMask().At(2, 2), kWhite);
    EXPECT_EQ(gif->Composed().At(0, 0), c2);
    EXPECT_EQ(gif->Composed().At(3, 0), c1);
  }
  {
    // With disposal 3, stepping through frame 2 to frame 3 restores what frame 2 covered: (1,1)
    // and (2,2) return to c1 and become opaque again.
    auto gif = Disposals(3);
    gif->SetCurrentFrame(2);
    gif->SetCurrentFrame(3);  // disposal 3: what lay under it
    EXPECT_EQ(gif->Composed().At(1, 1), c1);
    EXPECT_EQ(gif->Composed().At(2, 2), c1);
    EXPECT_EQ(gif->ComposedMask().At(2, 2), 0u);
  }
  {
    // Disposal 1 leaves frame 2's c2 in place.
    auto gif = Disposals(1);
    gif->SetCurrentFrame(2);
    gif->SetCurrentFrame(3);  // left in place
    EXPECT_EQ(gif->Composed().At(2, 2), c2);
  }
}

TEST(GifAnimation, SingleFrameKeepsItsOffsetInTheComposedPicture) {
  // A 2 x 2 frame at (2,1) with index 0 transparent. Its own pixel (0,1) lands on screen (2,2),
  // while (1,1) lies outside the frame. At takes the column first, then the row.
  GifWriterFile file = Screen(4, 3, {{0, 0, 0}, {10, 20, 30}});
  file.frames.push_back(Frame(2, 2, {1, 1, 0, 1}));
  file.frames.back().left = 2, file.frames.back().top = 1, file.frames.back().transparent = 0;
  auto gif = Load(WriteGif(file));
  ASSERT_TRUE(gif);
  ASSERT_EQ(gif->Composed().width, 4);
  EXPECT_EQ(gif->Composed().At(2, 1), 0x0A141Eu);
  EXPECT_EQ(gif->Composed().At(1, 1), 0u);
  EXPECT_EQ(gif->ComposedMask().At(1, 1), kWhite);  // outside the frame: transparent
  EXPECT_EQ(gif->ComposedMask().At(2, 2), kWhite);  // its own transparent pixel
  EXPECT_EQ(gif->ComposedMask().At(3, 2), 0u);
  EXPECT_EQ(gif->FirstBitmap().width, 2);  // the frame alone, without its offset
}

TEST(GifDraw, ThreeWays) {
  const std::uint32_t green = 0x00FF00, blue = 0x0000FF, c1 = 0x0A141E, c2 = 0x28323C;
  // fillBlue paints the whole merge buffer blue, so any pixel that shows the background comes out
  // blue.
  const auto fillBlue = [&](Bitmap32& merge, int, int) { merge.pixels.assign(merge.pixels.size(), blue); };
  {  // frame 1 opaque: copied, stretched twice
    auto gif = ThreeFrames(0);
    Bitmap32 screen(10, 10, green);
    BitmapCanvas canvas(screen);
    // The 4 x 4 picture is drawn as 8 x 8, covering columns 2 to 9 and rows 1 to 8 of the 10 x 10
    // screen, so (1,1) and (9,9) stay green.
    gif->Draw(canvas, fillBlue, 8, 8, 1, 2);
    EXPECT_EQ(screen.At(1, 1), green);
    EXPECT_EQ(screen.At(2, 1), 0x25FE10u);  // RampTable(4)[1]
    EXPECT_EQ(screen.At(9, 8), 0x25FE10u);
    EXPECT_EQ(screen.At(9, 9), green);
    EXPECT_EQ(gif->LastDrawn().width, 8);
    // A hidden image draws nothing, so the fresh screen stays green.
    gif->SetVisible(false);
    Bitmap32 other(10, 10, green);
    BitmapCanvas hidden(other);
    gif->Draw(hidden, fillBlue, 8, 8, 1, 2);
    EXPECT_EQ(other.At(5, 5), green);
  }
  {  // transparent frame 1, disposal below 2: through the merge buffer with the background
    // Frame 1's transparent pixel (3,3) shows blue from the merge buffer, not the canvas's green.
    auto gif = Disposals(1);
    gif->SetVisible(true);
    Bitmap32 screen(4, 4, green);
    BitmapCanvas canvas(screen);
    gif->Draw(canvas, fillBlue, 4, 4, 0, 0);
    EXPECT_EQ(screen.At(3, 3), blue);
    EXPECT_EQ(screen.At(0, 0), c1);
    EXPECT_FALSE(gif->NeedsBackground());
  }
  {  // current disposal 2: straight onto the canvas, which shows through
    // With frame 2 current (disposal 2) the picture goes straight onto the canvas, so (3,3) keeps
    // the canvas's green.
    auto gif = Disposals(2);
    gif->SetVisible(true);
    gif->SetCurrentFrame(2);
    Bitmap32 screen(4, 4, green);
    BitmapCanvas canvas(screen);
    gif->Draw(canvas, fillBlue, 4, 4, 0, 0);
    EXPECT_EQ(screen.At(3, 3), green);
    EXPECT_EQ(screen.At(1, 1), c2);
    EXPECT_EQ(screen.At(0, 0), c1);
  }
}

TEST(GifCopy, SharesNothing) {
  // The copy starts again at frame 1 with only frame 1 composed. Moving the copy to frame 3 must
  // leave the original at frame 2 with c2 at (1,1), while the copy's frames and first mask match
  // the original's.
  auto gif = Disposals(2);
  gif->SetCurrentFrame(2);
  auto copy = gif->CreateCopy();
  EXPECT_TRUE(copy->IsCopy());
  EXPECT_EQ(copy->CurrentFrame(), 1);
  EXPECT_EQ(copy->Composed().At(1, 1), 0x0A141Eu);  // frame 1 only
  copy->SetCurrentFrame(3);
  EXPECT_EQ(gif->CurrentFrame(), 2);
  EXPECT_EQ(gif->Composed().At(1, 1), 0x28323Cu);
  EXPECT_EQ(copy->Frames().size(), 3u);
  EXPECT_EQ(copy->Frames()[0].indices, gif->Frames()[0].indices);
  EXPECT_EQ(copy->FirstMask().At(3, 3), kWhite);
}

TEST(GifFuzzEntry, HoldsOverTheCorpus) {
  // As for BMP, each corpus file must make FuzzInput return 0, and at least one file must be
  // replayed.
  const int files = velk::test::ReplayCorpus(VELK_GIF_CORPUS, [](const auto& path, const std::string& bytes) {
    EXPECT_EQ(velk::test::FuzzInput(bytes), 0) << path;
  });
  EXPECT_GT(files, 0);
}

}  // namespace
