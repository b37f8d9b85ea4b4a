/*
 * Fills a list box with one folder's path, one item per level from the drive root down, followed
 * by that folder's subfolders one level deeper, each item indented two spaces per level. entries_
 * keeps each item's bare name and full path in the same order as the items, so an index maps back
 * to a path. Choosing an item by double click or Enter calls SetDirectory again, which rebuilds
 * the whole list around the chosen folder. FindChoice and the items property go by the bare names,
 * not the indented texts.
 */
#include "velk/ui/directory_list_box.h"

#include <algorithm>

#include "velk/text_case.h"
#include "velk/ui/application.h"

namespace velk::ui {

namespace {

constexpr int kIndent = 2;  // spaces per level in an item's text

// Trailing separators are stripped only while more than three characters remain, so a root like
// "C:\" keeps its own, and a bare drive "C:" gains one. For example, "C:\Work\" gives "C:\Work".
std::string WithoutFinalBackslash(std::string path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  if (path.size() == 2 && path[1] == ':') path += '\\';
  return path;
}

std::string Join(const std::string& folder, const std::string& name) {
  // No second separator is added after a root: "C:\" and "x" give "C:\x".
  return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

// Keeps only directories, without "." and "..", sorted ignoring case. A folder that cannot be
// searched gives no names.
std::vector<std::string> Subfolders(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA(Join(folder, "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) < 0;
  });
  return names;
}

}  // namespace

// For example, "C:\Work\src" gives "C:\", "C:\Work" and "C:\Work\src"; "C:\" gives only itself; a
// path with no backslash is one level as it stands.
std::vector<std::string> PathLevels(const std::string& path) {
  std::vector<std::string> levels;
  const std::string full = WithoutFinalBackslash(path);
  std::size_t at = full.find('\\');
  if (at == std::string::npos) return {full};
  levels.push_back(full.substr(0, at + 1));  // "C:\"
  while (at + 1 < full.size()) {
    const std::size_t next = full.find('\\', at + 1);
    levels.push_back(full.substr(0, next));
    if (next == std::string::npos) break;
    at = next;
  }
  return levels;
}

DirectoryListBox::DirectoryListBox(Component* owner, Control* parent) : ListBox(owner, parent) {}

bool DirectoryListBox::SetDirectory(const std::string& path) {
  char full[MAX_PATH] = {};
  // Nothing is cleared unless the path resolves to an existing folder, so a false return leaves
  // the list as it was.
  if (!GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr)) return false;
  const std::string folder = WithoutFinalBackslash(full);
  const DWORD attributes = GetFileAttributesA(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;

  entries_.clear();
  std::vector<std::string> texts;
  const std::vector<std::string> levels = PathLevels(folder);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string& level = levels[i];
    // The root's item shows the whole root, while deeper levels show only their last component.
    const std::string name = i == 0 ? level : level.substr(level.rfind('\\') + 1);
    entries_.push_back({name, level});
    texts.push_back(std::string(i * kIndent, ' ') + name);
  }
  const std::size_t depth = levels.size();
  for (const std::string& name : Subfolders(folder)) {
    entries_.push_back({name, Join(folder, name)});
    texts.push_back(std::string(depth * kIndent, ' ') + name);
  }
  directory_ = folder;
  Items().Assign(texts);
  // The current folder is the last of its levels, so its item is the one selected.
  SetItemIndex(static_cast<int>(levels.size()) - 1);
  if (OnChange) OnChange(this);
  return true;
}

std::string DirectoryListBox::ItemPath(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return {};
  return entries_[static_cast<std::size_t>(index)].path;
}

int DirectoryListBox::ChoiceCount() const { return static_cast<int>(entries_.size()); }

int DirectoryListBox::FindChoice(std::string_view text) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (velk::EqualNoCase(entries_[i].name, text)) return static_cast<int>(i);
  return -1;
}

// An index out of range gives an empty path, so the list is not rebuilt.
void DirectoryListBox::ChooseAsUser(int index) {
  SetItemIndex(index);
  const std::string path = ItemPath(index);
  if (!path.empty()) SetDirectory(path);
}

void DirectoryListBox::CommandNotify(WORD code) {
  if (code == LBN_DBLCLK) ChooseAsUser(ItemIndex());
  else ListBox::CommandNotify(code);
}

LRESULT DirectoryListBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    Guarded<int>(0, [&] {
      ChooseAsUser(ItemIndex());
      return 0;
    });
    return 0;
  }
  // Without this, the dialog's keyboard handling would take Enter, and the WM_KEYDOWN above would
  // never arrive.
  if (message == WM_GETDLGCODE && lParam) {
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key->message == WM_KEYDOWN && key->wParam == VK_RETURN) return DLGC_WANTMESSAGE;
  }
  return ListBox::WndProc(message, wParam, lParam);
}

bool DirectoryListBox::ReadProperty(std::string_view property, std::string& value) const {
  if (property == "directory") {
    value = directory_;
    return true;
  }
  return ListBox::ReadProperty(property, value);
}

bool DirectoryListBox::ReadPropertyRows(std::string_view property, PropertyRows& rows) const {
  if (property != "items") return ListBox::ReadPropertyRows(property, rows);
  // Reports bare names, without the indentation the items show.
  for (const Entry& e : entries_) rows.push_back({e.name});
  return true;
}

}  // namespace velk::ui
