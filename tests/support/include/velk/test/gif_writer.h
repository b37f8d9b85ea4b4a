#pragma once
// A small GIF writer for the tests: every choice a reader must cope with is
// the caller's (minimum code size, sub-block length, interlace, a table that
// fills up without a clear code, transparency, disposal, loop count).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "velk/imaging/palette.h"

namespace velk::test {

struct GifWriterFrame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> pixels;          // width x height, top row first
  std::vector<imaging::Rgb> localTable;      // empty: the global table
  bool interlaced = false;
  int minCodeSize = 8;
  int transparent = -1;  // index, or -1
  int disposal = 0;      // as written in the graphic control (0-7)
  int delay = 0;         // hundredths of a second
  bool control = true;   // write a graphic control extension
  int subBlock = 255;    // data bytes per sub-block
  bool clearWhenFull = true;
  bool rawOrder = false;  // pixels written as given, even when interlaced
};

struct GifWriterFile {
  int width = 0, height = 0;
  std::vector<imaging::Rgb> globalTable;  // 2, 4 ... 256 entries, or empty
  int loop = -1;                          // NETSCAPE loop count, -1 none
  std::vector<GifWriterFrame> frames;
  bool trailer = true;
};

// A file of a screen's size, global table (none when empty) and NETSCAPE
// loop count (-1 none), frames to be added.
inline GifWriterFile Screen(int width, int height, std::vector<imaging::Rgb> table = {}, int loop = -1) {
  GifWriterFile file;
  file.width = width, file.height = height, file.globalTable = std::move(table), file.loop = loop;
  return file;
}

// LZW codes packed least significant bit first. The code size follows the
// reader's table exactly: it grows when the reader's next free code reaches
// 2^size, up to 12. A full table either gets a clear code or, with
// clearWhenFull false, stays full (size 12) to the end.
inline std::string LzwEncode(const std::vector<std::uint8_t>& pixels, int m, bool clearWhenFull) {
  std::string out;
  std::uint32_t buffer = 0;
  int bits = 0;
  const int clear = 1 << m, end = clear + 1;
  int size = m + 1, limit = 1 << size, readerNext = clear + 2;
  bool readerFirst = true;
  const auto emit = [&](int code) {
    buffer |= static_cast<std::uint32_t>(code) << bits;
    bits += size;
    while (bits >= 8) {
      out.push_back(static_cast<char>(buffer & 0xFF));
      buffer >>= 8;
      bits -= 8;
    }
    // What the reader does on reading `code`.
    if (code == clear) {
      size = m + 1, limit = 1 << size, readerNext = clear + 2, readerFirst = true;
    } else if (readerFirst) {
      readerFirst = false;
    } else if (readerNext < 4096 && ++readerNext == limit && limit < 4096) {
      limit <<= 1;
      ++size;
    }
  };
  std::map<std::pair<int, int>, int> dict;  // (prefix code, pixel) -> code
  int next = clear + 2;
  emit(clear);
  int w = -1;
  for (std::uint8_t p : pixels) {
    if (w < 0) {
      w = p;
      continue;
    }
    const auto found = dict.find({w, p});
    if (found != dict.end()) {
      w = found->second;
      continue;
    }
    emit(w);
    if (next < 4096) {
      dict[{w, p}] = next++;
    } else if (clearWhenFull) {
      emit(clear);
      dict.clear();
      next = clear + 2;
    }
    w = p;
  }
  if (w >= 0) emit(w);
  emit(end);
  if (bits > 0) out.push_back(static_cast<char>(buffer & 0xFF));
  return out;
}

inline void PutU16(std::string& s, int v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8 & 0xFF));
}

inline int TableBits(std::size_t entries) {
  int bits = 1;
  while ((std::size_t{1} << bits) < entries) ++bits;
  return bits;
}

inline void PutTable(std::string& s, const std::vector<imaging::Rgb>& table) {
  const std::size_t entries = std::size_t{1} << TableBits(table.size());
  for (std::size_t i = 0; i < entries; ++i) {
    const imaging::Rgb c = i < table.size() ? table[i] : imaging::Rgb{};
    s += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
  }
}

inline std::string WriteGif(const GifWriterFile& file) {
  std::string s = "GIF89a";
  PutU16(s, file.width);
  PutU16(s, file.height);
  const bool global = !file.globalTable.empty();
  s.push_back(static_cast<char>(global ? 0x80 | 0x70 | (TableBits(file.globalTable.size()) - 1) : 0x70));
  s += {'\0', '\0'};
  if (global) PutTable(s, file.globalTable);
  if (file.loop >= 0) {
    s += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
    PutU16(s, file.loop);
    s.push_back('\0');
  }
  for (const GifWriterFrame& f : file.frames) {
    if (f.control) {
      s += "\x21\xF9\x04";
      s.push_back(static_cast<char>((f.disposal & 7) << 2 | (f.transparent >= 0 ? 1 : 0)));
      PutU16(s, f.delay);
      s.push_back(static_cast<char>(f.transparent >= 0 ? f.transparent : 0));
      s.push_back('\0');
    }
    s.push_back(',');
    PutU16(s, f.left);
    PutU16(s, f.top);
    PutU16(s, f.width);
    PutU16(s, f.height);
    const bool local = !f.localTable.empty();
    s.push_back(static_cast<char>((local ? 0x80 | (TableBits(f.localTable.size()) - 1) : 0) | (f.interlaced ? 0x40 : 0)));
    if (local) PutTable(s, f.localTable);
    std::vector<std::uint8_t> order;
    if (!f.interlaced || f.rawOrder) {
      order = f.pixels;
    } else {
      static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < f.height; y += kStep[pass])
          order.insert(order.end(), f.pixels.begin() + y * f.width, f.pixels.begin() + (y + 1) * f.width);
    }
    s.push_back(static_cast<char>(f.minCodeSize));
    const std::string data = LzwEncode(order, f.minCodeSize, f.clearWhenFull);
    for (std::size_t at = 0; at < data.size(); at += f.subBlock) {
      const std::size_t n = std::min<std::size_t>(f.subBlock, data.size() - at);
      s.push_back(static_cast<char>(n));
      s += data.substr(at, n);
    }
    s.push_back('\0');
  }
  if (file.trailer) s.push_back(';');
  return s;
}

// Pixels from a seed: the same file every run.
inline std::vector<std::uint8_t> NoisePixels(int count, int colours, std::uint32_t seed) {
  std::vector<std::uint8_t> p(count);
  for (auto& v : p) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<std::uint8_t>((seed >> 16) % colours);
  }
  return p;
}

inline std::vector<imaging::Rgb> RampTable(int entries) {
  std::vector<imaging::Rgb> t(entries);
  for (int i = 0; i < entries; ++i)
    t[i] = {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 11 + 5)};
  return t;
}

}  // namespace velk::test
