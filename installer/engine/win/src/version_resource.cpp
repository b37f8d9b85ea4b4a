/*
 * Reads the version resource of a file into TVersionInfo: the fixed numbers, the primary language
 * and the string-table entries for one language and character set. TVersionResource reads again
 * whenever its file, language or character set changes. A mutex-guarded cache keyed by path, size
 * and file times avoids reading an unchanged file twice. WindowsFileFacts uses one shared
 * TVersionResource for file versions. The overwrite checks pass those facts to
 * CompareFilesForOverwrite and CompareEntryForOverwrite.
 */
#include "velk/installer/version_resource.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include "velk/installer/file_dates.h"
#include "velk/text_case.h"

namespace velk::installer {

namespace {

// When the name fills the buffer it may have been cut, so the buffer doubles (261, then 522) and
// the call is repeated.
std::string OwnFileName() {
  std::vector<char> buffer(MAX_PATH + 1);
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

// The text of a string-table value: at most the length the query gave, and
// no further than its first zero.
bool QueryString(const std::vector<char>& block, const std::string& path, std::string& value) {
  void* data = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), path.c_str(), &data, &length) || !data) return false;
  const char* text = static_cast<const char*>(data);
  const char* blockEnd = block.data() + block.size();
  // A pointer outside the block is rejected before any text is read from it.
  if (text < block.data() || text > blockEnd) return false;
  size_t limit = std::min<size_t>(length, static_cast<size_t>(blockEnd - text));
  value.assign(text, strnlen(text, limit));
  return true;
}

void ParseVersionBlock(const std::vector<char>& block, version::TLanguage language,
                       version::TCharacterSet characterSet, TVersionInfo& info) {
  void* data = nullptr;
  UINT length = 0;
  // Without the fixed part, the info stays as the caller left it.
  if (!VerQueryValueA(block.data(), "\\", &data, &length) || !data || length < sizeof(VS_FIXEDFILEINFO)) return;
  VS_FIXEDFILEINFO fixed;
  std::memcpy(&fixed, data, sizeof(fixed));
  // Only a single language and code-page pair of exactly 4 bytes is read. The mask keeps the
  // primary language; for example, 0x0409 gives 0x009.
  if (VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &data, &length) && data && length == 4) {
    std::uint16_t first = 0;
    std::memcpy(&first, data, sizeof(first));
    info.PrimaryLanguage = first & 0x3FF;
  }
  info.FileVersion = version::VersionText(fixed.dwFileVersionMS, fixed.dwFileVersionLS);
  info.ProductVersion = version::VersionText(fixed.dwProductVersionMS, fixed.dwProductVersionLS);
  info.FileOS = version::FileOSText(fixed.dwFileOS);
  info.FileType = version::FileTypeText(fixed.dwFileType);
  info.FileSubType = version::FileSubTypeText(fixed.dwFileType, fixed.dwFileSubtype);
  // FileVersion is never taken from the string table; its ProductVersion
  // replaces the numeric one.
  const std::string prefix = version::StringTablePrefix(language, characterSet);
  const struct {
    const char* key;
    std::string TVersionInfo::*field;
  } keys[] = {
      {"Comment", &TVersionInfo::Comment},
      {"CompanyName", &TVersionInfo::CompanyName},
      {"FileDescription", &TVersionInfo::FileDescription},
      {"InternalName", &TVersionInfo::InternalName},
      {"LegalCopyright", &TVersionInfo::LegalCopyright},
      {"LegalTradeMarks", &TVersionInfo::LegalTradeMarks},
      {"OriginalFileName", &TVersionInfo::OriginalFileName},
      {"PrivateBuild", &TVersionInfo::PrivateBuild},
      {"ProductName", &TVersionInfo::ProductName},
      {"ProductVersion", &TVersionInfo::ProductVersion},
      {"SpecialBuild", &TVersionInfo::SpecialBuild},
  };
  // Keys missing from the table leave their fields as they were.
  for (const auto& key : keys) {
    std::string value;
    if (QueryString(block, prefix + key.key, value)) info.*key.field = std::move(value);
  }
}

}  // namespace

TVersionResource::TVersionResource(ui::Component* owner) : ui::Component(owner), fileName_(OwnFileName()) {
  ReadVersionInfo();
}

// `otherFile_` compares names exactly, so the same file named in another case counts as another
// file.
void TVersionResource::SetFileName(const std::string& fileName) {
  fileName_ = fileName;
  otherFile_ = fileName_ != OwnFileName();
  ReadVersionInfo();
}

void TVersionResource::SetLanguage(version::TLanguage language) {
  language_ = language;
  ReadVersionInfo();
}

void TVersionResource::SetCharacterSet(version::TCharacterSet characterSet) {
  characterSet_ = characterSet;
  ReadVersionInfo();
}

namespace {

// What one reading of a file's version resource gave, kept while the file
// stays the same. A build or an installation asks for the versions of the
// same files again and again (each container reads the facts of every file
// below it), and under the system's loader a reading opens the file several
// times; a file that is replaced or rewritten has another creation or write
// time or size, and is read anew.
class VersionCache {
 public:
  struct Key {
    std::string path;  // upper case: one file whatever case names it
    int language, characterSet;
    DWORD sizeHigh, sizeLow;
    FILETIME created, written;
    bool operator<(const Key& o) const {
      auto tie = [](const Key& k) {
        return std::tie(k.path, k.language, k.characterSet, k.sizeHigh, k.sizeLow, k.created.dwHighDateTime,
                        k.created.dwLowDateTime, k.written.dwHighDateTime, k.written.dwLowDateTime);
      };
      return tie(*this) < tie(o);
    }
  };

  // Gives nullopt for a missing path or a folder; such files are then read each time and never
  // cached.
  static std::optional<Key> KeyOf(const std::string& file, int language, int characterSet) {
    const std::optional<WIN32_FILE_ATTRIBUTE_DATA> entry = FileEntryOf(file);
    if (!entry) return std::nullopt;
    return Key{UpperAscii(file), language, characterSet, entry->nFileSizeHigh, entry->nFileSizeLow,
               entry->ftCreationTime, entry->ftLastWriteTime};
  }

  std::optional<TVersionInfo> Find(const Key& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
  }

  void Keep(const Key& key, const TVersionInfo& info) {
    std::lock_guard<std::mutex> lock(mutex_);
    // When full, the cache is emptied as a whole rather than entry by entry.
    if (entries_.size() >= kMaxEntries) entries_.clear();
    entries_[key] = info;
  }

 private:
  static constexpr std::size_t kMaxEntries = 4096;
  std::mutex mutex_;
  std::map<Key, TVersionInfo> entries_;
};

VersionCache& Versions() {
  static VersionCache cache;
  return cache;
}

}  // namespace

// The info is reset first, so a failed read leaves it empty. Empty results are cached too, so a
// file without a resource is not read again until it changes.
void TVersionResource::ReadVersionInfo() {
  info_ = TVersionInfo{};
  const auto key = VersionCache::KeyOf(fileName_, static_cast<int>(language_), static_cast<int>(characterSet_));
  if (key) {
    if (auto known = Versions().Find(*key)) {
      info_ = *known;
      return;
    }
  }
  ReadVersionInfoFromFile();
  if (key) Versions().Keep(*key, info_);
}

void TVersionResource::ReadVersionInfoFromFile() {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(fileName_.c_str(), &handle);
  // A size of 0 means the file has no version resource or can't be read.
  if (size == 0) return;
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(fileName_.c_str(), 0, size, block.data())) return;
  ParseVersionBlock(block, language_, characterSet_, info_);
}

// Created on first use and shared. Each FileVersion call points it at a new file, replacing its
// previous info.
TVersionResource& ModuleVersionResource() {
  static std::unique_ptr<TVersionResource> instance;
  if (!instance) instance = std::make_unique<TVersionResource>();
  return *instance;
}

std::string WindowsFileFacts::FileVersion(const std::string& file) {
  TVersionResource& resource = ModuleVersionResource();
  resource.SetFileName(file);
  return resource.VersionInfo().FileVersion;
}

// Read from the folder entry, as FileDateOf does.
std::optional<double> WindowsFileFacts::FileDate(const std::string& file) { return FileDateOf(file); }

bool WindowsFileFacts::FileExists(const std::string& file) {
  const DWORD attributes = GetFileAttributesA(file.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Both overwrite checks delegate the comparison, giving it Windows file facts.
int TVersionResource::IsFileNewerByName(const std::string& source, const std::string& destination,
                                        TOverwriteType mode) {
  WindowsFileFacts facts;
  return CompareFilesForOverwrite(source, destination, mode, facts);
}

int TVersionResource::IsNewerThanFile(const std::string& sourceVersion, double sourceDate,
                                      const std::string& destination, TOverwriteType mode) {
  WindowsFileFacts facts;
  return CompareEntryForOverwrite(sourceVersion, sourceDate, destination, mode, facts);
}

}  // namespace velk::installer
