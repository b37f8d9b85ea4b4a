#pragma once
// Inline images and client-side image maps. An image fetches its picture
// once, on its first layout, through the image cache (image_cache.h); a
// picture that cannot be had shows the error image, a pending one and any
// image with pictures off a frame of at least 24 x 24 pixels (wider for its
// ALT text).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "velk/htmlview/alignment.h"
#include "velk/htmlview/attributes.h"
#include "velk/htmlview/canvas.h"
#include "velk/htmlview/thin_vector.h"

namespace velk::htmlview {

class TCell;
class TFormControlObj;
class TSectionList;

// A picture held by the image cache (a device bitmap or an animated GIF).
class Picture {
 public:
  virtual ~Picture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

// The document's view of an animated picture: restarted after every layout,
// marked when painted, stepped by the document's 50 ms timer.
class AnimatedImage {
 public:
  virtual ~AnimatedImage() = default;
  virtual void SetCurrentFrame(int frame) = 0;
  virtual void SetAnimate(bool animate) = 0;
  // Advances and paints the frame when its delay has passed.
  virtual void CheckTime() = 0;
  bool ShowIt = false;  // painted in the last paint
  // Told the rectangle (canvas coordinates of the last paint) to paint again.
  std::function<void(const Rect&)> OnChanged;
};

// What an image-request handler hands back: the picture's bytes, the shared
// wait stream ("not yet"), or nothing.
struct ImageStream {
  std::string Data;
};
const ImageStream& WaitStream();
using ImageRequestEvent = std::function<void(const std::string& source, const ImageStream*& stream)>;

// The image cache's release of one user of a picture.
void DecUsage(const std::string& name);
// The viewer palette (made only on 8-bit screens; else none).
PaletteHandle ViewerPalette();

class GifPicture;

class TImageObj {
 public:
  // Reads SRC, ALT, ALIGN, BORDER, WIDTH, HEIGHT, TRANSP, ISMAP, USEMAP and HSPACE.
  TImageObj(int position, const TAttributeList& attributes);
  ~TImageObj();
  TImageObj(const TImageObj&) = delete;
  TImageObj& operator=(const TImageObj&) = delete;

  // Fetches the picture (first time only) and works out the drawn size. `inLink`: the image
  // sits inside a link, so it gets a border unless BORDER=0.
  void DrawLogic(TSectionList* document, Canvas& canvas, int availableWidth, bool inLink);
  // Draws the picture (or the substitute with its frame and ALT text) with
  // its top at `yTop` (document coordinates; the scroll offset is taken off here).
  void Draw(Canvas& canvas, int x, int yTop);

  int Pos;
  int ImageHeight = 0, ImageWidth = 0;
  int SpecHeight = 0, SpecWidth = 0;
  bool PercentWidth = false;
  int ObjHeight = 0, ObjWidth = 0;
  std::string Source, Alt;
  ImageAlign ObjAlign = ImageAlign::Bottom;
  bool NoBorder = false;
  Picture* Image = nullptr;
  Picture* Mask = nullptr;
  TSectionList* ParentSectionList = nullptr;
  std::uint8_t Transparent = 0;
  bool IsMap = false, UseMap = false;
  bool HasBorder = false;
  // Where the picture was last drawn (document coordinates); never drawn at first.
  static constexpr int kNotDrawn = -2147483647 - 1;
  int DrawX = kNotDrawn, DrawY = kNotDrawn;
  // A floating image (aligned left or right): its X from the cell's left edge and
  // the Y where its layout placed it.
  int IndentX = 0, FloatY = 0;
  bool IsFloating() const { return ObjAlign == ImageAlign::Left || ObjAlign == ImageAlign::Right; }
  std::string MapName;
  int HSpace = 5;
  bool Known = false;
  TFormControlObj* MyFormControl = nullptr;
  TCell* Cell = nullptr;
  // This image's own copy of a cached animation.
  std::unique_ptr<GifPicture> OwnGif;
  // A cache reference was taken (and is given back on destruction).
  bool CacheRef = false;

 private:
  void FetchPicture(TSectionList& document);
  bool IsSubstitute() const;
  void DrawPicture(Canvas& canvas, Picture& picture, bool substitute, int x, int y);
};

class TMapItem;

// The images of one section, in position order.
class TImageObjList {
 public:
  TImageObj* Add(std::unique_ptr<TImageObj> image);
  TImageObj* FindImage(int pos) const;
  // ImageHeight / ImageWidth and ObjAlign of the image at `pos`; -1 when none.
  int GetHeightAt(int pos, ImageAlign& align) const;
  int GetWidthAt(int pos, ImageAlign& align) const;
  // Distance from `pos` to the first image at or after it; 9999 when none.
  int NextImagePos(int pos) const;

  struct ImageHit {
    TImageObj* Image = nullptr;
    int X = 0, Y = 0;  // inside the image
    bool IsMap = false;
    int Pos = 0;
    TFormControlObj* FormControl = nullptr;
    TMapItem* Map = nullptr;  // the image's client-side map, when it has one and it exists
  };
  // The first image whose drawn box holds (x, y).
  bool PtInImage(int x, int y, ImageHit& hit) const;
  bool PtInObject(int x, int y, TImageObj*& image, int& imageX, int& imageY) const;

  ThinVector<std::unique_ptr<TImageObj>> Items;
};

// A client-side image map: its areas' links, targets and regions.
class TMapItem {
 public:
  // Adds an AREA (not read yet: no area is added).
  void AddArea(const TAttributeList& attributes);
  // The link of the first area holding (x, y) (no areas yet: false).
  bool GetURL(int x, int y, TUrlTarget& url) const;

  std::string MapName;
  struct Area {
    std::string Href;
    std::string Target;
    Region Shape;
  };
  std::vector<Area> Areas;
};

}  // namespace velk::htmlview
