#pragma once
// A file that replaces another only once it is whole.
//
// The new content goes to a temporary file in the target's own folder (so
// the final move never crosses a volume); the target is untouched until
// Commit has checked the temporary file's size, given it its date and moved
// it over the target in one step. However the writer stops before that (an
// exception, a cancel, a failed check), the temporary file is removed and
// the old target stays byte for byte.
//
//   Created --(writes)--> Created --Commit: size, date, move--> InPlace
//      |                                    |
//      +--(destroyed)--> temporary removed  +--(a check fails)--> temporary removed
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "velk/installer/archive_files.h"

namespace velk::installer {

class StagedFile {
 public:
  enum class Result { kInPlace, kWrongSize, kDateNotSet, kNotMoved };

  // nullptr when no temporary file can be made in the target's folder.
  static std::unique_ptr<StagedFile> Create(FileSystem& files, const std::string& target);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // The temporary file, to write the new content into.
  ArchiveFile& File() { return *file_; }
  const std::string& TemporaryPath() const { return temporary_; }

  // Closes the temporary file and, when it holds exactly `size` bytes and
  // takes `date` (when given), moves it over the target. Anything but
  // kInPlace has removed it again.
  Result Commit(std::int64_t size, std::optional<double> date);

 private:
  StagedFile(FileSystem& files, std::string target, std::string temporary, std::unique_ptr<ArchiveFile> file);
  Result Discard(Result why);

  FileSystem& files_;
  std::string target_;
  std::string temporary_;
  std::unique_ptr<ArchiveFile> file_;
  bool done_ = false;
};

}  // namespace velk::installer
