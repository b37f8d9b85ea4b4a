/*
 * Keeps per-installation records in the registry and builds what is needed to resume or clean up
 * after a run. A record is a subkey under kInstallRecordsKey, found by matching the running
 * program's creation date and size, and its full key is the recordKey the other functions take.
 * Under it, the unfinished list holds one value per pending item (name to kind), which
 * ReadUnfinishedList turns into "name;kind" lines that ParseUnfinishedEntry splits again.
 * ResumeCommand and RegisterRunOnce build a command line and store it under the run-once key.
 * CleanupBatchLines writes a script that deletes the program, its own temporary folder and then
 * the script itself.
 */
#include "velk/installer/install_record.h"

#include <algorithm>
#include <cmath>

#include "velk/installer/exceptions.h"
#include "velk/installer/format.h"
#include "velk/installer/messages.h"
#include "velk/installer/routines_strings.h"
#include "velk/installer/tree_services.h"
#include "velk/text_case.h"

namespace velk::installer {

namespace {

constexpr double kSameDate = 1e-7;  // days: well under the file system's two seconds
constexpr int kBatchTries = 60;     // about a minute of waiting for the installer to end

std::string Join(const std::string& key, const std::string& sub) { return key + "\\" + sub; }

// ASCII case is ignored, so an existing "install0" also blocks the name "Install0".
bool HasSubKeyNamed(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return EqualNoCaseAscii(n, name); });
}

// Functions that work under a record throw when they are given the empty key that
// FindInstallRecord returns on failure.
void RequireRecord(const std::string& recordKey) {
  if (recordKey.empty()) throw IEInstall(messages::kUnfinishedBusinessRegistry);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// Matching ignores Path, so a program that was moved or renamed still finds its record, and the
// stored Path and LastRunDate are updated to this run. Subkeys missing any of the three values are
// skipped, not matched or removed. Returns the full key, or empty when the records key cannot be
// opened, when nothing matches and create is false, or when a new record could not be written.
std::string FindInstallRecord(RecordRegistry& registry, const ProgramFile& program, bool create, double startTime,
                              const std::string& selfExtract) {
  if (!registry.OpenKey(kInstallRecordsKey, create)) return {};
  const std::vector<std::string> names = registry.SubKeys(kInstallRecordsKey);
  for (const std::string& name : names) {
    const std::string key = Join(kInstallRecordsKey, name);
    const auto path = registry.ReadString(key, "Path");
    const auto date = registry.ReadFloat(key, "CreationDate");
    const auto size = registry.ReadInteger(key, "Size");
    if (!path || !date || !size) continue;
    // Dates are floating day counts, so they count as equal within kSameDate; the size must match
    // exactly.
    if (std::fabs(*date - program.date) < kSameDate && *size == program.size) {
      registry.WriteFloat(key, "LastRunDate", startTime);
      registry.WriteString(key, "Path", program.path);
      return key;
    }
  }
  if (!create) return {};
  std::string name;
  // Takes the lowest free number: with Install0 and Install2 present, n=0 is taken and n=1 gives
  // Install1. Only the names read before the search are checked.
  for (int n = 0; name.empty(); ++n)
    if (!HasSubKeyNamed(names, "Install" + std::to_string(n))) name = "Install" + std::to_string(n);
  const std::string key = Join(kInstallRecordsKey, name);
  // The && chain stops at the first failed write, so no later value is attempted and the key is
  // not returned; SelfExtract is written only when it is given.
  const bool written = registry.OpenKey(key, true) && registry.WriteString(key, "Path", program.path) &&
                       registry.WriteFloat(key, "LastRunDate", startTime) &&
                       registry.WriteFloat(key, "CreationDate", program.date) &&
                       registry.WriteInteger(key, "Size", program.size) &&
                       (selfExtract.empty() || registry.WriteString(key, "SelfExtract", selfExtract));
  return written ? key : std::string();
}

// For each subkey of the record, removes the file named by its LocalFile value when that is not
// blank, then deletes the subkey. After that it deletes the record, then kInstallRecordsKey, then
// kQuorvelKey, each parent only if it has no subkeys left, which can only be true once its child
// is gone. An empty recordKey does nothing.
void RemoveInstallRecords(RecordRegistry& registry, FileSystem& files, const std::string& recordKey) {
  if (recordKey.empty()) return;
  for (const std::string& sub : registry.SubKeys(recordKey)) {
    const std::string key = Join(recordKey, sub);
    const auto local = registry.ReadString(key, "LocalFile");
    if (local && !Trim(*local).empty()) files.Remove(*local);
    registry.DeleteKey(key);
  }
  registry.DeleteKey(recordKey);
  if (registry.OpenKey(kInstallRecordsKey, false) && registry.SubKeys(kInstallRecordsKey).empty())
    registry.DeleteKey(kInstallRecordsKey);
  if (registry.OpenKey(kQuorvelKey, false) && registry.SubKeys(kQuorvelKey).empty()) registry.DeleteKey(kQuorvelKey);
}

void ClearUnfinishedList(RecordRegistry& registry, const std::string& recordKey) {
  RequireRecord(recordKey);
  const std::string key = Join(recordKey, kUnfinishedSubkey);
  if (registry.OpenKey(key, false)) registry.DeleteKey(key);
}

// Each entry is a value named after the item that holds its kind as decimal text, so adding the
// same name twice overwrites the earlier kind. Any registry failure throws.
void AddUnfinishedEntry(RecordRegistry& registry, const std::string& recordKey, const std::string& name, int kind) {
  RequireRecord(recordKey);
  const std::string key = Join(recordKey, kUnfinishedSubkey);
  if (!registry.OpenKey(key, true) || !registry.WriteString(key, name, std::to_string(kind)))
    throw IEInstall(messages::kUnfinishedBusinessRegistry);
}

// Returns no lines when the list key does not exist. Each value becomes "name;data", so name
// "old.dll" with data "2" gives "old.dll;2".
std::vector<std::string> ReadUnfinishedList(RecordRegistry& registry, const std::string& recordKey) {
  RequireRecord(recordKey);
  std::vector<std::string> lines;
  const std::string key = Join(recordKey, kUnfinishedSubkey);
  if (!registry.OpenKey(key, false)) return lines;
  for (const auto& [name, data] : registry.StringValues(key)) lines.push_back(name + ";" + data);
  return lines;
}

// Splits at the last semicolon so that a name containing one survives: "a;b; 3" gives name "a;b"
// and kind 3 after trimming. A line with no semicolon or with a non-numeric kind throws.
UnfinishedEntry ParseUnfinishedEntry(const std::string& line) {
  const std::size_t semicolon = line.rfind(';');
  int kind = 0;
  if (semicolon == std::string::npos || !TryParseInt(Trim(line.substr(semicolon + 1)), kind))
    throw IEInstall(messages::kInvalidUnfinishedEntry, {line});
  return {line.substr(0, semicolon), kind};
}

// Adds -r, then either the archive's file name (-e) and folder (-s) when self-extracting or only
// the loader folder (-s), then -c when cleanup is asked for. Each switch is quoted together with
// its value, so a path with spaces stays one argument.
std::string ResumeCommand(const std::string& programPath, bool selfExtract, const std::string& mainArchivePath,
                          const std::string& loaderFolder, bool cleanup) {
  std::string command = Quoted(programPath) + " -r ";
  if (selfExtract)
    command += Quoted("-e" + FileNameOfPath(mainArchivePath)) + " " +
               Quoted("-s" + RemoveTrailingBackslash(FolderOfPath(mainArchivePath)));
  else
    command += Quoted("-s" + RemoveTrailingBackslash(loaderFolder));
  if (cleanup) command += " -c";
  return command;
}

std::optional<std::string> RegisterRunOnce(RecordRegistry& registry, const std::string& command) {
  if (!registry.OpenKey(kRunOnceKeyPath, true)) return std::nullopt;
  std::string name = kResumeValueName;
  // Tries kResumeValueName, then the same name with 1, 2 and so on appended, until a name is
  // unused, so a command already waiting is not overwritten. Returns the name used, or nullopt if
  // the key cannot be opened or written.
  for (int n = 1; registry.ValueExists(kRunOnceKeyPath, name); ++n) name = kResumeValueName + std::to_string(n);
  if (!registry.WriteString(kRunOnceKeyPath, name, command)) return std::nullopt;
  return name;
}

// Returns the program's folder only when it lies directly inside tempFolder (ASCII case ignored)
// and has a name of its own; an empty tempFolder always gives empty. Only such a folder is deleted
// by the cleanup script.
std::string OwnUnpackFolder(const std::string& programPath, const std::string& tempFolder) {
  const std::string folder = RemoveTrailingBackslash(FolderOfPath(programPath));
  const std::string temp = RemoveTrailingBackslash(tempFolder);
  const bool own = !temp.empty() && EqualNoCaseAscii(FolderOfPath(folder), temp) && !FileNameOfPath(folder).empty();
  return own ? folder : std::string();
}

std::vector<std::string> CleanupBatchLines(const std::string& programPath, const std::string& tempFolder,
                                           const std::string& batchFile, int windowsVersionKind) {
  const std::string folder = RemoveTrailingBackslash(FolderOfPath(programPath));
  const bool ownSubfolder = !OwnUnpackFolder(programPath, tempFolder).empty();
  std::vector<std::string> lines{"@ECHO OFF"};
  // Kind 1 loops with no limit, so the script moves on only once ERASE has removed the program
  // file.
  if (windowsVersionKind == 1) {
    // The shell of Windows 95/98 has neither counters nor RMDIR /S.
    lines.insert(lines.end(), {":again", "ERASE " + Quoted(programPath),
                               "IF EXIST " + Quoted(programPath) + " GOTO again"});
    if (ownSubfolder) lines.push_back("DELTREE /Y " + Quoted(folder));
  } else {
    // Other kinds retry at most kBatchTries times, with PING -n 2 pausing about a second between
    // tries. The %% in the format gives a literal %, so the script reads IF %tries% GEQ 60 GOTO
    // gone. After the last try the script continues even if the program is still there.
    lines.insert(lines.end(), {"SET tries=0", ":again", "ERASE " + Quoted(programPath),
                               "IF NOT EXIST " + Quoted(programPath) + " GOTO gone", "SET /A tries=tries+1",
                               Format("IF %%tries%% GEQ %d GOTO gone", {kBatchTries}),
                               "PING -n 2 127.0.0.1 >NUL", "GOTO again", ":gone"});
    if (ownSubfolder) lines.push_back("RMDIR /S /Q " + Quoted(folder));
  }
  // The .PIF beside the batch file is erased first; erasing the batch file is the script's final
  // command.
  lines.push_back("ERASE " + Quoted(ChangeFileExtension(batchFile, ".PIF")));
  lines.push_back("ERASE " + Quoted(batchFile));
  return lines;
}

}  // namespace velk::installer
