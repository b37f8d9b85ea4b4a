/*
 * Tells a picture's format from its first bytes: GIF89 when the fifth byte is '9', otherwise
 * GIF87, then the BMP, PNG and JPEG signatures.
 */
#include "velk/imaging/picture_type.h"

namespace velk::imaging {

PictureType DetectPictureType(std::string_view bytes) {
  if (bytes.size() >= 5 && bytes.substr(0, 4) == "GIF8") return bytes[4] == '9' ? kGif89Picture : kGif87Picture;
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "BM") return kBmpPicture;
  if (bytes.size() >= 4 && bytes.substr(0, 4) == "\x89PNG") return kPngPicture;
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xD8") return kJpegPicture;
  return kUnknownPicture;
}

}  // namespace velk::imaging
