// The wizard's pages on a real screen (Xvfb, the display prefix): every
// page, the copy form and the status window shown by velk-wizard, read back
// from the screen. Around every page's edge (the window's, the picture's and
// the buttons' bevel) a band stays the dialog colour, so no text or control
// touches or crosses it; pictures that are not there paint no black square.
// Each shot is also written as a bitmap beside the test, to be looked at.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "velk/probe/client.h"
#include "velk/test/window_pixels.h"

namespace {

using velk::probe::Client;
using velk::probe::Row;

using Shot = velk::test::ScreenShot;

// The client area of `window` as the screen shows it.
Shot Capture(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return velk::test::ScreenPixels(window, client.right, client.bottom);
}

// The shot once two in a row agree (the window has painted), 10 s at most.
Shot Settled(HWND window) {
  Shot last = Capture(window);
  for (int i = 0; i < 50; ++i) {
    Sleep(200);
    Shot shot = Capture(window);
    if (shot.pixels == last.pixels) return shot;
    last = std::move(shot);
  }
  return last;
}

void WriteBitmap(const Shot& shot, const std::string& path) {
  const int rowBytes = shot.width * 3 + (4 - shot.width * 3 % 4) % 4;
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{sizeof(BITMAPINFOHEADER), shot.width, shot.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(rowBytes * shot.height);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  std::vector<char> row(static_cast<std::size_t>(rowBytes));
  for (int y = shot.height - 1; y >= 0; --y) {
    for (int x = 0; x < shot.width; ++x) {
      const COLORREF c = shot.At(x, y);
      row[static_cast<std::size_t>(x * 3)] = static_cast<char>(GetBValue(c));
      row[static_cast<std::size_t>(x * 3 + 1)] = static_cast<char>(GetGValue(c));
      row[static_cast<std::size_t>(x * 3 + 2)] = static_cast<char>(GetRValue(c));
    }
    out.write(row.data(), rowBytes);
  }
}

// The pixels of [left, right) x [top, bottom) that are not `colour`, as
// "(x, y)" of the first few.
std::string Stray(const Shot& shot, int left, int top, int right, int bottom, COLORREF colour) {
  std::string found;
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (shot.At(x, y) != colour && ++count <= 5) found += "(" + std::to_string(x) + ", " + std::to_string(y) + ") ";
  return count ? std::to_string(count) + " pixels: " + found : "";
}

class PagesShot : public ::testing::Test {
 protected:
  void TearDown() override {
    if (client.Running()) client.Kill();
  }
  void Start(std::vector<std::string> arguments) {
    ASSERT_TRUE(client.Start(velk::probe::WindowsPath(VELK_WIZARD_EXE), "", arguments));
    ASSERT_TRUE(client.WaitReady());
  }
  HWND Window(const std::string& name) {
    const velk::probe::Reply reply = client.Send({"get", name, "hwnd"});
    return reply ? reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::stoul(reply.Value(), nullptr, 16))) : nullptr;
  }
  bool WaitVisible(const std::string& name) {
    return client.WaitUntil([&] { return client.Send({"get", name, "visible"}).Value() == "1"; });
  }
  // The page on the screen: the band of `band` pixels along the window's
  // edges, right of the picture and above the buttons' bevel holds nothing.
  void CheckPage(const std::string& page) {
    ASSERT_TRUE(WaitVisible(page)) << page;
    ASSERT_TRUE(client.Settle());
    HWND window = Window(page);
    ASSERT_TRUE(window) << page;
    const Shot shot = Settled(window);
    WriteBitmap(shot, page + ".bmp");
    ASSERT_GT(shot.width, 200);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    constexpr int band = 4, picture = 136, buttons = 52;
    const int w = shot.width, textsBottom = shot.height - buttons;
    EXPECT_EQ(Stray(shot, 0, 0, band, shot.height, face), "") << page << ": at the left edge";
    EXPECT_EQ(Stray(shot, w - band, 0, w, shot.height, face), "") << page << ": at the right edge";
    EXPECT_EQ(Stray(shot, 0, 0, w, band, face), "") << page << ": at the top edge";
    EXPECT_EQ(Stray(shot, 0, shot.height - band, w, shot.height, face), "") << page << ": at the bottom edge";
    EXPECT_EQ(Stray(shot, picture, 0, picture + band, textsBottom, face), "") << page << ": beside the picture";
    EXPECT_EQ(Stray(shot, picture, textsBottom - band, w, textsBottom, face), "") << page << ": above the bevel";
  }
  void Next(const std::string& page) {
    ASSERT_TRUE(client.Command({"click", page + ".ProceedBtn"}));
  }

  Client client;
};

TEST_F(PagesShot, EveryPageKeepsItsControlsOffItsEdges) {
  const std::string lines =
      "lines=CONTRATO DE LICENCA|Um paragrafo comprido que o quadro de texto quebra sozinho em varias linhas "
      "sem tocar a borda do quadro nem a linha de baixo da pagina|";
  std::string many;
  for (int i = 0; i < 40; ++i) many += "|Linha " + std::to_string(i);
  Start({"--folder-pages", "--dest=C:\\Arquivos de programas\\Marbeck", "manager=before", "manager=good",
         "manager=bad", "manager=reboot", "linkgroup", "dialog=welcome,manager=0", "dialog=license,manager=0," + lines,
         "dialog=readme,manager=0," + lines + many, "dialog=good,manager=1", "dialog=bad,manager=2",
         "dialog=reboot,manager=3", "broadcast=-980", "broadcast=-979", "broadcast=-978", "broadcast=-987"});
  for (const char* page : {"WelcomeForm", "LicenseForm", "ReadmeForm", "SelectDestinationForm", "SelectFolderForm"}) {
    CheckPage(page);
    Next(page);
  }
  for (const char* page : {"GoodInstallForm", "BadInstallForm", "RebootForm"}) {
    CheckPage(page);
    ASSERT_TRUE(client.Command({"click", std::string(page) + ".FinishBtn"}));
  }
  EXPECT_TRUE(client.WaitExit().has_value());
}

// The copy form's and the status window's pictures: the kit's own, or
// nothing; never a black square.
TEST_F(PagesShot, PicturesThatAreNotThereAreNotBlackSquares) {
  Start({"manager=copy", "dialog=copy,manager=0", "dialog=status",
         "broadcast=-974,po=message,text=Copying installation files",
         "broadcast=-998,po=file,name=velkapp.exe,file=40,overall=15", "pause"});
  ASSERT_TRUE(client.WaitUntil([&] { return static_cast<bool>(client.Send({"get", "HarnessPause1", "name"})); }));
  for (const char* image : {"CopyFileForm.UnZipImage", "InstallStatusForm.Image1"}) {
    HWND window = Window(image);
    ASSERT_TRUE(window) << image;
    const Shot shot = Settled(window);
    WriteBitmap(shot, std::string(image) + ".bmp");
    int black = 0;
    for (COLORREF c : shot.pixels) black += c == RGB(0, 0, 0);
    EXPECT_LT(black, static_cast<int>(shot.pixels.size()) / 4) << image << ": " << black << " of " << shot.pixels.size();
  }
  WriteBitmap(Settled(Window("CopyFileForm")), "CopyFileForm.bmp");
  WriteBitmap(Settled(Window("InstallStatusForm")), "InstallStatusForm.bmp");
  ASSERT_TRUE(client.Command({"close", "HarnessPause1"}));
  EXPECT_TRUE(client.WaitExit().has_value());
}

}  // namespace
