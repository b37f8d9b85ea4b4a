#include "velk/htmlview/indent.h"

#include <algorithm>

namespace velk::htmlview {

int IndentManager::FloatsBottom() const {
  int bottom = 0;
  for (const auto* list : {&LeftList, &RightList})
    for (const IndentRec& r : *list)
      if (r.Level == 0) bottom = std::max(bottom, r.YB);
  return bottom;
}

}  // namespace velk::htmlview
