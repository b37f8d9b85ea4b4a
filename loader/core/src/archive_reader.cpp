// Finding the archive and reading its headers with the loader's limits.
#include <cstring>

#include "velk/loader/loader_core.h"
#include "velk/text_case.h"

namespace velk::loader {

Mode ModeFromParameters(const std::vector<std::string>& parameters) {
  Mode mode;
  if (parameters.empty()) return mode;
  const std::string first = velk::UpperAscii(parameters.front());
  mode.quiet = first == "*QUIET";
  mode.to_disk = first == "*TODISK";
  return mode;
}

ArchiveWindow::ArchiveWindow(archive::ByteSource& file, std::int64_t first, std::int64_t size)
    : file_(file), first_(first), size_(size) {}

std::size_t ArchiveWindow::ReadAt(std::int64_t position, void* buffer, std::size_t size) {
  if (position < 0 || position >= size_) return 0;
  const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(size, size_ - position));
  const std::size_t got = file_.ReadAt(first_ + position, buffer, want);
  if (got != want) throw LoaderError(text::DiskUnreadable());
  return got;
}

std::optional<ArchiveSpan> SpanFromTail(const std::uint8_t* last, std::int64_t last_size,
                                        std::int64_t file_size) {
  archive::SelfExtractTail tail;
  if (!archive::ReadTail(last, last_size, file_size, tail)) return std::nullopt;
  return ArchiveSpan{tail.loader_first, std::int64_t{tail.loader_last} - tail.loader_first + 1};
}

std::vector<Entry> ReadEntries(archive::ByteSource& source) {
  // The count and the flag first, for the loader's own messages; then the
  // codec's reader for the rest of the headers' consistency.
  std::uint8_t count_bytes[4];
  if (source.ReadAt(0, count_bytes, 4) != 4) throw LoaderError(text::CountUnreadable());
  const std::int32_t count = archive::GetInt32(count_bytes);
  if (count > kMaxFiles) throw LoaderError(text::TooManyFiles());
  std::uint8_t flag;
  if (source.ReadAt(4, &flag, 1) != 1) throw LoaderError(text::FlagUnreadable());
  if (count <= 0) throw LoaderError(text::NoFiles());

  archive::HeaderBlock block;
  try {
    block = archive::ReadHeaderBlock(source, 0, source.Size());
  } catch (const archive::ArchiveError&) {
    throw LoaderError(text::HeaderUnreadable());
  }
  std::vector<Entry> entries;
  entries.reserve(block.headers.size());
  for (archive::HeaderRecord& h : block.headers) {
    // A disk set's headers point at data on other disks, which the loader
    // never has; the one-file layout is the only one it can unpack.
    if (block.headers_together != 0) throw LoaderError(text::HeaderUnreadable());
    std::string name = archive::FileNamePart(h.source_path);
    if (!archive::IsUsableFileName(name)) throw LoaderError(text::HeaderUnreadable());
    entries.push_back(Entry{std::move(h), std::move(name)});
  }
  return entries;
}

}  // namespace velk::loader
