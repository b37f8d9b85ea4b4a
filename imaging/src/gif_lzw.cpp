#include "gif_lzw.h"

#include <cstring>

#include "velk/imaging/gif.h"

namespace velk::imaging {
namespace {

constexpr int kTableSize = 4096;

// Codes least significant bit first, across the sub-blocks' boundaries.
// Past the zero-length block or the end of the data every read gives -1.
class CodeReader {
 public:
  CodeReader(const std::uint8_t* p, const std::uint8_t* end) : p_(p), end_(end) {}
  int Read(int size) {
    while (bits_ < size) {
      if (blockLeft_ == 0) {
        if (p_ >= end_ || *p_ == 0) return Ended();
        blockLeft_ = *p_++;
      }
      if (p_ >= end_) return Ended();
      buffer_ |= static_cast<std::uint32_t>(*p_++) << bits_;
      bits_ += 8;
      --blockLeft_;
    }
    const int code = static_cast<int>(buffer_ & ((1u << size) - 1));
    buffer_ >>= size;
    bits_ -= size;
    return code;
  }

 private:
  int Ended() {
    p_ = end_;
    return -1;
  }
  const std::uint8_t* p_;
  const std::uint8_t* end_;
  std::uint32_t buffer_ = 0;
  int bits_ = 0;
  int blockLeft_ = 0;
};

// Where the next pixel goes: rows in order, or the four interlace passes
// (rows 0, 8, 16 ..., then 4, 12 ..., then 2, 6 ..., then 1, 3 ...), never
// below the frame's last row.
class RowWalker {
 public:
  explicit RowWalker(GifFrame& f) : f_(f) {}
  // False once every row is written.
  bool Put(int value) {
    const std::size_t at = static_cast<std::size_t>(y_) * f_.width + x_;
    f_.indices[at] = static_cast<std::uint8_t>(value);
    if (f_.transparent && value == f_.transparentIndex) f_.mask[at] = 1;
    if (++x_ < f_.width) return true;
    x_ = 0;
    if (!f_.interlaced) return ++y_ < f_.height;
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    y_ += kStep[pass_];
    while (y_ >= f_.height) {
      if (++pass_ == 4) return false;
      y_ = kStart[pass_];
    }
    return true;
  }

 private:
  GifFrame& f_;
  int x_ = 0, y_ = 0, pass_ = 0;
};

}  // namespace

bool DecodeLzw(std::string_view data, GifFrame& frame) {
  if (data.empty()) return false;
  const int m = static_cast<std::uint8_t>(data[0]);
  if (!ValidMinCodeSize(m)) return false;
  const auto* begin = reinterpret_cast<const std::uint8_t*>(data.data());
  CodeReader reader(begin + 1, begin + data.size());
  RowWalker rows(frame);

  const int clear = 1 << m, end = clear + 1;
  std::uint16_t prefix[kTableSize];
  std::uint16_t suffix[kTableSize];
  std::uint16_t stack[kTableSize + 1];
  for (int i = 0; i < kTableSize; ++i) suffix[i] = static_cast<std::uint16_t>(i < clear ? i : 0);
  std::memset(prefix, 0, sizeof prefix);

  int size = m + 1, limit = 1 << size, next = clear + 2;
  int prev = -1;  // none: the next code starts a new string
  int first = 0;
  for (;;) {
    const int c = reader.Read(size);
    if (c < 0 || c == end) return true;
    if (c == clear) {
      size = m + 1, limit = 1 << size, next = clear + 2, prev = -1;
      continue;
    }
    int sp = 0;
    if (prev < 0) {
      if (c > clear) return true;  // not in a fresh table
      first = c;
      stack[sp++] = static_cast<std::uint16_t>(c);
    } else {
      if (c > next) return true;  // a code the table cannot hold yet
      int code = c;
      if (c == next) {
        stack[sp++] = static_cast<std::uint16_t>(first);
        code = prev;
      }
      while (code >= clear) {
        stack[sp++] = suffix[code];
        code = prefix[code];
      }
      first = suffix[code];
      stack[sp++] = static_cast<std::uint16_t>(first);
      if (next < kTableSize) {
        suffix[next] = static_cast<std::uint16_t>(first);
        prefix[next] = static_cast<std::uint16_t>(prev);
        if (++next == limit && limit < kTableSize) {
          limit <<= 1;
          ++size;
        }
      }
    }
    prev = c;
    while (sp > 0)
      if (!rows.Put(stack[--sp])) return true;
  }
}

}  // namespace velk::imaging
