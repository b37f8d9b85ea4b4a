// Loading BMP and JPEG pictures for the viewer, and GIF files through the
// GIF reader. Every failure of a decoder ends here as "no picture".
#include <fstream>
#include <iterator>

#include "velk/htmlview/image_cache.h"
#include "velk/imaging/bmp.h"
#include "velk/imaging/jpeg.h"
#include "velk/imaging/picture_type.h"

namespace velk::htmlview {

namespace {

// Streams shorter than this hold no picture we can decode.
constexpr std::size_t kMinStreamBytes = 20;

// Packs three bytes per pixel as 0x00RRGGBB: the bytes 0x12, 0x34, 0x56 give 0x123456.
imaging::Bitmap32 FromRgb(const imaging::Image& image) {
  imaging::Bitmap32 b(image.width, image.height);
  for (std::size_t i = 0; i < b.pixels.size(); ++i)
    b.pixels[i] = static_cast<std::uint32_t>(image.rgb[3 * i]) << 16 |
                  static_cast<std::uint32_t>(image.rgb[3 * i + 1]) << 8 | image.rgb[3 * i + 2];
  return b;
}

imaging::Bitmap32 FromIndexed(const imaging::IndexedImage& image, const imaging::Palette& palette) {
  imaging::Bitmap32 b(image.width, image.height);
  for (std::size_t i = 0; i < b.pixels.size(); ++i) {
    // Each index is looked up in the palette and packed the same way as FromRgb.
    const imaging::Rgb c = palette[image.indices[i]];
    b.pixels[i] = static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
  }
  return b;
}

// On an 8-bit screen every picture is put on the viewer palette once, on load.
imaging::Bitmap32 ToViewerPalette(const imaging::Image& image) {
  const imaging::Palette* palette = ViewerPaletteColours();
  // Without a viewer palette the picture keeps its full colour.
  if (!palette) return FromRgb(image);
  return FromIndexed(imaging::QuantizeToPalette(image, *palette), *palette);
}

}  // namespace

// Every pixel equal to the one at At(0, height - 1) becomes kWhite in the mask, and every other
// pixel becomes 0. An empty picture gets no mask.
std::unique_ptr<BitmapPicture> MakeTransparentMask(const imaging::Bitmap32& picture) {
  if (picture.Empty()) return nullptr;
  const std::uint32_t colour = picture.At(0, picture.height - 1);
  imaging::Bitmap32 mask(picture.width, picture.height);
  for (std::size_t i = 0; i < mask.pixels.size(); ++i) mask.pixels[i] = picture.pixels[i] == colour ? imaging::kWhite : 0;
  return std::make_unique<BitmapPicture>(std::move(mask));
}

// transparent is in and out: 1 asks for a BMP mask, and JPEG resets it to 0. Any other detected
// type, GIF included, gives null.
std::unique_ptr<BitmapPicture> LoadImageBytes(std::string_view bytes, std::uint8_t& transparent,
                                              std::unique_ptr<BitmapPicture>& mask) {
  mask.reset();
  try {
    switch (imaging::DetectPictureType(bytes)) {
      case imaging::kBmpPicture: {
        const imaging::Image image = imaging::DecodeBmp(bytes);
        if (image.Empty()) return nullptr;
        // The mask is taken before the picture goes on the palette, from its own colours.
        if (transparent == 1) mask = MakeTransparentMask(FromRgb(image));
        return std::make_unique<BitmapPicture>(ToViewerPalette(image));
      }
      case imaging::kJpegPicture: {
        transparent = 0;
        // With a viewer palette, a JPEG is decoded straight to palette indices.
        if (const imaging::Palette* palette = ViewerPaletteColours())
          return std::make_unique<BitmapPicture>(FromIndexed(imaging::DecodeJpegToPalette(bytes, *palette), *palette));
        const imaging::Image image = imaging::DecodeJpeg(bytes);
        if (image.Empty()) return nullptr;
        return std::make_unique<BitmapPicture>(FromRgb(image));
      }
      default:
        return nullptr;
    }
  } catch (const std::exception&) {  // a damaged picture, or one too large to hold
    // A mask may already be set when building the picture throws, so it is dropped again.
    mask.reset();
    return nullptr;
  }
}

std::unique_ptr<BitmapPicture> LoadImageStream(std::string_view bytes, std::uint8_t& transparent,
                                               std::unique_ptr<BitmapPicture>& mask) {
  mask.reset();
  // For example, a 19-byte stream is rejected before its type is looked at.
  if (bytes.size() < kMinStreamBytes) return nullptr;
  return LoadImageBytes(bytes, transparent, mask);
}

bool ReadWholeFile(const std::string& name, std::string& bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  // istreambuf_iterator reads every byte, whitespace included.
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching the end sets eof and fail but not bad, so only a read error returns false.
  return !in.bad();
}

std::unique_ptr<BitmapPicture> LoadImageFile(const std::string& name, std::uint8_t& transparent,
                                             std::unique_ptr<BitmapPicture>& mask) {
  mask.reset();
  std::string bytes;
  if (!ReadWholeFile(name, bytes)) return nullptr;
  return LoadImageBytes(bytes, transparent, mask);
}

imaging::GifLoad ReadGif(std::string_view bytes) {
  imaging::GifLoad load;
  try {
    load = imaging::LoadGif(bytes, ViewerPaletteColours());
  } catch (const std::exception&) {
    // Any exception leaves a default GifLoad.
    load = {};
  }
  if (load.decodeFailed) ImageCache().PurgeUnused();
  return load;
}

}  // namespace velk::htmlview
