#pragma once
// The distribution files of a build, byte for byte: the self-extracting
// join (loader program, loader archive, main archive, 56-byte tail), the
// tail read back, the range copies of the floppy transfer and the web
// distribution's "filelist.lst".
//
// filelist.lst: Int32 count, then count records of 72 bytes:
//   0  Int32    the file's unpacked size
//   4  Float64  the file's date (days since 1899-12-30)
//   12 40 bytes the install file's component name, zero-terminated
//   52 20 bytes the file version text, zero-terminated when shorter
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "velk/formats/setup_archive.h"
#include "velk/installer/archive_files.h"
#include "velk/installer/remote_file_list.h"

namespace velk::installer {

// The tail of a self-extracting file, checked: the marker, and both
// archives in order before the tail. A file that can't be opened, is
// shorter than the tail or fails a check raises IEInstall "Could not read
// the extraction info ..." naming it.
archive::SelfExtractTail ReadSelfExtractTail(FileSystem& files, const std::string& path);

// Appends setup1 and (when it exists) files1 to setupExe, then the tail
// with the inclusive offsets of both; without files1 the main archive's
// offsets stay 0. A short copy raises IEInstall naming the part and
// setupExe.
void JoinSelfExtracting(FileSystem& files, const std::string& setupExe, const std::string& setup1,
                        const std::string& files1);

// Copies `count` bytes of `source` from `first` into a new file `target`
// in blocks of 8,192 bytes, calling `afterBlock` after each; returns the
// bytes written (fewer than count: the source was short or the target full).
std::int64_t CopyFileRange(FileSystem& files, const std::string& source, std::int64_t first, std::int64_t count,
                           const std::string& target, const std::function<void()>& afterBlock = {});

// The record and its reader are the installer's (remote_file_list.h); the
// version is cut to 20 characters when written.
inline constexpr std::size_t kFileListNameLimit = 39;  // characters before the zero

// A name of 40 characters or more raises IEInstall naming the component
// and `fileOf(record)` (the file it stands for); cut, it would never match.
std::vector<std::uint8_t> EncodeFileList(const std::vector<FileListRecord>& records,
                                         const std::function<std::string(const FileListRecord&)>& fileOf);
// Every record; a count that the bytes can't hold, or a record cut short,
// raises IEInstall "Cannot read the remote list of files: %s" with `source`.
std::vector<FileListRecord> DecodeFileList(const std::uint8_t* data, std::size_t size, const std::string& source);

}  // namespace velk::installer
