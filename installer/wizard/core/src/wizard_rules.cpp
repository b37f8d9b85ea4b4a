#include "velk/installer/wizard_rules.h"

#include "velk/installer/setup_archive.h"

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
  // Blank, "." and "..", and the device names ("con", "lpt1.txt"), which no
  // folder can bear, by the rule the archive checks its names with.
  if (Trim(name).empty() || !archive::IsUsableFileName(name)) return false;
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

// ---- the status window's text ----
namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A path inside a text: its root ("C:\" or "\\server\"), the folders
// after it and its last name, which ends at the first blank.
struct PathInText {
  std::size_t begin = 0, end = 0;  // [begin, end) in the text
  std::string root;
  std::vector<std::string> folders;
  std::string last;
};

// Where a path begins at `at`: "X:\" not inside a word, or "\\".
bool PathStartsAt(const std::string& text, std::size_t at) {
  if (at > 0 && (IsLetter(text[at - 1]) || text[at - 1] == '\\')) return false;
  if (at + 2 < text.size() && IsLetter(text[at]) && text[at + 1] == ':' && text[at + 2] == '\\') return true;
  return at + 2 < text.size() && text.compare(at, 2, "\\\\") == 0 && text[at + 2] != '\\';
}

std::vector<PathInText> PathsIn(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (PathStartsAt(text, i)) starts.push_back(i);
  std::vector<PathInText> paths;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    // Folders may hold blanks: the path runs to the last "\" before the
    // next path, then to the end of the name after it.
    const std::size_t limit = k + 1 < starts.size() ? starts[k + 1] : text.size();
    PathInText p;
    p.begin = starts[k];
    const std::size_t rootEnd = text[p.begin] == '\\' ? text.find('\\', p.begin + 2) : p.begin + 2;
    if (rootEnd == std::string::npos || rootEnd >= limit) continue;
    p.root = text.substr(p.begin, rootEnd + 1 - p.begin);
    const std::size_t lastSlash = text.rfind('\\', limit - 1);
    std::size_t nameEnd = text.find_first_of(" \t\r\n", lastSlash + 1);
    if (nameEnd == std::string::npos || nameEnd > limit) nameEnd = limit;
    p.end = nameEnd;
    p.last = text.substr(lastSlash + 1, nameEnd - lastSlash - 1);
    for (std::size_t at = rootEnd + 1; at < lastSlash + 1;) {
      const std::size_t slash = text.find('\\', at);
      p.folders.push_back(text.substr(at, slash - at));
      at = slash + 1;
    }
    paths.push_back(std::move(p));
  }
  return paths;
}

// The path with `dropped` of its folders (at most all) left out of its
// middle, "..." in their place.
std::string Shortened(const PathInText& p, std::size_t dropped) {
  const std::size_t n = p.folders.size();
  if (dropped > n) dropped = n;
  const std::size_t head = (n - dropped + 1) / 2;
  std::string out = p.root;
  for (std::size_t i = 0; i < head; ++i) out += p.folders[i] + "\\";
  if (dropped > 0) out += "...\\";
  for (std::size_t i = head + dropped; i < n; ++i) out += p.folders[i] + "\\";
  return out + p.last;
}

}  // namespace

std::optional<std::string> FitStatusText(const std::string& text, int width,
                                         const std::function<int(const std::string&)>& measure) {
  if (measure(text) <= width) return text;
  const std::vector<PathInText> paths = PathsIn(text);
  std::size_t most = 0;
  for (const PathInText& p : paths) most = p.folders.size() > most ? p.folders.size() : most;
  // The same number of folders out of every path, one more each round.
  for (std::size_t dropped = 1; dropped <= most; ++dropped) {
    std::string shorter;
    std::size_t at = 0;
    for (const PathInText& p : paths) {
      shorter += text.substr(at, p.begin - at) + Shortened(p, dropped);
      at = p.end;
    }
    shorter += text.substr(at);
    if (measure(shorter) <= width) return shorter;
  }
  return std::nullopt;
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
