// The copy form's bars: a new position is on the screen as soon as it is
// set, with no paint left waiting for the message loop.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "velk/installer/copy_status.h"
#include "velk/test/window_pixels.h"
#include "velk/ui/core.h"

namespace {

using velk::installer::ProgressBar;

// The bar as the control draws itself, into a bitmap of its own.
std::vector<COLORREF> Drawn(HWND bar) {
  RECT r{};
  GetClientRect(bar, &r);
  HDC screen = GetDC(bar);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SendMessageA(bar, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
  std::vector<COLORREF> pixels = velk::test::DcPixels(memory, r.right, r.bottom);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(bar, screen);
  return pixels;
}

TEST(CopyFormBar, ANewPositionIsOnTheScreenAtOnce) {
  auto* form = new velk::ui::Form(&velk::ui::Application);
  form->SetBounds(100, 100, 300, 120);
  auto* bar = new ProgressBar(form, form);
  bar->SetBounds(20, 20, 176, 16);
  form->Show();
  const std::vector<COLORREF> empty = Drawn(bar->Handle());
  for (int position : {60, 61, 100, 30}) {
    bar->SetPosition(position);
    // Nothing waits for a paint, and the screen holds the new position.
    EXPECT_FALSE(GetUpdateRect(bar->Handle(), nullptr, FALSE)) << position;
    const std::vector<COLORREF> drawn = Drawn(bar->Handle());
    EXPECT_NE(drawn, empty) << position;
    EXPECT_EQ(velk::test::WindowPixels(bar->Handle()), drawn) << position;
  }
  // A paint the system asks for later (the bar uncovered) draws it the same.
  const std::vector<COLORREF> before = velk::test::WindowPixels(bar->Handle());
  InvalidateRect(bar->Handle(), nullptr, TRUE);
  UpdateWindow(bar->Handle());
  EXPECT_EQ(velk::test::WindowPixels(bar->Handle()), before);
  delete form;
}

// Bars that share their pictures (the copy form's two) show exactly what
// each control draws, whatever their sizes and the order of their moves.
TEST(CopyFormBar, BarsSharingPicturesShowWhatTheirControlsDraw) {
  auto* form = new velk::ui::Form(&velk::ui::Application);
  form->SetBounds(100, 100, 300, 160);
  auto pictures = std::make_shared<velk::installer::BarPictures>();
  auto* a = new ProgressBar(form, form, pictures);
  a->SetBounds(20, 20, 176, 16);
  auto* b = new ProgressBar(form, form, pictures);
  b->SetBounds(20, 50, 176, 16);
  auto* c = new ProgressBar(form, form, pictures);
  c->SetBounds(20, 80, 120, 22);
  form->Show();
  const auto moveAndCheck = [&](ProgressBar* bar, int position) {
    bar->SetPosition(position);
    EXPECT_EQ(velk::test::WindowPixels(bar->Handle()), Drawn(bar->Handle()))
        << position << " " << (bar == a ? "a" : bar == b ? "b" : "c");
  };
  // Bars of one size: each position's picture kept and shown again, never
  // another position's.
  for (int position : {10, 10, 55, 100, 55, 0, 11, 10, 100, 0})
    for (ProgressBar* bar : {a, b}) moveAndCheck(bar, position);
  // A bar of another size among them.
  for (int position : {10, 55, 0})
    for (ProgressBar* bar : {a, c, b, c, a}) moveAndCheck(bar, position);
  delete form;
}

}  // namespace
