/*
 * Records, before a run, which of the files, folders and registry keys it may create do not exist
 * yet, stores that journal under the install record and uses it to undo the run. NoteMissing
 * builds the journal. SaveRunJournal writes it as numbered values tagged with a one-letter kind,
 * and LoadRunJournal reads them back. UndoRun deletes the listed items and the staged temporaries
 * in written folders. DropRunJournal removes the stored journal.
 */
#include "velk/installer/run_journal.h"

#include <algorithm>
#include <set>

#include "velk/installer/routines_strings.h"
#include "velk/text_case.h"

namespace velk::installer {

namespace {

// The staged writes' temporary names (see StagedFile).
constexpr char kStagedPattern[] = "~qv????.tmp";

// "C:\a\b" then "C:\a": each parent down to the drive, the drive left out.
std::vector<std::string> FolderChain(std::string folder) {
  std::vector<std::string> chain;
  folder = RemoveTrailingBackslash(folder);
  // Stops before a three-character root such as "C:\" or a bare drive, so no root enters the
  // chain. A path with no backslash after its second character ends with itself.
  while (folder.size() > 3) {
    chain.push_back(folder);
    const std::size_t cut = folder.find_last_of('\\');
    if (cut == std::string::npos || cut < 2) break;
    folder = folder.substr(0, cut);
    if (folder.size() == 2 && folder[1] == ':') break;
  }
  return chain;
}

// "\SOFTWARE\a\b" then "\SOFTWARE\a": never a root's first level.
std::vector<std::string> KeyChain(std::string key) {
  std::vector<std::string> chain;
  key = RemoveTrailingBackslash(key);
  if (key.empty()) return chain;
  // A missing leading backslash is added, so "SOFTWARE\a" and "\SOFTWARE\a" give the same chain;
  // "SOFTWARE" alone gives an empty chain.
  if (key[0] != '\\') key = "\\" + key;
  while (std::count(key.begin(), key.end(), '\\') >= 2) {
    chain.push_back(key);
    key = key.substr(0, key.find_last_of('\\'));
  }
  return chain;
}

// Duplicates are found by ASCII lower case, and the first spelling seen is the one kept.
void AddOnce(std::vector<std::string>& list, std::set<std::string>& seen, const std::string& item) {
  if (seen.insert(LowerAscii(item)).second) list.push_back(item);
}

}  // namespace

// A file that already exists, as a file or as a folder, is not listed. Every nonblank folder goes
// into writtenFolders whatever its state, but only the levels of its chain that do not exist yet
// go into folders. For example, if C:\a exists and C:\a\b does not, "C:\a\b\c" lists C:\a\b\c and
// C:\a\b. Keys are handled like folders.
RunJournal NoteMissing(const std::vector<std::string>& files, const std::vector<std::string>& folders,
                       const std::vector<std::string>& keys, FileSystem& fileSystem, RecordRegistry& registry) {
  RunJournal journal;
  std::set<std::string> seenFiles, seenFolders, seenWritten, seenKeys;
  for (const std::string& file : files)
    if (!Trim(file).empty() && !fileSystem.Exists(file) && !fileSystem.FolderExists(file))
      AddOnce(journal.files, seenFiles, file);
  for (const std::string& folder : folders) {
    if (Trim(folder).empty()) continue;
    AddOnce(journal.writtenFolders, seenWritten, RemoveTrailingBackslash(folder));
    for (const std::string& f : FolderChain(folder))
      if (!fileSystem.FolderExists(f)) AddOnce(journal.folders, seenFolders, f);
  }
  for (const std::string& key : keys)
    for (const std::string& k : KeyChain(key))
      if (!registry.OpenKey(k, false)) AddOnce(journal.keys, seenKeys, k);
  return journal;
}

void SaveRunJournal(RecordRegistry& registry, const std::string& recordKey, const RunJournal& journal) {
  if (recordKey.empty()) return;
  const std::string key = recordKey + "\\" + kRunJournalSubkey;
  // The old journal is deleted first so no stale numbered values survive. Numbers run from 1
  // across all kinds, so one file then one folder give "1"="F|path" and "2"="D|path". Registry
  // failures are not reported.
  registry.DeleteKey(key);
  registry.OpenKey(key, true);
  int n = 0;
  auto put = [&](char kind, const std::vector<std::string>& items) {
    for (const std::string& item : items) registry.WriteString(key, std::to_string(++n), std::string(1, kind) + "|" + item);
  };
  put('F', journal.files);
  put('D', journal.folders);
  put('K', journal.keys);
  put('T', journal.writtenFolders);
  if (!journal.unpackFolder.empty()) put('U', {journal.unpackFolder});
}

std::optional<RunJournal> LoadRunJournal(RecordRegistry& registry, const std::string& recordKey) {
  if (recordKey.empty()) return std::nullopt;
  const std::string key = recordKey + "\\" + kRunJournalSubkey;
  if (!registry.OpenKey(key, false)) return std::nullopt;
  RunJournal journal;
  for (const auto& [name, data] : registry.StringValues(key)) {
    // Values shorter than three characters, values without a bar after the kind letter, and
    // unknown letters are skipped instead of failing the load. nullopt means only that the key is
    // absent or recordKey is empty.
    if (data.size() < 3 || data[1] != '|') continue;
    const std::string item = data.substr(2);
    switch (data[0]) {
      case 'F': journal.files.push_back(item); break;
      case 'D': journal.folders.push_back(item); break;
      case 'K': journal.keys.push_back(item); break;
      case 'T': journal.writtenFolders.push_back(item); break;
      case 'U': journal.unpackFolder = item; break;
      default: break;
    }
  }
  return journal;
}

void DropRunJournal(RecordRegistry& registry, const std::string& recordKey) {
  if (!recordKey.empty()) registry.DeleteKey(recordKey + "\\" + kRunJournalSubkey);
}

void UndoRun(const RunJournal& journal, FileSystem& fileSystem, RecordRegistry& registry) {
  for (const std::string& file : journal.files)
    if (fileSystem.Exists(file)) fileSystem.Remove(file);
  // Staged temporaries matching kStagedPattern are removed from each written folder, whether or
  // not the folder is new.
  for (const std::string& folder : journal.writtenFolders)
    for (const std::string& name : fileSystem.Entries(folder, kStagedPattern))
      fileSystem.Remove(AddTrailingBackslash(folder) + name);
  // Longest path first: a child is always longer than its parent, so subfolders are handed to
  // RemoveEmptyFolder before the folders that hold them. The sort is stable, so paths of equal
  // length keep their journal order.
  std::vector<std::string> folders = journal.folders;
  std::stable_sort(folders.begin(), folders.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& folder : folders) fileSystem.RemoveEmptyFolder(folder);
  std::vector<std::string> keys = journal.keys;
  // Keys are ordered the same way, child before parent, and each is deleted only if it still
  // opens.
  std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  for (const std::string& key : keys)
    if (registry.OpenKey(key, false)) registry.DeleteKey(key);
}

}  // namespace velk::installer
