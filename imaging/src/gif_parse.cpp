// Reading a GIF's blocks into frames: the scan (sizes, delays, tables) and,
// unless only scanning, each frame's pixels through the LZW decoder.
#include <algorithm>
#include <cstring>

#include "gif_lzw.h"
#include "velk/imaging/gif.h"

namespace velk::imaging {
namespace {

// A read position that never passes the end of the bytes.
struct Cursor {
  std::string_view data;
  std::size_t pos = 0;

  std::size_t Left() const { return data.size() - pos; }
  bool Has(std::size_t n) const { return n <= Left(); }
  int Peek(std::size_t at = 0) const { return Has(at + 1) ? static_cast<std::uint8_t>(data[pos + at]) : -1; }
  int U16(std::size_t at) const { return Peek(at) | Peek(at + 1) << 8; }  // callers check Has first
  void Skip(std::size_t n) { pos += std::min(n, Left()); }

  // Skips data sub-blocks through the zero-length one (or to the end of the
  // bytes, for a cut file); appends their data to `text` when given.
  void SkipSubBlocks(std::string* text = nullptr) {
    while (Has(1)) {
      const std::size_t n = Peek();
      ++pos;
      if (n == 0) return;
      if (text) text->append(data.substr(pos, std::min(n, Left())));
      Skip(n);
    }
  }
};

// The graphic control extension's six bytes: size, packed, delay (2),
// transparent index, terminator.
struct GraphicControl {
  std::uint8_t bytes[6] = {};
  int Packed() const { return bytes[1]; }
  int Delay() const { return bytes[2] | bytes[3] << 8; }
  std::uint8_t TransparentIndex() const { return bytes[4]; }
};

void ReadTable(const Cursor& in, int bits, Palette& table) {
  const std::size_t entries = std::size_t{1} << bits;
  for (std::size_t i = 0; i < entries && in.Has(i * 3 + 3); ++i)
    table[i] = {static_cast<std::uint8_t>(in.Peek(i * 3)), static_cast<std::uint8_t>(in.Peek(i * 3 + 1)),
                static_cast<std::uint8_t>(in.Peek(i * 3 + 2))};
}

void MapToPalette(GifFrame& f, const Palette& viewer) {
  std::uint8_t map[256];
  for (int i = 0; i < 256; ++i) map[i] = NearestIndex(viewer, f.colours[i]);
  for (std::uint8_t& p : f.indices) p = map[p];
  f.colours = viewer;
  f.coloursUsed = 256;
}

}  // namespace

// Frame read at an image separator. False ends the parse: a damaged
// descriptor, a size of 0 or beyond the limits, a bad minimum code size.
static bool ReadFrame(Cursor& in, GifFrame& f, const Palette& global, int globalBits, const GraphicControl& gc,
                      bool scanOnly, std::uint64_t& totalPixels, const Palette* viewer) {
  if (!in.Has(10) || in.Peek() != 0x2C) return false;
  f.left = in.U16(1), f.top = in.U16(3), f.width = in.U16(5), f.height = in.U16(7);
  const int packed = in.Peek(9);
  in.Skip(10);
  const std::uint64_t pixels = static_cast<std::uint64_t>(f.width) * static_cast<std::uint64_t>(f.height);
  if (pixels == 0 || pixels > kMaxPicturePixels || totalPixels + pixels > kMaxGifTotalPixels) return false;
  totalPixels += pixels;

  f.colours = global;
  f.coloursUsed = 1 << globalBits;
  if (packed & 0x80) {
    f.hasLocalTable = true;
    f.localBits = (packed & 7) + 1;
    f.colours = Palette{};
    ReadTable(in, f.localBits, f.colours);
    f.coloursUsed = 1 << f.localBits;
    in.Skip(std::size_t{3} << f.localBits);
  }
  f.interlaced = packed & 0x40;
  const int disposal = gc.Packed() >> 2 & 7;
  f.disposal = static_cast<std::uint8_t>(disposal == 2 || disposal >= 4 ? 2 : disposal);
  f.delay = gc.Delay() * 10;
  f.transparent = gc.Packed() & 1;
  f.transparentIndex = gc.TransparentIndex();
  f.transparentColour = f.colours[f.transparentIndex];

  // The LZW data: the minimum code size byte, then sub-blocks.
  const std::size_t start = in.pos;
  if (!in.Has(1) || !ValidMinCodeSize(in.Peek())) return false;
  in.Skip(1);
  in.SkipSubBlocks();
  const std::string_view lzw = in.data.substr(start, in.pos - start);
  while (in.Peek() == 0) in.Skip(1);
  if (scanOnly) return true;

  f.indices.assign(static_cast<std::size_t>(pixels), 0);
  if (f.transparent) f.mask.assign(static_cast<std::size_t>(pixels), 0);
  if (!DecodeLzw(lzw, f)) return false;
  if (viewer) MapToPalette(f, *viewer);
  return true;
}

bool GifImage::Parse(std::string_view bytes, const Palette* viewer) {
  Clear();
  Cursor in{bytes};
  if (bytes.substr(0, 3) != "GIF" || !in.Has(13)) return false;
  int screenWidth = in.U16(6), screenHeight = in.U16(8);
  const int packed = in.Peek(10);
  in.Skip(13);
  if (packed & 0x80) {
    globalBits_ = (packed & 7) + 1;
    ReadTable(in, globalBits_, globalTable_);
    in.Skip(std::size_t{3} << globalBits_);
  }
  const int tableBits = globalBits_;

  GraphicControl gc;
  std::string comment;
  std::uint64_t totalPixels = 0;
  for (bool more = true; more && in.Has(1);) {
    const std::size_t before = in.pos;
    switch (in.Peek()) {
      case 0x21:
        switch (in.Peek(1)) {
          case 0x01:  // plain text: its 12-byte header reads as one more sub-block
            in.Skip(2);
            in.SkipSubBlocks();
            break;
          case 0xF9:
            in.Skip(2);
            if (!in.Has(6)) return false;
            for (int i = 0; i < 6; ++i) gc.bytes[i] = static_cast<std::uint8_t>(in.Peek(i));
            in.Skip(6);
            break;
          case 0xFE:
            in.Skip(2);
            in.SkipSubBlocks(&comment);
            break;
          case 0xFF: {
            in.Skip(2);
            const std::size_t n = in.Peek() < 0 ? 0 : in.Peek();
            const bool netscape = n >= 11 && in.Has(12) && in.data.substr(in.pos + 1, 11) == "NETSCAPE2.0";
            in.Skip(1 + n);
            // The loop sub-block: 3 bytes, 1, then the count.
            if (netscape && in.Peek() >= 3 && in.Peek(1) == 1 && in.Has(4)) loopCount_ = in.U16(2);
            in.SkipSubBlocks();
            break;
          }
          default:
            more = false;  // an unknown extension ends the parse
        }
        break;
      case 0x2C: {
        if (frames_.size() >= kMaxGifFrames) {
          more = false;
          break;
        }
        GifFrame f;
        if (!ReadFrame(in, f, globalTable_, tableBits, gc, scanOnly_, totalPixels, viewer)) {
          more = false;
          break;
        }
        globalBits_ = std::max(globalBits_, f.localBits);
        isTransparent_ = isTransparent_ || f.transparent;
        f.comment = std::move(comment);
        comment.clear();
        gc = GraphicControl{};
        frames_.push_back(std::move(f));
        break;
      }
      default:  // the trailer, or a byte that begins no block
        more = false;
    }
    if (in.pos == before) more = false;
  }
  if (frames_.empty()) return false;

  // The screen grows to hold every frame; a logical screen beyond the limit
  // (while its frames are not) is replaced by the frames' own extent.
  std::uint64_t w = 0, h = 0;
  for (const GifFrame& f : frames_) {
    w = std::max<std::uint64_t>(w, static_cast<std::uint64_t>(f.left) + f.width);
    h = std::max<std::uint64_t>(h, static_cast<std::uint64_t>(f.top) + f.height);
  }
  if (std::max<std::uint64_t>(w, screenWidth) * std::max<std::uint64_t>(h, screenHeight) <= kMaxPicturePixels)
    w = std::max<std::uint64_t>(w, screenWidth), h = std::max<std::uint64_t>(h, screenHeight);
  if (w * h > kMaxPicturePixels) return false;
  width_ = static_cast<int>(w);
  height_ = static_cast<int>(h);

  if (!scanOnly_) {
    composed_ = Bitmap32(width_, height_, 0);
    if (isTransparent_) composedMask_ = Bitmap32(width_, height_, kWhite);
  }
  empty_ = false;
  Compose(currentFrame_);
  return true;
}

bool GifImage::Read(std::string_view bytes, bool scanOnly, const Palette* viewerPalette) {
  scanOnly_ = scanOnly;
  bool ok = false;
  try {
    ok = Parse(bytes, viewerPalette);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) {
    Clear();
    scanOnly_ = scanOnly;
  }
  return ok;
}

void GifImage::Clear() {
  frames_.clear();
  globalTable_ = Palette{};
  currentFrame_ = 1;
  loopCount_ = 1;
  iteration_ = 1;
  holdFirst_ = true;
  globalBits_ = 0;
  isTransparent_ = false;
  empty_ = true;
  width_ = height_ = 0;
  composed_ = composedMask_ = merge_ = firstBitmap_ = firstMask_ = Bitmap32();
}

GifLoad LoadGif(std::string_view bytes, const Palette* viewerPalette) {
  GifLoad result;
  auto image = std::make_unique<GifImage>();
  if (!image->Read(bytes, true)) return result;
  result.notAnimated = !image->Animated();
  if (!image->Read(bytes, false, viewerPalette)) {
    result.decodeFailed = true;
    return result;
  }
  result.image = std::move(image);
  return result;
}

}  // namespace velk::imaging
