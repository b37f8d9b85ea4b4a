/*
 * Regions describe a hit area as a rectangle, an ellipse inside its bounding box or a polygon,
 * each with holes that Contains checks before the shape itself. Contains works on pixel centres in
 * doubled integer coordinates. SelectFont hands a cached font's description to SetFont, and
 * FaceNameForFont cuts a face name to kMaxFaceName characters.
 */
#include "velk/htmlview/canvas.h"

#include <algorithm>
#include <cstdint>

#include "velk/htmlview/font_cache.h"

namespace velk::htmlview {

void Canvas::SelectFont(const CachedFont& font) { SetFont(font.Desc()); }

std::string FaceNameForFont(std::string_view name) { return std::string(name.substr(0, kMaxFaceName)); }

Region Region::FromRect(const Rect& r) {
  Region region;
  region.shape_ = Shape::Rectangle;
  region.bounds_ = r;
  return region;
}

Region Region::FromEllipse(const Rect& bounds) {
  Region region;
  region.shape_ = Shape::Ellipse;
  region.bounds_ = bounds;
  return region;
}

// The bounds are the inclusive minimum and maximum of the points, not one past them; with no
// points they stay as a default Region has them.
Region Region::FromPolygon(std::vector<Point> points) {
  Region region;
  region.shape_ = Shape::Polygon;
  if (!points.empty()) {
    Rect b{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const Point& p : points) {
      b.Left = std::min(b.Left, p.X);
      b.Top = std::min(b.Top, p.Y);
      b.Right = std::max(b.Right, p.X);
      b.Bottom = std::max(b.Bottom, p.Y);
    }
    region.bounds_ = b;
  }
  region.points_ = std::move(points);
  return region;
}

bool Region::Contains(int x, int y) const {
  // Holes are half-open like the rectangle case: a point on a hole's right or bottom edge is
  // outside the hole.
  for (const Rect& hole : holes_)
    if (x >= hole.Left && x < hole.Right && y >= hole.Top && y < hole.Bottom) return false;
  // Pixel centres, in doubled coordinates so that everything stays integer.
  const std::int64_t px = 2 * static_cast<std::int64_t>(x) + 1, py = 2 * static_cast<std::int64_t>(y) + 1;
  switch (shape_) {
    case Shape::Rectangle:
      return x >= bounds_.Left && x < bounds_.Right && y >= bounds_.Top && y < bounds_.Bottom;
    case Shape::Ellipse: {
      const std::int64_t w = bounds_.Right - bounds_.Left, h = bounds_.Bottom - bounds_.Top;
      if (w <= 0 || h <= 0) return false;
      // ((px - cx) / w)^2 + ((py - cy) / h)^2 <= 1, all doubled.
      const std::int64_t dx = px - (bounds_.Left + static_cast<std::int64_t>(bounds_.Right));
      const std::int64_t dy = py - (bounds_.Top + static_cast<std::int64_t>(bounds_.Bottom));
      return static_cast<double>(dx) * dx * h * h + static_cast<double>(dy) * dy * w * w <=
             static_cast<double>(w) * w * h * h;
    }
    case Shape::Polygon: {
      // Non-zero winding number of the polygon around the point.
      int winding = 0;
      const std::size_t n = points_.size();
      for (std::size_t i = 0; i < n; ++i) {
        // Vertices double to even values and pixel centres to odd ones, so no centre ever shares a
        // vertex's Y and the upward and downward edge tests never tie; with no points the loop is
        // skipped and the result is false.
        const std::int64_t ax = 2 * static_cast<std::int64_t>(points_[i].X);
        const std::int64_t ay = 2 * static_cast<std::int64_t>(points_[i].Y);
        const std::int64_t bx = 2 * static_cast<std::int64_t>(points_[(i + 1) % n].X);
        const std::int64_t by = 2 * static_cast<std::int64_t>(points_[(i + 1) % n].Y);
        const std::int64_t side = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
        if (ay <= py) {
          if (by > py && side > 0) ++winding;
        } else if (by <= py && side < 0) {
          --winding;
        }
      }
      return winding != 0;
    }
  }
  return false;
}

}  // namespace velk::htmlview
