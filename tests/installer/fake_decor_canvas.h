#pragma once
// A decoration canvas for native tests: a pixel grid that rectangle fills
// paint (so bands are checked pixel by pixel), a record of polygons and
// texts, and a fixed measurer (10 pixels a character, 21 high).
#include <string>
#include <vector>

#include "velk/installer/decor_canvas.h"

namespace velk::installer::testing {

inline constexpr DecorColor kUnpainted = 0x12345678;

class FakeDecorCanvas : public DecorCanvas {
 public:
  struct Text {
    int X, Y;
    std::string Caption;
    DecorColor Colour;
    DecorFont Font;
  };
  struct Polygon {
    std::vector<DecorPoint> Points;
    DecorColor Colour;
  };

  FakeDecorCanvas(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), kUnpainted) {}

  DecorColor Pixel(int x, int y) const { return pixels_.at(static_cast<size_t>(y * width_ + x)); }
  const std::vector<Text>& Texts() const { return texts_; }
  const std::vector<Polygon>& Polygons() const { return polygons_; }
  const std::vector<DecorFont>& Measured() const { return measured_; }
  int FontDepth() const { return static_cast<int>(fonts_.size()); }
  // The order of the polygon and text operations, as "P" and "T".
  const std::string& Order() const { return order_; }

  // System colour 5 (the window's) shows as light grey here.
  DecorColor ColorToRGB(DecorColor colour) override {
    return colour == (kSystemColor | 5) ? 0xC0C0C0 : colour & 0xFFFFFF;
  }
  void FillRect(const DecorRect& r, DecorColor colour) override {
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<size_t>(y * width_ + x)] = colour;
  }
  void FillPolygon(const std::vector<DecorPoint>& points, DecorColor colour) override {
    polygons_.push_back({points, colour});
    order_ += 'P';
  }
  void PushFont(const DecorFont& font) override { fonts_.push_back(font); }
  void PopFont() override { fonts_.pop_back(); }
  DecorSize TextExtent(std::string_view text) override {
    measured_.push_back(Current());
    return {static_cast<int>(text.size()) * 10, 21};
  }
  void PutText(int x, int y, std::string_view text, DecorColor colour) override {
    texts_.push_back({x, y, std::string(text), colour, Current()});
    order_ += 'T';
  }

 private:
  // Text without a selected font is recorded in a font named "(none)".
  DecorFont Current() const { return fonts_.empty() ? DecorFont{.Name = "(none)"} : fonts_.back(); }

  int width_, height_;
  std::vector<DecorColor> pixels_;
  std::vector<Text> texts_;
  std::vector<Polygon> polygons_;
  std::vector<DecorFont> fonts_;
  std::vector<DecorFont> measured_;
  std::string order_;
};

}  // namespace velk::installer::testing
