#pragma once
// The decoration canvas over a GDI device context. Fonts it makes are
// deleted when popped, and whatever it selected is given back when it ends.
#include <windows.h>

#include <vector>

#include "velk/installer/decor_canvas.h"

namespace velk::installer {

class GdiDecorCanvas : public DecorCanvas {
 public:
  explicit GdiDecorCanvas(HDC dc);
  ~GdiDecorCanvas() override;
  GdiDecorCanvas(const GdiDecorCanvas&) = delete;
  GdiDecorCanvas& operator=(const GdiDecorCanvas&) = delete;

  DecorColor ColorToRGB(DecorColor colour) override;
  void FillRect(const DecorRect& r, DecorColor colour) override;
  void FillPolygon(const std::vector<DecorPoint>& points, DecorColor colour) override;
  void PushFont(const DecorFont& font) override;
  void PopFont() override;
  DecorSize TextExtent(std::string_view text) override;
  void PutText(int x, int y, std::string_view text, DecorColor colour) override;

 private:
  struct Selected {
    HFONT font;
    HGDIOBJ previous;
  };
  HDC dc_;
  std::vector<Selected> fonts_;
};

}  // namespace velk::installer
