// The faces Windows itself carries and the programs draw with: pictures
// written as characters of the symbol faces (tool buttons, the ruler's
// markers, the ohm sign) and the caption buttons Marlett draws. A face that
// is missing falls back to a text face and each picture reads as a letter; a
// face without one of the pictures shows an empty box for it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "ui_fixture.h"
#include "velk/ui/font.h"

namespace {

// The index of the glyph the selected font names `name` (its 'post' table,
// read within its bounds), or -1: the picture a character must draw,
// whatever character map leads to it.
int GlyphNamed(HDC dc, const std::string& name) {
  const DWORD size = GetFontData(dc, 0x74736f70 /* 'post' */, 0, nullptr, 0);
  if (size == GDI_ERROR || size < 34) return -1;
  std::vector<unsigned char> post(size);
  if (GetFontData(dc, 0x74736f70, 0, post.data(), size) != size) return -1;
  const auto u16 = [&](size_t at) { return at + 2 <= post.size() ? post[at] << 8 | post[at + 1] : -1; };
  if (u16(0) != 2 || u16(2) != 0) return -1;  // version 2.0: names by glyph
  const int glyphs = u16(32);
  // The standard Macintosh name of index 159 is "Omega"; the others a font
  // names itself, in order after the index table.
  std::vector<std::string> own;
  for (size_t at = 34 + 2 * static_cast<size_t>(glyphs); at < post.size();) {
    const size_t length = post[at];
    if (at + 1 + length > post.size()) break;
    own.emplace_back(reinterpret_cast<const char*>(&post[at + 1]), length);
    at += 1 + length;
  }
  for (int g = 0; g < glyphs; ++g) {
    const int index = u16(34 + 2 * static_cast<size_t>(g));
    if (index < 0) return -1;
    if (index < 258 ? (index == 159 && name == "Omega")
                    : static_cast<size_t>(index - 258) < own.size() && own[static_cast<size_t>(index - 258)] == name)
      return g;
  }
  return -1;
}

struct Asked {
  const char* face;
  BYTE charset;
  // The characters the programs draw in it: as a tool button's picture
  // (drawn with the face's own character set) and as a window's text (which
  // the window holds in Unicode, converted from the ANSI code page).
  const char* buttons;
  const char* windowText;
  // The glyph the first of `buttons` must draw, by its name in the face ("":
  // any picture but the empty box).
  const char* firstNamed = "";
};

void PrintTo(const Asked& asked, std::ostream* out) { *out << asked.face; }

class SystemFonts : public ::testing::TestWithParam<Asked> {
 protected:
  void SetUp() override {
    dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    const Asked asked = GetParam();
    font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, asked.charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, asked.face);
    ASSERT_NE(font, nullptr);
    previous = SelectObject(dc, font);
  }
  void TearDown() override {
    if (previous) SelectObject(dc, previous);
    if (font) DeleteObject(font);
    if (dc) DeleteDC(dc);
  }
  HDC dc = nullptr;
  HFONT font = nullptr;
  HGDIOBJ previous = nullptr;
};

TEST_P(SystemFonts, TheFaceAskedForIsTheFaceGivenWithEveryPictureDrawn) {
  const Asked asked = GetParam();
  char face[LF_FACESIZE] = {};
  ASSERT_GT(GetTextFaceA(dc, sizeof face, face), 0);
  EXPECT_EQ(std::string(face), asked.face);
  EXPECT_EQ(GetTextCharset(dc), asked.charset) << asked.face << " came as \"" << face << "\"";
  // A character the face lacks is drawn as its missing-glyph box (glyph 0).
  // Both are drawn as the programs draw text, onto a small bitmap.
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  const auto drawn = [&](const auto& draw) {
    RECT all{0, 0, 32, 32};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    draw(all);
    GdiFlush();
    return std::string(static_cast<const char*>(bits), 32 * 32 * 4);
  };
  const std::string box = drawn([&](RECT&) {
    const WORD missing = 0;
    ExtTextOutW(dc, 0, 0, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(&missing), 1, nullptr);
  });
  const std::string blank = drawn([](RECT&) {});
  EXPECT_TRUE(box != blank) << "the missing-glyph box draws nothing to compare with";
  const auto check = [&](char c, const std::string& picture, const char* how) {
    EXPECT_TRUE(picture != box) << asked.face << " has no picture for character 0x" << std::hex
                            << static_cast<unsigned>(static_cast<unsigned char>(c)) << " " << how;
    EXPECT_TRUE(picture != blank) << asked.face << " draws nothing for character 0x" << std::hex
                              << static_cast<unsigned>(static_cast<unsigned char>(c)) << " " << how;
  };
  for (const char c : std::string(asked.buttons))
    check(c, drawn([&](RECT& all) { DrawTextA(dc, &c, 1, &all, DT_SINGLELINE | DT_NOPREFIX); }), "on a button");
  if (*asked.firstNamed) {
    const int glyph = GlyphNamed(dc, asked.firstNamed);
    ASSERT_GE(glyph, 0) << asked.face << " names no glyph " << asked.firstNamed;
    const WORD index = static_cast<WORD>(glyph);
    const std::string named = drawn([&](RECT&) {
      ExtTextOutW(dc, 0, 0, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(&index), 1, nullptr);
    });
    // Compared whole (the pictures are too long to print).
    EXPECT_TRUE(drawn([&](RECT& all) { DrawTextA(dc, asked.buttons, 1, &all, DT_SINGLELINE | DT_NOPREFIX); }) == named)
        << asked.face << " draws character 0x" << std::hex
        << static_cast<unsigned>(static_cast<unsigned char>(asked.buttons[0])) << " as another picture than "
        << asked.firstNamed;
  }
  for (const char c : std::string(asked.windowText)) {
    wchar_t wide = 0;
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &c, 1, &wide, 1), 1);
    check(c, drawn([&](RECT& all) { DrawTextW(dc, &wide, 1, &all, DT_SINGLELINE | DT_NOPREFIX); }), "in a window");
  }
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
}

// Wingdings: the tool buttons (folder, floppy disk, pages, scissors, erase
// key, keyboard, arrows, bullet, cross) and the ruler's markers; Symbol: the
// ohm sign, "W" drawn with the symbol character set as a label draws it;
// Marlett: the caption buttons.
INSTANTIATE_TEST_SUITE_P(
    Windows, SystemFonts,
    ::testing::Values(Asked{"Wingdings", SYMBOL_CHARSET, "\x22\x31\x32\x33\x34\x37\x3C\x9F\xD5\xEF\xF0\xF2\xFB", "\xE9\xEA"},
                      Asked{"Marlett", SYMBOL_CHARSET, "", "012r"}, Asked{"Symbol", SYMBOL_CHARSET, "W", "", "Omega"},
                      Asked{"Tahoma", ANSI_CHARSET, "", "Eletrônica"}),
    [](const ::testing::TestParamInfo<Asked>& info) { return std::string(info.param.face); });

// The ohm sign as the resistor's result shows it: a label in Symbol, drawn
// by its parent, inks the pixels the face's Omega inks.
TEST_F(FormTest, ALabelInSymbolDrawsTheOhmSign) {
  auto* panel = new velk::ui::Panel(form, form);
  panel->SetBounds(10, 10, 200, 100);
  auto* omega = new velk::ui::Label(form, panel, "W", 20, 20);
  velk::ui::Font symbol = omega->GetFont();
  symbol.Name = "Symbol";
  symbol.Charset = SYMBOL_CHARSET;
  symbol.Size = 14;
  symbol.Bold = true;
  symbol.FontColor = RGB(0, 0, 0);
  omega->SetFont(symbol);
  ShowWindow(form->Handle(), SW_SHOWNA);
  UpdateWindow(panel->Handle());
  const int w = omega->Width(), h = omega->Height();
  ASSERT_GT(w, 0);
  // Ink: the pixels that are not the background, row by row.
  const auto ink = [&](HDC dc, int x0, int y0) {
    const COLORREF background = GetPixel(dc, x0 + w - 1, y0 + h - 1);
    std::string mask;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) mask += GetPixel(dc, x0 + x, y0 + y) == background ? '.' : '#';
    return mask;
  };
  HDC window = GetDC(panel->Handle());
  const std::string shown = ink(window, omega->Left(), omega->Top());
  ReleaseDC(panel->Handle(), window);
  ShowWindow(form->Handle(), SW_HIDE);

  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, symbol.Handle());
  RECT all{0, 0, w, h};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const int glyph = GlyphNamed(dc, "Omega");
  const WORD index = static_cast<WORD>(glyph);
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, 0, 0, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(&index), 1, nullptr);
  const std::string expected = ink(dc, 0, 0);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ASSERT_GE(glyph, 0) << "Symbol names no glyph Omega";
  ASSERT_NE(expected.find('#'), std::string::npos);
  EXPECT_EQ(shown, expected) << "the label's ink (" << w << " x " << h << ")";
}

}  // namespace
