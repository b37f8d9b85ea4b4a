#pragma once
// TOpenFolderDialog: the shell's folder browser, extended while it is open
// with a path edit below the tree (a typed absolute path is taken and
// created when confirmed) and a button that creates a new folder and opens
// the browser again on it.
#include <windows.h>
#include <shlobj.h>

#include <exception>
#include <functional>
#include <string>

#include "velk/installer/wizard_rules.h"

namespace velk::installer {

// The real file system, for browsing.
FolderSystem& WindowsFolders();

// The browser's texts from the system's libraries, with Portuguese texts
// where the system has none.
struct TOFDResourceStrings {
  static std::string CreateFolderCaption();
  static std::string NewFolderPrompt();
  static std::string BrowseTitle();
};

// A string of a system library by number; "" when the library or string is missing.
std::string LoadLibraryString(const char* library, UINT number);

class TOpenFolderDialog {
 public:
  TOpenFolderDialog();
  ~TOpenFolderDialog();
  TOpenFolderDialog(const TOpenFolderDialog&) = delete;
  TOpenFolderDialog& operator=(const TOpenFolderDialog&) = delete;

  // True when the user confirmed a folder; Directory then holds it.
  bool Execute();

  std::string Directory;
  bool ShowCreateButton = true;
  bool UsePathEdit = true;
  std::function<void(bool& allow)> OnBeforeCreateFolder;
  // Asks for a new folder's name (tests replace it); false when cancelled.
  std::function<bool(HWND owner, std::string& name)> AskFolderName;

  const std::string& CurrentPath() const { return currentPath_; }

  // Reached from the browser's subclassed windows.
  void CreateButtonClickFromBrowser();
  void PathEditKeyUpFromEdit();
  void SelectStartAgain();

 private:
  static int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM lParam, LPARAM data);
  bool ExecuteOnce();
  void Init();
  void SelectionChanged(LPCITEMIDLIST item);
  void SetBrowseSelection(const std::string& path);
  void FreeControls();

  std::string currentPath_;
  bool folderCreated_ = false;
  bool settingSelection_ = false;
  bool typing_ = false;
  HWND browseWindow_ = nullptr;
  HWND okButton_ = nullptr, cancelButton_ = nullptr, tree_ = nullptr;
  HWND createButton_ = nullptr, pathEdit_ = nullptr;
  WNDPROC createButtonProc_ = nullptr, pathEditProc_ = nullptr;
  // An error inside the browser's callbacks, raised again once it is closed.
  std::exception_ptr pending_;
};

}  // namespace velk::installer
