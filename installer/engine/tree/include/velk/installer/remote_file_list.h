#pragma once
// The web distribution's file list "filelist.lst", as the installer reads
// it back from the net location:
//
//   0   Int32            count
//   4   count records of 72 bytes:
//         +0   Int32     the file's unpacked size
//         +4   Float64   its date (days since 1899-12-30)
//         +12  char[40]  the install file's component name, zero-terminated
//         +52  char[20]  the file version, zero-terminated when shorter
//
// Little-endian. A list shorter than its count says, or with a negative
// count, is refused.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velk/installer/tree_services.h"

namespace velk::installer {

struct FileListRecord {
  std::int32_t size = 0;
  double date = 0;
  std::string name;
  std::string version;
};

inline constexpr std::size_t kFileListRecordSize = 72;

// The records; nothing for a list shorter than its count or with a
// negative count (file_list_format.cpp: no other dependency).
std::optional<std::vector<FileListRecord>> DecodeFileList(std::string_view bytes);
// The same, raising IEInstall "Cannot read the remote list of files: %s"
// (with `path`) instead.
std::vector<FileListRecord> ParseFileList(std::string_view bytes, const std::string& path);
// Each record sets the archive information (size, date, version) of the
// install file of that component name (letter case aside); how many matched.
int ApplyFileList(const std::vector<FileListRecord>& records);
// Downloads "filelist.lst" from the location into a new temporary file,
// applies it and deletes the file (also after an error).
int ReadRemoteFileList(NetInstallLocation& location);

}  // namespace velk::installer
