// Inflating one entry with progress, and the file date.
#include <cmath>

#include "velk/loader/loader_core.h"

namespace velk::loader {

Progress::Progress(const std::vector<Entry>& entries) {
  for (const Entry& e : entries) total_ += e.header.file_size;
}

bool Progress::Add(std::size_t bytes) {
  written_ += static_cast<std::int64_t>(bytes);
  const int before = position_;
  position_ = Position();
  return position_ != before;
}

int Progress::Position() const {
  if (total_ <= 0) return 0;
  return static_cast<int>(std::llround(static_cast<double>(written_) / static_cast<double>(total_) * 100.0));
}

void UnpackEntry(archive::ByteSource& source, const Entry& entry, const std::string& target,
                 const BlockSink& sink, Progress& progress,
                 const std::function<void(int)>& on_position) {
  try {
    // The codec's inflate reads 65,536-byte chunks up to DataEnd, fills
    // 4,096-byte blocks and checks both ends of the stream and the size.
    archive::InflateEntry(source, 0, entry.header, [&](const std::uint8_t* block, std::size_t n) {
      if (!sink(block, n)) throw LoaderError(text::DiskFull(target));
      if (progress.Add(n) && on_position) on_position(progress.Position());
    });
  } catch (const archive::ArchiveError&) {
    throw LoaderError(text::EntryDamaged(entry.name));
  }
}

std::optional<DosStamp> DosStampFromFileDate(double file_date) {
  archive::CivilTime t;
  if (!archive::CivilFromDayCount(file_date, t)) return std::nullopt;
  if (t.year < 1980 || t.year > 2099) return std::nullopt;
  DosStamp s;
  s.date = static_cast<std::uint16_t>((t.year - 1980) << 9 | t.month << 5 | t.day);
  s.time = static_cast<std::uint16_t>(t.hour << 11 | t.minute << 5 | t.second / 2);
  return s;
}

std::optional<std::string> FreeSpaceProblem(std::optional<std::int64_t> free_bytes,
                                            const std::string& folder) {
  if (!free_bytes || *free_bytes >= kMinFreeBytes) return std::nullopt;
  return text::FreeSpace(kMinFreeBytes, folder);
}

std::string TargetFolderName(std::uint32_t seed, std::uint32_t attempt) {
  static const char kHex[] = "0123456789ABCDEF";
  std::uint32_t value = (seed + attempt) & 0xFFFF;
  std::string digits;
  do {
    digits.insert(digits.begin(), kHex[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return "zov" + digits;
}

}  // namespace velk::loader
