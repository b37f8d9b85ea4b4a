#pragma once
// The files the archive component reads and writes, behind an interface so
// that the component runs natively in tests and a capped sink can stand in
// for a small disk.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velk::installer {

class ArchiveFile {
 public:
  virtual ~ArchiveFile() = default;
  // Fewer bytes than asked: the end of the file or a read error.
  virtual std::size_t Read(void* buffer, std::size_t size) = 0;
  // Fewer bytes than asked: the disk is full.
  virtual std::size_t Write(const void* buffer, std::size_t size) = 0;
  virtual bool Seek(std::int64_t position) = 0;
  virtual std::int64_t Position() = 0;
  virtual std::int64_t Size() = 0;
  // Cuts the file at `size` (the position stays where it was).
  virtual bool Truncate(std::int64_t size) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // nullptr when the file can't be opened; reads share with other readers
  // and writers (setup files may be open elsewhere).
  virtual std::unique_ptr<ArchiveFile> OpenRead(const std::string& path) = 0;
  virtual std::unique_ptr<ArchiveFile> OpenReadWrite(const std::string& path) = 0;
  // Creates or truncates.
  virtual std::unique_ptr<ArchiveFile> Create(const std::string& path) = 0;
  // Creates a file that must not exist yet; nullptr when it does (or the
  // file can't be made), so two writers never share a temporary name.
  virtual std::unique_ptr<ArchiveFile> CreateNew(const std::string& path) = 0;
  // Moves `from` over `to` in one step, replacing `to` when it exists (both
  // in one folder): `to` is the old file or the new one, never a mix.
  virtual bool Replace(const std::string& from, const std::string& to) = 0;
  // Both names lead to one existing file (another case, a "." in the path,
  // a link): false when either can't be found.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual bool ForceDirectories(const std::string& folder) = 0;
  virtual bool Remove(const std::string& path) = 0;
  // Removes a folder only when it is empty.
  virtual bool RemoveEmptyFolder(const std::string& folder) = 0;
  // Whether the folder exists.
  virtual bool FolderExists(const std::string& folder) = 0;
  // The names (not paths) of the files and folders in `folder` whose names
  // match `pattern` ("*" any run of characters, "?" one; letter case
  // aside); none when the folder can't be read.
  virtual std::vector<std::string> Entries(const std::string& folder, const std::string& pattern) = 0;
  // The last-write time as local time on the two-second grid, as a day
  // count since 1899-12-30; nothing when the file can't be read.
  virtual std::optional<double> FileDate(const std::string& path) = 0;
  virtual bool SetFileDate(const std::string& path, double days) = 0;
  // The folder separator of the platform ("\" on Windows).
  virtual char Separator() const = 0;
  // The system's code for why the last Create, CreateNew or Replace that
  // failed did so (0 when unknown). Kept here because the thread's own code
  // does not survive the cleanup and the throw that follow a failure.
  virtual std::uint32_t LastFailure() const { return 0; }
};

// The platform's own files (POSIX on the host, Win32 under Windows).
FileSystem& NativeFileSystem();
// The platform's reader of a file's version text: the version resource
// under Windows; natively files carry none (always "").
std::function<std::string(const std::string&)> NativeFileVersion();

// Forwards to another file system, but every file it creates takes at most
// `cap` bytes: a write past that is short, as on a full floppy. Lets tests
// split disk sets without a floppy drive. The cap may be raised while files
// are open, as when a user frees space on a full disk.
class CappedFileSystem : public FileSystem {
 public:
  CappedFileSystem(FileSystem& inner, std::int64_t cap) : inner_(inner), cap_(std::make_shared<std::int64_t>(cap)) {}
  void SetCap(std::int64_t cap) { *cap_ = cap; }
  std::unique_ptr<ArchiveFile> OpenRead(const std::string& path) override { return inner_.OpenRead(path); }
  std::unique_ptr<ArchiveFile> OpenReadWrite(const std::string& path) override;
  std::unique_ptr<ArchiveFile> Create(const std::string& path) override;
  std::unique_ptr<ArchiveFile> CreateNew(const std::string& path) override;
  bool Replace(const std::string& from, const std::string& to) override { return inner_.Replace(from, to); }
  bool SameFile(const std::string& a, const std::string& b) override { return inner_.SameFile(a, b); }
  bool Exists(const std::string& path) override { return inner_.Exists(path); }
  bool ForceDirectories(const std::string& folder) override { return inner_.ForceDirectories(folder); }
  bool Remove(const std::string& path) override { return inner_.Remove(path); }
  bool RemoveEmptyFolder(const std::string& folder) override { return inner_.RemoveEmptyFolder(folder); }
  bool FolderExists(const std::string& folder) override { return inner_.FolderExists(folder); }
  std::vector<std::string> Entries(const std::string& folder, const std::string& pattern) override {
    return inner_.Entries(folder, pattern);
  }
  std::optional<double> FileDate(const std::string& path) override { return inner_.FileDate(path); }
  bool SetFileDate(const std::string& path, double days) override { return inner_.SetFileDate(path, days); }
  char Separator() const override { return inner_.Separator(); }
  std::uint32_t LastFailure() const override { return inner_.LastFailure(); }

 private:
  FileSystem& inner_;
  std::shared_ptr<std::int64_t> cap_;  // shared with the files it made
};

}  // namespace velk::installer
