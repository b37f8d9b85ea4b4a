// The loader's own file: where the program ends and what its last bytes say
// about the archive.
#include <algorithm>

#include "velk/loader/loader_core.h"

namespace velk::loader {

namespace {

// Little-endian fields read at an offset; false when the file is shorter.
bool Read16(archive::ByteSource& file, std::int64_t at, std::uint32_t& value) {
  std::uint8_t b[2];
  if (at < 0 || file.ReadAt(at, b, 2) != 2) return false;
  value = static_cast<std::uint32_t>(b[0] | b[1] << 8);
  return true;
}

bool Read32(archive::ByteSource& file, std::int64_t at, std::uint32_t& value) {
  std::uint8_t b[4];
  if (at < 0 || file.ReadAt(at, b, 4) != 4) return false;
  value = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
          static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  return true;
}

// Offsets inside the PE headers.
constexpr std::int64_t kNewHeaderOffset = 0x3C;    // in the DOS header
constexpr std::int64_t kFileHeaderSize = 20;       // after "PE\0\0"
constexpr std::int64_t kSectionHeaderSize = 40;
constexpr std::int64_t kSymbolSize = 18;
constexpr std::uint32_t kMaxSections = 96;         // the format's own limit
constexpr std::uint32_t kPe32 = 0x10B, kPe32Plus = 0x20B;
constexpr int kSecurityDirectory = 4;              // the certificate: a file offset, not an address

}  // namespace

std::optional<std::int64_t> ProgramEnd(archive::ByteSource& file) {
  const std::int64_t size = file.Size();
  std::uint32_t magic = 0, pe = 0, signature = 0;
  if (!Read16(file, 0, magic) || magic != 0x5A4D) return std::nullopt;  // "MZ"
  if (!Read32(file, kNewHeaderOffset, pe) || pe >= size || !Read32(file, pe, signature) ||
      signature != 0x00004550)  // "PE\0\0"
    return std::nullopt;
  const std::int64_t header = std::int64_t{pe} + 4;
  std::uint32_t sections = 0, symbols_at = 0, symbols = 0, optional_size = 0;
  if (!Read16(file, header + 2, sections) || !Read32(file, header + 8, symbols_at) ||
      !Read32(file, header + 12, symbols) || !Read16(file, header + 16, optional_size) || sections > kMaxSections)
    return std::nullopt;
  const std::int64_t optional_at = header + kFileHeaderSize;
  const std::int64_t section_table = optional_at + optional_size;
  std::int64_t end = section_table + std::int64_t{sections} * kSectionHeaderSize;
  for (std::uint32_t i = 0; i < sections; ++i) {
    std::uint32_t raw_size = 0, raw_at = 0;
    const std::int64_t at = section_table + std::int64_t{i} * kSectionHeaderSize;
    if (!Read32(file, at + 16, raw_size) || !Read32(file, at + 20, raw_at)) return std::nullopt;
    if (raw_size != 0) end = std::max(end, std::int64_t{raw_at} + raw_size);
  }
  // An unstripped program keeps its symbols and their strings after the
  // sections; the strings begin with their own length.
  if (symbols_at != 0) {
    const std::int64_t strings_at = std::int64_t{symbols_at} + std::int64_t{symbols} * kSymbolSize;
    std::uint32_t strings = 0;
    if (!Read32(file, strings_at, strings)) return std::nullopt;
    end = std::max(end, strings_at + std::max<std::uint32_t>(strings, 4));
  }
  // A signed program carries its certificate at the end.
  std::uint32_t optional_magic = 0;
  if (optional_size >= 2 && Read16(file, optional_at, optional_magic) &&
      (optional_magic == kPe32 || optional_magic == kPe32Plus)) {
    const std::int64_t count_at = optional_at + (optional_magic == kPe32 ? 92 : 108);
    std::uint32_t count = 0, certificate_at = 0, certificate_size = 0;
    const std::int64_t entry = count_at + 4 + kSecurityDirectory * 8;
    if (count_at + 4 <= optional_at + optional_size && Read32(file, count_at, count) && count > kSecurityDirectory &&
        entry + 8 <= optional_at + optional_size && Read32(file, entry, certificate_at) &&
        Read32(file, entry + 4, certificate_size) && certificate_size != 0)
      end = std::max(end, std::int64_t{certificate_at} + certificate_size);
  }
  return end;
}

TailFinding FindArchiveInTail(const std::uint8_t* last, std::int64_t last_size, std::int64_t file_size,
                              std::optional<std::int64_t> program_end) {
  TailFinding finding;
  if (const auto span = SpanFromTail(last, last_size, file_size)) {
    finding.kind = TailFinding::Kind::Archive;
    finding.span = *span;
  } else if (archive::HasTailMarker(last, last_size)) {
    // The marker with offsets that do not fit: a damaged file.
    finding.kind = TailFinding::Kind::Damaged;
  } else if (program_end && file_size > *program_end) {
    // Bytes after the program but no tail: a download that stopped short.
    finding.kind = TailFinding::Kind::Damaged;
  }
  return finding;
}

}  // namespace velk::loader
