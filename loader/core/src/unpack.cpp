// Inflating one entry with progress, and the file date.
#include <algorithm>
#include <cmath>
#include <vector>

#include "velk/loader/loader_core.h"

namespace velk::loader {

Progress::Progress(const std::vector<Entry>& entries) {
  // The total is the sum of every entry's FileSize. For example, two entries of 600,000 and
  // 400,000 bytes give 1,000,000.
  for (const Entry& e : entries) total_ += e.header.file_size;
}

// This returns true only when the whole percent changes. With a total of 1,000,000, the first
// 4,096 bytes give 0.41, which rounds to 0 (no change); at 8,192 bytes the value is 0.82, which
// rounds to 1 (changed).
bool Progress::Add(std::size_t bytes) {
  written_ += static_cast<std::int64_t>(bytes);
  const int before = position_;
  position_ = Position();
  return position_ != before;
}

int Progress::Position() const {
  // A list that is empty or has only zero sizes keeps the bar at 0 and never divides by zero.
  if (total_ <= 0) return 0;
  return static_cast<int>(std::llround(static_cast<double>(written_) / static_cast<double>(total_) * 100.0));
}

void UnpackEntry(archive::ByteSource& source, const Entry& entry, const std::string& target,
                 const BlockSink& sink, Progress& progress,
                 const std::function<void(int)>& on_position) {
  const archive::HeaderRecord& h = entry.header;
  // DataEnd is inclusive, so an entry with no packed data has first == last + 1, and that case
  // passes the check.
  const std::int64_t first = h.data_start, last = h.data_end;  // inclusive
  if (first < 0 || first > last + 1 || last >= source.Size() || h.file_size < 0)
    throw LoaderError(text::EntryDamaged(entry.name));
  try {
    archive::BoundedInflate inflater(h.file_size);
    std::vector<std::uint8_t> chunk(kInputChunk);
    // Inflated sixteen blocks at a time (each call to zlib also copies its
    // output into the stream's window, so small calls cost twice); written
    // and counted one 4,096-byte block at a time.
    std::vector<std::uint8_t> out(16 * kOutputBlock);
    std::int64_t pos = first;
    for (;;) {
      std::size_t n = 0;
      // This fills up to 65,536 output bytes. It stops early when the stream ends or the input up
      // to DataEnd runs out.
      while (n < out.size() && !inflater.Ended()) {
        if (inflater.NeedsInput()) {
          // The read is clamped to the bytes left before DataEnd. A 100,000-byte entry is read as
          // 65,536 bytes and then 34,464 bytes; after that, want is 0 and feeding stops.
          const std::int64_t want = std::min<std::int64_t>(kInputChunk, last + 1 - pos);
          if (want <= 0) break;
          if (source.ReadAt(pos, chunk.data(), static_cast<std::size_t>(want)) != static_cast<std::size_t>(want))
            throw LoaderError(text::DiskUnreadable());
          pos += want;
          inflater.Give(chunk.data(), static_cast<std::size_t>(want));
        }
        n += inflater.Fill(out.data() + n, out.size() - n);
      }
      // No output in a whole pass means the stream ended or the input ran out; either way, the
      // checks after the loop decide.
      if (n == 0) break;
      for (std::size_t at = 0; at < n; at += kOutputBlock) {
        // The last block may be short. For example, n = 10,000 is handed over as 4,096, 4,096 and
        // 1,808 bytes.
        const std::size_t size = std::min(kOutputBlock, n - at);
        if (!sink(out.data() + at, size)) throw LoaderError(text::DiskFull(target));
        // The callback runs only when the whole percent moved, so the bar is redrawn at most about
        // 101 times over all entries.
        if (progress.Add(size) && on_position) on_position(progress.Position());
      }
    }
    // The stream ends exactly at DataEnd and gives exactly FileSize bytes.
    inflater.Finish();
    // If pos is short of DataEnd + 1, the stream ended before its packed data did.
    if (pos != last + 1 || inflater.Produced() != h.file_size) throw archive::ArchiveError("entry size");
  } catch (const archive::ArchiveError&) {
    throw LoaderError(text::EntryDamaged(entry.name));
  }
}

std::optional<DosStamp> DosStampFromFileDate(double file_date) {
  archive::CivilTime t;
  if (!archive::CivilFromDayCount(file_date, t)) return std::nullopt;
  if (t.year < 1980 || t.year > 2099) return std::nullopt;
  DosStamp s;
  // For example, 2005-03-15 gives 25<<9 | 3<<5 | 15 = 12911. At 13:45:31 the time is 26624 | 1440
  // | 15 = 28079, because an odd second is rounded down.
  s.date = static_cast<std::uint16_t>((t.year - 1980) << 9 | t.month << 5 | t.day);
  s.time = static_cast<std::uint16_t>(t.hour << 11 | t.minute << 5 | t.second / 2);
  return s;
}

std::optional<std::string> FreeSpaceProblem(std::optional<std::int64_t> free_bytes,
                                            const std::string& folder) {
  // Unknown free space never stops the loader, and exactly 8,000,000 free bytes is enough.
  if (!free_bytes || *free_bytes >= kMinFreeBytes) return std::nullopt;
  return text::FreeSpace(kMinFreeBytes, folder);
}

std::string TargetFolderName(std::uint32_t seed, std::uint32_t attempt) {
  static const char kHex[] = "0123456789ABCDEF";
  // Only the low 16 bits count. Seed 0x1234 with attempt 2 gives "zov1236", and seed 0xFFFF with
  // attempt 1 wraps to "zov0". The do-loop always writes at least one digit and never pads with
  // leading zeros.
  std::uint32_t value = (seed + attempt) & 0xFFFF;
  std::string digits;
  do {
    digits.insert(digits.begin(), kHex[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return "zov" + digits;
}

}  // namespace velk::loader
