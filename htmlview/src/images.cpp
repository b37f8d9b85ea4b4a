#include "velk/htmlview/images.h"

#include <algorithm>
#include <cstdlib>

#include "velk/htmlview/alignment.h"
#include "velk/htmlview/draw_helpers.h"
#include "velk/htmlview/helpers.h"
#include "velk/htmlview/section_list.h"
#include "velk/text_case.h"

namespace velk::htmlview {

namespace {

// The smallest frame of an image without its picture.
constexpr int kFrameSize = 24;

}  // namespace

const ImageStream& WaitStream() {
  static const ImageStream wait;
  return wait;
}

void DecUsage(const std::string& name) {}

PaletteHandle ViewerPalette() { return 0; }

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
        if (const auto value = ImageAlignOf(a.Text)) ObjAlign = *value;
        break;
      }
      case BorderSy:
        NoBorder = a.Value == 0;
        break;
      case WidthSy:
        if (a.Text.find('%') != std::string::npos) {
          if (a.Value >= 1 && a.Value <= 100) {
            SpecWidth = a.Value;
            PercentWidth = true;
          }
        } else {
          SpecWidth = a.Value;
        }
        break;
      case HeightSy:
        SpecHeight = std::max(1, a.Value);
        break;
      case TranspSy:
        Transparent = 1;
        break;
      case IsMapSy:
        IsMap = true;
        break;
      case UseMapSy: {
        UseMap = true;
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
  if (!Source.empty()) DecUsage(Source);
}

void TImageObj::DrawLogic(TSectionList* document, Canvas& canvas, int availableWidth, bool inLink) {
  ParentSectionList = document;
  // No picture is loaded yet: the size is that of the placeholder's path.
  if (!Known) {
    if (SpecHeight > 0 && SpecWidth > 0) {
      ObjHeight = SpecHeight;
      ObjWidth = SpecWidth;
      Known = true;
    }
  }
  if (!Known) {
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
  HasBorder = inLink && !NoBorder;
  if (HasBorder) {
    ImageHeight += 2;
    ImageWidth += 2;
  }
}

void TImageObj::Draw(Canvas& canvas, int x, int yTop) {
  DrawX = x;
  DrawY = yTop;
  const int y = yTop - (ParentSectionList ? ParentSectionList->ScrollOffset() : 0);
  canvas.SetClearBrush();
  if (HasBorder) {
    canvas.SetPen(ParentSectionList ? ParentSectionList->HotSpotColor : clBlack);
    canvas.Rectangle({x, y, x + ImageWidth, y + ImageHeight});
  } else {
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

TImageObj* TImageObjList::FindImage(int pos) const {
  for (const auto& image : Items)
    if (image->Pos == pos) return image.get();
  return nullptr;
}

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

int TImageObjList::NextImagePos(int pos) const {
  for (const auto& image : Items)
    if (image->Pos >= pos) return image->Pos - pos;
  return 9999;
}

namespace {

bool InDrawnBox(const TImageObj& image, int x, int y) {
  const int border = image.HasBorder ? 2 : 0;
  return x >= image.DrawX && x < image.DrawX + image.ImageWidth - border && y >= image.DrawY &&
         y < image.DrawY + image.ImageHeight - border;
}

}  // namespace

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

void TMapItem::AddArea(const TAttributeList& attributes) {}

bool TMapItem::GetURL(int x, int y, TUrlTarget& url) const { return false; }

}  // namespace velk::htmlview
