#pragma once
// The text drawn on an enhanced-metafile page: the strings of its text-out
// records in the order they were drawn, UTF-16 taken to Windows-1252 for
// the characters below 256 ('?' otherwise). Platform-free, so it runs in the
// native tests too. Every offset is checked against the record and the file.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velk::test {

inline std::uint32_t EmfWord(std::string_view bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 4) throw std::out_of_range("metafile cut short");
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

inline std::string EmfText(std::string_view bytes) {
  constexpr std::uint32_t kExtTextOutA = 83, kExtTextOutW = 84, kEof = 14;
  // A text record: 8 header, 16 bounds, 4 mode, 8 scales, then the text's
  // reference point (8), count (4) and string offset (4).
  constexpr std::size_t kCount = 44, kOffset = 48;
  std::string text;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::uint32_t type = EmfWord(bytes, at), size = EmfWord(bytes, at + 4);
    if (size < 8 || size % 4 != 0 || size > bytes.size() - at) throw std::out_of_range("bad metafile record");
    const std::string_view record = bytes.substr(at, size);
    if (type == kExtTextOutA || type == kExtTextOutW) {
      const std::uint32_t count = EmfWord(record, kCount), offset = EmfWord(record, kOffset);
      const std::size_t unit = type == kExtTextOutW ? 2 : 1;
      if (offset > record.size() || count > (record.size() - offset) / unit)
        throw std::out_of_range("text outside its record");
      for (std::uint32_t i = 0; i < count; ++i) {
        unsigned code = static_cast<unsigned char>(record[offset + i * unit]);
        if (unit == 2) code |= static_cast<unsigned>(static_cast<unsigned char>(record[offset + i * unit + 1])) << 8;
        text += code < 256 ? static_cast<char>(code) : '?';
      }
    }
    if (type == kEof) break;
    at += size;
  }
  return text;
}

}  // namespace velk::test
