#pragma once
// The wizard's rules that need no window: the order of pages, where the
// wizard and the copy-progress forms stand on the screen, the status stack,
// the folder browser's layout and the folder rules of browsing. The windows
// (installer/wizard/win) only wire these up, so they are tested natively.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace velk::installer {

// ---- page order ---------------------------------------------------------------------
// Sorts by the order key, ascending, with the plain exchange sort: for each
// position i, every later j whose key is smaller than i's is exchanged with
// i. Not stable, on purpose: pages of equal order end up where this
// procedure puts them, and nowhere else.
template <class T, class OrderOf>
void ExchangeSortByOrder(std::vector<T>& items, OrderOf orderOf) {
  for (std::size_t i = 0; i < items.size(); ++i)
    for (std::size_t j = i + 1; j < items.size(); ++j)
      if (orderOf(items[j]) < orderOf(items[i])) std::swap(items[i], items[j]);
}

// ---- placement ----------------------------------------------------------------------
// The word before the side names the vertical band, the last word the
// horizontal one.
enum TQuorvelDialogPosition {
  qdpCenterLeft,
  qdpCenter,
  qdpCenterRight,
  qdpBottomLeft,
  qdpBottomCenter,
  qdpBottomRight,
  qdpTopLeft,
  qdpTopCenter,
  qdpTopRight
};

struct ScreenMetrics {
  int width = 0;
  int height = 0;
  int caption = 0;  // the height of a window caption
};

struct WindowPlace {
  int left = 0;
  int top = 0;
  bool operator==(const WindowPlace&) const = default;
};

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(double value);

// The wizard window: centre offsets computed in single precision and cut
// toward zero.
WindowPlace PlaceWindow(TQuorvelDialogPosition position, int x, int y, int width, int height,
                        const ScreenMetrics& screen);
// A copy-progress form: the same table, with the centre offsets rounded
// (halves to even).
WindowPlace ComputeDialogBounds(TQuorvelDialogPosition position, int x, int y, int width, int height,
                                const ScreenMetrics& screen);

// ---- status stack -------------------------------------------------------------------
// The status window's texts. Each push shows its text; a pop shows the text
// below it again, or hides the window when none is left.
//
//   empty --push--> shown(top) --push--> shown(new top)
//   shown --pop, texts left--> shown(new top)
//   shown --pop, none left--> empty (hide)
//   empty --pop--> empty (nothing: there is no window to hide)
class StatusStack {
 public:
  enum class Action { None, Show, Hide };
  // Always Show.
  Action Push(std::string text);
  Action Pop();
  const std::string& Current() const { return current_; }
  bool Empty() const { return texts_.empty(); }

 private:
  std::vector<std::string> texts_;
  std::string current_;
};

// ---- the status window's text ---------------------------------------------------------
// A status text on one line of at most `width` (as `measure` gives widths):
// the text itself when it fits; else the text with folders in the middle of
// its paths ("C:\...", "\\server\share\...") replaced by "...", as few as
// will do, each path keeping its root, its first folders and its last name.
// Nothing when no shortening fits: the window wraps the text then.
std::optional<std::string> FitStatusText(const std::string& text, int width,
                                         const std::function<int(const std::string&)>& measure);

// ---- folders ------------------------------------------------------------------------
// The file system as browsing sees it (tests use a fake).
class FolderSystem {
 public:
  virtual ~FolderSystem() = default;
  virtual bool IsFolder(const std::string& path) const = 0;
  // One level; false when it could not be made.
  virtual bool MakeFolder(const std::string& path) = 0;
  // Only an empty folder; false otherwise.
  virtual bool RemoveEmptyFolder(const std::string& path) = 0;
};

// The framework's folder-creation error.
class EFolderCreate : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The longest leading part of `path` that is an existing folder ("" when
// none, or when the path is blank).
std::string NearestExistingFolder(const std::string& path, const FolderSystem& folders);
// Where the browser's selection goes for `path`: its nearest existing folder,
// without a trailing "\" when longer than 3 characters and with one when 3 or
// shorter (so "C:" becomes "C:\"); "" for a blank path or none found.
std::string BrowseSelectionPath(const std::string& path, const FolderSystem& folders);

// Creates `path` with every missing parent and returns the levels it made,
// outermost first. A blank path raises EFolderCreate "Unable to create
// directory"; a level that can't be made raises it with the path, after the
// levels made so far are removed again.
std::vector<std::string> ForceFolders(const std::string& path, FolderSystem& folders);
// Removes the levels ForceFolders made, deepest first, each only when empty.
void RemoveCreatedFolders(const std::vector<std::string>& levels, FolderSystem& folders);

// An absolute path: a drive letter, ":" and "\", or "\\server\share".
bool IsAbsoluteFolderPath(const std::string& path);
// A name for one new folder: not blank, no "\", "/", ":", "*", "?", '"', "<",
// ">", "|" or control characters, not "." or "..", and no device name.
bool IsAcceptableFolderName(const std::string& name);
// The one "%s" of a title format replaced by `argument` (later ones and every
// other character stay as they are).
std::string FormatTitleOnce(const std::string& format, const std::string& argument);

// ---- the folder browser's own controls ----------------------------------------------
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
};

struct BrowserLayout {
  Rect createButton;           // the create button's bounds
  std::optional<Rect> tree;    // the tree's new bounds, when it is shortened
  Rect pathEdit;               // left, top and width (its height is its own)
};

// The found controls' rectangles relative to the browser window (nullopt
// for one not found).
BrowserLayout LayOutBrowser(const std::optional<Rect>& ok, const std::optional<Rect>& cancel,
                            const std::optional<Rect>& tree, bool usePathEdit);

}  // namespace velk::installer
