#pragma once
// The viewer's pictures and the process-wide image cache that every viewer
// shares: pictures as 32-bit pixels (a bitmap) or a GIF animation, the
// substitute pictures (error image with its mask, placeholder), loading
// BMP and JPEG pictures from files and streams, lower-left-corner masks and
// transparent stretched drawing through the canvas.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "velk/htmlview/canvas.h"
#include "velk/htmlview/images.h"
#include "velk/imaging/gif.h"
#include "velk/imaging/palette.h"
#include "velk/imaging/pixels.h"

namespace velk::htmlview {

class BitmapPicture : public Picture {
 public:
  explicit BitmapPicture(imaging::Bitmap32 pixels) : Pixels(std::move(pixels)) {}
  int Width() const override { return Pixels.width; }
  int Height() const override { return Pixels.height; }
  imaging::Bitmap32 Pixels;
};

// An animated GIF: one per cache entry, and a private copy for every further
// image that shows it, so that each occurrence animates on its own.
class GifPicture : public Picture, public AnimatedImage {
 public:
  explicit GifPicture(std::unique_ptr<imaging::GifImage> gif) : gif_(std::move(gif)) {}
  int Width() const override { return gif_->Width(); }
  int Height() const override { return gif_->Height(); }
  void SetCurrentFrame(int frame) override { gif_->SetCurrentFrame(frame); }
  void SetAnimate(bool animate) override;
  // Steps by the animation clock; a changed picture asks for the rectangle
  // it was last drawn in to be painted again.
  void CheckTime() override;
  std::unique_ptr<GifPicture> Copy() const { return std::make_unique<GifPicture>(gif_->CreateCopy()); }
  imaging::GifImage& Gif() { return *gif_; }
  const imaging::GifImage& Gif() const { return *gif_; }

 private:
  std::unique_ptr<imaging::GifImage> gif_;
};

// Milliseconds (wrapping) for the animations; a test may set its own clock.
std::function<std::uint32_t()>& AnimationClock();

// An entry of the image cache.
struct TBitmapItem {
  int Age = 0;    // ageings since it was last handed out
  int Users = 0;  // image objects holding a reference
  std::uint8_t TransparentKind = 0;  // 0 none, 1 lower-left corner, 2 the GIF's own colour
  std::unique_ptr<Picture> Pic;
  std::unique_ptr<BitmapPicture> Mask;
};

// The cache key: upper-cased, control characters and blanks trimmed from both ends.
std::string ImageCacheKey(std::string_view name);

class TStringBitmapList {
 public:
  TBitmapItem* Find(const std::string& key);
  // Adds under `key` and counts one user; false (nothing taken) when the key is there.
  bool AddObject(const std::string& key, std::unique_ptr<TBitmapItem>& item);
  // Hands out the entry's picture: age 0, one more user.
  Picture* GetImage(TBitmapItem& item);
  // One user fewer for the entry of `name` (any letter case, any blanks round it).
  void DecUsage(std::string_view name);
  // Frees the unused entries older than n, then keeps n as the most ageings.
  void SetCacheCount(int n);
  // Before a new document: every entry ages; unused ones older than MaxAge go.
  void BumpAndCheck();
  void PurgeUnused();
  void Clear() { items_.clear(); }
  std::size_t Count() const { return items_.size(); }
  // One line per entry, in key order: "KEY users=U age=A kind=K WxH".
  std::string Dump() const;
  int MaxAge = 4;

 private:
  std::map<std::string, std::unique_ptr<TBitmapItem>> items_;
};

// The one cache of the process.
TStringBitmapList& ImageCache();

// The substitute pictures: shown where a picture could not be had (with
// its mask), and while one is pending or pictures are off.
BitmapPicture& ErrorImage();
BitmapPicture& ErrorMask();
BitmapPicture& PlaceholderImage();

// The viewer palette of an 8-bit screen: the device's handle and its
// colours, set once at start-up (none on other screens).
void SetViewerPalette(PaletteHandle handle, const imaging::Palette* colours);
const imaging::Palette* ViewerPaletteColours();

// White where the picture has the colour of its lower-left pixel; none for
// an empty picture.
std::unique_ptr<BitmapPicture> MakeTransparentMask(const imaging::Bitmap32& picture);
// A BMP or JPEG picture from its bytes (on an 8-bit screen put on the
// viewer palette). With `transparent` 1 a bitmap gets a lower-left-corner
// mask; a JPEG sets it to 0. None for any other type or damage.
std::unique_ptr<BitmapPicture> LoadImageBytes(std::string_view bytes, std::uint8_t& transparent,
                                              std::unique_ptr<BitmapPicture>& mask);
// The same for what an image-request handler returned: none under 20 bytes.
std::unique_ptr<BitmapPicture> LoadImageStream(std::string_view bytes, std::uint8_t& transparent,
                                               std::unique_ptr<BitmapPicture>& mask);
std::unique_ptr<BitmapPicture> LoadImageFile(const std::string& name, std::uint8_t& transparent,
                                             std::unique_ptr<BitmapPicture>& mask);
// A GIF from its bytes; a file whose scan passed and whose decoding failed
// frees the cache's unused entries.
imaging::GifLoad ReadGif(std::string_view bytes);
bool ReadWholeFile(const std::string& name, std::string& bytes);

// Draws `picture` stretched to width x height at (x, y), where the mask is
// black: the canvas is ANDed with the mask, then a masked copy of the
// picture is ORed on. The picture itself is never changed.
void DrawTransparentStretch(Canvas& canvas, const imaging::Bitmap32& picture, const imaging::Bitmap32& mask,
                            int height, int width, int y, int x);

// The canvas as the GIF reader's pixel canvas.
class CanvasPixels : public imaging::PixelCanvas {
 public:
  explicit CanvasPixels(Canvas& canvas) : canvas_(canvas) {}
  void Stretch(const imaging::Bitmap32& source, int x, int y, int width, int height, imaging::RasterOp op) override {
    canvas_.StretchPixels(source, {x, y, x + width, y + height}, op, op == imaging::RasterOp::kAnd);
  }

 private:
  Canvas& canvas_;
};

}  // namespace velk::htmlview
