#pragma once
// The control's rules that need no window: the layout width and document
// height, the arrangement of the scroll bars, scroll clamping, the document
// position, history, link names and extensions, the refresh META, word
// characters for a double click, auto-scroll steps and background tiles.
// The control (html_display.h) applies them; native tests hold them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velk/htmlview/alignment.h"

namespace velk::htmlview {

enum class THTMLBorderStyle { htFocused, htNone, htSingle };
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

inline bool HasVertical(TScrollStyle s) { return s == TScrollStyle::ssVertical || s == TScrollStyle::ssBoth; }
inline bool HasHorizontal(TScrollStyle s) { return s == TScrollStyle::ssHorizontal || s == TScrollStyle::ssBoth; }

inline constexpr int kMaxWidestLine = 2000;
inline constexpr int kVSmallChange = 16;
inline constexpr int kHSmallChange = 15;

// The width the document is laid out in: the control's width less the
// border allowance (1 without a border, else 3), both margins and, when a
// vertical bar may show, its width. At least 1, so a tiny control still lays out.
int LayoutWidth(int controlWidth, THTMLBorderStyle border, int marginWidth, TScrollStyle bars, int barWidth);
// The document height from the laid-out height: one margin below without a
// vertical bar, two with one.
int DocumentHeight(int laidOut, int marginHeight, TScrollStyle bars);

// Where the panel and the bars go in a control of this size.
struct ScrollArrangement {
  bool Vertical = false, Horizontal = false;
  int PanelLeft = 0, PanelTop = 0, PanelWidth = 0, PanelHeight = 0;
  int HMax = 0, HPage = 0, HLargeChange = 1;  // horizontal range 0 .. HMax
  int VMax = 0, VPage = 0, VLargeChange = 1;  // vertical range 0 .. VMax
};
ScrollArrangement ArrangeScrollBars(int width, int height, THTMLBorderStyle border, TScrollStyle bars,
                                    int barWidth, int marginWidth, int documentHeight, int widestLine);

// A vertical position within 0 .. document height - panel height, never
// below 0 (a document shorter than the panel has position 0 only).
int ClampScroll(int position, int documentHeight, int panelHeight);

// Where the view is: the section at the top of the window and the offset of
// the window's top inside it. Kept whole inside the control; the public
// value packs the index in the high 16 bits and the offset in the low 16,
// each saturated (a section may be far taller than 65535 pixels).
struct DocPosition {
  int Section = 0;
  int Offset = 0;
  bool operator==(const DocPosition&) const = default;
};
int PackPosition(const DocPosition& position);

// One document the user saw: its file, title, how it was loaded and where
// the view was.
struct HistoryEntry {
  std::string FileName;
  std::string Title;
  DocPosition Position;
  LoadMode FileType = LoadMode::Html;
};

// The history of documents, newest first, with the index of the one shown.
class History {
 public:
  // Records a move away from (fileName, title, fileType, position) to the
  // current document; false when nothing was recorded (max below 1, no
  // current file, or nothing moved). See the control's AddToHistory.
  bool Add(int maxCount, const HistoryEntry& previous, const HistoryEntry& current);
  // Empties it; true when there were entries.
  bool Clear();
  // Keeps at most `maxCount` entries.
  bool Trim(int maxCount);
  const std::vector<HistoryEntry>& Entries() const { return entries_; }
  int Index() const { return index_; }

 private:
  std::vector<HistoryEntry> entries_;
  int index_ = 0;
};

// A link or image name made a full local file name. `name` is trimmed and
// decoded once (UrlToDosPath); "\..." gets the server root in front; a path
// that still begins with "\" is made full; else, unless it has a drive, is a
// network path or the base is "DosPath", it is put after the base URL's
// folder (converted the same way), or without a base after the current
// document's folder, and made full.
std::string ExpandDocumentName(std::string_view name, std::string_view serverRoot, std::string_view baseUrl,
                               std::string_view currentFile,
                               const std::function<std::string(const std::string&)>& fullPath);
// "ServerRoot" as stored: trimmed, one trailing backslash removed.
std::string NormalizeServerRoot(std::string_view root);
// The folder of a path, up to and including its last "\" or ":".
std::string FolderOf(std::string_view path);

// What a followed link's extension asks for.
enum class LinkKind { Html, Picture, Other };
LinkKind LinkKindOf(std::string_view fileName);

// A refresh META's content: the delay before the first ";" (-1 when it is
// not a number) and the URL after "url=" (any case). Only a delay above 0
// with a URL makes a pending refresh.
struct MetaRefresh {
  int Delay = -1;
  std::string Url;
};
std::optional<MetaRefresh> ParseMetaRefresh(std::string_view content);

// Characters a double click takes into a word: digits, A-Z, a-z and the
// Latin-1 letters 192-255 but 215 and 247.
bool IsWordChar(unsigned char c);
// The word around `index` in `text` as [start, end); empty when the
// character there is not a word character.
std::pair<int, int> WordAround(const std::function<int(int)>& charAt, int index);

// One auto-scroll step for a pointer at `y` (control coordinates) in a
// control `height` high: 8 small changes beyond 15 pixels outside, else 1;
// up above the top, down below the bottom; 0 inside.
int AutoScrollStep(int y, int height, int smallChange);

// The first tile of a background picture so that tiles stay put on the
// document: its left (top) at minus the scroll position modulo the tile
// size, stepped forward to the clip's edge and then one tile back. A tile of
// size 0 or less gives no tiling (nullopt).
std::optional<int> FirstTile(int scroll, int tileSize, int clipEdge);

}  // namespace velk::htmlview
