#include "velk/ui/image.h"

#include <algorithm>

namespace velk::ui {

PictureBox::PictureBox(Component* owner, Control* parent) : Control(owner) {
  CreateHandle(parent,
               {.windowClass = kPanelClass, .style = WS_VISIBLE | WS_CLIPSIBLINGS, .width = 105, .height = 105});
}

void PictureBox::SetPicture(imaging::Image image) {
  std::vector<std::uint8_t> bits(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
  for (size_t i = 0, n = bits.size() / 4; i < n; ++i) {
    bits[i * 4 + 0] = image.rgb[i * 3 + 2];
    bits[i * 4 + 1] = image.rgb[i * 3 + 1];
    bits[i * 4 + 2] = image.rgb[i * 3 + 0];
  }
  image_ = std::move(image);
  bits_ = std::move(bits);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void PictureBox::Clear() {
  image_ = imaging::Image{};
  bits_.clear();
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
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = image_.width;
  info.bmiHeader.biHeight = -image_.height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const RECT r = Placement();
  // Averaging keeps a reduced picture legible; an enlarged one keeps its pixels.
  const bool reduced = r.right - r.left < image_.width || r.bottom - r.top < image_.height;
  SetStretchBltMode(dc, reduced ? HALFTONE : COLORONCOLOR);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchDIBits(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, image_.width, image_.height,
                bits_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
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
