#include "velk/installer/wizard_rules.h"

#include <cmath>

#include "velk/installer/routines_strings.h"

namespace velk::installer {

int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

namespace {

enum class Band { Centre, Near, Far };

// The vertical band (Center, Bottom, Top) and horizontal side (Left,
// Center, Right) of a position.
Band Horizontal(TQuorvelDialogPosition position) {
  switch (position % 3) {
    case 0: return Band::Near;    // left
    case 1: return Band::Centre;
    default: return Band::Far;    // right
  }
}

// Bottom counts as "far" here: from the screen's bottom, less a caption.
Band Vertical(TQuorvelDialogPosition position) {
  switch (position / 3) {
    case 0: return Band::Centre;
    case 1: return Band::Far;   // bottom
    default: return Band::Near; // top
  }
}

WindowPlace Place(TQuorvelDialogPosition position, int x, int y, int width, int height, const ScreenMetrics& screen,
                  int centreLeft, int centreTop) {
  WindowPlace place;
  switch (Horizontal(position)) {
    case Band::Centre: place.left = centreLeft + x; break;
    case Band::Near: place.left = x; break;
    case Band::Far: place.left = screen.width - width - x; break;
  }
  switch (Vertical(position)) {
    case Band::Centre: place.top = centreTop + y; break;
    case Band::Near: place.top = y; break;
    case Band::Far: place.top = screen.height - screen.caption - height - y; break;
  }
  return place;
}

}  // namespace

WindowPlace PlaceWindow(TQuorvelDialogPosition position, int x, int y, int width, int height,
                        const ScreenMetrics& screen) {
  // Single precision, cut toward zero, as the wizard always placed itself.
  const float left = static_cast<float>(screen.width) * 0.5f - static_cast<float>(width) * 0.5f;
  const float top = static_cast<float>(screen.height) * 0.5f - static_cast<float>(height) * 0.5f;
  return Place(position, x, y, width, height, screen, static_cast<int>(left), static_cast<int>(top));
}

WindowPlace ComputeDialogBounds(TQuorvelDialogPosition position, int x, int y, int width, int height,
                                const ScreenMetrics& screen) {
  return Place(position, x, y, width, height, screen, RoundHalfEven(screen.width * 0.5 - width * 0.5),
               RoundHalfEven(screen.height * 0.5 - height * 0.5));
}

// ---- status stack ----
StatusStack::Action StatusStack::Push(std::string text) {
  current_ = text;
  texts_.push_back(std::move(text));
  return Action::Show;
}

StatusStack::Action StatusStack::Pop() {
  if (texts_.empty()) return Action::None;
  texts_.pop_back();
  if (texts_.empty()) return Action::Hide;
  current_ = texts_.back();
  return Action::Show;
}

// ---- folders ----
namespace {

std::string WithoutTrailingBackslash(std::string path) {
  // A drive's root ("C:\\") keeps its backslash.
  while (path.size() > 1 && path.back() == '\\' && !(path.size() == 3 && path[1] == ':')) path.pop_back();
  return path;
}

}  // namespace

std::string NearestExistingFolder(const std::string& path, const FolderSystem& folders) {
  std::string current = path;
  while (true) {
    if (Trim(current).empty()) return "";
    if (folders.IsFolder(current)) return current;
    const std::size_t slash = current.rfind('\\');
    if (slash == std::string::npos) return "";
    current.erase(slash);
  }
}

std::string BrowseSelectionPath(const std::string& path, const FolderSystem& folders) {
  std::string found = NearestExistingFolder(path, folders);
  if (found.empty()) return found;
  if (found.size() > 3) {
    if (found.back() == '\\') found.pop_back();
  } else if (found.back() != '\\') {
    found += '\\';
  }
  return found;
}

std::vector<std::string> ForceFolders(const std::string& path, FolderSystem& folders) {
  if (Trim(path).empty()) throw EFolderCreate("Unable to create directory");
  // The missing levels, deepest first.
  std::vector<std::string> missing;
  std::string level = WithoutTrailingBackslash(path);
  while (!level.empty() && !folders.IsFolder(level)) {
    missing.push_back(level);
    const std::size_t slash = level.rfind('\\');
    if (slash == std::string::npos || slash == 0) break;
    std::string parent = level.substr(0, slash);
    if (parent.size() == 2 && parent[1] == ':') parent += '\\';
    if (parent == level) break;
    level = std::move(parent);
  }
  std::vector<std::string> made;
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!folders.MakeFolder(*it)) {
      RemoveCreatedFolders(made, folders);
      throw EFolderCreate("Unable to create directory " + *it);
    }
    made.push_back(*it);
  }
  return made;
}

void RemoveCreatedFolders(const std::vector<std::string>& levels, FolderSystem& folders) {
  for (auto it = levels.rbegin(); it != levels.rend(); ++it) folders.RemoveEmptyFolder(*it);
}

bool IsAbsoluteFolderPath(const std::string& path) {
  if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') {
    const char drive = path[0];
    return (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
  }
  // "\\server\share..."
  if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
    const std::size_t share = path.find('\\', 2);
    return share != std::string::npos && share > 2 && share + 1 < path.size() && path[share + 1] != '\\';
  }
  return false;
}

bool IsAcceptableFolderName(const std::string& name) {
  if (Trim(name).empty() || name == "." || name == "..") return false;
  for (unsigned char c : name) {
    if (c < 0x20) return false;
    switch (c) {
      case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        return false;
      default: break;
    }
  }
  return true;
}

std::string FormatTitleOnce(const std::string& format, const std::string& argument) {
  std::string result = format;
  const std::size_t at = result.find("%s");
  if (at != std::string::npos) result.replace(at, 2, argument);
  return result;
}

// ---- browser layout ----
BrowserLayout LayOutBrowser(const std::optional<Rect>& ok, const std::optional<Rect>& cancel,
                            const std::optional<Rect>& tree, bool usePathEdit) {
  const Rect fallback{20, 230, 140, 253};
  BrowserLayout layout;
  Rect button = fallback;
  if (ok && cancel) {
    // One button pitch beside OK, on the side away from Cancel, 22 pixels up.
    const int d = ok->left - cancel->left;
    button = {ok->left + d, ok->top - 22, ok->right + d, ok->bottom - 22};
  }
  if (tree) button.left = tree->left;
  layout.createButton = button;

  layout.pathEdit = fallback;
  if (usePathEdit && tree) {
    Rect shortened = *tree;
    shortened.bottom -= 60;
    layout.tree = shortened;
    if (ok) layout.pathEdit = {shortened.left, shortened.bottom + 15, shortened.right, shortened.bottom + 28};
  }
  return layout;
}

}  // namespace velk::installer
