/*
 * Decodes a BMP file into an RGB Image in two passes: ReadHeaders checks the file and info headers
 * and gathers size, orientation, depth, compression, colour table, masks and pixel offset into a
 * Layout, then DecodeBmp allocates the picture and passes it to ReadRows for uncompressed and
 * bit-field data or to ReadRle for RLE8/RLE4. Every byte read goes through Bytes, whose bounds
 * check throws BmpError through Fail, so a short file ends in an error rather than a read past its
 * end. Rows are stored bottom-up unless the height is negative.
 */
#include "velk/imaging/bmp.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace velk::imaging {
namespace {

// The info header's compression codes; any value above kBitFields is refused in ReadHeaders.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

// Every refusal goes through here, so each message has the same Portuguese opening and closing
// sentence around its reason.
[[noreturn]] void Fail(const std::string& reason) {
  throw BmpError("Imagem BMP inválida: " + reason + ". Substitua a figura por um arquivo BMP em bom estado.");
}

// Little-endian reads that check the offset first.
struct Bytes {
  std::string_view data;
  std::uint32_t U8(std::size_t at) const {
    // Throwing here rather than returning a value makes U16 and U32 fail too when any one of their
    // bytes lies past the end.
    if (at >= data.size()) Fail("o arquivo está incompleto");
    return static_cast<std::uint8_t>(data[at]);
  }
  std::uint32_t U16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
  std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
};

// One channel of a bit-fields pixel, scaled to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // Finds the mask's lowest set bit (shift) and the run of ones above it (bits); e.g. 0x03E0 gives
  // shift 5, bits 5. Ones left above the run, as in 0x0505, throw. A zero mask keeps bits 0, so Of
  // returns 0 for that channel.
  explicit Channel(std::uint32_t m) : mask(m) {
    if (!m) return;
    while (!(m & 1u)) m >>= 1, ++shift;
    while (m & 1u) m >>= 1, ++bits;
    if (m) Fail("as máscaras de cor não são contíguas");
  }
  std::uint8_t Of(std::uint32_t pixel) const {
    if (!bits) return 0;
    const std::uint32_t v = (pixel & mask) >> shift;
    // Wider channels keep their top 8 bits; narrower ones are scaled to 0-255 with rounding, e.g.
    // a 5-bit value 16 gives (16 * 255 + 15) / 31 = 132.
    if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
    const std::uint32_t top = (1u << bits) - 1;
    return static_cast<std::uint8_t>((v * 255u + top / 2) / top);
  }
};

struct Layout {
  std::int64_t width = 0, height = 0;  // height > 0
  bool topDown = false;
  std::uint32_t bits = 0, compression = kRgb;
  std::array<std::uint8_t, 256 * 3> table{};  // RGB; entries past the file's are black
  std::uint32_t masks[3] = {0, 0, 0};
  std::size_t pixelsAt = 0;
};

Layout ReadHeaders(const Bytes& in) {
  Layout l;
  const std::size_t size = in.data.size();
  // 26 bytes hold the whole 12-byte core header; longer headers are covered by the per-byte checks
  // and the size test below.
  if (size < 26 || in.data.substr(0, 2) != "BM") Fail("o arquivo não é um BMP");
  const std::uint32_t offBits = in.U32(10);
  const std::uint32_t headerSize = in.U32(14);
  std::size_t entryBytes = 4;
  std::uint32_t planes = 0, colours = 0;
  // The 12-byte core header has 16-bit fields, 3-byte table entries and no compression or colour
  // count; its height is read signed so a negative one can mark top-down.
  if (headerSize == 12) {
    l.width = in.U16(18);
    l.height = static_cast<std::int16_t>(in.U16(20));
    planes = in.U16(22);
    l.bits = in.U16(24);
    entryBytes = 3;
  } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 || headerSize == 108 ||
             headerSize == 124) {
    // All the accepted longer headers begin with the same 40-byte layout; their extra fields are
    // not read.
    l.width = static_cast<std::int32_t>(in.U32(18));
    l.height = static_cast<std::int32_t>(in.U32(22));
    planes = in.U16(26);
    l.bits = in.U16(28);
    l.compression = in.U32(30);
    colours = in.U32(46);
  } else {
    Fail("o cabeçalho tem tamanho desconhecido (" + std::to_string(headerSize) + ")");
  }
  // The whole declared header must lie in the file, including parts not read.
  if (14ull + headerSize > size) Fail("o arquivo está incompleto");
  if (planes != 1) Fail("o número de planos não é 1");
  if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 16 && l.bits != 24 && l.bits != 32)
    Fail("a profundidade de cor (" + std::to_string(l.bits) + " bits) não é válida");
  if (l.width <= 0 || l.height == 0) Fail("as dimensões da imagem são nulas ou negativas");
  if (l.height < 0) {
    l.topDown = true;
    l.height = -l.height;
  }
  // Multiplied in 64 bits so no width and height can overflow; the picture is refused before any
  // memory is asked for.
  if (static_cast<std::uint64_t>(l.width) * static_cast<std::uint64_t>(l.height) > kMaxPicturePixels)
    Fail("figura grande demais; reduza-a");

  const bool rle = l.compression == kRle8 || l.compression == kRle4;
  if (l.compression == kRle8 && l.bits != 8) Fail("compressão RLE8 sem 8 bits por pixel");
  if (l.compression == kRle4 && l.bits != 4) Fail("compressão RLE4 sem 4 bits por pixel");
  if (l.compression == kBitFields && l.bits != 16 && l.bits != 32) Fail("máscaras de cor fora de 16 ou 32 bits");
  if (l.compression > kBitFields) Fail("a compressão não é suportada");
  if (rle && l.topDown) Fail("imagem comprimida de cima para baixo");

  std::size_t tableAt = 14 + headerSize;
  if (l.compression == kBitFields) {
    // A 40-byte header is followed by the three masks; the larger ones hold them.
    const std::size_t masksAt = 14 + 40;
    for (int c = 0; c < 3; ++c) l.masks[c] = in.U32(masksAt + 4 * c);
    if (headerSize == 40) tableAt += 12;
  } else if (l.bits == 16) {
    l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
  } else if (l.bits == 32) {
    l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF;
  }

  // A colour count of 0 means the full 2^bits. A table running past offBits is cut there: e.g. 8
  // bits, tableAt 54, offBits 310 gives (310 - 54) / 4 = 64 entries instead of 256.
  if (l.bits <= 8) {
    const std::uint32_t most = 1u << l.bits;
    if (colours > most) Fail("a tabela de cores tem entradas demais (" + std::to_string(colours) + ")");
    if (colours == 0) colours = most;
    // A short table (older writers) is read as far as the pixels begin.
    if (tableAt + static_cast<std::uint64_t>(colours) * entryBytes > offBits)
      colours = offBits > tableAt ? static_cast<std::uint32_t>((offBits - tableAt) / entryBytes) : 0;
    for (std::uint32_t i = 0; i < colours; ++i) {
      const std::size_t at = tableAt + i * entryBytes;
      l.table[i * 3 + 0] = static_cast<std::uint8_t>(in.U8(at + 2));
      l.table[i * 3 + 1] = static_cast<std::uint8_t>(in.U8(at + 1));
      l.table[i * 3 + 2] = static_cast<std::uint8_t>(in.U8(at));
    }
  }
  // offBits equal to the size passes; ReadRows then finds the rows missing.
  if (offBits < tableAt || offBits > size) Fail("o início dos pixels está fora do arquivo");
  l.pixelsAt = offBits;
  return l;
}

// The table has 256 entries, so any 8-bit index stays inside it; callers keep x and row within the
// picture.
void PutIndex(const Layout& l, Image& image, std::int64_t x, std::int64_t row, std::uint32_t index) {
  std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(row) * image.width + static_cast<std::size_t>(x)) * 3];
  p[0] = l.table[index * 3], p[1] = l.table[index * 3 + 1], p[2] = l.table[index * 3 + 2];
}

// Uncompressed rows, each padded to 4 bytes; the file must hold them all.
void ReadRows(const Layout& l, std::string_view data, Image& image) {
  // Rows are rounded up to 32 bits: e.g. 24 bits x width 3 = 72 bits, (72 + 31) / 32 = 3 words =
  // 12 bytes.
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(l.bits) * l.width + 31) / 32 * 4;
  // The subtraction cannot wrap because ReadHeaders ensured pixelsAt is at most the size; checking
  // every row up front lets the loop read without bounds checks.
  if (rowBytes * static_cast<std::uint64_t>(l.height) > data.size() - l.pixelsAt) Fail("o arquivo está incompleto");
  const Channel red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]);
  const auto* base = reinterpret_cast<const std::uint8_t*>(data.data()) + l.pixelsAt;
  for (std::int64_t r = 0; r < l.height; ++r) {
    const std::uint8_t* src = base + r * rowBytes;
    // A bottom-up file stores the picture's last row first.
    const std::int64_t row = l.topDown ? r : l.height - 1 - r;
    for (std::int64_t x = 0; x < l.width; ++x) {
      switch (l.bits) {
        // The leftmost pixel is in the byte's highest bit (1-bit) or high nibble (4-bit).
        case 1: PutIndex(l, image, x, row, src[x >> 3] >> (7 - (x & 7)) & 1); break;
        case 4: PutIndex(l, image, x, row, src[x >> 1] >> ((x & 1) ? 0 : 4) & 15); break;
        case 8: PutIndex(l, image, x, row, src[x]); break;
        case 24: {
          std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(row) * image.width + x) * 3];
          // Files store blue, green, red; the picture wants red first.
          p[0] = src[x * 3 + 2], p[1] = src[x * 3 + 1], p[2] = src[x * 3];
          break;
        }
        default: {  // 16 and 32: bit fields
          // Little-endian pixel; the top byte is widened before shifting by 24 so a value of 128
          // or more does not overflow int.
          const std::uint32_t v = l.bits == 16 ? (src[x * 2] | src[x * 2 + 1] << 8)
                                               : (src[x * 4] | src[x * 4 + 1] << 8 | src[x * 4 + 2] << 16 |
                                                  static_cast<std::uint32_t>(src[x * 4 + 3]) << 24);
          std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(row) * image.width + x) * 3];
          p[0] = red.Of(v), p[1] = green.Of(v), p[2] = blue.Of(v);
        }
      }
    }
  }
}

// RLE8/RLE4 (bottom-up). Runs that pass the row's end are cut there, moves
// that leave the picture end it; pixels never written keep colour 0. Data
// that ends inside an escape or a literal run is refused.
void ReadRle(const Layout& l, const Bytes& in, Image& image) {
  const bool four = l.compression == kRle4;
  std::size_t at = l.pixelsAt;
  std::int64_t x = 0, y = 0;  // y counts from the bottom row
  const auto put = [&](std::uint32_t index) {
    // Pixels outside the picture are dropped but x still advances, which cuts runs at the row's
    // end.
    if (x < l.width && y < l.height) PutIndex(l, image, x, l.height - 1 - y, index);
    ++x;
  };
  while (y < l.height) {
    // Running out of data between pairs keeps the pixels decoded so far.
    if (at >= in.data.size()) return;  // no end-of-bitmap mark: keep what came
    const std::uint32_t count = in.U8(at), value = in.U8(at + 1);
    at += 2;
    if (count > 0) {
      // An RLE4 run alternates the value's high and low nibbles: count 5, value 0x12 gives 1, 2,
      // 1, 2, 1.
      for (std::uint32_t i = 0; i < count; ++i) put(four ? (i & 1 ? value & 15 : value >> 4) : value);
      continue;
    }
    switch (value) {
      case 0: x = 0, ++y; break;  // end of line
      case 1: return;             // end of bitmap
      case 2:                     // move
        // Both offsets are unsigned bytes, so a move only goes right or up; a y past the height
        // ends the loop.
        x += in.U8(at), y += in.U8(at + 1);
        at += 2;
        break;
      default: {  // literal run of `value` pixels, padded to 2 bytes
        // RLE4 packs two pixels per byte: 3 pixels take 2 bytes; RLE8 3 pixels take 3 bytes plus 1
        // byte of padding.
        const std::size_t bytes = four ? (value + 1) / 2 : value;
        // Unlike a missing end mark, a literal run cut short is refused.
        if (at + bytes > in.data.size()) Fail("os dados comprimidos estão incompletos");
        for (std::uint32_t i = 0; i < value; ++i) {
          const std::uint32_t b = in.U8(at + (four ? i / 2 : i));
          put(four ? (i & 1 ? b & 15 : b >> 4) : b);
        }
        at += bytes + (bytes & 1);
      }
    }
  }
}

}  // namespace

Image DecodeBmp(std::string_view bytes) {
  const Bytes in{bytes};
  const Layout l = ReadHeaders(in);
  Image image;
  // Both fit in int, as width x height is at most kMaxPicturePixels.
  image.width = static_cast<int>(l.width);
  image.height = static_cast<int>(l.height);
  image.rgb.assign(static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height) * 3, 0);
  if (l.compression == kRle8 || l.compression == kRle4) {
    // Colour 0 everywhere, by doubling copies of the first pixel.
    std::uint8_t* rgb = image.rgb.data();
    const std::size_t bytes = image.rgb.size();
    // Copies entry 0 once and then doubles the filled part, the last copy cut to what remains: for
    // 30 bytes, copies of 3, 6, 12 and then 6 bytes.
    std::memcpy(rgb, l.table.data(), 3);
    for (std::size_t done = 3; done < bytes; done *= 2) std::memcpy(rgb + done, rgb, std::min(done, bytes - done));
    ReadRle(l, in, image);
  }
  else
    ReadRows(l, bytes, image);
  return image;
}

}  // namespace velk::imaging
