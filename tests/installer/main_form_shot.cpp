// The main form on the screen (run under Xvfb by run_main_form_shot.sh): its
// place and title, its decorations as the main ones, the backdrop's rows at
// client column 3 and the product label's highlight and shadow pixels, read
// back from the screen itself.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "velk/installer/main_form.h"
#include "velk/mul_div.h"
#include "velk/test/window_pixels.h"
#include "velk/ui/application.h"

namespace {

using velk::installer::TForm1;
using velk::ui::Application;

using Shot = velk::test::ScreenShot;

// The backdrop's client area as the screen shows it.
Shot Capture(HWND window, int width, int height) { return velk::test::ScreenPixels(window, width, height); }

// Lets the form paint, then takes the screen once two shots in a row agree
// (10 s at most).
Shot SettledShot(HWND window, int width, int height) {
  Shot last;
  const DWORD deadline = GetTickCount() + 10000;
  while (GetTickCount() < deadline) {
    Application.ProcessMessages();
    Sleep(200);
    Application.ProcessMessages();
    Shot shot = Capture(window, width, height);
    if (shot.pixels == last.pixels) return shot;
    last = std::move(shot);
  }
  std::printf("the screen did not settle within 10 s\n");
  return last;
}

int failures = 0;
void Fail(const char* what, int a, int b) {
  if (++failures <= 20) std::printf("%s (%d, %d)\n", what, a, b);
}

}  // namespace

int main() {
  Application.Initialize();
  Application.SetTitle(velk::installer::kSetupTitle);
  TForm1* form = nullptr;
  Application.CreateForm(form);
  form->Show();

  wchar_t title[64] = {};
  GetWindowTextW(form->Handle(), title, 64);
  if (std::wcscmp(title, L"Instala\u00e7\u00e3o de software - Marbeck") != 0) Fail("the form's title is not the setup's", 0, 0);
  RECT bounds{};
  GetWindowRect(form->Handle(), &bounds);
  if (bounds.left != 200 || bounds.top != 108) Fail("the form is not at (200, 108)", bounds.left, bounds.top);
  if (bounds.right - bounds.left != 544 || bounds.bottom - bounds.top != 375)
    Fail("the form is not 544 x 375", bounds.right - bounds.left, bounds.bottom - bounds.top);

  // The form's two decorations are the main ones; a second label given Tag
  // -1 takes over, and the form's own gets Tag 0.
  using velk::installer::TBackdrop;
  using velk::installer::TRotate3DLabel;
  if (TBackdrop::Main() != form->BackDrop || TRotate3DLabel::Main() != form->ProductLabel)
    Fail("the form's decorations are not the main ones", 0, 0);
  {
    TRotate3DLabel second(nullptr, form->BackDrop);
    second.Hide();
    second.SetTag(-1);
    if (TRotate3DLabel::Main() != &second || form->ProductLabel->Tag() != 0)
      Fail("a second label with Tag -1 is not the main one", form->ProductLabel->Tag(), 0);
  }
  if (TRotate3DLabel::Main() != nullptr) Fail("a destroyed main label is still the main one", 0, 0);

  const int width = form->BackDrop->ClientWidth(), height = form->BackDrop->ClientHeight();
  if (width != form->ClientWidth() || height != form->ClientHeight()) Fail("the backdrop does not fill the form", width, height);
  const int labelRows = form->ProductLabel->Height();
  if (labelRows != 65 || form->ProductLabel->Top() != 0) Fail("the label is not the top 65 rows", labelRows, form->ProductLabel->Top());
  const Shot shot = SettledShot(form->BackDrop->Handle(), width, height);

  // Column 3: band i over the rows MulDiv(i, E, 256) up to MulDiv(i + 1, E, 256).
  for (int i = 0; i < 256; ++i)
    for (int y = velk::MulDiv(i, height, 256); y < velk::MulDiv(i + 1, height, 256); ++y)
      if (shot.At(3, y) != RGB(0, 0, 255 - i)) Fail("band colour wrong at row, band", y, i);

  // The caption's highlight (white) and shadow (grey) in the label's rows only.
  int white[2] = {0, 0}, grey[2] = {0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = shot.At(x, y);
      const int part = y < labelRows ? 0 : 1;
      if (c == RGB(255, 255, 255)) ++white[part];
      if (c == RGB(128, 128, 128)) ++grey[part];
    }
  if (white[0] < 50 || grey[0] < 50) Fail("too few white, grey pixels in the label's rows", white[0], grey[0]);
  if (white[1] != 0 || grey[1] != 0) Fail("white, grey pixels below the label", white[1], grey[1]);

  std::printf("%s: %dx%d backdrop, label rows: %d white, %d grey\n", failures ? "FAILED" : "passed", width,
              height, white[0], grey[0]);
  delete form;
  return failures ? 1 : 0;
}
