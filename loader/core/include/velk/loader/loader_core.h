#pragma once
// The setup loader's platform-free core: which archive to read, its headers
// with the loader's own limits and messages, the inflate of one entry into a
// sink with progress, the file date and the installer's command line. The
// Win32 shell (loader/win) only opens files, makes folders and windows and
// starts the installer.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "velk/installer/setup_archive.h"

namespace velk::loader {

namespace archive = velk::installer::archive;

// The installer and up to 49 files it needs before it runs.
inline constexpr int kMaxFiles = 50;
// Smallest free space on the temporary folder's drive.
inline constexpr std::int64_t kMinFreeBytes = 8000000;
inline constexpr std::size_t kInputChunk = 65536;
inline constexpr std::size_t kOutputBlock = 4096;

// A failure the user is told about: what() is the whole message box text.
class LoaderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ---- messages ---------------------------------------------------------------
// A path or a command stands on a line of its own, so that the box never
// breaks it inside (at a blank, or before a backslash).
namespace text {
std::string ExecutableMissing(const std::string& path);
std::string ExecutableUnreadable(const std::string& path);
std::string ArchiveMissing(const std::string& path);
std::string ArchiveUnreadable(const std::string& path);
std::string Setup1Missing(const std::string& folder);
// The loader's own file is damaged or incomplete: download it again.
std::string DownloadDamaged(const std::string& path);
std::string Setup1Unreadable(const std::string& path);
std::string NoTempFolder();
std::string FreeSpace(std::int64_t needed, const std::string& folder);
std::string CountUnreadable();
std::string TooManyFiles();
std::string FlagUnreadable();
std::string HeaderUnreadable();
std::string NoFiles();
std::string CannotCreate(const std::string& path);
std::string InstallerMissing(const std::string& path);
std::string CannotRun(const std::string& command, int code);
std::string DiskUnreadable();
std::string DiskFull(const std::string& path);
// Packed data that does not give back exactly the stored file.
std::string EntryDamaged(const std::string& name);
}  // namespace text

// ---- the command line of the loader ----------------------------------------
struct Mode {
  bool quiet = false;   // "*QUIET": no window
  bool to_disk = false; // "*TODISK": the installer copies the kit to floppies
};
// Only the first parameter counts; letter case does not.
Mode ModeFromParameters(const std::vector<std::string>& parameters);

// ---- the archive ------------------------------------------------------------
// Bytes [first, first + size) of another source, read as a source of their
// own: every offset stored in the archive counts from its first byte, and
// nothing outside it can be reached. A read that comes back short inside
// the window is a failing disk, never the end of the data.
class ArchiveWindow : public archive::ByteSource {
 public:
  ArchiveWindow(archive::ByteSource& file, std::int64_t first, std::int64_t size);
  std::size_t ReadAt(std::int64_t position, void* buffer, std::size_t size) override;
  std::int64_t Size() override { return size_; }

 private:
  archive::ByteSource& file_;
  std::int64_t first_, size_;
};

// Where the archive lies in the loader's own file, from its last bytes
// (fewer than 56 when the file is that short); nothing when the file has no
// usable tail and "setup.1" beside it is the archive.
struct ArchiveSpan {
  std::int64_t first = 0;
  std::int64_t size = 0;
};
std::optional<ArchiveSpan> SpanFromTail(const std::uint8_t* last, std::int64_t last_size,
                                        std::int64_t file_size);

// Where the program itself ends in its file, by its PE headers: the furthest
// of its headers, its sections' data, its symbols with their strings and its
// certificate. Nothing when the file holds no readable PE headers.
std::optional<std::int64_t> ProgramEnd(archive::ByteSource& file);

// What the end of the loader's file says. A file with the tail's marker
// whose offsets do not fit it, or with bytes after the program but no tail
// (a download cut short), is damaged; only a bare program has no archive of
// its own and looks for "setup.1".
struct TailFinding {
  enum class Kind { None, Archive, Damaged };
  Kind kind = Kind::None;
  ArchiveSpan span;  // with Archive
};
TailFinding FindArchiveInTail(const std::uint8_t* last, std::int64_t last_size, std::int64_t file_size,
                              std::optional<std::int64_t> program_end);

struct Entry {
  archive::HeaderRecord header;
  std::string name;  // the file-name part of SourcePath
};

// Reads and checks the count and every header of the archive (offsets from
// its first byte): 1 to 50 entries, each with a usable file name, its data
// inside the archive. Raises LoaderError with the loader's messages.
std::vector<Entry> ReadEntries(archive::ByteSource& archive);

// ---- unpacking --------------------------------------------------------------
// The bar's position over all entries: written / total in whole percent.
class Progress {
 public:
  explicit Progress(const std::vector<Entry>& entries);
  // Counts a written block; true when the position changed.
  bool Add(std::size_t bytes);
  int Position() const;

 private:
  std::int64_t total_ = 0;
  std::int64_t written_ = 0;
  int position_ = 0;
};

// Writes one block to the target file; false when not all of it was written.
using BlockSink = std::function<bool(const std::uint8_t*, std::size_t)>;

// Inflates `entry` in 65,536-byte input chunks (never past DataEnd) and
// 4,096-byte output blocks, handing each block to `sink` and then counting
// it in `progress`. The stream must end exactly at DataEnd and give exactly
// FileSize bytes. `target` names the file in the disk-full message.
void UnpackEntry(archive::ByteSource& archive, const Entry& entry, const std::string& target,
                 const BlockSink& sink, Progress& progress,
                 const std::function<void(int)>& on_position);

// ---- file date --------------------------------------------------------------
// A date and time in the FAT file system's packing (two-second steps).
struct DosStamp {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
};
// FileDate as the file system takes it; nothing for dates before 1980 or
// after 2099 (and for no date at all), which leave the file's own date.
std::optional<DosStamp> DosStampFromFileDate(double file_date);

// ---- free space and the temporary folder ------------------------------------
// The message when the space is known and too small; nothing otherwise.
std::optional<std::string> FreeSpaceProblem(std::optional<std::int64_t> free_bytes,
                                            const std::string& folder);
// The candidate names of the target folder, "zov" and up to four upper-case
// hex digits: the attempt-th name after `seed`.
std::string TargetFolderName(std::uint32_t seed, std::uint32_t attempt);

// ---- the installer's command line ------------------------------------------
// One parameter as the C runtime's parser gives it back: quoted when it
// holds a blank, a tab or a double quote or is empty, with backslashes
// before a quote doubled.
std::string QuoteParameter(const std::string& parameter);
// The same, always in double quotes.
std::string QuoteAlways(const std::string& parameter);

struct CommandInput {
  std::string installer;        // full path of the unpacked installer
  std::string loader_name;      // the loader's file name ("setup.exe")
  std::string loader_folder;    // without trailing backslash
  bool self_extracting = false; // the archive came from the loader's tail
  std::vector<std::string> parameters;  // the loader's own, as parsed
};
// `"<installer>" -c ["-e<name>"] "-s<folder>" <parameters>`; with *TODISK
// first, `-c -f "-e<name>" "-s<folder>"`. Every parameter reaches the
// installer as the loader got it, whatever the length.
std::string BuildCommand(const CommandInput& input);

}  // namespace velk::loader
