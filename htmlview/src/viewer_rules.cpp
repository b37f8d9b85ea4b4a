/*
 * Viewer rules as free functions: layout and scroll-bar sizing, scroll clamping and packing, link
 * names turned into paths and kinds, meta refresh parsing, word selection, auto-scroll steps and
 * tile origins. Only History keeps state: entries_ with the newest at 0, and index_ marking the
 * current entry.
 */
#include "velk/htmlview/viewer_rules.h"

#include <algorithm>
#include <climits>

#include "velk/htmlview/helpers.h"
#include "velk/text_case.h"

namespace velk::htmlview {

int LayoutWidth(int controlWidth, THTMLBorderStyle border, int marginWidth, TScrollStyle bars, int barWidth) {
  // Example: 500 wide with a border, margin 10 and a 16-pixel vertical bar gives 500-3-20-16 =
  // 461; the result is never below 1.
  int width = controlWidth - (border == THTMLBorderStyle::htNone ? 1 : 3) - 2 * marginWidth;
  if (HasVertical(bars)) width -= barWidth;
  return std::max(1, width);
}

int DocumentHeight(int laidOut, int marginHeight, TScrollStyle bars) {
  return laidOut + (HasVertical(bars) ? 2 * marginHeight : marginHeight);
}

ScrollArrangement ArrangeScrollBars(int width, int height, THTMLBorderStyle border, TScrollStyle bars,
                                    int barWidth, int marginWidth, int documentHeight, int widestLine) {
  ScrollArrangement a;
  const int widest = std::min(widestLine, kMaxWidestLine);
  const int inset = border == THTMLBorderStyle::htNone ? 0 : 1;
  const int wanted = 2 * marginWidth + widest;
  // The two bars depend on each other: a horizontal bar takes height from
  // the document's view, a vertical one width from the lines'.
  bool vertical = HasVertical(bars) && documentHeight >= height - 2;
  bool horizontal = HasHorizontal(bars) && width - (vertical ? barWidth : 0) < wanted;
  // A horizontal bar alone shrinks the view by barWidth, which can make the document too tall
  // after all. Vertical is then turned on and horizontal checked again against the narrower width.
  if (!vertical && horizontal && HasVertical(bars) && documentHeight >= height - barWidth - 2) {
    vertical = true;
    horizontal = HasHorizontal(bars) && width - barWidth < wanted;
  }
  a.Vertical = vertical;
  a.Horizontal = horizontal;
  a.PanelLeft = a.PanelTop = inset;
  a.PanelWidth = std::max(0, width - 2 * inset - (vertical ? barWidth : 0));
  a.PanelHeight = std::max(0, height - 2 * inset - (horizontal ? barWidth : 0));
  // The range covers the widest line plus both margins, but never less than the view, so HMax >=
  // HPage.
  a.HMax = std::max(wanted, a.PanelWidth);
  a.HPage = a.PanelWidth;
  a.HLargeChange = std::max(1, width - 20);
  a.VMax = documentHeight;
  a.VPage = a.PanelHeight + 1;
  a.VLargeChange = std::max(1, a.PanelHeight - kVSmallChange);
  return a;
}

int ClampScroll(int position, int documentHeight, int panelHeight) {
  // The max is applied last, so a document shorter than the panel gives 0.
  return std::max(0, std::min(position, documentHeight - panelHeight));
}

int PackPosition(const DocPosition& position) {
  const int section = std::clamp(position.Section, 0, 0x7FFF);
  const int offset = std::clamp(position.Offset, 0, 0xFFFF);
  // Each part is clamped first, so section fills at most 15 high bits and the result is never
  // negative. Example: section 2, offset 10 gives 131082.
  return (section << 16) | offset;
}

bool History::Add(int maxCount, const HistoryEntry& previous, const HistoryEntry& current) {
  // Nothing changes and false is returned when history is off (maxCount < 1), the new entry has no
  // name, or it matches previous in file, type and position.
  if (maxCount < 1 || current.FileName.empty()) return false;
  if (previous.FileName == current.FileName && previous.FileType == current.FileType &&
      previous.Position == current.Position)
    return false;
  if (!entries_.empty() && !previous.FileName.empty()) {
    // Where the user was, then everything the user had gone back past.
    entries_[static_cast<std::size_t>(index_)] = previous;
    entries_.erase(entries_.begin(), entries_.begin() + index_);
  }
  // The new entry becomes the current and newest one at index 0, and the oldest entries beyond
  // maxCount are dropped.
  index_ = 0;
  entries_.insert(entries_.begin(), current);
  Trim(maxCount);
  return true;
}

bool History::Clear() {
  const bool had = !entries_.empty();
  entries_.clear();
  index_ = 0;
  return had;
}

// Drops the oldest entries beyond maxCount. If index_ falls among them it moves to 0. Returns
// whether anything was removed.
bool History::Trim(int maxCount) {
  const std::size_t keep = static_cast<std::size_t>(std::max(0, maxCount));
  if (entries_.size() <= keep) return false;
  entries_.resize(keep);
  if (index_ >= static_cast<int>(keep)) index_ = 0;
  return true;
}

// Trims blanks and one trailing backslash, so the root can be prefixed to names that start with a
// backslash.
std::string NormalizeServerRoot(std::string_view root) {
  std::string s = TrimBlanks(root);
  if (!s.empty() && s.back() == '\\') s.pop_back();
  return s;
}

std::string FolderOf(std::string_view path) {
  // Keeps everything up to and including the last backslash or colon; a bare name gives an empty
  // folder. Example: "C:\docs\a.htm" gives "C:\docs\".
  const std::size_t at = path.find_last_of("\\:");
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string ExpandDocumentName(std::string_view name, std::string_view serverRoot, std::string_view baseUrl,
                               std::string_view currentFile,
                               const std::function<std::string(const std::string&)>& fullPath) {
  // A name still starting with a backslash after the root is prefixed goes straight to fullPath. A
  // drive-letter path, or any name when baseUrl is DOSPATH, is returned as is. Otherwise the name
  // is resolved against the folder of baseUrl, or of currentFile when baseUrl is empty.
  std::string path = UrlToDosPath(TrimBlanks(name));
  if (!path.empty() && path[0] == '\\') path.insert(0, serverRoot);
  if (!path.empty() && path[0] == '\\') return fullPath(path);
  const bool drive = path.size() >= 2 && path[1] == ':';
  if (drive || UpperAscii(baseUrl) == "DOSPATH") return path;
  const std::string folder = baseUrl.empty() ? FolderOf(currentFile) : FolderOf(UrlToDosPath(baseUrl));
  return fullPath(folder + path);
}

LinkKind LinkKindOf(std::string_view fileName) {
  // The extension counts only when no backslash or colon follows the last dot. At most five
  // characters are compared, so ".HTMLX" reads as ".HTML".
  const std::size_t dot = fileName.find_last_of(".\\:");
  if (dot == std::string_view::npos || fileName[dot] != '.') return LinkKind::Other;
  const std::string ext = UpperAscii(fileName.substr(dot, 5));
  if (ext == ".HTM" || ext == ".HTML") return LinkKind::Html;
  if (ext == ".BMP" || ext == ".GIF" || ext == ".JPG" || ext == ".JPEG" || ext == ".PNG") return LinkKind::Picture;
  return LinkKind::Other;
}

std::optional<MetaRefresh> ParseMetaRefresh(std::string_view content) {
  MetaRefresh refresh;
  const std::size_t semi = content.find(';');
  // Needs a positive delay of one to nine digits before any ';', and a URL= found in any case; the
  // URL is everything after it, untrimmed. Example: "5; url=next.htm" gives 5 and "next.htm",
  // while a delay of 0 gives nothing.
  const std::string number = TrimBlanks(content.substr(0, semi));
  const bool digits = !number.empty() && number.size() <= 9 &&
                      std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
  refresh.Delay = digits ? IntOrZero(number) : -1;
  if (refresh.Delay <= 0) return std::nullopt;
  const std::string upper = UpperAscii(content);
  const std::size_t url = upper.find("URL=");
  if (url == std::string::npos) return std::nullopt;
  refresh.Url = std::string(content.substr(url + 4));
  return refresh;
}

bool IsWordChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 192 && c != 215 && c != 247);
}

std::pair<int, int> WordAround(const std::function<int(int)>& charAt, int index) {
  auto word = [&](int i) {
    const int c = charAt(i);
    return c >= 0 && IsWordChar(static_cast<unsigned char>(c));
  };
  // A non-word character at index gives the empty range {index, index}. A negative charAt value
  // counts as a non-word character. The end is exclusive, e.g. "ab cd" at 4 gives {3, 5}.
  if (!word(index)) return {index, index};
  int start = index, end = index + 1;
  while (start > 0 && word(start - 1)) --start;
  while (word(end)) ++end;
  return {start, end};
}

int AutoScrollStep(int y, int height, int smallChange) {
  // A pointer above or below the view scrolls toward it, eight times faster once it is more than
  // 15 pixels out. Example: y -20 with a small change of 10 gives -80.
  if (y < -15) return -8 * smallChange;
  if (y <= 0) return -smallChange;
  if (y > height + 15) return 8 * smallChange;
  if (y > height) return smallChange;
  return 0;
}

std::optional<int> FirstTile(int scroll, int tileSize, int clipEdge) {
  // A tile size of zero or less gives nothing. Example: scroll 25, tile 10, clip 32: first is -5,
  // moves forward 3 tiles to 25, and 15 is returned.
  if (tileSize <= 0) return std::nullopt;
  int first = -(scroll % tileSize);
  // Forward to the clip's edge, then one tile back so the edge is covered.
  if (first < clipEdge) first += (clipEdge - first) / tileSize * tileSize;
  return first - tileSize;
}

}  // namespace velk::htmlview
