/*
 * Keeps decoded pictures in one process-wide cache keyed by trimmed, upper-cased names, with user
 * counts and ages that decide when entries are dropped. GetImage resets an entry's age and counts
 * a user, and DecUsage takes that count back. BumpAndCheck ages every entry by one and erases
 * entries older than MaxAge that have no users. The error cross, its mask and the placeholder are
 * drawn in code here, next to the animation clock, the viewer palette globals and a masked
 * stretch-draw.
 */
#include "velk/htmlview/image_cache.h"

#include <chrono>

#include "velk/text_case.h"

namespace velk::htmlview {

namespace {

// The substitute pictures are drawn here rather than read from resources,
// so that the platform-free viewer has them too.
constexpr int kSubstituteSize = 16;
constexpr std::uint32_t kRed = 0xFF0000, kGrey = 0x808080, kSilver = 0xC0C0C0, kBlack = 0;

bool OnCross(int x, int y) {
  const int other = kSubstituteSize - 1 - x;
  // True on two diagonals, each two pixels thick, for x from 3 to 12. With size 16, both (3,3) and
  // (3,12) are on the cross.
  return (x >= 3 && x <= 12) && (y == x || y == x + 1 || y == other || y == other + 1);
}

}  // namespace

// The time is read through AnimationClock, whose function can be replaced through the returned
// reference.
void GifPicture::SetAnimate(bool animate) { gif_->SetAnimate(animate, AnimationClock()()); }

void GifPicture::CheckTime() {
  // Nothing is reported unless the GIF says a frame was drawn. The changed area is passed as left,
  // top, right, bottom.
  if (!gif_->CheckTime(AnimationClock()())) return;
  const imaging::GifImage::Rect r = gif_->LastDrawn();
  if (OnChanged) OnChanged({r.x, r.y, r.x + r.width, r.y + r.height});
}

std::function<std::uint32_t()>& AnimationClock() {
  static std::function<std::uint32_t()> clock = [] {
    using namespace std::chrono;
    // Milliseconds of a steady clock, cut to 32 bits, so the value wraps about every 49.7 days.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  };
  return clock;
}

std::string ImageCacheKey(std::string_view name) {
  std::size_t first = 0, last = name.size();
  while (first < last && static_cast<unsigned char>(name[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(name[last - 1]) <= 32) --last;
  // Upper-casing lets names that differ only in ASCII case share one entry.
  return UpperAscii(name.substr(first, last - first));
}

TBitmapItem* TStringBitmapList::Find(const std::string& key) {
  const auto it = items_.find(key);
  return it == items_.end() ? nullptr : it->second.get();
}

bool TStringBitmapList::AddObject(const std::string& key, std::unique_ptr<TBitmapItem>& item) {
  // A null item, or a key already present, leaves item untouched and returns false. On success
  // item is moved from and one user is counted for the adder.
  if (!item || items_.count(key)) return false;
  ++item->Users;
  items_.emplace(key, std::move(item));
  return true;
}

Picture* TStringBitmapList::GetImage(TBitmapItem& item) {
  // Each fetch resets the age and adds a user, and callers balance it with DecUsage.
  item.Age = 0;
  ++item.Users;
  return item.Pic.get();
}

void TStringBitmapList::DecUsage(std::string_view name) {
  if (TBitmapItem* item = Find(ImageCacheKey(name))) --item->Users;
}

void TStringBitmapList::SetCacheCount(int n) {
  // Lowering the limit at once drops entries older than n that have no users.
  std::erase_if(items_, [n](const auto& entry) { return entry.second->Age > n && entry.second->Users <= 0; });
  MaxAge = n;
}

void TStringBitmapList::BumpAndCheck() {
  std::erase_if(items_, [this](const auto& entry) {
    // Every entry ages by one, in use or not. An entry fetched since the last call goes from 0 to
    // 1 and stays.
    return ++entry.second->Age > MaxAge && entry.second->Users < 1;
  });
}

void TStringBitmapList::PurgeUnused() {
  std::erase_if(items_, [](const auto& entry) { return entry.second->Users < 1; });
}

std::string TStringBitmapList::Dump() const {
  std::string out;
  for (const auto& [key, item] : items_) {
    out += key + " users=" + std::to_string(item->Users) + " age=" + std::to_string(item->Age) +
           " kind=" + std::to_string(item->TransparentKind);
    if (item->Pic) out += " " + std::to_string(item->Pic->Width()) + "x" + std::to_string(item->Pic->Height());
    if (dynamic_cast<const GifPicture*>(item->Pic.get())) out += " gif";
    out += "\n";
  }
  return out;
}

TStringBitmapList& ImageCache() {
  static TStringBitmapList cache;
  return cache;
}

BitmapPicture& ErrorImage() {
  static BitmapPicture image = [] {
    // A white ground with a red cross. The mask below is black on the same pixels, for
    // DrawTransparentStretch.
    imaging::Bitmap32 b(kSubstituteSize, kSubstituteSize, imaging::kWhite);
    for (int y = 0; y < kSubstituteSize; ++y)
      for (int x = 0; x < kSubstituteSize; ++x)
        if (OnCross(x, y)) b.At(x, y) = kRed;
    return BitmapPicture(std::move(b));
  }();
  return image;
}

BitmapPicture& ErrorMask() {
  static BitmapPicture mask = [] {
    imaging::Bitmap32 b(kSubstituteSize, kSubstituteSize, imaging::kWhite);
    for (int y = 0; y < kSubstituteSize; ++y)
      for (int x = 0; x < kSubstituteSize; ++x)
        if (OnCross(x, y)) b.At(x, y) = kBlack;
    return BitmapPicture(std::move(b));
  }();
  return mask;
}

BitmapPicture& PlaceholderImage() {
  static BitmapPicture image = [] {
    imaging::Bitmap32 b(kSubstituteSize, kSubstituteSize, kSilver);
    for (int i = 0; i < kSubstituteSize; ++i) {
      // Grey top and left edges with white bottom and right edges give a sunken frame.
      b.At(i, 0) = b.At(0, i) = kGrey;
      b.At(i, kSubstituteSize - 1) = b.At(kSubstituteSize - 1, i) = imaging::kWhite;
    }
    return BitmapPicture(std::move(b));
  }();
  return image;
}

namespace {
// Only stored by SetViewerPalette and returned by the getters below. Nothing here frees the
// colours.
PaletteHandle viewerPalette = 0;
const imaging::Palette* viewerColours = nullptr;
}  // namespace

void SetViewerPalette(PaletteHandle handle, const imaging::Palette* colours) {
  viewerPalette = handle;
  viewerColours = colours;
}

PaletteHandle ViewerPalette() { return viewerPalette; }
const imaging::Palette* ViewerPaletteColours() { return viewerColours; }

void DecUsage(const std::string& name) { ImageCache().DecUsage(name); }

void DrawTransparentStretch(Canvas& canvas, const imaging::Bitmap32& picture, const imaging::Bitmap32& mask,
                            int height, int width, int y, int x) {
  // Nothing is drawn for an empty picture or for a size that is not positive.
  if (picture.Empty() || width <= 0 || height <= 0) return;
  const Rect dest{x, y, x + width, y + height};
  // A mask of a different size is ignored, and the picture is copied fully opaque.
  if (mask.width != picture.width || mask.height != picture.height) {
    canvas.StretchPixels(picture, dest, imaging::RasterOp::kCopy, false);
    return;
  }
  // Where the mask is black (opaque) the canvas turns black ...
  canvas.StretchPixels(mask, dest, imaging::RasterOp::kAnd, true);
  // ... and takes the picture's pixels, those of a copy whose transparent
  // pixels were made black.
  imaging::Bitmap32 masked = picture;
  // A white mask pixel makes the copy black there, and a black one keeps the colour. Only the low
  // 24 bits are ever kept.
  for (std::size_t i = 0; i < masked.pixels.size(); ++i) masked.pixels[i] &= ~mask.pixels[i] & 0xFFFFFF;
  canvas.StretchPixels(masked, dest, imaging::RasterOp::kOr, false);
}

}  // namespace velk::htmlview
