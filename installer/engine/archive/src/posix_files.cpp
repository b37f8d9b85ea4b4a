// The host's files for the archive component (native tests and tools).
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "velk/installer/archive_files.h"
#include "velk/formats/setup_archive.h"
#include "velk/installer/version_compare.h"

namespace velk::installer {

namespace {

// Owns the descriptor and closes it on destruction.
class PosixFile : public ArchiveFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }
  // Loops until size bytes, end of file or an error, retrying after EINTR. A short count does not
  // tell end of file from an error.
  std::size_t Read(void* buffer, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }
  // Same loop as Read. A short count is how a full disk shows to callers.
  std::size_t Write(const void* buffer, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }
  // True only when lseek reports exactly the requested position.
  bool Seek(std::int64_t position) override { return ::lseek(fd_, position, SEEK_SET) == position; }
  std::int64_t Position() override { return ::lseek(fd_, 0, SEEK_CUR); }
  // Returns -1 when fstat fails. FillFromFile refuses negative sizes.
  std::int64_t Size() override {
    struct stat st;
    return ::fstat(fd_, &st) == 0 ? st.st_size : -1;
  }
  bool Truncate(std::int64_t size) override { return ::ftruncate(fd_, size) == 0; }

 private:
  int fd_;
};

// O_CLOEXEC is always added. Mode 0644, reduced by the umask, applies only when O_CREAT creates
// the file. Only regular files are accepted: a directory or device is closed and yields null.
std::unique_ptr<ArchiveFile> Open(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFile>(fd);
}

class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<ArchiveFile> OpenRead(const std::string& path) override { return Open(path, O_RDONLY); }
  std::unique_ptr<ArchiveFile> OpenReadWrite(const std::string& path) override { return Open(path, O_RDWR); }
  // Create truncates an existing file. CreateNew fails if the path already exists (O_EXCL).
  std::unique_ptr<ArchiveFile> Create(const std::string& path) override {
    return Open(path, O_RDWR | O_CREAT | O_TRUNC);
  }
  std::unique_ptr<ArchiveFile> CreateNew(const std::string& path) override {
    return Open(path, O_RDWR | O_CREAT | O_EXCL);
  }
  // rename overwrites an existing target and fails across file systems.
  bool Replace(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0;
  }
  // Compares device and inode, so hard links or differently spelled paths to one file match.
  // Returns false if either path is missing.
  bool SameFile(const std::string& a, const std::string& b) override {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
  }
  // A directory of that name does not count.
  bool Exists(const std::string& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }
  // The create error is ignored. The result comes from is_directory, so a folder that already
  // existed counts as success.
  bool ForceDirectories(const std::string& folder) override {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
  }
  bool Remove(const std::string& path) override { return ::unlink(path.c_str()) == 0; }
  // rmdir fails on a folder that still has entries.
  bool RemoveEmptyFolder(const std::string& folder) override { return ::rmdir(folder.c_str()) == 0; }
  bool FolderExists(const std::string& folder) override {
    struct stat st;
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  // Returns bare names, with the pattern matched case-insensitively, in readdir order. Directories
  // that match are included too.
  std::vector<std::string> Entries(const std::string& folder, const std::string& pattern) override {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != ".." && ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
        names.push_back(name);
    }
    ::closedir(dir);
    return names;
  }
  // Works in local time. Years before 1980 give no date, since DOS dates start there. For example,
  // 10:20:31 on 4 March 2001 packs as year 21<<9, month 3<<5, day 4, and time 10<<11 | 20<<5 | 15.
  // So 31 seconds is stored as 30.
  std::optional<double> FileDate(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    std::tm local{};
    if (!::localtime_r(&st.st_mtime, &local) || local.tm_year < 80) return std::nullopt;
    // The local time as DOS date and time words (the two-second grid), as
    // the installer takes every file date.
    const auto date = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    const auto time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    return DosDateTimeToDays(date, time);
  }
  // Converts the day count to local civil time. tm_isdst = -1 lets mktime decide daylight saving.
  // Both the access and modification times are set.
  bool SetFileDate(const std::string& path, double days) override {
    archive::CivilTime t;
    if (!archive::CivilFromDayCount(days, t)) return false;
    std::tm local{};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second;
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1)) return false;
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
  }
  char Separator() const override { return '/'; }
};

}  // namespace

// Created on first call and shared by every caller.
FileSystem& NativeFileSystem() {
  static PosixFileSystem files;
  return files;
}

// Returns an empty version for every path, so files added here carry no version.
std::function<std::string(const std::string&)> NativeFileVersion() {
  return [](const std::string&) { return std::string(); };
}

}  // namespace velk::installer
