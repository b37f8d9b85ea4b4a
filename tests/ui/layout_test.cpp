// Child alignment's geometry: which strip each aligned child gets.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "velk/ui/layout.h"

using velk::ui::Align;
using velk::ui::layout::AlignChildren;
using velk::ui::layout::Bounds;
using velk::ui::layout::Child;
using velk::ui::layout::Rect;

namespace {

// Expected value for a child that AlignChildren returns no bounds for, meaning it keeps its place.
constexpr std::nullopt_t kStays = std::nullopt;

// area is left, top, right, bottom; each child is align, width, height; an expected Bounds is
// left, top, width, height. For example, the mixed-kinds case in a 200x100 area: top 10 gives
// (0,0,200,10), bottom 20 gives (0,80,200,20), left 40 spans y 10..80, right 30 starts at x 170,
// and the client gets (40,10,130,70).
struct Case {
  std::string what;
  Rect area;
  std::vector<Child> children;
  std::vector<std::optional<Bounds>> expected;
};

TEST(AlignChildren, GivesEachAlignedChildItsStrip) {
  // In the oversized case, tops of 40 and 30 fill y 0..70 in a 50-high area, so the client and the
  // left strip start at y 70 with height 0. In the INT_MAX case, the bottom strip starts at 100 -
  // INT_MAX rather than wrapping around.
  const std::vector<Case> cases = {
      {"nothing to place", {0, 0, 200, 100}, {}, {}},
      {"a client child fills the area", {0, 0, 200, 100}, {{Align::Client, 5, 5}}, {Bounds{0, 0, 200, 100}}},
      {"a top strip keeps its height, the client takes the rest",
       {0, 0, 200, 100},
       {{Align::Top, 50, 30}, {Align::Client, 5, 5}},
       {Bounds{0, 0, 200, 30}, Bounds{0, 30, 200, 70}}},
      {"kinds go top, bottom, left, right, client whatever the children's order",
       {0, 0, 200, 100},
       {{Align::Client, 1, 1}, {Align::Left, 40, 1}, {Align::Bottom, 1, 20}, {Align::Top, 1, 10}, {Align::Right, 30, 1}},
       {Bounds{40, 10, 130, 70}, Bounds{0, 10, 40, 70}, Bounds{0, 80, 200, 20}, Bounds{0, 0, 200, 10},
        Bounds{170, 10, 30, 70}}},
      {"strips of one kind stack in the children's order",
       {0, 0, 100, 100},
       {{Align::Top, 0, 10}, {Align::Top, 0, 15}, {Align::Bottom, 0, 5}, {Align::Bottom, 0, 7}},
       {Bounds{0, 0, 100, 10}, Bounds{0, 10, 100, 15}, Bounds{0, 95, 100, 5}, Bounds{0, 88, 100, 7}}},
      {"right strips stack from the right edge",
       {0, 0, 100, 50},
       {{Align::Right, 10, 0}, {Align::Right, 20, 0}},
       {Bounds{90, 0, 10, 50}, Bounds{70, 0, 20, 50}}},
      {"an unaligned child stays and takes nothing",
       {0, 0, 200, 100},
       {{Align::None, 5, 5}, {Align::Client, 5, 5}},
       {kStays, Bounds{0, 0, 200, 100}}},
      {"client children share the same rest",
       {0, 0, 200, 100},
       {{Align::Client, 1, 1}, {Align::Top, 1, 20}, {Align::Client, 1, 1}},
       {Bounds{0, 20, 200, 80}, Bounds{0, 0, 200, 20}, Bounds{0, 20, 200, 80}}},
      {"the area may start inside the client area (a panel's bevel)",
       {1, 1, 199, 99},
       {{Align::Top, 0, 10}, {Align::Client, 0, 0}},
       {Bounds{1, 1, 198, 10}, Bounds{1, 11, 198, 88}}},
      {"strips larger than the room left keep their size; the rest gets none",
       {0, 0, 100, 50},
       {{Align::Top, 0, 40}, {Align::Top, 0, 30}, {Align::Client, 0, 0}, {Align::Left, 10, 0}},
       {Bounds{0, 0, 100, 40}, Bounds{0, 40, 100, 30}, Bounds{10, 70, 90, 0}, Bounds{0, 70, 10, 0}}},
      {"a negative size counts as none",
       {0, 0, 200, 100},
       {{Align::Top, -7, -5}, {Align::Left, -3, 9}, {Align::Client, 0, 0}},
       {Bounds{0, 0, 200, 0}, Bounds{0, 0, 0, 100}, Bounds{0, 0, 200, 100}}},
      {"sizes at the ends of int do not wrap",
       {0, 0, 100, 100},
       {{Align::Top, 0, INT_MAX}, {Align::Bottom, 0, INT_MAX}, {Align::Client, 0, 0}},
       {Bounds{0, 0, 100, INT_MAX}, Bounds{0, 100 - INT_MAX, 100, INT_MAX}, Bounds{0, INT_MAX, 100, 0}}},
      {"an area turned inside out gives no room",
       {10, 10, 0, 0},
       {{Align::Client, 0, 0}, {Align::Top, 0, 4}},
       {Bounds{10, 14, 0, 0}, Bounds{10, 10, 0, 4}}},
  };
  for (const Case& c : cases) {
    // Names the case in any failure message, since all cases share one test.
    SCOPED_TRACE(c.what);
    const auto placed = AlignChildren(c.area, c.children);
    // ASSERT returns from the whole test body, so a size mismatch stops every later case as well
    // as this one.
    ASSERT_EQ(placed.size(), c.expected.size());
    for (size_t i = 0; i < placed.size(); ++i) {
      SCOPED_TRACE("child " + std::to_string(i));
      // Presence is asserted first, so the dereferences below never touch an empty optional.
      ASSERT_EQ(placed[i].has_value(), c.expected[i].has_value());
      if (!placed[i]) continue;
      EXPECT_EQ(placed[i]->left, c.expected[i]->left);
      EXPECT_EQ(placed[i]->top, c.expected[i]->top);
      EXPECT_EQ(placed[i]->width, c.expected[i]->width);
      EXPECT_EQ(placed[i]->height, c.expected[i]->height);
    }
  }
}

}  // namespace
