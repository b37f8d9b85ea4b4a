/*
 * Holds a whole document as its root cell: sections, forms and their controls, image maps,
 * animated images and the background image. Layout and painting go through TCell, wrapped in steps
 * that stop the animation timer, place or hide form controls and restart the timer only while
 * animated images exist. Images come from the shared image cache, or else through OnImageRequest
 * or the file system, and are added to the cache. ClearSections resets all of this for a new
 * document. SetScrollOffset marks every control unplaced, and the next DrawCell hides those the
 * paint did not place again.
 */
#include "velk/htmlview/section_list.h"

#include <algorithm>

#include "velk/htmlview/image_cache.h"
#include "velk/imaging/picture_type.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"

namespace velk::htmlview {

TSectionList::TSectionList(ViewerHost* host, ViewerPlatform& platform)
    : TCell(this), Host(host), platform_(platform), timer_(platform.CreateTimer()) {
  timer_->SetEnabled(false);
  timer_->SetInterval(kTimerInterval);
  timer_->OnTimer = [this] { AnimateImages(); };
}

TSectionList::~TSectionList() {
  // Sections first: they refer to forms, controls and maps, never the reverse.
  Sections.clear();
}

void TSectionList::ClearSections() {
  // Generation is bumped so that anything holding the old count can tell the document was
  // replaced.
  ++Generation;
  if (BackgroundBitmap) {
    // Releases the cache use taken when the background picture was loaded.
    DecUsage(BackgroundImageName);
    BackgroundBitmap = nullptr;
  }
  BackgroundImageName.clear();
  // Lets the next document's background be looked up again.
  BackgroundTried = false;
  // A cached animation outlives the document: it must not call back into it.
  for (AnimatedImage* image : AnimatedImages) image->OnChanged = nullptr;
  AnimatedImages.clear();
  Sections.clear();
  runs_.Clear();
  Texts.Clear();
  Forms.clear();
  FormControls.clear();
  // Selection offsets refer to the old text and are reset along with it.
  SelStart = SelEnd = 0;
  MapList.clear();
  PendingImages.clear();
  processErrors_.clear();
}

void TSectionList::SetDefaults(const std::string& fontName, const std::string& preFontName, int fontSize,
                               TColor fontColor, TColor hotSpotColor, TColor background) {
  // Font names are cut to kMaxFontName characters.
  FontName = std::string_view(fontName).substr(0, kMaxFontName);
  PreFontName = std::string_view(preFontName).substr(0, kMaxFontName);
  FontSize = fontSize;
  FontColor = fontColor;
  HotSpotColor = hotSpotColor;
  SetBackground(background);
  // Fonts are refreshed after all defaults are set, since they depend on the name, size and
  // colour.
  RefreshFonts();
}

void TSectionList::SetBackground(TColor colour) {
  background_ = colour;
  if (OnBackgroundChange) OnBackgroundChange(colour);
}

void TSectionList::SetScrollOffset(int y) {
  // An unchanged offset leaves control placement as it is.
  if (y == scrollOffset_) return;
  scrollOffset_ = y;
  // Every control counts as unplaced until the next paint places it again; DrawCell then hides the
  // rest.
  ControlsNeedPlacing = true;
  for (auto& form : Forms)
    for (auto& control : form->ControlList) control->ShowIt = false;
}

int TSectionList::SectionTop(int n) const {
  // Sums the heights of sections before n, never including the last section. Example: with 5
  // sections and n = 10, last is 3, so sections 0 to 3 are summed. With n of 0 or less, or an
  // empty list, the result is 0.
  const int last = std::min(n - 1, static_cast<int>(Sections.size()) - 2);
  int top = 0;
  for (int i = 0; i <= last; ++i) top += Sections[static_cast<std::size_t>(i)]->SectionHeight;
  return top;
}

namespace {

bool HasGifExtension(const std::string& name) {
  // Only a dot after the last path separator counts. "dir.gif/x" is false and "a.Gif" is true,
  // compared case-insensitively.
  const std::size_t dot = name.find_last_of(".\\/:");
  return dot != std::string::npos && name[dot] == '.' && UpperAscii(std::string_view(name).substr(dot)) == ".GIF";
}

}  // namespace

// `transparent` is in and out. Passing 1 asks for a mask made from the pixels, and on return 2 or
// 3 reports the kind held in the cache. `pending` means the host will supply the image later. The
// returned picture and mask belong to the cache entry.
Picture* TSectionList::GetTheBitmap(const std::string& name, std::uint8_t& transparent, Picture*& mask,
                                    bool& pending, bool& fromCache) {
  mask = nullptr;
  pending = false;
  fromCache = false;
  const std::string key = ImageCacheKey(name);
  // An empty key returns null with `pending` false.
  if (key.empty()) return nullptr;
  TStringBitmapList& cache = ImageCache();
  if (TBitmapItem* item = cache.Find(key)) {
    Picture* picture = cache.GetImage(*item);
    fromCache = true;
    if (auto* bitmap = dynamic_cast<BitmapPicture*>(picture)) {
      // A cached transparency of kind 2 or 3 is reported as is. A kind-1 mask is only built on the
      // first request that asks for one.
      if (item->TransparentKind == 2 || item->TransparentKind == 3) {
        transparent = item->TransparentKind;
      } else if (transparent == 1 && !item->Mask) {
        if ((item->Mask = MakeTransparentMask(bitmap->Pixels))) item->TransparentKind = 1;
      }
      // Only bitmap pictures get a mask; a cached animated picture returns with a null mask.
      mask = item->Mask.get();
    }
    return picture;
  }

  std::unique_ptr<BitmapPicture> bitmap, ownMask;
  imaging::GifLoad gif;
  if (OnImageRequest) {
    const ImageStream* stream = nullptr;
    OnImageRequest(name, stream);
    // WaitStream marks an image that is not ready; the caller queues it.
    if (stream == &WaitStream()) {
      pending = true;
      return nullptr;
    }
    if (!stream || stream->Data.empty()) return nullptr;
    const imaging::PictureType type = imaging::DetectPictureType(stream->Data);
    // A host stream is recognised as GIF by its content, a file only by its extension.
    if (type == imaging::kGif87Picture || type == imaging::kGif89Picture) gif = ReadGif(stream->Data);
    if (!gif.image) bitmap = LoadImageStream(stream->Data, transparent, ownMask);
  } else {
    if (HasGifExtension(name)) {
      std::string bytes;
      if (ReadWholeFile(name, bytes)) gif = ReadGif(bytes);
    }
    if (!gif.image) bitmap = LoadImageFile(name, transparent, ownMask);
  }

  std::unique_ptr<Picture> picture;
  // A GIF of one frame becomes a plain bitmap; an animated one stays a GifPicture.
  if (gif.image && gif.notAnimated) {
    // One frame: the composed picture, so that the frame's offset is kept.
    imaging::Bitmap32 pixels = gif.image->Composed();
    if (gif.image->IsTransparent() && !gif.image->ComposedMask().Empty()) {
      ownMask = std::make_unique<BitmapPicture>(gif.image->ComposedMask());
      transparent = 2;
    } else if (transparent == 1) {
      ownMask = MakeTransparentMask(pixels);
    }
    if (!pixels.Empty()) picture = std::make_unique<BitmapPicture>(std::move(pixels));
  } else if (gif.image) {
    picture = std::make_unique<GifPicture>(std::move(gif.image));
  } else {
    picture = std::move(bitmap);
  }
  if (!picture) return nullptr;

  auto item = std::make_unique<TBitmapItem>();
  // Kind 0 when no mask was made, so a later hit asking for transparency can still build one.
  item->TransparentKind = ownMask ? transparent : 0;
  item->Pic = std::move(picture);
  item->Mask = std::move(ownMask);
  Picture* result = item->Pic.get();
  mask = item->Mask.get();
  // The entry counts this reference as its one user.
  if (!cache.AddObject(key, item)) return nullptr;
  return result;
}

Picture* TSectionList::GetBackgroundBitmap() {
  // The background is tried at most once per document and only when images are shown. A pending
  // load is queued with the list itself as the owner.
  if (ShowImages && !BackgroundImageName.empty() && !BackgroundTried && !BackgroundBitmap) {
    std::string name = BackgroundImageName;
    // Names are expanded by the host only when images are read from files, not from
    // OnImageRequest.
    if (!OnImageRequest && Host) name = Host->ExpandName(name);
    std::uint8_t transparent = 0;
    Picture* mask = nullptr;
    bool pending = false, fromCache = false;
    if (Picture* picture = GetTheBitmap(name, transparent, mask, pending, fromCache))
      BackgroundBitmap = picture;
    else if (pending)
      PendingImages.push_back({name, this});
    BackgroundTried = true;
  }
  return BackgroundBitmap;
}

void TSectionList::DrawBackground(Canvas& canvas, const Rect& clip, int xOrigin) {
  // Stored so that FillBackground lines its tiles up with this paint.
  backgroundOriginX_ = xOrigin;
  // Only bitmap backgrounds are tiled; any other picture type leaves the background unpainted
  // here.
  const auto* picture = dynamic_cast<const BitmapPicture*>(GetBackgroundBitmap());
  if (!picture || picture->Pixels.Empty()) return;
  const int w = picture->Width(), h = picture->Height();
  // Tiles from the document's top-left corner, so that they scroll with it.
  const int yOrigin = -scrollOffset_;
  // The start of the tile that holds `from`.
  const auto first = [](int from, int origin, int size) {
    // Example: from = 130, origin = -50, size = 64 gives offset 52 and a tile starting at 78. For
    // from = -10, origin = 0, offset -10 becomes 54 and the tile starts at -64.
    int offset = (from - origin) % size;
    if (offset < 0) offset += size;
    return from - offset;
  };
  for (int y = first(clip.Top, yOrigin, h); y < clip.Bottom; y += h)
    for (int x = first(clip.Left, xOrigin, w); x < clip.Right; x += w)
      canvas.StretchPixels(picture->Pixels, {x, y, x + w, y + h}, imaging::RasterOp::kCopy, false);
}

void TSectionList::FillBackground(Canvas& canvas, imaging::Bitmap32& dest, int x, int y) {
  const auto* picture = dynamic_cast<const BitmapPicture*>(GetBackgroundBitmap());
  if (picture && !picture->Pixels.Empty()) {
    // The tiles are offset by dest's position so they match what DrawBackground paints at the same
    // place.
    imaging::FillTiled(dest, picture->Pixels, backgroundOriginX_ - x, -scrollOffset_ - y);
    return;
  }
  // Without a background picture, dest is filled with the solid background colour.
  std::fill(dest.pixels.begin(), dest.pixels.end(), PixelOf(canvas.ColorToRGB(background_)));
}

int TSectionList::LayoutCell(Canvas& canvas, int y, int& startIndex, int& maxWidth, int width) {
  ++LayoutGeneration;
  sectionLayouts_ = 0;
  // The timer is stopped during layout so no animation step runs on half-built sections.
  timer_->SetEnabled(false);
  for (auto& form : Forms)
    for (auto& control : form->ControlList) control->SetHeightWidth(canvas);
  const int height = TCell::LayoutCell(canvas, y, startIndex, maxWidth, width);
  for (AnimatedImage* image : AnimatedImages) {
    // Switching animation off and on again restarts each image from its first frame.
    image->SetCurrentFrame(1);
    image->SetAnimate(false);
    image->SetAnimate(true);
  }
  HideUnplacedControls();
  ShowProcessErrors();
  // The timer runs only while at least one animated image exists.
  timer_->SetEnabled(!AnimatedImages.empty());
  return height;
}

int TSectionList::DrawCell(Canvas& canvas, const Rect& clip, int y, int x, int clipWidth) {
  timer_->SetEnabled(false);
  // Cleared so that the paint marks which animations are on screen; AnimateImages advances only
  // those.
  for (AnimatedImage* image : AnimatedImages) image->ShowIt = false;
  {
    const PaletteHandle previous = canvas.SelectPalette(ViewerPalette(), true);
    canvas.RealizePalette();
    // The previous palette is put back when this block is left, even if drawing throws.
    const auto restore = OnScopeExit([&] { canvas.SelectPalette(previous, true); });
    y = TCell::DrawCell(canvas, clip, y, x, clipWidth);
  }
  // Only after a scroll has marked controls unplaced does the paint hide those it did not place.
  if (ControlsNeedPlacing) {
    HideUnplacedControls();
    ControlsNeedPlacing = false;
  }
  timer_->SetEnabled(!AnimatedImages.empty());
  return y;
}

void TSectionList::AnimateImages() {
  for (AnimatedImage* image : AnimatedImages)
    if (image->ShowIt) image->CheckTime();
  timer_->SetInterval(kTimerInterval);
}

void TSectionList::HideUnplacedControls() {
  // Only a shown window can hold the focus, and only an unplaced shown one
  // has anything to do here; the focus is asked for once, and only then (each
  // question is a request to the window server).
  int focusInside = -1;  // not asked yet
  for (TFormControlObj* control : FormControls) {
    PlacedControl* window = control->GetControl();
    // Skips controls with no window, controls placed in the last paint and controls already
    // hidden.
    if (!window || control->ShowIt || !window->Visible()) continue;
    if (focusInside < 0) {
      focusInside = 0;
      for (TFormControlObj* other : FormControls)
        if (PlacedControl* w = other->GetControl(); w && w->Visible() && w->Focused()) {
          focusInside = 1;
          break;
        }
    }
    // Hiding the focused control would take the focus away: park it out of view.
    if (focusInside)
      window->SetLeft(-4000);
    else
      window->SetVisible(false);
  }
}

void TSectionList::ControlEntered(TFormControlObj& control) {
  // Reports the control's vertical position, for instance so the host can scroll it into view.
  if (OnControlFocused) OnControlFocused(control.YValue);
  // Each control not placed in the last paint is both hidden and moved off to the left.
  for (TFormControlObj* other : FormControls) {
    PlacedControl* window = other->GetControl();
    if (!window || other->ShowIt) continue;
    window->SetVisible(false);
    window->SetLeft(-4000);
  }
}

ThtmlForm* TSectionList::AddForm(std::unique_ptr<ThtmlForm> form) {
  // The list keeps ownership; the pointer it returns stays valid while the form remains in Forms.
  Forms.push_back(std::move(form));
  return Forms.back().get();
}

void TSectionList::ShowProcessErrors() {
  // Taken out first: a box lets messages through, and a paint may follow.
  std::vector<std::string> errors;
  errors.swap(processErrors_);
  for (const std::string& message : errors) platform_.ShowErrorMessage(message);
}

}  // namespace velk::htmlview
