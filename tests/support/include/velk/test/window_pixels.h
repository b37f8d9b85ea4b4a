#pragma once
// Pixels as Windows holds them, row by row (Windows only).
#include <windows.h>

#include <vector>

namespace velk::test {

// The colours of the WIDTH x HEIGHT area at the origin of a device context.
inline std::vector<COLORREF> DcPixels(HDC dc, int width, int height) {
  std::vector<COLORREF> pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(dc, x, y));
  return pixels;
}

// A window's client area as the screen shows it.
inline std::vector<COLORREF> WindowPixels(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  HDC dc = GetDC(window);
  std::vector<COLORREF> pixels = DcPixels(dc, r.right, r.bottom);
  ReleaseDC(window, dc);
  return pixels;
}

}  // namespace velk::test
