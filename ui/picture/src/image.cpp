#include "velk/ui/image.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace velk::ui {

PictureBox::PictureBox(Component* owner, Control* parent) : Control(owner) {
  CreateHandle(parent,
               {.windowClass = kPanelClass, .style = WS_VISIBLE | WS_CLIPSIBLINGS, .width = 105, .height = 105});
}

void PictureBox::SetPicture(imaging::Image image) {
  // Painting reads width x height pixels of three bytes.
  if (!image.Empty() && image.rgb.size() / 3 / static_cast<size_t>(image.width) < static_cast<size_t>(image.height))
    throw std::invalid_argument("PictureBox: the picture has fewer pixels than its size");
  image_ = std::move(image);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void PictureBox::Clear() {
  image_ = imaging::Image{};
  InvalidateRect(Handle(), nullptr, TRUE);
}

void PictureBox::SetCenter(bool value) {
  center_ = value;
  InvalidateRect(Handle(), nullptr, TRUE);
}

void PictureBox::SetStretch(bool value) {
  stretch_ = value;
  InvalidateRect(Handle(), nullptr, TRUE);
}

RECT PictureBox::Placement() const {
  RECT client{};
  GetClientRect(Handle(), &client);
  int width = image_.width, height = image_.height;
  if (stretch_ && width > 0 && height > 0) {
    // The largest size with the picture's proportions that fits.
    const long long boxW = client.right, boxH = client.bottom;
    if (boxW * height <= boxH * width) {
      height = static_cast<int>(boxW * height / width);
      width = static_cast<int>(boxW);
    } else {
      width = static_cast<int>(boxH * width / height);
      height = static_cast<int>(boxH);
    }
  }
  int left = 0, top = 0;
  if (center_ || stretch_) {
    left = (client.right - width) / 2;
    top = (client.bottom - height) / 2;
  }
  return RECT{left, top, left + width, top + height};
}

void PictureBox::Paint(HDC dc) {
  RECT client{};
  GetClientRect(Handle(), &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  if (image_.Empty()) return;
  const RECT r = Placement();
  const long long width = image_.width, height = image_.height;
  const long long shownWidth = r.right - r.left, shownHeight = r.bottom - r.top;
  if (shownWidth <= 0 || shownHeight <= 0) return;
  // Averaging keeps a reduced picture legible; an enlarged one keeps its pixels.
  SetStretchBltMode(dc, shownWidth < width || shownHeight < height ? HALFTONE : COLORONCOLOR);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  RECT clip{};
  if (GetClipBox(dc, &clip) == NULLREGION) return;

  // Bands of about 1 MB of device rows, each covering at least one row on
  // the screen. Source row y lands on screen row r.top + y * shownHeight /
  // height, so neighbouring bands meet without a gap or an overlap.
  const long long rowBytes = width * 4;
  const long long bandRows =
      std::min(height, std::max({1LL, (1LL << 20) / rowBytes, (height + shownHeight - 1) / shownHeight}));
  auto screenRow = [&](long long y) { return static_cast<int>(r.top + y * shownHeight / height); };
  std::vector<std::uint8_t> band;
  for (long long y0 = 0; y0 < height; y0 += bandRows) {
    const long long y1 = std::min(height, y0 + bandRows);
    const int top = screenRow(y0), bottom = screenRow(y1);
    if (bottom <= clip.top || top >= clip.bottom || bottom <= top) continue;
    // A top-down 32-bit DIB of the band: blue, green, red, unused.
    band.resize(static_cast<size_t>((y1 - y0) * rowBytes));
    const std::uint8_t* rgb = &image_.rgb[static_cast<size_t>(y0 * width * 3)];
    for (size_t i = 0, n = band.size() / 4; i < n; ++i, rgb += 3) {
      band[i * 4 + 0] = rgb[2];
      band[i * 4 + 1] = rgb[1];
      band[i * 4 + 2] = rgb[0];
      band[i * 4 + 3] = 0;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = image_.width;
    info.bmiHeader.biHeight = -static_cast<LONG>(y1 - y0);  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, r.left, top, r.right - r.left, bottom - top, 0, 0, image_.width, static_cast<int>(y1 - y0),
                  band.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  }
}

LRESULT PictureBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // Paint fills the whole box
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(Handle(), &paint);
      Paint(dc);
      EndPaint(Handle(), &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
  }
  return Control::WndProc(message, wParam, lParam);
}

bool PictureBox::ReadProperty(std::string_view property, std::string& value) const {
  if (property != "picture") return Control::ReadProperty(property, value);
  value = imaging::Fingerprint(image_);
  return true;
}

}  // namespace velk::ui
