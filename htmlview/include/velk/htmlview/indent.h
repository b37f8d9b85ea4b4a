#pragma once
// A cell's indent manager: for any Y, how far floating images and tables
// and list indents push the text's left and right edges. Each entry is
// relative to the edges: a left entry's X adds to the left margin, a right
// entry's X is a negative offset from the right edge. Level 0 marks a float
// or a closed list indent; a level above 0 the open indent of that level.
// During layout a cell's edges are 0 and its width, so floats' X values are
// relative to the cell; while painting the edges are where the cell is drawn.
//
// Layout asks for edges at Y values that only grow, and every entry is made
// at or below the Y of the line that makes it. So an entry that ends above
// the last Y asked can cover no later line: it leaves the list of live
// entries that the edges are looked up in, and a page of thousands of
// definition entries or floats costs each line only the entries still open
// beside it. The lowest float bottoms are kept as entries are made or closed.
// A question about a Y above the last one asked (a rule painted after the
// layout) goes through every entry, as it always could.
#include <memory>

#include "velk/htmlview/alignment.h"

namespace velk::htmlview {

class TImageObj;

struct IndentRec {
  int X = 0;
  int YT = 0;  // top, inside
  int YB = 0;  // bottom, outside
  int Level = 0;
};

class IndentManager {
 public:
  // Pixels each list level indents.
  static constexpr int kListIndent = 35;
  // The bottom of an open list level's entry (until it is closed).
  static constexpr int kOpenBottom = 9999999;

  IndentManager();
  ~IndentManager();
  IndentManager(IndentManager&&) noexcept;
  IndentManager& operator=(IndentManager&&) noexcept;

  void ClearFloats();
  void SetEdges(int left, int right) {
    LeftEdge = left;
    RightEdge = right;
    CurrentLevel = 0;
  }
  // No entry on either side.
  bool Empty() const;
  // The edges at `y`, pushed in by the entries that cover it.
  int LeftEdgeAt(int y) const;
  int RightEdgeAt(int y) const;
  // The lowest bottom of the floats (level-0 entries) on either side; 0 when none.
  int FloatsBottom() const;
  // One past the lowest float of each side; 0 for a side without floats.
  void ClearBottoms(int& left, int& right) const;
  // One past the lowest left entry that lies inside the current level's
  // indent, or `atLeast` when that is lower. A section asks with its own
  // bottom, below which only entries still live can reach.
  int ListBottom(int atLeast) const;
  // Opens list levels up to `level` at `y` (one entry each), or closes the
  // levels above it (their entries end at y - 1).
  void SetListLevel(int y, int level);
  // A float `width` wide and `height` high at `y` on the left or right side;
  // a centred one adds nothing.
  void AddFloat(int y, int width, HorzAlign side, int height);
  // Places an image aligned left or right at `y`: sets its X and
  // adds its entry; other images are not placed.
  void PlaceFloatingImage(int y, TImageObj& image);

  int Width = 0;
  int ClipWidth = 0;
  int LeftEdge = 0;
  int RightEdge = 0;
  int CurrentLevel = 0;

 private:
  struct Entries;  // both sides' entries and the open list levels
  Entries& Made();
  // Made with the first entry: the many cells that never have one (table
  // cells of plain text) carry only the pointer.
  std::unique_ptr<Entries> entries_;
};

}  // namespace velk::htmlview
