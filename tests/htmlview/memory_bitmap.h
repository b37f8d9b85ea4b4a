#pragma once
// A white 32-bit memory bitmap to paint into without a display, and its pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "velk/htmlview/colour.h"

namespace velk::htmlview::testing {

class MemoryBitmap : public ::testing::Test {
 protected:
  void SetUp() override {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&pixels), nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, kWidth, kHeight};
    ::FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  void TearDown() override {
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // The pixel as a Windows colour (0xBBGGRR).
  TColor Pixel(int x, int y) {
    GdiFlush();
    const std::uint32_t p = pixels[y * kWidth + x];  // 0x00RRGGBB in a DIB
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
  }
  // Pixels in the rectangle that are not white (or, with `colour`, that are it).
  int InkIn(int left, int top, int right, int bottom) {
    int ink = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (Pixel(x, y) != clWhite) ++ink;
    return ink;
  }
  int CountIn(int left, int top, int right, int bottom, TColor colour) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (Pixel(x, y) == colour) ++count;
    return count;
  }
  static constexpr int kWidth = 300, kHeight = 120;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  std::uint32_t* pixels = nullptr;
};

}  // namespace velk::htmlview::testing
