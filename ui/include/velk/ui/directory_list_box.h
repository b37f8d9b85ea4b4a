#pragma once
// A folder list box: the levels of the current folder's path, each one
// indented under the one before, then the current folder's subfolders one
// step further in. A double click on an item (or Enter) makes that folder
// the current one.
#include <string>
#include <vector>

#include "velk/ui/list_controls.h"

namespace velk::ui {

class DirectoryListBox : public ListBox, public ItemChoice {
 public:
  DirectoryListBox(Component* owner, Control* parent);

  // The current folder, without a final backslash (but for a drive's root, "C:\").
  const std::string& Directory() const { return directory_; }
  // Lists `path` (which must exist) and fires OnChange; false and nothing
  // changes when it is no folder.
  bool SetDirectory(const std::string& path);
  // The folder of an item; "" out of range.
  std::string ItemPath(int index) const;

  NotifyEvent OnChange;

  // The items by folder name; choosing one opens it, as a double click does.
  int ChoiceCount() const override;
  int FindChoice(std::string_view text) const override;
  void ChooseAsUser(int index) override;

  // "directory": the current folder; "items" (rows): every item's folder name.
  bool ReadProperty(std::string_view property, std::string& value) const override;
  bool ReadPropertyRows(std::string_view property, PropertyRows& rows) const override;
  const char* ClassName() const override { return "DirectoryListBox"; }

 protected:
  void CommandNotify(WORD code) override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Entry {
    std::string name;
    std::string path;
  };
  std::string directory_;
  std::vector<Entry> entries_;
};

// The levels of a folder's path: {"C:\", "C:\a", "C:\a\b"} for "C:\a\b".
std::vector<std::string> PathLevels(const std::string& path);

}  // namespace velk::ui
