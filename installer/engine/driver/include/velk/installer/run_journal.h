#pragma once
// What a run made on the machine. Before the install tree runs, the driver
// notes which of the files, folders and HKEY_LOCAL_MACHINE keys the tree
// may make are missing; the note stays in the install record (subkey
// "Created") while the run lasts. A run that ends badly takes back exactly
// those, and the next start of the installer does the same for a run that
// was killed: what was there before the run is never touched.
#include <optional>
#include <string>
#include <vector>

#include "velk/installer/archive_files.h"
#include "velk/installer/install_record.h"

namespace velk::installer {

inline constexpr char kRunJournalSubkey[] = "Created";

struct RunJournal {
  std::vector<std::string> files, folders, keys;
  // Folders the run writes into (made or not): a killed run leaves its
  // staged temporary files ("~qv*.tmp") there.
  std::vector<std::string> writtenFolders;
  // The folder the loader unpacked this run's installer into: a killed run
  // never reaches the batch that removes it.
  std::string unpackFolder;
};

// The candidates that are missing now. Folders and keys count with their
// parents (keys down to "\SOFTWARE\<name>"; folders down to the drive).
RunJournal NoteMissing(const std::vector<std::string>& files, const std::vector<std::string>& folders,
                       const std::vector<std::string>& keys, FileSystem& fileSystem, RecordRegistry& registry);

void SaveRunJournal(RecordRegistry& registry, const std::string& recordKey, const RunJournal& journal);
// Nothing when the record holds none.
std::optional<RunJournal> LoadRunJournal(RecordRegistry& registry, const std::string& recordKey);
void DropRunJournal(RecordRegistry& registry, const std::string& recordKey);

// Removes what exists of it: the files, staged temporaries in the folders
// written, the folders left empty (deepest first), then the keys.
void UndoRun(const RunJournal& journal, FileSystem& fileSystem, RecordRegistry& registry);

}  // namespace velk::installer
