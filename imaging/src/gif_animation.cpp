// The GIF's animation: composing and disposing frames on the composed
// picture, the clock, copies, and drawing.
#include <algorithm>

#include "velk/imaging/gif.h"

namespace velk::imaging {
namespace {

std::uint32_t Packed(Rgb c) { return static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b; }

// Calls f(frame pixel offset, picture x, picture y) for the frame's pixels
// that lie on a picture of width x height.
template <class F>
void ForEachCovered(const GifFrame& fr, int width, int height, F f) {
  const int x1 = std::min(fr.left + fr.width, width), y1 = std::min(fr.top + fr.height, height);
  for (int y = fr.top; y < y1; ++y)
    for (int x = fr.left; x < x1; ++x)
      f(static_cast<std::size_t>(y - fr.top) * fr.width + (x - fr.left), x, y);
}

}  // namespace

Bitmap32 GifFrame::Pixels() const {
  if (indices.empty()) return {};
  std::uint32_t lut[256];
  for (int i = 0; i < 256; ++i) lut[i] = Packed(colours[i]);
  Bitmap32 out(width, height);
  for (std::size_t i = 0; i < indices.size(); ++i) out.pixels[i] = lut[indices[i]];
  if (transparent)
    for (std::size_t i = 0; i < mask.size(); ++i)
      if (mask[i]) out.pixels[i] = 0;
  return out;
}

Bitmap32 GifFrame::MaskBitmap() const {
  if (!transparent || mask.empty()) return {};
  Bitmap32 out(width, height);
  for (std::size_t i = 0; i < mask.size(); ++i) out.pixels[i] = mask[i] ? kWhite : 0;
  return out;
}

void GifImage::Compose(int n) {
  if (n < 1 || n > static_cast<int>(frames_.size())) return;
  GifFrame& f = frames_[n - 1];
  needsBackground_ = frames_[0].disposal < 2 && n == 1;
  if (composed_.Empty() || f.indices.empty()) return;
  const bool masked = isTransparent_ && !composedMask_.Empty();
  if (f.disposal == 3) {
    f.savedImage = Bitmap32(f.width, f.height);
    f.savedMask = Bitmap32(f.width, f.height, kWhite);
    ForEachCovered(f, width_, height_, [&](std::size_t i, int x, int y) {
      f.savedImage.pixels[i] = composed_.At(x, y);
      if (masked) f.savedMask.pixels[i] = composedMask_.At(x, y);
    });
  }
  // Opaque pixels replace picture and mask; transparent ones leave both.
  ForEachCovered(f, width_, height_, [&](std::size_t i, int x, int y) {
    if (f.transparent && f.mask[i]) return;
    composed_.At(x, y) = Packed(f.colours[f.indices[i]]);
    if (masked) composedMask_.At(x, y) = 0;
  });
}

void GifImage::Dispose(int n) {
  if (n < 1 || n > static_cast<int>(frames_.size()) || composed_.Empty()) return;
  GifFrame& f = frames_[n - 1];
  const bool masked = isTransparent_ && !composedMask_.Empty();
  if (f.disposal == 2) {
    ForEachCovered(f, width_, height_, [&](std::size_t, int x, int y) {
      composed_.At(x, y) = 0;
      if (masked) composedMask_.At(x, y) = kWhite;
    });
  } else if (f.disposal == 3 && !f.savedImage.Empty()) {
    ForEachCovered(f, width_, height_, [&](std::size_t i, int x, int y) {
      composed_.At(x, y) = f.savedImage.pixels[i];
      if (masked) composedMask_.At(x, y) = f.savedMask.pixels[i];
    });
  }
}

std::uint32_t GifImage::FrameInterval() const {
  const long long delay = frames_[currentFrame_ - 1].delay;
  return static_cast<std::uint32_t>(std::max(1LL, delay * 100 / speed_));
}

// The clock: a step is due when `interval_` has passed since the last one.
// The first due step after the start only re-arms (frame 1 is held one
// interval longer); at the last frame of the last pass the animation stops.
bool GifImage::CheckTime(std::uint32_t now) {
  if (!animate_ || empty_ || scanOnly_ || frames_.empty()) return false;
  if (now - lastTime_ < interval_) return false;  // unsigned: the clock wraps
  lastTime_ = now;
  const int count = static_cast<int>(frames_.size());
  if (loopCount_ > 0 && currentFrame_ == count) {
    if (iteration_ >= loopCount_) {
      SetAnimate(false, now);
      return false;
    }
    ++iteration_;
  }
  bool changed = false;
  if (holdFirst_) {
    holdFirst_ = false;
  } else {
    Dispose(currentFrame_);
    currentFrame_ = currentFrame_ >= count ? 1 : currentFrame_ + 1;
    Compose(currentFrame_);
    changed = true;
  }
  interval_ = FrameInterval();
  return changed;
}

void GifImage::SetAnimate(bool on, std::uint32_t now) {
  if (on == animate_) return;
  animate_ = on;
  iteration_ = 1;
  if (on && frames_.size() > 1) {
    interval_ = FrameInterval();
    lastTime_ = now;
  }
}

void GifImage::SetCurrentFrame(int n) {
  if (n == currentFrame_ || frames_.empty()) return;
  Dispose(currentFrame_);
  const int count = static_cast<int>(frames_.size());
  currentFrame_ = n > count ? 1 : n <= 0 ? count : n;
  Compose(currentFrame_);
}

const Bitmap32& GifImage::FirstBitmap() {
  if (empty_ || scanOnly_ || frames_.empty()) firstBitmap_ = Bitmap32();
  else if (firstBitmap_.Empty()) firstBitmap_ = frames_[0].Pixels();
  return firstBitmap_;
}

const Bitmap32& GifImage::FirstMask() {
  if (empty_ || scanOnly_ || frames_.empty() || !isTransparent_) firstMask_ = Bitmap32();
  else if (firstMask_.Empty()) firstMask_ = frames_[0].MaskBitmap();
  return firstMask_;
}

std::unique_ptr<GifImage> GifImage::CreateCopy() const {
  auto copy = std::make_unique<GifImage>(*this);
  copy->isCopy_ = true;
  copy->merge_ = copy->firstBitmap_ = copy->firstMask_ = Bitmap32();
  for (GifFrame& f : copy->frames_) f.savedImage = f.savedMask = Bitmap32();
  if (!scanOnly_ && !empty_) {
    copy->composed_ = Bitmap32(width_, height_, 0);
    copy->composedMask_ = isTransparent_ ? Bitmap32(width_, height_, kWhite) : Bitmap32();
  }
  copy->currentFrame_ = 1;
  copy->Compose(1);
  return copy;
}

// Three ways to draw:
//  - frame 1 opaque: the composed picture, copied;
//  - frame 1 transparent, current disposal 0 or 1: through the merge buffer,
//    which holds the background once and keeps earlier frames' pixels under
//    the transparent ones (merge := merge XOR picture AND mask XOR picture);
//  - frame 1 transparent, current disposal 2 or 3: straight on the canvas
//    (XOR picture, AND mask, OR picture), so what is behind shows through.
void GifImage::Draw(PixelCanvas& canvas, const BackgroundFill& background, int height, int width, int y, int x) {
  lastDrawn_ = {x, y, width, height};
  if (!visible_ || empty_ || scanOnly_ || frames_.empty() || composed_.Empty() || width <= 0 || height <= 0) return;
  if (!frames_[0].transparent || composedMask_.Empty()) {
    canvas.Stretch(composed_, x, y, width, height, RasterOp::kCopy);
    return;
  }
  if (frames_[currentFrame_ - 1].disposal < 2) {
    if (merge_.width != width || merge_.height != height) {
      merge_ = Bitmap32(width, height);
      needsBackground_ = true;
    }
    // What lies behind depends on where the picture is drawn (a tiled page
    // scrolls under it); the merge's transparent pixels hold only that, so
    // they are laid again when the place changes.
    if (x != mergeX_ || y != mergeY_) needsBackground_ = true;
    if (needsBackground_) {
      if (background) background(merge_, x, y);
      mergeX_ = x;
      mergeY_ = y;
      needsBackground_ = false;
    }
    StretchOnto(merge_, composed_, 0, 0, width, height, RasterOp::kXor);
    StretchOnto(merge_, composedMask_, 0, 0, width, height, RasterOp::kAnd);
    StretchOnto(merge_, composed_, 0, 0, width, height, RasterOp::kXor);
    canvas.Stretch(merge_, x, y, width, height, RasterOp::kCopy);
    return;
  }
  canvas.Stretch(composed_, x, y, width, height, RasterOp::kXor);
  canvas.Stretch(composedMask_, x, y, width, height, RasterOp::kAnd);
  canvas.Stretch(composed_, x, y, width, height, RasterOp::kOr);
}

}  // namespace velk::imaging
