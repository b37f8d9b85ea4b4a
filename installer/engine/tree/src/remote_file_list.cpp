/*
 * Fetches the remote "filelist.lst" into a temporary file, decodes it, and copies each record's
 * size, date and version onto the kit's install files with the same name. It returns how many
 * files were updated. A list that cannot be decoded throws, naming the path it was read from.
 */
#include "velk/installer/remote_file_list.h"

#include <stdexcept>

#include "velk/installer/exceptions.h"
#include "velk/installer/install_file.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/routines_strings.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"

namespace velk::installer {

std::vector<FileListRecord> ParseFileList(std::string_view bytes, const std::string& path) {
  std::optional<std::vector<FileListRecord>> records = DecodeFileList(bytes);
  if (!records) throw IEInstall(messages::kCannotReadRemoteList, {path});
  return std::move(*records);
}

int ApplyFileList(const std::vector<FileListRecord>& records) {
  int matched = 0;
  TCustomInstallFileList& files = Kit().installFiles;
  for (const FileListRecord& record : records) {
    for (int i = 0; i < files.Count(); ++i) {
      TCustomInstallFile* file = files.Item(i);
      // Names match ignoring ASCII case, and each record updates every matching file. One record
      // for "a.dll" with files "a.dll" and "A.DLL" counts 2.
      if (!EqualNoCaseAscii(file->Name(), record.name)) continue;
      file->Size = record.size;
      file->Date = record.date;
      file->Version = record.version;
      file->ArchiveInfoRead = true;
      ++matched;
    }
  }
  return matched;
}

int ReadRemoteFileList(NetInstallLocation& location) {
  if (!Services().tempFileName) throw std::logic_error("no temporary file names for the file list");
  FileSystem& files = *Services().files;
  const std::string local = Services().tempFileName();
  // The temporary file is removed on every exit, including when the download or the decoding
  // throws.
  auto remove = OnScopeExit([&] { files.Remove(local); });
  location.Download("filelist.lst", local, [](const DownloadProgress&) {});
  std::string bytes;
  if (std::unique_ptr<ArchiveFile> file = files.OpenRead(local)) {
    const std::int64_t size = file->Size();
    // Only files from 1 byte to just under 64 MiB (67,108,864 bytes) are read. Any other size
    // leaves the bytes empty for the decoder, and a short read trims them to what arrived.
    if (size > 0 && size < (64 << 20)) {
      bytes.resize(static_cast<std::size_t>(size));
      bytes.resize(file->Read(bytes.data(), bytes.size()));
    }
  }
  return ApplyFileList(ParseFileList(bytes, local));
}

}  // namespace velk::installer
