#include "files.h"

#include <chrono>
#include <fstream>
#include <string>
#include <system_error>

namespace velk::db::detail {

std::function<void(const std::filesystem::path&)> g_beforeReplace;

namespace {

// The file and the journal SQLite may have left beside it.
void RemoveWithJournal(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  std::filesystem::path journal = file;
  journal += "-journal";
  std::filesystem::remove(journal, ec);
}

}  // namespace

bool FolderWritable(const std::filesystem::path& folder) {
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::filesystem::path probe = folder / (".velk-write-test-" + std::to_string(stamp));
  bool made;
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    made = out.is_open();
  }
  std::error_code ec;
  if (made) std::filesystem::remove(probe, ec);
  return made;
}

void ReplaceFile(const std::filesystem::path& target,
                 const std::function<void(const std::filesystem::path&)>& build) {
  std::filesystem::path fresh = target;
  fresh += ".new";
  RemoveWithJournal(fresh);  // left by a run that ended halfway
  try {
    build(fresh);
    if (g_beforeReplace) g_beforeReplace(fresh);
    // A journal left beside the old file would be played into the new one.
    std::filesystem::path journal = target;
    journal += "-journal";
    std::error_code ec;
    std::filesystem::remove(journal, ec);
    // One rename (MoveFileEx with replace on Windows): the old file until
    // here, the new one after.
    std::filesystem::rename(fresh, target);
  } catch (...) {
    RemoveWithJournal(fresh);
    throw;
  }
}

}  // namespace velk::db::detail
