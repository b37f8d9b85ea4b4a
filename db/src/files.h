#pragma once
// Table files as files: whether a folder takes new files, and replacing a
// table file so that a failure leaves the old one.
#include <filesystem>
#include <functional>

namespace velk::db::detail {

// Whether a new file can be made in the folder (tried with a file that is
// removed again).
bool FolderWritable(const std::filesystem::path& folder);

// Runs `build` to make a new file beside `target` (same folder, so the move
// is a rename) and moves it over `target`. When `build` or the move fails,
// the new file is removed, `target` is left as it was and the exception
// passes on; a failed move throws std::filesystem::filesystem_error.
void ReplaceFile(const std::filesystem::path& target,
                 const std::function<void(const std::filesystem::path& fresh)>& build);

// Fault injection for tests: when set, runs after `build` and before the move.
extern std::function<void(const std::filesystem::path& fresh)> g_beforeReplace;

}  // namespace velk::db::detail
