#pragma once
// Child alignment's geometry, apart from any window. A container shares its
// client area among the children aligned to its sides: Top strips first, then
// Bottom, Left and Right strips, each kind in the order of the children; the
// Client children take what is left. A strip keeps its own height (Top,
// Bottom) or width (Left, Right) and spans the rest of the area the other way.
// Strips that need more room than is left keep their size and stand past the
// area's edge (the window clips them); nothing is ever given a negative size.
#include <optional>
#include <vector>

namespace velk::ui {

enum class Align { None, Top, Bottom, Left, Right, Client };

namespace layout {

// An area by its edges; right and bottom are past the last pixel.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct Bounds {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// An aligned child as alignment sees it: how it is aligned and its size now.
struct Child {
  Align align = Align::None;
  int width = 0;
  int height = 0;
};

// Where each child goes inside `area`, in the children's order; nullopt for a
// child aligned None (alignment leaves it where it is). A negative size of a
// child counts as 0.
std::vector<std::optional<Bounds>> AlignChildren(const Rect& area, const std::vector<Child>& children);

}  // namespace layout
}  // namespace velk::ui
