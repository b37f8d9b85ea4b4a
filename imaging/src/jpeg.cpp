#include "velk/imaging/jpeg.h"

#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <memory>
#include <string>

#include <jpeglib.h>
#include <jerror.h>  // message codes

namespace velk::imaging {
namespace {

// libjpeg reports fatal errors through error_exit, whose default ends the
// process. Ours jumps back to Run with the message; warnings are counted
// and never printed.
struct ErrorManager {
  jpeg_error_mgr pub;  // first, so libjpeg's pointer is also ours
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool ranOut;        // the data ended; libjpeg made up an end-of-image marker
  bool missingData;   // a scan needed bits past the end of its data
};

extern "C" void OnErrorExit(j_common_ptr info) {
  auto* err = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, err->message);
  std::longjmp(err->jump, 1);
}

// Running out of data only matters when a scan still needed some: a file
// that lacks just its end marker holds the whole picture. Other warnings
// (stray bytes between markers, common in camera files) leave a usable
// picture too.
extern "C" void OnEmitMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  auto* err = reinterpret_cast<ErrorManager*>(info->err);
  if (info->err->msg_code == JWRN_JPEG_EOF) err->ranOut = true;
  if (info->err->msg_code == JWRN_HIT_MARKER) err->missingData = true;
  ++info->err->num_warnings;
}

extern "C" void OnOutputMessage(j_common_ptr) {}

// Everything that must survive a longjmp lives here, on the heap, and holds
// only plain data: no destructor is skipped by the jump.
struct Decoder {
  jpeg_decompress_struct info;
  ErrorManager err;
  bool created;
  const char* failure;  // our own reason, when the library had none
  char detail[128];     // room for a reason that carries numbers
};

void ToRgb(const Decoder& d, const JSAMPLE* in, std::uint8_t* out, JDIMENSION width) {
  switch (d.info.out_color_space) {
    case JCS_GRAYSCALE:
      for (JDIMENSION x = 0; x < width; ++x, out += 3) out[0] = out[1] = out[2] = in[x];
      break;
    case JCS_CMYK: {
      // Adobe's files store the inks inverted (0 = full ink).
      const bool inverted = d.info.saw_Adobe_marker;
      for (JDIMENSION x = 0; x < width; ++x, in += 4, out += 3) {
        int k = inverted ? in[3] : 255 - in[3];
        for (int c = 0; c < 3; ++c) {
          int v = inverted ? in[c] : 255 - in[c];
          out[c] = static_cast<std::uint8_t>(v * k / 255);
        }
      }
      break;
    }
    default:  // JCS_RGB
      for (JDIMENSION x = 0; x < width * 3; ++x) out[x] = in[x];
      break;
  }
}

bool TooLarge(Decoder& d) {
  std::snprintf(d.detail, sizeof d.detail, "figura grande demais: %lu x %lu pixels; reduza-a",
                static_cast<unsigned long>(d.info.image_width), static_cast<unsigned long>(d.info.image_height));
  d.failure = d.detail;
  return false;
}

// A progressive file is whole when its scans brought every coefficient of
// every component to its last bit; a file cut between two scans is not.
bool AllCoefficientsRefined(const jpeg_decompress_struct& info) {
  if (!info.progressive_mode || !info.coef_bits) return true;
  for (int c = 0; c < info.num_components; ++c)
    for (int k = 0; k < DCTSIZE2; ++k)
      if (info.coef_bits[c][k] != 0) return false;
  return true;
}

// Returns false with d.err.message or d.failure set. `image` belongs to the
// caller, so a jump leaves it a plain (possibly half-filled) vector.
bool Run(Decoder& d, std::string_view bytes, Image& image) {
  d.info.err = jpeg_std_error(&d.err.pub);
  d.err.pub.error_exit = OnErrorExit;
  d.err.pub.emit_message = OnEmitMessage;
  d.err.pub.output_message = OnOutputMessage;
  if (setjmp(d.err.jump)) return false;

  jpeg_create_decompress(&d.info);
  d.created = true;
  if (bytes.empty()) {
    d.failure = "o arquivo está vazio";
    return false;
  }
  jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&d.info, TRUE);

  switch (d.info.jpeg_color_space) {
    case JCS_GRAYSCALE: d.info.out_color_space = JCS_GRAYSCALE; break;
    case JCS_CMYK:
    case JCS_YCCK: d.info.out_color_space = JCS_CMYK; break;
    default: d.info.out_color_space = JCS_RGB; break;
  }
  const std::size_t sourceWidth = d.info.image_width, sourceHeight = d.info.image_height;
  if (sourceWidth == 0 || sourceHeight == 0) {
    d.failure = "as dimensões da imagem são nulas";
    return false;
  }
  // A file of more pixels than the bound (a camera's photo) is scaled down
  // by the decoder itself, by the largest eighth that fits; only one that
  // would not fit even at an eighth is refused.
  d.info.scale_denom = 8;
  for (d.info.scale_num = 8;; --d.info.scale_num) {
    jpeg_calc_output_dimensions(&d.info);
    if (std::size_t{d.info.output_width} * d.info.output_height <= kMaxJpegPixels) break;
    if (d.info.scale_num == 1) return TooLarge(d);
  }
  // A file of several scans keeps all its coefficients until the last one,
  // at full size whatever the scale.
  if (jpeg_has_multiple_scans(&d.info)) {
    std::uint64_t coefficients = 0;
    for (int c = 0; c < d.info.num_components; ++c)
      coefficients += std::uint64_t{d.info.comp_info[c].width_in_blocks} * d.info.comp_info[c].height_in_blocks * DCTSIZE2;
    if (coefficients * sizeof(JCOEF) > kMaxJpegCoefficientBytes) return TooLarge(d);
  }
  jpeg_start_decompress(&d.info);
  const std::size_t width = d.info.output_width, height = d.info.output_height;
  const JDIMENSION outWidth = d.info.output_width;
  if (width == 0 || height == 0 || width * height > kMaxJpegPixels) {
    d.failure = "as dimensões da imagem não são coerentes";
    return false;
  }
  image.rgb.resize(width * height * 3);
  const int components = d.info.output_components;
  JSAMPARRAY row = (*d.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d.info), JPOOL_IMAGE,
                                               outWidth * static_cast<JDIMENSION>(components), 1);
  while (d.info.output_scanline < d.info.output_height) {
    const JDIMENSION y = d.info.output_scanline;
    if (jpeg_read_scanlines(&d.info, row, 1) != 1) break;
    ToRgb(d, row[0], &image.rgb[y * width * 3], outWidth);
  }
  // Read before the finish, which frees the decoder's tables.
  const bool whole = d.info.output_scanline == d.info.output_height && AllCoefficientsRefined(d.info);
  jpeg_finish_decompress(&d.info);
  if (d.err.ranOut && (!whole || d.err.missingData)) {
    d.failure = "o arquivo está incompleto";
    return false;
  }
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  return true;
}

}  // namespace

Image DecodeJpeg(std::string_view bytes) {
  Image image;
  auto decoder = std::make_unique<Decoder>();  // zeroed: plain data only
  bool ok = false;
  std::string reason;
  try {
    ok = Run(*decoder, bytes, image);
  } catch (...) {
    // Only the pixel buffer's allocation can throw.
    if (decoder->created) jpeg_destroy_decompress(&decoder->info);
    throw;
  }
  // The library's own text (English) follows ours as technical detail.
  if (!ok)
    reason = decoder->failure ? decoder->failure
                              : std::string("o arquivo está danificado ou não é JPEG (") + decoder->err.message + ")";
  if (decoder->created) jpeg_destroy_decompress(&decoder->info);
  if (!ok) throw JpegError("Imagem JPEG inválida: " + reason + ". Substitua a figura por um arquivo JPEG em bom estado.");
  return image;
}

IndexedImage DecodeJpegToPalette(std::string_view bytes, const Palette& palette) {
  return QuantizeToPalette(DecodeJpeg(bytes), palette);
}

}  // namespace velk::imaging
