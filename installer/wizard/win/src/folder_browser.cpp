/*
 * Shows the shell's folder browser and extends it once it opens: the browse callback finds the
 * tree and two buttons, subclasses the browser window and may add a create-folder button and an
 * edit for typing a path. The callback and the subclassed procedures reach the TOpenFolderDialog
 * through the browse lParam and window properties. Exceptions raised inside them are stored in
 * pending_ and raised again only after SHBrowseForFolderA has returned. Creating a folder ends the
 * browse with OK, and Execute then reopens on the new folder. A small in-memory dialog asks for
 * the folder name, and folder tests and creation go through a FolderSystem.
 */
#include "velk/installer/folder_browser.h"

#include <shlobj.h>

#include <cstring>
#include <vector>

#include "velk/installer/routines_strings.h"
#include "velk/scope_guard.h"
#include "velk/ui/application.h"

namespace velk::installer {

namespace {

class Win32Folders : public FolderSystem {
 public:
  bool IsFolder(const std::string& path) const override {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // A path counts as a folder only if it exists and has the directory attribute; a missing path
    // gives false.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  // Creates one level only and reports failure, for example when the parent is missing or the
  // folder already exists.
  bool MakeFolder(const std::string& path) override { return CreateDirectoryA(path.c_str(), nullptr) != 0; }
  bool RemoveEmptyFolder(const std::string& path) override { return RemoveDirectoryA(path.c_str()) != 0; }
};

std::string WindowTextOf(HWND window) {
  const int length = GetWindowTextLengthA(window);
  std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
  const int got = GetWindowTextA(window, text.data(), length + 1);
  // The buffer has room for the terminator; the string is then cut to the count actually copied,
  // which is zero on failure.
  text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
  return text;
}

// Offsets are from the window's outer top-left corner, not its client area; a missing control
// gives nullopt.
std::optional<Rect> RectIn(HWND control, HWND window) {
  if (!control) return std::nullopt;
  RECT r{}, origin{};
  GetWindowRect(control, &r);
  GetWindowRect(window, &origin);
  return Rect{r.left - origin.left, r.top - origin.top, r.right - origin.left, r.bottom - origin.top};
}

// Moves a child to a rectangle given relative to its parent's window corner.
void PlaceChild(HWND child, HWND parent, int left, int top, int width, int height, bool redraw) {
  RECT window{};
  GetWindowRect(parent, &window);
  POINT at{window.left + left, window.top + top};
  // The point is turned into the parent's client coordinates, which SetWindowPos expects for a
  // child; the caption and border lie between the two origins.
  ScreenToClient(parent, &at);
  SetWindowPos(child, nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (redraw ? 0 : SWP_NOREDRAW));
}

// Property names under which each subclassed window stores the dialog pointer and the window
// procedure it replaced.
constexpr char kDialogProp[] = "VelkOpenFolderDialog";
constexpr char kProcProp[] = "VelkOpenFolderProc";
// Control ids for the added button and edit; BrowserProc recognises the button's clicks by this
// id.
constexpr int kCreateButtonId = 0x7F01;
constexpr int kPathEditId = 0x7F02;
// Posted to the browser once its initialisation is over: the selection is
// set again, after any selection the browser makes of its own at start.
constexpr UINT kSelectAgain = WM_APP + 0x2901;

// ---- the input box ----
struct InputBox {
  // value carries the initial text in and the accepted text out.
  std::string caption, prompt, value;
};

// A dialog template in memory: a prompt, an edit, OK and Cancel.
std::vector<WORD> InputBoxTemplate() {
  // Built as 16-bit units in the DLGTEMPLATE and DLGITEMTEMPLATE layout that
  // DialogBoxIndirectParamA reads.
  std::vector<WORD> t;
  auto align = [&t] {
    if (t.size() % 2) t.push_back(0);  // DWORD alignment in WORDs
  };
  auto dword = [&t](DWORD v) {
    t.push_back(LOWORD(v));
    t.push_back(HIWORD(v));
  };
  auto text = [&t](const wchar_t* s) {
    while (*s) t.push_back(static_cast<WORD>(*s++));
    t.push_back(0);
  };
  // Style and extended style, then the item count, position and size in dialog units, empty menu
  // and class words, an empty title set later, and, for DS_SETFONT, the point size and face name.
  dword(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT);
  dword(0);
  t.push_back(4);  // items
  t.push_back(0); t.push_back(0); t.push_back(200); t.push_back(66);
  t.push_back(0); t.push_back(0);  // no menu, default class
  text(L"");
  t.push_back(8);
  text(L"MS Sans Serif");
  struct Item { DWORD style; short x, y, cx, cy; WORD id; WORD cls; };
  // A label with id 100, the edit with id 101, then OK and Cancel; each item's class is given by
  // ordinal.
  const Item items[] = {
      {WS_CHILD | WS_VISIBLE | SS_LEFT, 7, 7, 186, 16, 100, 0x0082},
      {WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 24, 186, 12, 101, 0x0081},
      {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 86, 44, 50, 14, IDOK, 0x0080},
      {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 143, 44, 50, 14, IDCANCEL, 0x0080},
  };
  for (const Item& item : items) {
    // Every item template must start on a DWORD boundary, hence the padding before each one.
    align();
    dword(item.style);
    dword(0);
    t.push_back(static_cast<WORD>(item.x)); t.push_back(static_cast<WORD>(item.y));
    t.push_back(static_cast<WORD>(item.cx)); t.push_back(static_cast<WORD>(item.cy));
    t.push_back(item.id);
    // 0xFFFF marks the next word as a class ordinal rather than a name; the trailing 0 after the
    // text means no creation data.
    t.push_back(0xFFFF);
    t.push_back(item.cls);
    text(item.id == IDOK ? L"OK" : item.id == IDCANCEL ? L"Cancelar" : L"");
    t.push_back(0);
  }
  return t;
}

INT_PTR CALLBACK InputBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ui::Guarded<INT_PTR>(FALSE, [&]() -> INT_PTR {
    // The InputBox pointer lives in DWLP_USER; it is stored at WM_INITDIALOG, and only
    // WM_INITDIALOG and WM_COMMAND use it.
    auto* box = reinterpret_cast<InputBox*>(GetWindowLongPtrA(window, DWLP_USER));
    switch (message) {
      case WM_INITDIALOG:
        box = reinterpret_cast<InputBox*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        SetWindowTextA(window, box->caption.c_str());
        SetDlgItemTextA(window, 100, box->prompt.c_str());
        SetDlgItemTextA(window, 101, box->value.c_str());
        return TRUE;
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
          // The accepted text is cut to at most MAX_PATH-1 characters.
          char text[MAX_PATH] = {};
          GetDlgItemTextA(window, 101, text, sizeof text);
          box->value = text;
          EndDialog(window, IDOK);
          return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
          // Cancel, which the dialog also sends for Esc and the close box, leaves box->value
          // untouched.
          EndDialog(window, IDCANCEL);
          return TRUE;
        }
        break;
      default: break;
    }
    return FALSE;
  });
}

bool AskInInputBox(HWND owner, const std::string& caption, const std::string& prompt, std::string& value) {
  std::vector<WORD> dialog = InputBoxTemplate();
  // The dialog edits a copy, so the caller's value changes only when OK is pressed.
  InputBox box{caption, prompt, value};
  const INT_PTR result =
      DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(dialog.data()), owner,
                              &InputBoxProc, reinterpret_cast<LPARAM>(&box));
  // Any result but IDOK, including -1 when the dialog cannot be created, returns false.
  if (result != IDOK) return false;
  value = box.value;
  return true;
}

}  // namespace

FolderSystem& WindowsFolders() {
  // One process-wide instance; it holds no state.
  static Win32Folders folders;
  return folders;
}

std::string LoadLibraryString(const char* library, UINT number) {
  HMODULE module = LoadLibraryA(library);
  // Gives an empty string when the library cannot be loaded or lacks the string; the buffer takes
  // up to 4095 characters.
  if (!module) return "";
  // The library is loaded and freed again on every call.
  const auto free = OnScopeExit([module] { FreeLibrary(module); });
  std::vector<char> buffer(4096, '\0');
  const int length = LoadStringA(module, number, buffer.data(), static_cast<int>(buffer.size()));
  return length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length)) : std::string();
}

// The system's texts when it has them, else ours.
std::string TOFDResourceStrings::CreateFolderCaption() {
  std::string text = LoadLibraryString("comdlg32.dll", 703);
  return text.empty() ? "Criar nova pasta" : text;
}

std::string TOFDResourceStrings::NewFolderPrompt() {
  std::string text = LoadLibraryString("shell32.dll", 8977);
  return text.empty() ? "Nome da nova pasta:" : text;
}

std::string TOFDResourceStrings::BrowseTitle() {
  std::string format = LoadLibraryString("shell32.dll", 9248);
  if (format.empty()) return "Escolha uma pasta:";
  // A system text is not trusted as a format: only its first "%s" counts.
  return FormatTitleOnce(format, "");
}

// ---- the dialog ----
TOpenFolderDialog::TOpenFolderDialog() {
  // The default name prompt; a replacement must return false to cancel and fill the name when it
  // returns true.
  AskFolderName = [](HWND owner, std::string& name) {
    return AskInInputBox(owner, TOFDResourceStrings::CreateFolderCaption(), TOFDResourceStrings::NewFolderPrompt(),
                         name);
  };
}

TOpenFolderDialog::~TOpenFolderDialog() { FreeControls(); }

void TOpenFolderDialog::FreeControls() {
  for (HWND* control : {&createButton_, &pathEdit_}) {
    // The controls may already have gone with the browser's window, hence the IsWindow check; both
    // handles end null.
    if (*control && IsWindow(*control)) DestroyWindow(*control);
    *control = nullptr;
  }
}

bool TOpenFolderDialog::Execute() {
  while (true) {
    const bool result = ExecuteOnce();
    // Runs again as long as the last run created a folder, starting on that folder; a run without
    // creation returns its own result.
    if (!folderCreated_) return result;
    // A folder was made: open again on it.
    Directory = currentPath_;
  }
}

bool TOpenFolderDialog::ExecuteOnce() {
  // Handles from a previous browser are dead and pending_ must start empty, so all per-run state
  // is reset.
  folderCreated_ = false;
  okButton_ = cancelButton_ = tree_ = nullptr;
  FreeControls();
  pending_ = nullptr;
  const std::string title = TOFDResourceStrings::BrowseTitle();
  char displayName[MAX_PATH] = {};
  BROWSEINFOA info{};
  // The owner is whichever window is active in this thread; title must outlive the call, since
  // only its pointer is passed.
  info.hwndOwner = GetActiveWindow();
  info.pszDisplayName = displayName;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = &TOpenFolderDialog::BrowseCallback;
  // this reaches BrowseCallback as its data argument.
  info.lParam = reinterpret_cast<LPARAM>(this);
  LPITEMIDLIST item = SHBrowseForFolderA(&info);
  // The item list is the caller's to free, whichever path is taken below.
  const auto freeItem = OnScopeExit([item] {
    if (item) CoTaskMemFree(item);
  });
  browseWindow_ = nullptr;
  createButton_ = pathEdit_ = nullptr;  // went with the browser's window
  if (pending_) {
    // An error inside the browser (a folder that could not be made): the
    // browser was cancelled; it ends the browse now, outside the shell.
    folderCreated_ = false;
    // exchange clears pending_ before the throw, so the next run starts without an error.
    std::rethrow_exception(std::exchange(pending_, nullptr));
  }
  // A null item means the browse was cancelled; Directory stays unchanged.
  if (!item) return false;
  if (UsePathEdit) {
    // With the edit in use its path wins over the item: a relative path fails, an absolute one
    // goes through ForceFolders and becomes Directory.
    if (!IsAbsoluteFolderPath(currentPath_)) return false;
    ForceFolders(currentPath_, WindowsFolders());
    Directory = currentPath_;
  } else {
    char path[MAX_PATH] = {};
    // An item with no file-system path gives false.
    if (!SHGetPathFromIDListA(item, path)) return false;
    Directory = path;
  }
  return true;
}

int CALLBACK TOpenFolderDialog::BrowseCallback(HWND window, UINT message, LPARAM lParam, LPARAM data) {
  auto* self = reinterpret_cast<TOpenFolderDialog*>(data);
  try {
    // The window is recorded on every message, so it is known before Init runs.
    self->browseWindow_ = window;
    if (message == BFFM_INITIALIZED) self->Init();
    else if (message == BFFM_SELCHANGED) self->SelectionChanged(reinterpret_cast<LPCITEMIDLIST>(lParam));
  } catch (...) {
    // Exceptions must not cross the shell's frames: the error is stored and the browser cancelled
    // by a posted IDCANCEL, and ExecuteOnce raises it again.
    self->pending_ = std::current_exception();
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  }
  return 0;
}

namespace {

struct Found {
  HWND tree = nullptr;
  HWND buttons[2] = {};
  int buttonCount = 0;
};

// Keeps the first tree and the first two buttons met, which Init takes as OK then Cancel; further
// buttons are only counted.
BOOL CALLBACK FindControl(HWND child, LPARAM data) {
  auto* found = reinterpret_cast<Found*>(data);
  char name[256] = {};
  GetClassNameA(child, name, sizeof name);
  // A case-insensitive prefix match, so a class name such as SysTreeView32 matches.
  if (_strnicmp(name, "SYSTREE", 7) == 0) {
    if (!found->tree) found->tree = child;
  } else if (_strnicmp(name, "BUTTON", 6) == 0) {
    if (found->buttonCount < 2) found->buttons[found->buttonCount] = child;
    ++found->buttonCount;
  }
  return TRUE;
}

// The browser's window procedure, subclassed while it is open: the create
// button's clicks reach the dialog here.
LRESULT CALLBACK BrowserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* old = reinterpret_cast<WNDPROC>(GetPropA(window, kProcProp));
  auto* self = reinterpret_cast<TOpenFolderDialog*>(GetPropA(window, kDialogProp));
  // Create-button clicks and kSelectAgain are handled here and never passed on to the original
  // procedure.
  if (message == WM_COMMAND && LOWORD(wParam) == kCreateButtonId && HIWORD(wParam) == BN_CLICKED && self) {
    ui::Guarded<int>(0, [&] {
      self->CreateButtonClickFromBrowser();
      return 0;
    });
    return 0;
  }
  if (message == kSelectAgain && self) {
    ui::Guarded<int>(0, [&] {
      self->SelectStartAgain();
      return 0;
    });
    return 0;
  }
  if (message == WM_NCDESTROY) {
    // On WM_NCDESTROY the original procedure is restored and both properties removed before the
    // message is forwarded.
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
    RemovePropA(window, kProcProp);
    RemovePropA(window, kDialogProp);
  }
  return CallWindowProcA(old, window, message, wParam, lParam);
}

LRESULT CALLBACK PathEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* old = reinterpret_cast<WNDPROC>(GetPropA(window, kProcProp));
  auto* self = reinterpret_cast<TOpenFolderDialog*>(GetPropA(window, kDialogProp));
  // The edit handles the message first, so PathEditKeyUpFromEdit reads the text with the keystroke
  // already applied.
  const LRESULT result = CallWindowProcA(old, window, message, wParam, lParam);
  if (message == WM_KEYUP && self) {
    ui::Guarded<int>(0, [&] {
      self->PathEditKeyUpFromEdit();
      return 0;
    });
  }
  if (message == WM_NCDESTROY) {
    RemovePropA(window, kProcProp);
    RemovePropA(window, kDialogProp);
  }
  return result;
}

void Subclass(HWND window, WNDPROC proc, TOpenFolderDialog* dialog) {
  SetPropA(window, kDialogProp, reinterpret_cast<HANDLE>(dialog));
  // The old procedure is saved before the new one is installed, because the new one reads it from
  // the property on its first message.
  SetPropA(window, kProcProp, reinterpret_cast<HANDLE>(GetWindowLongPtrA(window, GWLP_WNDPROC)));
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
}

}  // namespace

void TOpenFolderDialog::Init() {
  Found found;
  EnumChildWindows(browseWindow_, &FindControl, reinterpret_cast<LPARAM>(&found));
  tree_ = found.tree;
  // Handles stay null when fewer than two buttons were found, and RectIn then gives nullopt for
  // them.
  okButton_ = found.buttons[0];
  cancelButton_ = found.buttons[1];
  const std::optional<Rect> ok = RectIn(okButton_, browseWindow_);
  const std::optional<Rect> cancel = RectIn(cancelButton_, browseWindow_);
  const std::optional<Rect> tree = RectIn(tree_, browseWindow_);
  // LayOutBrowser takes the found rectangles, any of which may be absent, and returns where the
  // create button, the tree and the edit go.
  const BrowserLayout layout = LayOutBrowser(ok, cancel, tree, UsePathEdit);
  // The browser's font is given to the added controls so they match its own.
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(browseWindow_, WM_GETFONT, 0, 0));

  // Subclassed before the button exists, so its first click already reaches BrowserProc.
  Subclass(browseWindow_, &BrowserProc, this);
  if (ShowCreateButton) {
    const std::string caption = TOFDResourceStrings::CreateFolderCaption();
    createButton_ = CreateWindowExA(0, "BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                    0, 0, 10, 10, browseWindow_, reinterpret_cast<HMENU>(kCreateButtonId),
                                    GetModuleHandleA(nullptr), nullptr);
    SendMessageA(createButton_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const Rect& r = layout.createButton;
    PlaceChild(createButton_, browseWindow_, r.left, r.top, r.right - r.left, r.bottom - r.top, true);
  }
  if (UsePathEdit) {
    if (layout.tree) {
      const Rect& t = *layout.tree;
      // The tree is moved without redrawing, making room for the edit.
      PlaceChild(tree_, browseWindow_, t.left, t.top, t.right - t.left, t.bottom - t.top, false);
    }
    pathEdit_ = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0,
                                0, 10, 21, browseWindow_, reinterpret_cast<HMENU>(kPathEditId),
                                GetModuleHandleA(nullptr), nullptr);
    SendMessageA(pathEdit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    const Rect& e = layout.pathEdit;
    // The edit keeps a fixed height of 21 pixels whatever the layout's rectangle says.
    PlaceChild(pathEdit_, browseWindow_, e.left, e.top, e.right - e.left, 21, true);
    Subclass(pathEdit_, &PathEditProc, this);
  }
  if (tree_) SetWindowLongA(tree_, GWL_STYLE, GetWindowLongA(tree_, GWL_STYLE) | 0x20);  // keep the selection shown
  SetBrowseSelection(Directory);
  PostMessageA(browseWindow_, kSelectAgain, 0, 0);
}

void TOpenFolderDialog::SelectStartAgain() {
  // Skipped while the user types, so a typed path is not replaced by the start folder.
  if (!typing_) SetBrowseSelection(Directory);
}

void TOpenFolderDialog::SetBrowseSelection(const std::string& path) {
  if (!browseWindow_) return;
  // settingSelection_ is true only during this call, so the edit's key-up handler ignores changes
  // made here; the guard resets it on every return, the empty-path one included.
  const auto guard = OnScopeExit([this] { settingSelection_ = false; });
  settingSelection_ = true;
  if (path.empty()) return;
  const std::string selection = BrowseSelectionPath(path, WindowsFolders());
  // TRUE tells the browser that lParam is a path string rather than an item list.
  SendMessageA(browseWindow_, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(selection.c_str()));
}

void TOpenFolderDialog::SelectionChanged(LPCITEMIDLIST item) {
  char path[MAX_PATH] = {};
  // A selection with no file-system path clears currentPath_.
  if (item && SHGetPathFromIDListA(item, path)) currentPath_ = path;
  else currentPath_.clear();
  // While the user types the edit is not overwritten, so the text stays as typed.
  if (pathEdit_ && !typing_) SetWindowTextA(pathEdit_, currentPath_.c_str());
  // The create button follows the OK button: it is shown only while OK is enabled.
  if (okButton_ && createButton_) ShowWindow(createButton_, IsWindowEnabled(okButton_) ? SW_SHOW : SW_HIDE);
}

void TOpenFolderDialog::PathEditKeyUpFromEdit() {
  // Key-ups during SetBrowseSelection are ignored; typing_ stays set while the selection follows
  // the text, so SelectionChanged leaves the edit alone.
  if (settingSelection_) return;
  const auto guard = OnScopeExit([this] { typing_ = false; });
  typing_ = true;
  const std::string text = WindowTextOf(pathEdit_);
  SendMessageA(browseWindow_, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
  // Set after the selection message, so the typed text wins even when it names no folder yet.
  currentPath_ = text;
}

void TOpenFolderDialog::CreateButtonClickFromBrowser() {
  try {
    bool allow = true;
    // OnBeforeCreateFolder can refuse by setting allow to false.
    if (OnBeforeCreateFolder) OnBeforeCreateFolder(allow);
    if (!allow) return;
    std::string target;
    // If the edit holds a path that is not a folder, the current path, which typing has set from
    // the edit, is created as it stands; otherwise a new name is asked for under the current path.
    if (pathEdit_ && !WindowsFolders().IsFolder(WindowTextOf(pathEdit_))) {
      target = currentPath_;
    } else {
      std::string name;
      if (!AskFolderName(browseWindow_, name)) return;
      // One level, by a name that can't climb out or name another place.
      if (!IsAcceptableFolderName(name)) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
      }
      target = currentPath_;
      if (target.empty() || target.back() != '\\') target += '\\';
      target += name;
    }
    // Only absolute paths: a relative one would land in the current folder.
    if (!IsAbsoluteFolderPath(target)) {
      MessageBeep(MB_ICONEXCLAMATION);
      return;
    }
    ForceFolders(target, WindowsFolders());
    currentPath_ = target;
    // Posting OK ends the browse; Execute then sees folderCreated_ and reopens on currentPath_.
    folderCreated_ = true;
    if (okButton_) PostMessageA(browseWindow_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(okButton_), BN_CLICKED),
                                reinterpret_cast<LPARAM>(okButton_));
  } catch (...) {
    // Never through the shell's frames: the browser is cancelled and the
    // error raised again once it has returned.
    pending_ = std::current_exception();
    PostMessageA(browseWindow_, WM_COMMAND, IDCANCEL, 0);
  }
}

}  // namespace velk::installer
