/*
 * Each image in a text section is one TImageObj. The constructor reads the tag's attributes, and
 * FetchPicture gets the picture from the section list or queues the object as pending. DrawLogic
 * sizes the object (ObjWidth/ObjHeight, then ImageWidth/ImageHeight with the border) and stores
 * ParentSectionList, which Draw relies on, so DrawLogic must run first. Draw paints the object and
 * records DrawX/DrawY, which the hit tests of TImageObjList need. TMapItem turns AREA attributes
 * into regions and finds the link under a point.
 */
#include "velk/htmlview/images.h"

#include <algorithm>
#include <cstdlib>

#include "velk/htmlview/alignment.h"
#include "velk/htmlview/draw_helpers.h"
#include "velk/htmlview/helpers.h"
#include "velk/htmlview/image_cache.h"
#include "velk/htmlview/section_list.h"
#include "velk/text_case.h"

namespace velk::htmlview {

namespace {

// The smallest frame of an image without its picture.
constexpr int kFrameSize = 24;
// How far in from its frame a substitute picture is drawn.
constexpr int kSubstituteInset = 4;

}  // namespace

// One empty ImageStream, built on the first call and shared by reference among all callers.
const ImageStream& WaitStream() {
  static const ImageStream wait;
  return wait;
}

namespace {

// The largest WIDTH or HEIGHT taken; a larger one is as large as this.
constexpr int kMaxSpecSize = 20000;

// For example -5 becomes 0 and 30000 becomes 20000.
int SpecSize(int value) { return std::clamp(value, 0, kMaxSpecSize); }

}  // namespace

// Attributes are applied in list order, so a later duplicate usually overrides an earlier one.
TImageObj::TImageObj(int position, const TAttributeList& attributes) : Pos(position) {
  for (const TAttribute& a : attributes) {
    switch (a.Code) {
      case SrcSy:
        Source = a.Text;
        break;
      case AltSy:
        Alt = a.Text;
        break;
      case AlignSy: {
        // An ALIGN text that ImageAlignOf does not recognise leaves ObjAlign unchanged.
        if (const auto value = ImageAlignOf(a.Text)) ObjAlign = *value;
        break;
      }
      case BorderSy:
        // Only BORDER=0 suppresses the link border; any other value keeps it.
        NoBorder = a.Value == 0;
        break;
      case WidthSy:
        // A negative width is no width.
        if (a.Text.find('%') != std::string::npos) {
          if (a.Value >= 1 && a.Value <= 100) {
            SpecWidth = a.Value;
            PercentWidth = true;
          }
        } else if (a.Value >= 0) {
          SpecWidth = SpecSize(a.Value);
          PercentWidth = false;
        }
        break;
      case HeightSy:
        // A negative height is no height; 0 still makes a line of 1.
        if (a.Value >= 0) SpecHeight = std::max(1, SpecSize(a.Value));
        break;
      case TranspSy:
        Transparent = 1;
        break;
      case IsMapSy:
        IsMap = true;
        break;
      case UseMapSy: {
        UseMap = true;
        // Map names are compared trimmed and in upper case, so "#map1" is stored as "MAP1".
        MapName = UpperAscii(TrimBlanks(a.Text));
        if (!MapName.empty() && MapName[0] == '#') MapName.erase(0, 1);
        break;
      }
      case HSpaceSy:
        // |INT_MIN| does not fit: such a value is as large as any.
        HSpace = a.Value < -20 ? 20 : std::min(20, std::abs(a.Value));
        break;
      default:
        break;
    }
  }
}

TImageObj::~TImageObj() {
  // Only a reference that was taken is given back.
  if (CacheRef && !Source.empty()) DecUsage(Source);
}

// Substitutes are the shared error and placeholder pictures, recognised by address.
bool TImageObj::IsSubstitute() const { return Image == &ErrorImage() || Image == &PlaceholderImage(); }

void TImageObj::FetchPicture(TSectionList& document) {
  bool pending = false;
  if (!Source.empty()) {
    // Source is rewritten in place through Host only when no OnImageRequest handler is set.
    if (!document.OnImageRequest && document.Host) Source = document.Host->ExpandName(Source);
    const std::string key = ImageCacheKey(Source);
    // An image whose cache key is already waiting joins the queue instead of being requested
    // again.
    for (const auto& waiting : document.PendingImages)
      if (ImageCacheKey(waiting.Name) == key) pending = true;
    if (!pending) {
      bool fromCache = false;
      Picture* mask = nullptr;
      Picture* picture = document.GetTheBitmap(Source, Transparent, mask, pending, fromCache);
      if (picture) {
        CacheRef = true;
        // A picture without pixels would divide by zero in the sizing.
        if (picture->Width() > 0 && picture->Height() > 0) {
          Image = picture;
          Mask = mask;
        }
      }
      // A cached GIF is copied into OwnGif so that each object animates its own frames; OnChanged
      // captures the document by reference, so the document must outlive the GIF.
      if (auto* gif = dynamic_cast<GifPicture*>(Image)) {
        if (fromCache) {
          OwnGif = gif->Copy();
          gif = OwnGif.get();
          Image = gif;
        }
        gif->OnChanged = [&document](const Rect& r) {
          if (document.OnImageChanged) document.OnImageChanged(r);
        };
        document.AnimatedImages.push_back(gif);
      }
    }
  }
  // A pending object shows the placeholder and is listed in PendingImages. With nothing found, the
  // error picture and its mask are used, and Transparent is forced to 1 so Draw applies the mask.
  if (pending) {
    Image = &PlaceholderImage();
    Mask = nullptr;
    document.PendingImages.push_back({Source, this});
  } else if (!Image) {
    Image = &ErrorImage();
    Mask = &ErrorMask();
    Transparent = 1;
  }
}

void TImageObj::DrawLogic(TSectionList* document, Canvas& canvas, int availableWidth, bool inLink) {
  ParentSectionList = document;
  const bool viewImages = document && document->ShowImages;
  if (viewImages && !Image) FetchPicture(*document);
  const Picture* picture = viewImages && Image ? Image : &PlaceholderImage();
  const bool substitute = !viewImages || !Image || IsSubstitute();
  // Natural sizes are at least 1, so the aspect-ratio divisions below never divide by zero.
  const std::int64_t naturalWidth = std::max(1, picture->Width()), naturalHeight = std::max(1, picture->Height());
  // Once Known is set, later layouts keep ObjWidth and ObjHeight; a percentage width never sets
  // it.
  if (!Known) {
    if (PercentWidth) {
      // Follows the available width at every layout, with its picture or
      // without (pictures off, pending or failed): a percentage is never
      // settled as pixels.
      ObjWidth = static_cast<int>(std::int64_t{availableWidth} * SpecWidth / 100);
      ObjHeight = SpecHeight > 0 ? SpecHeight : static_cast<int>(naturalHeight);
    } else if (substitute) {
      if (SpecHeight > 0 && SpecWidth > 0) {
        ObjHeight = SpecHeight;
        ObjWidth = SpecWidth;
        Known = true;
      } else {
        ObjWidth = static_cast<int>(naturalWidth);
        ObjHeight = static_cast<int>(naturalHeight);
      }
    } else {
      if (SpecHeight > 0 && SpecWidth > 0) {
        ObjHeight = SpecHeight;
        ObjWidth = SpecWidth;
      } else if (SpecHeight > 0) {
        ObjHeight = SpecHeight;
        // For example, a natural size of 200×100 with HEIGHT=50 gives a width of 50*200/100 = 100,
        // capped at 20000.
        ObjWidth = static_cast<int>(std::min<std::int64_t>(SpecHeight * naturalWidth / naturalHeight, kMaxSpecSize));
      } else if (SpecWidth > 0) {
        ObjWidth = SpecWidth;
        ObjHeight = static_cast<int>(std::min<std::int64_t>(SpecWidth * naturalHeight / naturalWidth, kMaxSpecSize));
      } else {
        ObjWidth = static_cast<int>(naturalWidth);
        ObjHeight = static_cast<int>(naturalHeight);
      }
      Known = true;
    }
  }
  // An unsized substitute grows to hold its frame and alt text: text 60×12 gives at least 86 wide
  // and 24 high.
  if (substitute && !Known) {
    canvas.SetFont({"Arial", 8});
    if (!Alt.empty()) {
      const Size text = canvas.TextExtent(Alt);
      ObjWidth = std::max(ObjWidth, text.Width + 2 + kFrameSize);
      ObjHeight = std::max(ObjHeight, std::max(kFrameSize, text.Height));
    } else {
      ObjWidth = std::max(ObjWidth, kFrameSize);
      ObjHeight = std::max(ObjHeight, kFrameSize);
    }
  }
  ImageHeight = ObjHeight;
  ImageWidth = ObjWidth;
  // The border adds one pixel on each side, so ImageWidth is ObjWidth + 2.
  HasBorder = inLink && !NoBorder;
  if (HasBorder) {
    ImageHeight += 2;
    ImageWidth += 2;
  }
}

void TImageObj::DrawPicture(Canvas& canvas, Picture& picture, bool substitute, int x, int y) {
  if (auto* gif = dynamic_cast<GifPicture*>(&picture)) {
    gif->ShowIt = true;
    gif->Gif().SetShowIt(true);
    gif->Gif().SetVisible(true);
    // Behind a transparent animation lies its table cell's colour, else
    // what the page's background shows at that place.
    TSectionList* document = ParentSectionList;
    // A cell with its own background supplies the fill; otherwise the document fills the frame;
    // without a document the fill is white.
    const TCell* cell = Cell && Cell != document && Cell->HasBackground ? Cell : nullptr;
    CanvasPixels pixels(canvas);
    gif->Gif().Draw(
        pixels,
        [&](imaging::Bitmap32& merge, int mergeX, int mergeY) {
          if (document && !cell) return document->FillBackground(canvas, merge, mergeX, mergeY);
          const std::uint32_t fill = PixelOf(canvas.ColorToRGB(cell ? cell->Background : clWhite));
          std::fill(merge.pixels.begin(), merge.pixels.end(), fill);
        },
        ObjHeight, ObjWidth, y, x);
    return;
  }
  auto* bitmap = dynamic_cast<BitmapPicture*>(&picture);
  if (!bitmap) return;
  // The mask belongs only to this object's own Image, so a placeholder passed in while images are
  // off gets none.
  auto* mask = &picture == Image ? dynamic_cast<BitmapPicture*>(Mask) : nullptr;
  const bool isError = &picture == &ErrorImage();
  // The error picture keeps its own size; a masked picture stretches to ObjWidth×ObjHeight; an
  // unmasked substitute keeps its natural size; anything else stretches.
  if ((Transparent != 0 || isError) && mask) {
    if (isError)
      DrawTransparentStretch(canvas, bitmap->Pixels, mask->Pixels, bitmap->Height(), bitmap->Width(), y, x);
    else
      DrawTransparentStretch(canvas, bitmap->Pixels, mask->Pixels, ObjHeight, ObjWidth, y, x);
  } else if (substitute) {
    canvas.StretchPixels(bitmap->Pixels, {x, y, x + bitmap->Width(), y + bitmap->Height()}, imaging::RasterOp::kCopy,
                         false);
  } else {
    canvas.StretchPixels(bitmap->Pixels, {x, y, x + ObjWidth, y + ObjHeight}, imaging::RasterOp::kCopy, false);
  }
}

// Painting uses the scrolled y, but DrawY keeps the unscrolled yTop, so hit tests work in document
// coordinates.
void TImageObj::Draw(Canvas& canvas, int x, int yTop) {
  const bool viewImages = ParentSectionList && ParentSectionList->ShowImages;
  Picture& picture = viewImages && Image ? *Image : PlaceholderImage();
  const bool substitute = !viewImages || !Image || IsSubstitute();
  const int scroll = ParentSectionList ? ParentSectionList->ScrollOffset() : 0;
  const int y = yTop - scroll;
  const int in = HasBorder ? 1 : 0;
  canvas.SetClearBrush();
  // A substitute is painted only in a box of at least 24×24, inset by 4 pixels.
  if (!substitute || (ObjWidth >= kFrameSize && ObjHeight >= kFrameSize)) {
    DrawX = x + in;
    DrawY = yTop + in;
    const int inset = substitute ? kSubstituteInset : 0;
    DrawPicture(canvas, picture, substitute, x + in + inset, y + in + inset);
  }
  const TColor linkColour = ParentSectionList ? ParentSectionList->HotSpotColor : clBlack;
  // Inside a link, the alt text sits beside the frame in the hot-spot colour, under a rectangle of
  // ImageWidth×ImageHeight.
  if (HasBorder) {
    if (substitute && !Alt.empty()) {
      canvas.SetTextColor(linkColour);
      canvas.SetTextAlign(TextAlign::LeftTop);
      const Rect box{x + 1, y + 1, x + 1 + ObjWidth, y + 1 + ObjHeight};
      canvas.ExtTextOut(x + 1 + kFrameSize, y + 1, kTextClipped, box, Alt);
    }
    canvas.SetPen(linkColour);
    canvas.Rectangle({x, y, x + ImageWidth, y + ImageHeight});
  } else if (substitute) {
    const Rect box{x, y, x + ObjWidth, y + ObjHeight};
    if (!Alt.empty()) {
      canvas.SetTextAlign(TextAlign::LeftTop);
      canvas.ExtTextOut(x + kFrameSize, y, kTextClipped, box, Alt);
    }
    if (ParentSectionList) Draw3DFrame(*ParentSectionList, canvas, box, false);
  }
  canvas.SetTextAlign(TextAlign::LeftTop);
}

TImageObj* TImageObjList::Add(std::unique_ptr<TImageObj> image) {
  Items.push_back(std::move(image));
  return Items.back().get();
}

// A linear search; the first image in list order at that position wins.
TImageObj* TImageObjList::FindImage(int pos) const {
  for (const auto& image : Items)
    if (image->Pos == pos) return image.get();
  return nullptr;
}

// Returns -1 and leaves align untouched when no image is at pos.
int TImageObjList::GetHeightAt(int pos, ImageAlign& align) const {
  const TImageObj* image = FindImage(pos);
  if (!image) return -1;
  align = image->ObjAlign;
  return image->ImageHeight;
}

int TImageObjList::GetWidthAt(int pos, ImageAlign& align) const {
  const TImageObj* image = FindImage(pos);
  if (!image) return -1;
  align = image->ObjAlign;
  return image->ImageWidth;
}

// Distance from pos to the first image, in list order, at or after it; for pos 10 and an image at
// 14 this is 4. 9999 means none.
int TImageObjList::NextImagePos(int pos) const {
  for (const auto& image : Items)
    if (image->Pos >= pos) return image->Pos - pos;
  return 9999;
}

namespace {

bool InDrawnBox(const TImageObj& image, int x, int y) {
  // kNotDrawn marks an object that Draw has not placed yet.
  if (image.DrawX == TImageObj::kNotDrawn || image.DrawY == TImageObj::kNotDrawn) return false;
  // DrawX is already inside the border, so the box is ObjWidth wide: DrawX 10 with a border gives
  // x from 10 to 39 for ObjWidth 30.
  const int border = image.HasBorder ? 2 : 0;
  return x >= image.DrawX && x < image.DrawX + image.ImageWidth - border && y >= image.DrawY &&
         y < image.DrawY + image.ImageHeight - border;
}

}  // namespace

// The first object in list order whose box holds the point wins, and hit coordinates are relative
// to the picture; Map stays null when no map has exactly that name.
bool TImageObjList::PtInImage(int x, int y, ImageHit& hit) const {
  for (const auto& image : Items) {
    if (!InDrawnBox(*image, x, y)) continue;
    hit.Image = image.get();
    hit.X = x - image->DrawX;
    hit.Y = y - image->DrawY;
    hit.IsMap = image->IsMap;
    hit.Pos = image->Pos;
    hit.FormControl = image->MyFormControl;
    hit.Map = nullptr;
    if (image->UseMap && image->ParentSectionList) {
      for (const auto& map : image->ParentSectionList->MapList)
        if (map->MapName == image->MapName) {
          hit.Map = map.get();
          break;
        }
    }
    return true;
  }
  return false;
}

bool TImageObjList::PtInObject(int x, int y, TImageObj*& image, int& imageX, int& imageY) const {
  for (const auto& item : Items) {
    if (!InDrawnBox(*item, x, y)) continue;
    image = item.get();
    imageX = x - item->DrawX;
    imageY = y - item->DrawY;
    return true;
  }
  return false;
}

namespace {

// COORDS: numbers cut at each ",", blanks round each ignored, pieces of at
// most 20 characters, 0 for what is not a number, at most 201 numbers.
constexpr std::size_t kMaxCoordText = 20, kMaxCoords = 201;

// For example "10, 20,,x" gives 10, 20, 0, 0, and a trailing comma adds one more 0, because the
// loop also runs when start reaches the end.
std::vector<int> ReadCoords(std::string_view text) {
  std::vector<int> numbers;
  std::size_t start = 0;
  while (start <= text.size() && numbers.size() < kMaxCoords) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string piece = TrimBlanks(text.substr(start, std::min(comma - start, kMaxCoordText)));
    numbers.push_back(IntOrZero(piece));
    start = comma + 1;
  }
  return numbers;
}

}  // namespace

// The shape is read from the first four letters in lower case: "circle" gives Circle, "polygon"
// gives Poly, and anything else gives Rect. NOHREF clears the link, but a later HREF sets it
// again. With too few coordinates no area is added.
void TMapItem::AddArea(const TAttributeList& attributes) {
  enum class Shape { Rect, Circle, Poly } shape = Shape::Rect;
  Area area;
  std::vector<int> coords;
  for (const TAttribute& a : attributes) {
    switch (a.Code) {
      case HrefSy:
        area.Href = a.Text;
        break;
      case NoHrefSy:
        area.Href.clear();
        break;
      case TargetSy:
        area.Target = a.Text;
        break;
      case ShapeSy: {
        const std::string kind = LowerAscii(a.Text.substr(0, 4));
        shape = kind == "circ" ? Shape::Circle : kind == "poly" ? Shape::Poly : Shape::Rect;
        break;
      }
      case CoordsSy:
        coords = ReadCoords(a.Text);
        break;
      default:
        break;
    }
  }
  switch (shape) {
    case Shape::Rect:
      if (coords.size() < 4) return;
      // The far edges get +1 so they lie inside: "0,0,9,9" covers 10×10.
      area.Shape = Region::FromRect({coords[0], coords[1], coords[2] + 1, coords[3] + 1});
      break;
    case Shape::Circle: {
      if (coords.size() < 3) return;
      const int x = coords[0], y = coords[1], r = coords[2];
      // For example "50,50,10" gives the box 40,40 to 61,61.
      area.Shape = Region::FromEllipse({x - r, y - r, x + r + 1, y + r + 1});
      break;
    }
    case Shape::Poly: {
      if (coords.size() < 6) return;
      std::vector<Point> points;
      // With an odd count the last number is dropped: 7 numbers make 3 points.
      for (std::size_t i = 0; i + 1 < coords.size(); i += 2) points.push_back({coords[i], coords[i + 1]});
      area.Shape = Region::FromPolygon(std::move(points));
      break;
    }
  }
  Areas.push_back(std::move(area));
}

bool TMapItem::GetURL(int x, int y, TUrlTarget& url) const {
  // The first area holding the point decides, even when it has no link.
  for (const Area& area : Areas) {
    if (!area.Shape.Contains(x, y)) continue;
    if (area.Href.empty()) return false;
    url.Assign(area.Href, area.Target);
    return true;
  }
  // No area holds the point.
  return false;
}

}  // namespace velk::htmlview
