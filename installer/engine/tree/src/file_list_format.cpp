// The byte layout of "filelist.lst" (drawn in remote_file_list.h), apart
// from the tree so its fuzz target needs nothing else.
#include <cstring>

#include "velk/installer/remote_file_list.h"

namespace velk::installer {

namespace {

std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

double F64(const unsigned char* p) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The text of a fixed field up to its first zero (or the whole field).
std::string Field(const unsigned char* p, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(p);
  return std::string(text, strnlen(text, size));
}

}  // namespace

std::optional<std::vector<FileListRecord>> DecodeFileList(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 4) return std::nullopt;
  const auto count = static_cast<std::int32_t>(U32(data));
  // The records must all be there before any is read or allocated.
  if (count < 0 || static_cast<std::uint64_t>(count) * kFileListRecordSize > bytes.size() - 4) return std::nullopt;
  std::vector<FileListRecord> records(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < records.size(); ++i) {
    const unsigned char* r = data + 4 + i * kFileListRecordSize;
    records[i].size = static_cast<std::int32_t>(U32(r));
    records[i].date = F64(r + 4);
    records[i].name = Field(r + 12, 40);
    records[i].version = Field(r + 52, 20);
  }
  return records;
}

}  // namespace velk::installer
