/*
 * Lays out aligned children in one pass per kind, in the order Top, Bottom, Left, Right, Client.
 * Each strip is cut from the current free area, and that area's edges then move inward.
 */
#include "velk/ui/layout.h"

#include <algorithm>
#include <climits>

namespace velk::ui::layout {

namespace {

// The edges move in 64 bits: strips of any int size cannot overflow them.
int ToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

}  // namespace

std::vector<std::optional<Bounds>> AlignChildren(const Rect& area, const std::vector<Child>& children) {
  std::vector<std::optional<Bounds>> placed(children.size());
  // Edges are kept in 64 bits so that subtracting int sizes cannot overflow. Once edges cross, the
  // remaining span is negative.
  long long left = area.left, top = area.top, right = area.right, bottom = area.bottom;
  for (Align kind : {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client}) {
    for (size_t i = 0; i < children.size(); ++i) {
      const Child& child = children[i];
      if (child.align != kind) continue;
      const long long width = std::max(child.width, 0), height = std::max(child.height, 0);
      // Each child starts as the whole remaining area. Client children keep it unchanged, so
      // several Client children overlap on the same remainder.
      long long x = left, y = top, w = right - left, h = bottom - top;
      switch (kind) {
        case Align::Top:
          h = height;
          top += height;
          break;
        case Align::Bottom:
          h = height;
          // With bottom 100 and height 20, the child gets y 80 and bottom becomes 80.
          y = bottom - height;
          bottom -= height;
          break;
        case Align::Left:
          w = width;
          left += width;
          break;
        case Align::Right:
          w = width;
          x = right - width;
          right -= width;
          break;
        default:
          break;
      }
      // Crossed edges give a negative span here; it is clamped to 0.
      placed[i] = Bounds{ToInt(x), ToInt(y), ToInt(std::max(w, 0LL)), ToInt(std::max(h, 0LL))};
    }
  }
  return placed;
}

}  // namespace velk::ui::layout
