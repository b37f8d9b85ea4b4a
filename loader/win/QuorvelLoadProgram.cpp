// QuorvelLoadProgram: the setup loader. Finds the archive (appended to its
// own file, else "setup.1" beside it), unpacks every entry into a new folder
// in the temporary folder while a bar moves, starts the installer (entry 0)
// and ends without waiting for it. Any failure shows its message and ends
// the loader with a non-zero code; a damaged entry never lets the installer
// start.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "error_box.h"
#include "progress_window.h"
#include "velk/loader/loader_core.h"
#include "velk/scope_guard.h"
#include "velk/win_handles.h"

namespace velk::loader {
namespace {

// A file opened for reading with sharing allowed, read at any offset.
class FileSource : public archive::ByteSource {
 public:
  explicit FileSource(HANDLE file) : file_(file) {}

  std::size_t ReadAt(std::int64_t position, void* buffer, std::size_t size) override {
    LARGE_INTEGER at;
    at.QuadPart = position;
    if (!SetFilePointerEx(file_.Get(), at, nullptr, FILE_BEGIN)) return 0;
    std::size_t done = 0;
    while (done < size) {
      DWORD got = 0;
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 20));
      if (!ReadFile(file_.Get(), static_cast<char*>(buffer) + done, want, &got, nullptr) || got == 0) break;
      done += got;
    }
    return done;
  }
  std::int64_t Size() override {
    LARGE_INTEGER size;
    return GetFileSizeEx(file_.Get(), &size) ? size.QuadPart : 0;
  }

 private:
  win::KernelHandle file_;
};

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::unique_ptr<FileSource> OpenShared(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<FileSource>(h);
}

std::string OwnPath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::vector<std::string> OwnParameters() {
  std::vector<std::string> parameters;
  for (int i = 1; i < __argc; ++i) parameters.emplace_back(__argv[i]);
  return parameters;
}

// A new, empty folder of our own in the temporary folder. A name that is
// taken is never reused: its files belong to someone else, and the
// installer removes the folder it was given when it ends.
std::string MakeTargetFolder() {
  char buffer[261] = {};
  const DWORD length = GetTempPathA(sizeof buffer, buffer);
  if (length == 0 || length >= sizeof buffer) throw LoaderError(text::NoTempFolder());
  std::string temp(buffer, length);
  while (temp.size() > 3 && temp.back() == '\\') temp.pop_back();
  if (temp.find_first_not_of(' ') == std::string::npos) throw LoaderError(text::NoTempFolder());
  const std::uint32_t seed = GetTickCount() ^ (GetCurrentProcessId() << 4);
  for (std::uint32_t attempt = 0; attempt < 0x10000; ++attempt) {
    std::string folder = temp + (temp.back() == '\\' ? "" : "\\") + TargetFolderName(seed, attempt);
    if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) break;
  }
  throw LoaderError(text::NoTempFolder());
}

std::optional<std::int64_t> FreeBytes(const std::string& folder) {
  const std::string root = folder.substr(0, 1) + ":\\";
  ULARGE_INTEGER available, total, free;
  if (!GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) return std::nullopt;
  return static_cast<std::int64_t>(available.QuadPart);
}

void SetFileDate(HANDLE file, double file_date) {
  const std::optional<DosStamp> stamp = DosStampFromFileDate(file_date);
  if (!stamp) return;
  FILETIME local, utc;
  if (DosDateTimeToFileTime(stamp->date, stamp->time, &local) && LocalFileTimeToFileTime(&local, &utc))
    SetFileTime(file, nullptr, nullptr, &utc);
}

// `made` gets each file as it is created, so a failure can take them back.
void Unpack(archive::ByteSource& source, const std::vector<Entry>& entries, const std::string& folder,
            ProgressWindow* window, std::vector<std::string>& made) {
  Progress progress(entries);
  for (const Entry& entry : entries) {
    const std::string path = folder + "\\" + entry.name;
    // A fresh folder holds nothing yet: a name met twice is refused rather
    // than letting a later entry replace an earlier one.
    const win::KernelHandle owned(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!owned) throw LoaderError(text::CannotCreate(path));
    made.push_back(path);
    HANDLE file = owned.Get();
    UnpackEntry(
        source, entry, path,
        [file](const std::uint8_t* block, std::size_t n) {
          DWORD written = 0;
          return WriteFile(file, block, static_cast<DWORD>(n), &written, nullptr) && written == n;
        },
        progress, [window](int position) {
          if (window) window->SetPosition(position);
        });
    SetFileDate(file, entry.header.file_date);
  }
}

// WinExec's codes for the failures it names.
int ExecCode(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return 2;
    case ERROR_PATH_NOT_FOUND: return 3;
    case ERROR_BAD_EXE_FORMAT: return 11;
    default: return static_cast<int>(error < 32 ? error : 0);
  }
}

void Start(const std::string& installer, const std::string& command) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  if (!CreateProcessA(installer.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    throw LoaderError(text::CannotRun(command, ExecCode(GetLastError())));
  // Not waited for: both handles go at once.
  const win::KernelHandle thread(process.hThread), started(process.hProcess);
}

// `window` outlives the run: an error box shows over the window as it was.
int Run(HINSTANCE instance, std::unique_ptr<ProgressWindow>& window) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  const std::vector<std::string> parameters = OwnParameters();
  const Mode mode = ModeFromParameters(parameters);
  if (!mode.quiet) window = std::make_unique<ProgressWindow>(instance);

  const std::string self = OwnPath();
  if (!Exists(self)) throw LoaderError(text::ExecutableMissing(self));
  std::unique_ptr<FileSource> own = OpenShared(self);
  if (!own) throw LoaderError(text::ExecutableUnreadable(self));
  const std::int64_t own_size = own->Size();
  std::uint8_t last[archive::kTailSize] = {};
  const std::int64_t last_size = std::min<std::int64_t>(own_size, archive::kTailSize);
  if (own->ReadAt(own_size - last_size, last, static_cast<std::size_t>(last_size)) !=
      static_cast<std::size_t>(last_size))
    throw LoaderError(text::ExecutableUnreadable(self));
  if (window) window->Show();

  const std::size_t cut = self.find_last_of('\\');
  const std::string folder = cut == std::string::npos ? std::string() : self.substr(0, cut);
  const std::string name = cut == std::string::npos ? self : self.substr(cut + 1);

  const TailFinding tail = FindArchiveInTail(last, last_size, own_size, ProgramEnd(*own));
  if (tail.kind == TailFinding::Kind::Damaged) throw LoaderError(text::DownloadDamaged(self));
  const bool self_extracting = tail.kind == TailFinding::Kind::Archive;
  std::unique_ptr<FileSource> file;
  ArchiveSpan where;
  if (self_extracting) {
    file = std::move(own);
    where = tail.span;
  } else {
    own.reset();
    const std::string setup1 = folder + "\\setup.1";
    if (!Exists(setup1)) throw LoaderError(text::Setup1Missing(folder));
    file = OpenShared(setup1);
    if (!file) throw LoaderError(text::Setup1Unreadable(setup1));
    where = ArchiveSpan{0, file->Size()};
  }
  ArchiveWindow source(*file, where.first, where.size);

  const std::string target = MakeTargetFolder();
  // A failure takes back what this run unpacked and its folder: a damaged
  // or partial installer is of no use, and every attempt would leave one.
  std::vector<std::string> made;
  bool started = false;
  const auto take_back = OnScopeExit([&] {
    if (started) return;
    for (const std::string& path : made) DeleteFileA(path.c_str());
    RemoveDirectoryA(target.c_str());  // only when empty (never the temporary folder itself, which is not)
  });
  if (const auto problem = FreeSpaceProblem(FreeBytes(target), target)) throw LoaderError(*problem);
  const std::vector<Entry> entries = ReadEntries(source);
  Unpack(source, entries, target, window.get(), made);

  const std::string installer = target + "\\" + entries.front().name;
  if (!Exists(installer)) throw LoaderError(text::InstallerMissing(installer));
  Start(installer, BuildCommand({installer, name, folder, self_extracting, parameters}));
  started = true;
  return 0;
}

}  // namespace
}  // namespace velk::loader

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace velk::loader;
  std::unique_ptr<ProgressWindow> window;
  std::string message;
  try {
    return Run(instance, window);
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
    message = "error";
  }
  // The box is titled like the program file, as a default error box is.
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string title = path;
  title = title.substr(title.find_last_of('\\') + 1);
  title = title.substr(0, title.rfind('.'));
  ShowErrorBox(message, title);
  return 1;
}
