#pragma once
// A cell's indent manager: for any Y, how far floating images and tables
// and list indents push the text's left and right edges. Each entry is
// relative to the edges: a left entry's X adds to the left margin, a right
// entry's X is a negative offset from the right edge. Level 0 marks a float
// or a closed list indent; a level above 0 the open indent of that level.
#include <vector>

namespace velk::htmlview {

struct IndentRec {
  int X = 0;
  int YT = 0;  // top, inside
  int YB = 0;  // bottom, outside
  int Level = 0;
};

class IndentManager {
 public:
  void ClearFloats() {
    LeftList.clear();
    RightList.clear();
  }
  void SetEdges(int left, int right) {
    LeftEdge = left;
    RightEdge = right;
    CurrentLevel = 0;
  }
  // The lowest bottom of the floats (level-0 entries) on either side; 0 when none.
  int FloatsBottom() const;

  int Width = 0;
  int ClipWidth = 0;
  int LeftEdge = 0;
  int RightEdge = 0;
  int CurrentLevel = 0;
  std::vector<IndentRec> LeftList;
  std::vector<IndentRec> RightList;
};

}  // namespace velk::htmlview
