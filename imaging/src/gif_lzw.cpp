#include "gif_lzw.h"

#include <cstring>
#include <vector>

#include "velk/imaging/gif.h"

namespace velk::imaging {
namespace {

constexpr int kTableSize = 4096;

// The data of the sub-blocks, joined: a zero-length block or the end of
// the bytes ends them.
std::vector<std::uint8_t> JoinSubBlocks(std::string_view data) {
  std::vector<std::uint8_t> joined;
  joined.reserve(data.size() + 4);
  std::size_t at = 0;
  while (at < data.size()) {
    const std::size_t n = static_cast<std::uint8_t>(data[at++]);
    if (n == 0) break;
    const std::size_t take = std::min(n, data.size() - at);
    joined.insert(joined.end(), data.begin() + at, data.begin() + at + take);
    at += take;
  }
  return joined;
}

// Values are bytes: a minimum code size above 8 (more values than a colour
// table holds) keeps each value's low 8 bits.
// Codes least significant bit first; -1 once the bits run out. Four zero
// bytes after the data let every read load 32 bits at once.
class CodeReader {
 public:
  explicit CodeReader(std::vector<std::uint8_t>& bytes) : bytes_(bytes), bits_(bytes.size() * 8) {
    bytes_.insert(bytes_.end(), 4, 0);
  }
  int Read(int size) {
    if (pos_ + size > bits_) return -1;
    const std::uint8_t* p = bytes_.data() + (pos_ >> 3);
    const std::uint32_t window = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    const int code = static_cast<int>(window >> (pos_ & 7) & ((1u << size) - 1));
    pos_ += size;
    return code;
  }

 private:
  std::vector<std::uint8_t>& bytes_;
  std::size_t bits_;
  std::size_t pos_ = 0;
};

// The four interlace passes start at rows 0, 4, 2, 1 and step 8, 8, 4, 2:
// decoded row r goes to the r-th row of that order. Rows past the frame's
// height are never written.
void Deinterlace(std::vector<std::uint8_t>& pixels, int width, int height) {
  std::vector<std::uint8_t> rows(pixels.size());
  static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  const std::size_t w = static_cast<std::size_t>(width);
  std::size_t r = 0;
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass], ++r)
      std::memcpy(&rows[y * w], &pixels[r * w], w);
  pixels.swap(rows);
}

}  // namespace

// The LZW table holds, for each code, its string's last value (suffix),
// the code of the rest (prefix) and its length, so a string is written
// straight into the pixels from its end back to its start.
bool DecodeLzw(std::string_view data, GifFrame& frame) {
  if (data.empty()) return false;
  const int m = static_cast<std::uint8_t>(data[0]);
  if (!ValidMinCodeSize(m)) return false;
  std::vector<std::uint8_t> joined = JoinSubBlocks(data.substr(1));
  CodeReader reader(joined);

  const int clear = 1 << m, end = clear + 1;
  std::uint16_t prefix[kTableSize];
  std::uint16_t suffix[kTableSize];
  std::uint16_t length[kTableSize];
  for (int i = 0; i < kTableSize; ++i) {
    suffix[i] = static_cast<std::uint16_t>(i < clear ? i : 0);
    length[i] = 1;
    prefix[i] = 0;
  }

  std::uint8_t* out = frame.indices.data();
  const std::size_t total = frame.indices.size();
  std::size_t pos = 0;
  // Writes code's string at `at` (never past the last pixel) and returns
  // its first value.
  const auto put = [&](int code, std::size_t at) {
    std::size_t p = at + length[code];
    if (p <= total) {  // the whole string fits
      std::uint8_t* o = out + p;
      while (code >= clear) {
        *--o = static_cast<std::uint8_t>(suffix[code]);
        code = prefix[code];
      }
      *--o = static_cast<std::uint8_t>(code);
      return code;
    }
    while (code >= clear) {
      if (--p < total) out[p] = static_cast<std::uint8_t>(suffix[code]);
      code = prefix[code];
    }
    if (--p < total) out[p] = static_cast<std::uint8_t>(code);
    return code;
  };

  int size = m + 1, limit = 1 << size, next = clear + 2;
  int prev = -1;  // none: the next code starts a new string
  int first = 0;
  while (pos < total) {
    const int c = reader.Read(size);
    if (c < 0 || c == end) break;
    if (c == clear) {
      size = m + 1, limit = 1 << size, next = clear + 2, prev = -1;
      continue;
    }
    if (prev < 0) {
      if (c > clear) break;  // not in a fresh table
      out[pos++] = static_cast<std::uint8_t>(c);
      first = c;
      prev = c;
      continue;
    }
    if (c > next) break;  // a code the table cannot hold yet
    std::size_t written;
    if (c == next) {  // the previous string and its own first value
      put(prev, pos);
      written = length[prev] + 1u;
      if (pos + length[prev] < total) out[pos + length[prev]] = static_cast<std::uint8_t>(first);
    } else {
      first = put(c, pos);
      written = length[c];
    }
    if (next < kTableSize) {
      suffix[next] = static_cast<std::uint16_t>(first);
      prefix[next] = static_cast<std::uint16_t>(prev);
      length[next] = static_cast<std::uint16_t>(length[prev] + 1);
      if (++next == limit && limit < kTableSize) {
        limit <<= 1;
        ++size;
      }
    }
    prev = c;
    pos += written;
  }

  // Only decoded pixels can be transparent: rows a cut file never reached
  // stay opaque colour 0.
  if (frame.transparent) {
    const std::size_t decoded = std::min(pos, total);
    for (std::size_t i = 0; i < decoded; ++i) frame.mask[i] = out[i] == frame.transparentIndex;
  }
  if (frame.interlaced) {
    Deinterlace(frame.indices, frame.width, frame.height);
    if (frame.transparent) Deinterlace(frame.mask, frame.width, frame.height);
  }
  return true;
}

}  // namespace velk::imaging
