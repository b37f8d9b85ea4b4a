// Windows files for the archive component: ANSI (Windows-1252) paths, reads
// and writes shared with other programs.
#include <windows.h>

#include <algorithm>

#include "velk/installer/archive_files.h"
#include "velk/installer/file_dates.h"
#include "velk/formats/setup_archive.h"
#include "velk/installer/version_resource.h"

namespace velk::installer {

namespace {

// Owns one handle and closes it when destroyed. Position, Size and Seek report failure as -1 or
// false instead of throwing.
class Win32File : public ArchiveFile {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override { CloseHandle(handle_); }
  std::size_t Read(void* buffer, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      DWORD n = 0;
      // ReadFile takes a DWORD count, so large reads go in pieces of at most 2^30 bytes. The loop
      // stops at end of file (n == 0) or on error and returns the bytes read so far.
      const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
      if (!ReadFile(handle_, static_cast<char*>(buffer) + done, ask, &n, nullptr) || n == 0) break;
      done += n;
    }
    return done;
  }
  std::size_t Write(const void* buffer, std::size_t size) override {
    DWORD n = 0;
    // Returns the count actually written, even on failure, so a caller compares it with size to
    // detect a short write.
    if (!WriteFile(handle_, buffer, static_cast<DWORD>(size), &n, nullptr)) return n;
    return n;
  }
  bool Seek(std::int64_t position) override {
    LARGE_INTEGER to;
    to.QuadPart = position;
    return SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN) != 0;
  }
  std::int64_t Position() override {
    // Moving by zero from the current position reads the file pointer without changing it.
    LARGE_INTEGER zero{}, at{};
    return SetFilePointerEx(handle_, zero, &at, FILE_CURRENT) ? at.QuadPart : -1;
  }
  std::int64_t Size() override {
    LARGE_INTEGER size{};
    return GetFileSizeEx(handle_, &size) ? size.QuadPart : -1;
  }
  bool Truncate(std::int64_t size) override {
    const std::int64_t at = Position();
    const bool ok = Seek(size) && SetEndOfFile(handle_);
    // Restores the old position, capped at the new size so it never points past the shortened end.
    // The result reflects only the resize itself.
    Seek(std::min(at, size));
    return ok;
  }

 private:
  HANDLE handle_;
};

std::unique_ptr<ArchiveFile> Open(const std::string& path, DWORD access, DWORD disposition) {
  // Sharing read and write lets other programs keep using the file while it is open. On failure,
  // GetLastError still holds the cause for Noted to record.
  HANDLE h = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32File>(h);
}

// The volume and index that name one file whatever path leads to it.
bool Identity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  // Asks for no data access, only for reading metadata, and allows all sharing.
  HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const BOOL ok = GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  return ok != 0;
}

class Win32FileSystem : public FileSystem {
 public:
  std::unique_ptr<ArchiveFile> OpenRead(const std::string& path) override {
    return Open(path, GENERIC_READ, OPEN_EXISTING);
  }
  std::unique_ptr<ArchiveFile> OpenReadWrite(const std::string& path) override {
    return Noted(Open(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
  }
  std::unique_ptr<ArchiveFile> Create(const std::string& path) override {
    return Noted(Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS));
  }
  std::unique_ptr<ArchiveFile> CreateNew(const std::string& path) override {
    return Noted(Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW));
  }
  bool Replace(const std::string& from, const std::string& to) override {
    // Without MOVEFILE_COPY_ALLOWED, the move fails across volumes. WRITE_THROUGH makes the call
    // return only after the move is flushed to disk.
    const bool moved = MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!moved) lastFailure_ = GetLastError();
    return moved;
  }
  bool SameFile(const std::string& a, const std::string& b) override {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    // Paths that cannot be opened are never the same file, so two missing paths compare false.
    return Identity(a, ia) && Identity(b, ib) && ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
  }
  bool Exists(const std::string& path) override {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
  }
  bool ForceDirectories(const std::string& folder) override {
    std::string f = folder;
    while (f.size() > 3 && (f.back() == '\\' || f.back() == '/')) f.pop_back();
    if (f.empty()) return false;
    const DWORD a = GetFileAttributesA(f.c_str());
    // An existing entry counts only if it is a folder, so a file with that name makes this fail.
    if (a != INVALID_FILE_ATTRIBUTES) return (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const std::size_t cut = f.find_last_of("\\/");
    // Parents are created first. Recursion stops at a drive root: for "C:\a\b" it creates "C:\a"
    // (the cut at index 2 follows ':'), then "C:\a\b".
    if (cut != std::string::npos && cut > 0 && f[cut - 1] != ':' && !ForceDirectories(f.substr(0, cut)))
      return false;
    // ERROR_ALREADY_EXISTS is accepted, for a folder that appeared after the attribute check.
    return CreateDirectoryA(f.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
  }
  bool Remove(const std::string& path) override { return DeleteFileA(path.c_str()) != 0; }
  bool RemoveEmptyFolder(const std::string& folder) override { return RemoveDirectoryA(folder.c_str()) != 0; }
  bool FolderExists(const std::string& folder) override {
    const DWORD a = GetFileAttributesA(folder.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
  }
  std::vector<std::string> Entries(const std::string& folder, const std::string& pattern) override {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const std::string query = folder + (folder.empty() || folder.back() == '\\' ? "" : "\\") + pattern;
    HANDLE h = FindFirstFileA(query.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      const std::string name = found.cFileName;
      // Folders are returned as well as files, in the order the file system lists them.
      if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
  }
  std::optional<double> FileDate(const std::string& path) override { return FileDateOf(path); }
  bool SetFileDate(const std::string& path, double days) override {
    archive::CivilTime t;
    // The day count is read as local time and converted to UTC below. Only the last-write time is
    // set; the creation and access times are left as they are.
    if (!archive::CivilFromDayCount(days, t)) return false;
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(t.year);
    st.wMonth = static_cast<WORD>(t.month);
    st.wDay = static_cast<WORD>(t.day);
    st.wHour = static_cast<WORD>(t.hour);
    st.wMinute = static_cast<WORD>(t.minute);
    st.wSecond = static_cast<WORD>(t.second);
    FILETIME local, utc;
    if (!SystemTimeToFileTime(&st, &local) || !LocalFileTimeToFileTime(&local, &utc)) return false;
    // FILE_WRITE_ATTRIBUTES is all SetFileTime needs, so this also works when the file is shared
    // read-only.
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const BOOL ok = SetFileTime(h, nullptr, nullptr, &utc);
    CloseHandle(h);
    return ok != 0;
  }
  char Separator() const override { return '\\'; }
  std::uint32_t LastFailure() const override { return lastFailure_; }

 private:
  std::unique_ptr<ArchiveFile> Noted(std::unique_ptr<ArchiveFile> file) {
    if (!file) lastFailure_ = GetLastError();  // nothing has run since the failing call
    return file;
  }
  // Not cleared on success, so LastFailure reports the most recent failing open or move even after
  // later calls succeed.
  DWORD lastFailure_ = 0;
};

}  // namespace

FileSystem& NativeFileSystem() {
  // One shared instance, created on first use, so lastFailure_ is common to every caller.
  static Win32FileSystem files;
  return files;
}

std::function<std::string(const std::string&)> NativeFileVersion() {
  // The version is looked up each time the returned function is called, not when NativeFileVersion
  // runs.
  return [](const std::string& file) { return WindowsFileFacts().FileVersion(file); };
}

}  // namespace velk::installer
