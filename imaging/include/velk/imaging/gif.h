#pragma once
// The viewer's GIF 87a/89a reader and animator, free of any window system.
//
// A GifImage holds the frames of a file (palette indices, a transparency
// mask, position, delay and disposal each), the composed picture of the
// current animation state with its mask, and the animation's clock. The
// Windows side turns frames or the composed picture into device bitmaps and
// drives CheckTime from its timer; Draw goes through a PixelCanvas.
//
// Bad input never reads outside the bytes, never allocates beyond
// kMaxPicturePixels per picture (kMaxGifTotalPixels over all frames), and
// makes Read return false or keeps the frames read before the damage.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "velk/imaging/image.h"
#include "velk/imaging/palette.h"
#include "velk/imaging/pixels.h"

namespace velk::imaging {

inline constexpr int kMaxGifFrames = 256;
// All frames' pixels together: a 100-frame 640 x 480 animation is 31 M.
inline constexpr std::uint64_t kMaxGifTotalPixels = 64ull << 20;

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  int localBits = 0;  // 0: the frame uses the global table
  int delay = 0;      // milliseconds
  // 0 none, 1 leave in place, 2 restore to background, 3 restore to previous.
  std::uint8_t disposal = 0;
  bool interlaced = false;
  bool transparent = false;
  std::uint8_t transparentIndex = 0;
  Rgb transparentColour;  // the table's entry at transparentIndex
  bool hasLocalTable = false;
  // The colours of `indices`: the frame's own or the global table, or the
  // viewer palette when the image was decoded for an 8-bit screen.
  Palette colours{};
  int coloursUsed = 0;
  std::vector<std::uint8_t> indices;  // width x height, top row first; empty when only scanned
  std::vector<std::uint8_t> mask;     // width x height, 1 = transparent; empty unless transparent
  std::string comment;                // comment extensions since the previous frame

  // The frame's pixels, transparent ones black.
  Bitmap32 Pixels() const;
  // White where transparent; none (empty) for an opaque frame.
  Bitmap32 MaskBitmap() const;
  Bitmap32 savedImage, savedMask;  // what the frame covers, for disposal 3
};

class GifImage {
 public:
  GifImage() { Clear(); }

  // Parses `bytes`; with scanOnly no pixel is decoded. With `viewerPalette`
  // (an 8-bit screen) every frame's indices are rewritten to the palette's
  // nearest entries. False (and the image cleared) for a file that is not a
  // GIF or holds no readable frame.
  bool Read(std::string_view bytes, bool scanOnly, const Palette* viewerPalette = nullptr);
  void Clear();

  // A new image sharing nothing with this one: the same frames and settings,
  // its own composed picture with frame 1 composed.
  std::unique_ptr<GifImage> CreateCopy() const;

  // Draws the current state stretched to (x, y, width, height). `background`
  // fills the merge buffer (of width x height, whose top-left lies at (x, y))
  // when a transparent animation needs what lies behind it: at frame 1 and
  // whenever the picture is drawn at another place.
  using BackgroundFill = std::function<void(Bitmap32& merge, int x, int y)>;
  void Draw(PixelCanvas& canvas, const BackgroundFill& background, int height, int width, int y, int x);

  // The animation step for time `now` (milliseconds, wrapping): true when
  // the picture changed and the last drawn rectangle must be repainted.
  bool CheckTime(std::uint32_t now);
  void SetAnimate(bool on, std::uint32_t now);
  void SetVisible(bool on) { visible_ = on; }
  void SetCurrentFrame(int n);
  void SetSpeed(int percent) { speed_ = percent < 1 ? 1 : percent; }
  void SetShowIt(bool on) { showIt_ = on; }

  // Frame 1's own pixels and mask, kept once made; empty while nothing is
  // decoded (the mask also for an opaque image).
  const Bitmap32& FirstBitmap();
  const Bitmap32& FirstMask();
  // The composed picture (frame offsets applied) and its mask, the picture
  // to use for a single-frame file.
  const Bitmap32& Composed() const { return composed_; }
  const Bitmap32& ComposedMask() const { return composedMask_; }

  const std::vector<GifFrame>& Frames() const { return frames_; }
  bool Animated() const { return frames_.size() > 1; }
  bool Empty() const { return empty_; }
  bool ScanOnly() const { return scanOnly_; }
  bool IsTransparent() const { return isTransparent_; }
  bool IsCopy() const { return isCopy_; }
  bool Animate() const { return animate_; }
  bool Visible() const { return visible_; }
  bool ShowIt() const { return showIt_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int CurrentFrame() const { return currentFrame_; }
  int LoopCount() const { return loopCount_; }
  int Iteration() const { return iteration_; }
  int Speed() const { return speed_; }
  int GlobalBits() const { return globalBits_; }
  std::uint32_t Interval() const { return interval_; }
  bool NeedsBackground() const { return needsBackground_; }
  // The rectangle of the last Draw: x, y, width, height.
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Rect LastDrawn() const { return lastDrawn_; }

 private:
  bool Parse(std::string_view bytes, const Palette* viewerPalette);
  void Compose(int n);
  void Dispose(int n);
  std::uint32_t FrameInterval() const;

  std::vector<GifFrame> frames_;
  Palette globalTable_{};
  int globalBits_ = 0;
  int width_ = 0, height_ = 0;
  int currentFrame_ = 1;
  int loopCount_ = 1;
  int iteration_ = 1;
  int speed_ = 100;
  bool empty_ = true, scanOnly_ = false, isTransparent_ = false, isCopy_ = false;
  bool animate_ = false, visible_ = false, showIt_ = false;
  bool holdFirst_ = true, needsBackground_ = false;
  std::uint32_t lastTime_ = 0, interval_ = 0;
  Bitmap32 composed_, composedMask_, merge_, firstBitmap_, firstMask_;
  int mergeX_ = 0, mergeY_ = 0;  // where the merge's background was taken
  Rect lastDrawn_;
};

// The reader's entry: scans, then decodes. `image` is none when the bytes
// could not be read; `decodeFailed` says the scan passed and the decoding
// did not (the cache then frees what it does not use). `notAnimated` is
// true unless the scan found more than one frame.
struct GifLoad {
  std::unique_ptr<GifImage> image;
  bool notAnimated = true;
  bool decodeFailed = false;
};
GifLoad LoadGif(std::string_view bytes, const Palette* viewerPalette = nullptr);

}  // namespace velk::imaging
