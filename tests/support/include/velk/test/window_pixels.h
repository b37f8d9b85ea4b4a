#pragma once
// Pixels as Windows holds them, row by row (Windows only).
#include <windows.h>

#include <cstddef>
#include <vector>

namespace velk::test {

// WIDTH x HEIGHT pixels from the origin of a window's client area, copied
// from the screen itself: what the user sees there, children, frames and
// whatever overlaps the window included.
struct ScreenShot {
  int width = 0, height = 0;
  std::vector<COLORREF> pixels;  // as RGB(), row by row
  COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

inline ScreenShot ScreenPixels(HWND window, int width, int height) {
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
  GdiFlush();
  ScreenShot shot{width, height, {}};
  const auto* bgra = static_cast<const unsigned char*>(bits);
  for (int i = 0; bgra && i < width * height; ++i)
    shot.pixels.push_back(RGB(bgra[i * 4 + 2], bgra[i * 4 + 1], bgra[i * 4]));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return shot;
}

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
