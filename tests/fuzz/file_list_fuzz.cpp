// Fuzz target for the remote file list reader: any bytes either give
// records that all lay inside the input, with names and versions no longer
// than their fields, or are refused; nothing escapes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "velk/installer/remote_file_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velk::installer;
  const auto records = DecodeFileList(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!records) return 0;
  if (4 + records->size() * kFileListRecordSize > size) __builtin_trap();
  for (const FileListRecord& r : *records)
    if (r.name.size() > 40 || r.version.size() > 20) __builtin_trap();
  return 0;
}
