#pragma once
// Loader archives written directly with the codec for the loader's tests:
// entries packed with zlib, headers in the one-file layout, and the tail
// that makes a program file self-extracting. The parts stay reachable so a
// test can damage one field or byte.
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "velk/formats/setup_archive.h"

namespace velk::test {

namespace arc = velk::archive;

struct KitFile {
  std::string source_path;  // the stored path; its file-name part is the name
  std::string data;
  double date = 46000.5;    // 2025-12-09 12:00:00
  int level = 9;            // zlib's; 1 packs a large entry quickly
};

inline std::string Deflate(const std::string& data, int level = 9) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), level) != Z_OK)
    throw std::runtime_error("compress2");
  out.resize(size);
  return out;
}

struct Kit {
  std::string bytes;                        // the archive
  std::vector<arc::HeaderRecord> headers;
  std::vector<std::int64_t> positions;      // of each header

  // Rewrites header i after a change to headers[i].
  void Store(std::size_t i) {
    const arc::HeaderBytes b = arc::EncodeHeader(headers[i]);
    bytes.replace(static_cast<std::size_t>(positions[i]), b.size(), reinterpret_cast<const char*>(b.data()),
                  b.size());
  }
  // Drops the last `n` packed bytes of entry i; later entries move up.
  void Truncate(std::size_t i, std::int32_t n) {
    bytes.erase(static_cast<std::size_t>(headers[i].data_end - n + 1), static_cast<std::size_t>(n));
    headers[i].data_end -= n;
    headers[i].next_header -= n;
    headers[i].archive_size_after -= n;
    Store(i);
    for (std::size_t k = i + 1; k < headers.size(); ++k) {
      positions[k] -= n;
      headers[k].data_start -= n;
      headers[k].data_end -= n;
      headers[k].next_header -= n;
      headers[k].archive_size_after -= n;
      Store(k);
    }
  }
};

// The one-file layout: count, flag 0, then each header before its data.
inline Kit BuildKit(const std::vector<KitFile>& files, std::optional<std::int32_t> stored_count = {}) {
  Kit kit;
  kit.bytes.assign(arc::kCountSize, '\0');
  arc::PutInt32(reinterpret_cast<std::uint8_t*>(kit.bytes.data()),
                stored_count.value_or(static_cast<std::int32_t>(files.size())));
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string packed = Deflate(files[i].data, files[i].level);
    const auto p = static_cast<std::int32_t>(kit.bytes.size());
    arc::HeaderRecord h;
    h.list_index = 1;
    h.file_date = files[i].date;
    h.source_path = files[i].source_path;
    h.file_size = static_cast<std::int32_t>(files[i].data.size());
    h.data_start = p + arc::kHeaderSize;
    h.data_end = h.data_start + static_cast<std::int32_t>(packed.size()) - 1;
    h.next_header = h.data_end + 1;
    h.archive_size_after = h.next_header;
    h.entry_id = static_cast<std::int32_t>(i);
    kit.positions.push_back(p);
    kit.headers.push_back(h);
    const arc::HeaderBytes b = arc::EncodeHeader(h);
    kit.bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    kit.bytes += packed;
  }
  return kit;
}

// `program` with `archive` appended and the tail after it.
inline std::string SelfExtracting(const std::string& program, const std::string& archive) {
  const auto first = static_cast<std::int32_t>(program.size());
  const auto last = static_cast<std::int32_t>(program.size() + archive.size() - 1);
  const auto tail = arc::EncodeTail({first, last, 0, 0});
  return program + archive + std::string(reinterpret_cast<const char*>(tail.data()), tail.size());
}

}  // namespace velk::test
