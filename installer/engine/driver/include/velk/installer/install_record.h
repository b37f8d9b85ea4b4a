#pragma once
// The install record under HKEY_LOCAL_MACHINE: one subkey of
// "\SOFTWARE\Quorvel\Install" per installer program ("Install0", "Install1"
// ...), found again by the program file's size and date; its "Unfinished"
// list (value name = the item, data = its kind as text); the RunOnce
// command of a resume; and the batch that removes the temporary folder.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "velk/installer/archive_files.h"

namespace velk::installer {

inline constexpr char kQuorvelKey[] = "\\Software\\Quorvel";
inline constexpr char kInstallRecordsKey[] = "\\SOFTWARE\\Quorvel\\Install";
inline constexpr char kUnfinishedSubkey[] = "Unfinished";
inline constexpr char kResumeValueName[] = "QuorvelUnfinished";
inline constexpr char kRunOnceKeyPath[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// HKEY_LOCAL_MACHINE as the record uses it. Floats are stored as 8-byte
// REG_BINARY values, integers as REG_DWORD.
class RecordRegistry {
 public:
  virtual ~RecordRegistry() = default;
  // Whether the key exists (after creating it, with `create`).
  virtual bool OpenKey(const std::string& key, bool create) = 0;
  virtual std::vector<std::string> SubKeys(const std::string& key) = 0;
  virtual std::optional<std::string> ReadString(const std::string& key, const std::string& name) = 0;
  virtual std::optional<double> ReadFloat(const std::string& key, const std::string& name) = 0;
  virtual std::optional<std::int32_t> ReadInteger(const std::string& key, const std::string& name) = 0;
  virtual bool WriteString(const std::string& key, const std::string& name, const std::string& value) = 0;
  virtual bool WriteFloat(const std::string& key, const std::string& name, double value) = 0;
  virtual bool WriteInteger(const std::string& key, const std::string& name, std::int32_t value) = 0;
  virtual bool ValueExists(const std::string& key, const std::string& name) = 0;
  // The text values of the key, in the registry's order.
  virtual std::vector<std::pair<std::string, std::string>> StringValues(const std::string& key) = 0;
  // The key with everything under it.
  virtual bool DeleteKey(const std::string& key) = 0;
};

// The installer program as the record knows it.
struct ProgramFile {
  std::string path;
  double date = 0;  // days since 1899-12-30
  std::int32_t size = 0;
};

// The record of this program: a subkey whose size is equal and whose date
// differs by less than a ten-millionth of a day (its "LastRunDate" and
// "Path" brought up to date), else with `create` a new one under the first
// free "Install%d" name. `selfExtract` ("" : none) is written as
// "SelfExtract" into a new record. "" when there is none or a write failed.
std::string FindInstallRecord(RecordRegistry& registry, const ProgramFile& program, bool create, double startTime,
                              const std::string& selfExtract);

// Deletes each subkey's "LocalFile" file, the subkeys, the record, then the
// parents that are left without subkeys. Nothing for an empty key.
void RemoveInstallRecords(RecordRegistry& registry, FileSystem& files, const std::string& recordKey);

// The unfinished list; an empty record key raises IEInstall.
void ClearUnfinishedList(RecordRegistry& registry, const std::string& recordKey);
void AddUnfinishedEntry(RecordRegistry& registry, const std::string& recordKey, const std::string& name, int kind);
// One line per entry: the name, ";" and the data.
std::vector<std::string> ReadUnfinishedList(RecordRegistry& registry, const std::string& recordKey);

struct UnfinishedEntry {
  enum Kind { kFinishComponent = 0, kDeleteFile = 1 };
  std::string name;
  int kind = 0;
};
// Split at the last ";" (a file path may hold one); data that is not a
// whole number raises IEInstall "There is an invalid entry ..." with the line.
UnfinishedEntry ParseUnfinishedEntry(const std::string& line);

// The resume command: the program quoted, -r, then with a self-extracting
// main archive "-e<its name>" and "-s<its folder>", else "-s<folder>",
// each quoted, and " -c" when asked.
std::string ResumeCommand(const std::string& programPath, bool selfExtract, const std::string& mainArchivePath,
                          const std::string& loaderFolder, bool cleanup);
// Writes it under the first free RunOnce name (QuorvelUnfinished, then
// with 1, 2 ...); the name used, nothing when the write failed.
std::optional<std::string> RegisterRunOnce(RecordRegistry& registry, const std::string& command);

// The lines of the cleanup batch. It waits for the ended installer's file
// to go (a bounded number of tries), then removes the installer's folder
// only when it is a subfolder of the temporary folder ("RMDIR /S /Q", or
// "DELTREE /Y" on version kind 1), then the batch's own .PIF and itself.
// Paths are quoted.
// The installer's folder when the loader unpacked it into a folder of its
// own right under the temporary folder; "" for anything else (the temporary
// folder itself, a build folder), which is never removed.
std::string OwnUnpackFolder(const std::string& programPath, const std::string& tempFolder);
std::vector<std::string> CleanupBatchLines(const std::string& programPath, const std::string& tempFolder,
                                           const std::string& batchFile, int windowsVersionKind);

}  // namespace velk::installer
