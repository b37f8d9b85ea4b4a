// Fuzz target for the archive readers: the tail, the header block and the
// bounded inflate of every entry. Any input either reads or raises
// ArchiveError; nothing else escapes, nothing is read outside the input and
// the work stays bounded.
#include <cstddef>
#include <cstdint>

#include "velk/formats/setup_archive.h"

namespace {

using namespace velk::archive;

void ReadArchive(MemorySource& source, std::int64_t first, std::int64_t size, std::int64_t& budget) {
  try {
    const HeaderBlock block = ReadHeaderBlock(source, first, size);
    if (block.headers.size() != block.positions.size()) __builtin_trap();
    for (const HeaderRecord& h : block.headers) {
      if (block.headers_together == 1 && (h.first_disk != 1 || h.last_disk != 1)) continue;
      if (budget <= 0) return;
      std::int64_t produced = 0;
      try {
        InflateEntry(source, first, h, [&](const std::uint8_t*, std::size_t n) {
          produced += static_cast<std::int64_t>(n);
          if (produced > h.file_size) __builtin_trap();  // the bound must hold
        });
      } catch (const ArchiveError&) {
      }
      budget -= produced + h.PackedSize();
    }
  } catch (const ArchiveError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemorySource source(data, size);
  std::int64_t budget = 32 * 1024 * 1024;  // disk-set headers on disk 1 may share data
  SelfExtractTail tail;
  const std::size_t last = size < kTailSize ? size : kTailSize;
  if (ReadTail(data + size - last, static_cast<std::int64_t>(last), static_cast<std::int64_t>(size), tail)) {
    ReadArchive(source, tail.loader_first, std::int64_t{tail.loader_last} - tail.loader_first + 1, budget);
    if (tail.HasMain())
      ReadArchive(source, tail.main_first, std::int64_t{tail.main_last} - tail.main_first + 1, budget);
  } else {
    ReadArchive(source, 0, -1, budget);
  }
  return 0;
}
