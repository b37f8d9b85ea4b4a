// The header-block reader: the one place that decides whether the headers of
// an archive can be trusted. The installer, the loader and the tools all come
// through here.
//
//   Start --(archive holds count+flag and one header)--> Count
//   Count --(0 < count <= (size-5)/172, flag 0 or 1)---> Header(p = 5)
//   Header(p) --(p+172 <= size, 172 bytes read,
//                length bytes <= 100 / <= 20,
//                data bounds and disks consistent,
//                one file: p+172 <= DataStart, DataEnd < NextHeader,
//                p < NextHeader <= size)---------------> Header(NextHeader)
//   Header(p) --(count headers read)-------------------> Done
//   any state --(a check fails or a read is short)-----> Corrupt (ArchiveError)
//
// Every edge reads inside [S, S+size); NextHeader strictly increases, so the
// walk ends after at most count steps, and count is bounded by the size, so
// the header list is never larger than the archive itself.
#include <string>

#include "velk/formats/setup_archive.h"

namespace velk::archive {

namespace {

[[noreturn]] void Corrupt(const std::string& why) { throw ArchiveError(why); }

void CheckHeader(const HeaderRecord& h, std::uint8_t together, std::int64_t p, std::int64_t size) {
  if (h.file_size < 0) Corrupt("negative file size");
  if (h.next_header <= p || h.next_header > size) Corrupt("next header out of order");
  if (together == 0) {
    // One file: the data lies inside the archive and holds at least the
    // stream's header and checksum (so DataStart <= DataEnd + 1 with room).
    if (h.first_disk != 0 || h.last_disk != 0) Corrupt("disk numbers in a one-file archive");
    if (h.data_start < kCountSize || h.data_start > std::int64_t{h.data_end} + 1 || h.data_end >= size)
      Corrupt("data outside the archive");
    // Each header stands right before its own data, and the next header
    // after it: entries never overlap, so reading all of them reads each
    // byte of the archive once.
    if (h.data_start < p + kHeaderSize || h.next_header <= h.data_end) Corrupt("entries overlap");
    return;
  }
  // A disk set: the bounds on disk 1 are checked here, those on later disks
  // when that disk is read.
  if (h.first_disk < 1 || h.last_disk < h.first_disk) Corrupt("disk numbers out of order");
  if (h.data_start < 0 || h.data_end < -1) Corrupt("negative data offsets");
  if (h.first_disk == h.last_disk && h.data_start > std::int64_t{h.data_end} + 1)
    Corrupt("data ends before it starts");
  if (h.first_disk == 1 && h.data_start > size) Corrupt("data outside the archive");
  if (h.last_disk == 1 && h.data_end >= size) Corrupt("data outside the archive");
}

}  // namespace

HeaderBlock ReadHeaderBlock(ByteSource& source, std::int64_t offset, std::int64_t archive_size) {
  const std::int64_t file_size = source.Size();
  if (offset < 0 || offset > file_size) Corrupt("archive offset outside the file");
  const std::int64_t size = archive_size < 0 ? file_size - offset : archive_size;
  if (size > file_size - offset) Corrupt("archive runs past the end of the file");
  if (size < kCountSize + kHeaderSize) Corrupt("archive too short");

  // Start -> Count
  std::uint8_t head[kCountSize];
  if (source.ReadAt(offset, head, kCountSize) != kCountSize) Corrupt("short count");
  const std::int32_t count = GetInt32(head);
  HeaderBlock block;
  block.headers_together = head[4];
  if (count <= 0 || count > (size - kCountSize) / kHeaderSize) Corrupt("entry count out of range");
  if (block.headers_together > 1) Corrupt("unknown header layout");
  block.headers.reserve(static_cast<std::size_t>(count));
  block.positions.reserve(static_cast<std::size_t>(count));

  // Count -> Header(5) -> ... -> Done
  std::int64_t p = kCountSize;
  HeaderBytes bytes;
  for (std::int32_t i = 0; i < count; ++i) {
    if (p + kHeaderSize > size) Corrupt("header past the end of the archive");
    if (source.ReadAt(offset + p, bytes.data(), bytes.size()) != bytes.size()) Corrupt("short header");
    HeaderRecord h = DecodeHeader(bytes.data());
    CheckHeader(h, block.headers_together, p, size);
    block.positions.push_back(p);
    p = h.next_header;
    block.headers.push_back(std::move(h));
  }
  return block;
}

std::vector<std::uint8_t> EncodeHeaderBlock(HeaderBlock& block) {
  std::vector<std::uint8_t> out(kCountSize);
  PutInt32(out.data(), static_cast<std::int32_t>(block.headers.size()));
  out[4] = block.headers_together;
  if (block.headers_together == 1) {
    block.positions.clear();
    std::int64_t p = kCountSize;
    for (HeaderRecord& h : block.headers) {
      h.next_header = static_cast<std::int32_t>(p + kHeaderSize);
      const HeaderBytes b = EncodeHeader(h);
      out.insert(out.end(), b.begin(), b.end());
      block.positions.push_back(p);
      p += kHeaderSize;
    }
  }
  return out;
}

}  // namespace velk::archive
