/*
 * Draws the installer pages' picture in 8-bit RGB and encodes it as a 16-bit bit-field bitmap.
 * DrawTheme fills a vertical gradient, then a Painter lays soft-edged strokes and discs over it
 * one after another, so a later shape covers an earlier one. EncodeBmp565 writes the two headers
 * and the three masks, then the rows from the bottom, reducing each channel with a 4 x 4 ordered
 * dither and padding each row to four bytes. Nothing depends on time or randomness, so each run
 * gives the same bytes.
 */
#include "velk/themebitmap/theme_bitmap.h"

#include <algorithm>
#include <cmath>

namespace velk::themebitmap {

namespace {

struct Point {
  double x, y;
};

struct Colour {
  double r, g, b;
};

// Paints shapes onto the picture with soft edges: each pixel takes the share
// of the shape that covers it.
class Painter {
 public:
  explicit Painter(Rgb& picture) : picture_(picture) {}

  // Moves each channel toward `c` by `coverage`: p = 100, channel 200, coverage 0.25 gives 125.
  // The clamp turns the negative values that far pixels get into "leave alone". x and y must lie
  // inside the picture.
  void Fill(int x, int y, const Colour& c, double coverage) {
    coverage = std::clamp(coverage, 0.0, 1.0);
    if (coverage <= 0) return;
    std::uint8_t* p = &picture_.pixels[(static_cast<std::size_t>(y) * picture_.width + x) * 3];
    const double channel[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::lround(p[i] + (channel[i] - p[i]) * coverage));
  }

  // A stroke of the given width through the points.
  void Line(const std::vector<Point>& points, double width, const Colour& c, double opacity = 1.0) {
    // Coverage ramps over one pixel at the edge: half width + 0.5 minus the distance to the
    // nearest segment. For width 2, a pixel 1 away gets 0.5 and one 1.5 away gets 0; then opacity
    // scales it. With fewer than two points, nearest stays 1e9 and nothing is painted.
    ForEachPixel([&](double px, double py) {
      double nearest = 1e9;
      for (std::size_t i = 1; i < points.size(); ++i) nearest = std::min(nearest, Distance(px, py, points[i - 1], points[i]));
      return (width / 2 + 0.5 - nearest) * opacity;
    }, c);
  }

  void Disc(Point centre, double radius, const Colour& c) {
    // The same one-pixel ramp around a circle: radius 3.5 covers a pixel centre 3.5 away by half.
    ForEachPixel([&](double px, double py) { return radius + 0.5 - std::hypot(px - centre.x, py - centre.y); }, c);
  }

 private:
  // Samples the coverage at each pixel's centre, so every shape costs one pass over the whole
  // picture.
  template <typename Coverage>
  void ForEachPixel(Coverage coverage, const Colour& c) {
    for (int y = 0; y < picture_.height; ++y)
      for (int x = 0; x < picture_.width; ++x) Fill(x, y, c, coverage(x + 0.5, y + 0.5));
  }

  // Projects the point onto segment a-b and clamps to its ends. A zero-length segment measures
  // from a.
  static double Distance(double px, double py, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
  }

  Rgb& picture_;
};

void PutU16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void PutU32(std::string& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// One channel reduced to `bits`, nudged by the dither threshold (0..1).
std::uint32_t Reduce(std::uint8_t value, int bits, double threshold) {
  // Maps 0..255 onto 0..top, shifts by threshold - 0.5 (within -0.5..0.5) and rounds. For 5 bits,
  // 128 gives 15.56; threshold 1/32 makes 15.09, so 15, and 31/32 makes 16.03, so 16. Over a 4 x 4
  // cell the share of 16s follows the fraction.
  const int top = (1 << bits) - 1;
  const double level = value * top / 255.0 + threshold - 0.5;
  return static_cast<std::uint32_t>(std::clamp(static_cast<int>(std::lround(level)), 0, top));
}

}  // namespace

Rgb DrawTheme() {
  // Three bytes per pixel, all zero until the gradient fills them.
  Rgb picture{kWidth, kHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight * 3)};
  // Deep blue at the top to sea green at the bottom, a little darker to the
  // right, where the page's texts begin.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // t runs from 0 at the top row to 1 at the bottom. Shade runs from 1 at the left to 0.82 at
      // the right. So red is 16 at the top left and lround(6 x 0.82) = 5 at the bottom right.
      const double t = y / double(kHeight - 1), shade = 1.0 - 0.18 * x / double(kWidth - 1);
      std::uint8_t* p = &picture.pixels[(static_cast<std::size_t>(y) * kWidth + x) * 3];
      p[0] = static_cast<std::uint8_t>(std::lround((16 + (6 - 16) * t) * shade));
      p[1] = static_cast<std::uint8_t>(std::lround((52 + (112 - 52) * t) * shade));
      p[2] = static_cast<std::uint8_t>(std::lround((124 + (146 - 124) * t) * shade));
    }
  Painter paint(picture);
  const Colour trace{96, 184, 218}, copper{255, 206, 92}, white{246, 250, 255}, shadow{0, 16, 40};

  // The board's traces below the mark, ending on pads.
  const std::vector<std::vector<Point>> traces = {
      {{14, 168}, {14, 204}, {38, 228}, {38, 272}},
      {{103, 168}, {103, 192}, {80, 215}, {80, 262}},
      {{58, 206}, {58, 246}, {66, 254}, {66, 282}},
      {{6, 246}, {24, 246}, {38, 260}},
  };
  // The traces go down before the mark, so the resistor's pads cover their top ends. Each trace
  // ends on a pad at its last point.
  for (const auto& line : traces) {
    paint.Line(line, 2, trace, 0.8);
    paint.Disc(line.back(), 3.5, trace);
  }
  // The third trace starts away from the resistor, so its start gets a pad too.
  paint.Disc({58, 206}, 3.5, trace);

  // The mark: a "V" with its shadow, over a resistor between two pads.
  const std::vector<Point> v = {{26, 34}, {58.5, 118}, {91, 34}};
  std::vector<Point> vShadow;
  for (const Point& p : v) vShadow.push_back({p.x + 3, p.y + 3});
  // The shadow is the V moved 3 right and 3 down at 40 %, drawn first so the white V lies over it.
  paint.Line(vShadow, 13, shadow, 0.4);
  paint.Line(v, 13, white);

  std::vector<Point> resistor = {{14, 160}, {30, 160}};
  // Seven zigzag points from x 33 to 84, alternating about the line y = 160: i = 0 gives 169, i =
  // 1 gives 151.
  for (int i = 0; i <= 6; ++i) resistor.push_back({33 + i * 8.5, i % 2 ? 151.0 : 169.0});
  resistor.push_back({87, 160});
  resistor.push_back({103, 160});
  paint.Line(resistor, 3, copper);
  paint.Disc({14, 160}, 5, copper);
  paint.Disc({103, 160}, 5, copper);
  return picture;
}

std::string EncodeBmp565(const Rgb& picture) {
  // A 4 x 4 ordered dither: thresholds spread evenly over one step.
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // Rows round up to four bytes: 117 x 2 = 234 becomes 236, so each row has 2 padding bytes. The
  // image is 236 x 290 = 68,440 bytes, and with 66 bytes of headers the file is 68,506.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(picture.width) * 2 + 3) / 4 * 4;
  const std::uint32_t imageSize = rowBytes * static_cast<std::uint32_t>(picture.height);
  const std::uint32_t pixelsAt = 14 + 40 + 12;
  std::string out;
  out.reserve(pixelsAt + imageSize);
  out += "BM";
  PutU32(out, pixelsAt + imageSize);
  PutU32(out, 0);
  PutU32(out, pixelsAt);
  PutU32(out, 40);
  PutU32(out, static_cast<std::uint32_t>(picture.width));
  PutU32(out, static_cast<std::uint32_t>(picture.height));
  PutU16(out, 1);
  PutU16(out, 16);
  PutU32(out, 3);  // bit fields
  PutU32(out, imageSize);
  PutU32(out, 2835);  // 72 dots per inch
  PutU32(out, 2835);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0xF800);
  PutU32(out, 0x07E0);
  PutU32(out, 0x001F);
  // A positive height means rows are stored bottom-up, so the last row of the picture is written
  // first.
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p = &picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 3];
      // Gives thresholds (n + 0.5) / 16, from 1/32 to 31/32. One threshold is shared by the three
      // channels.
      const double threshold = (kBayer[y & 3][x & 3] + 0.5) / 16;
      // Red goes in the top 5 bits, green in the middle 6 and blue in the low 5, matching the
      // masks written above.
      PutU16(out, Reduce(p[0], 5, threshold) << 11 | Reduce(p[1], 6, threshold) << 5 | Reduce(p[2], 5, threshold));
    }
    out.append(rowBytes - static_cast<std::uint32_t>(picture.width) * 2, '\0');
  }
  return out;
}

std::string ThemeBitmapFile() { return EncodeBmp565(DrawTheme()); }

}  // namespace velk::themebitmap
