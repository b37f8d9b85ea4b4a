// Fuzz target for the loader's reading of its own file: the tail (or the
// whole input as "setup.1"), its headers with the loader's limits and the
// checked inflate of every entry with progress. Any input either unpacks or
// raises LoaderError; nothing is read outside the archive, no entry gives
// more than its size and the bar stays within 0-100.
#include <cstddef>
#include <cstdint>

#include "velk/loader/loader_core.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velk::loader;
  archive::MemorySource file(data, size);
  const std::size_t last = size < archive::kTailSize ? size : archive::kTailSize;
  const auto span = SpanFromTail(data + size - last, static_cast<std::int64_t>(last),
                                 static_cast<std::int64_t>(size));
  ArchiveWindow source(file, span ? span->first : 0, span ? span->size : static_cast<std::int64_t>(size));
  try {
    const std::vector<Entry> entries = ReadEntries(source);
    if (entries.empty() || entries.size() > static_cast<std::size_t>(kMaxFiles)) __builtin_trap();
    Progress progress(entries);
    for (const Entry& e : entries) {
      if (!archive::IsUsableFileName(e.name)) __builtin_trap();
      std::int64_t produced = 0;
      try {
        UnpackEntry(
            source, e, e.name,
            [&](const std::uint8_t*, std::size_t n) {
              produced += static_cast<std::int64_t>(n);
              if (n > kOutputBlock || produced > e.header.file_size) __builtin_trap();
              return true;
            },
            progress, [](int position) {
              if (position < 0 || position > 100) __builtin_trap();
            });
      } catch (const LoaderError&) {
        continue;
      }
      if (produced != e.header.file_size) __builtin_trap();
    }
  } catch (const LoaderError&) {
  }
  return 0;
}
