// The faces Windows itself carries and the programs draw with: pictures
// written as characters of the symbol faces (tool buttons, the ruler's
// markers, the ohm sign) and the caption buttons Marlett draws. A face that
// is missing falls back to a text face and each picture reads as a letter; a
// face without one of the pictures shows an empty box for it.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>

namespace {

struct Asked {
  const char* face;
  BYTE charset;
  // The characters the programs draw in it: as a tool button's picture
  // (drawn with the face's own character set) and as a window's text (which
  // the window holds in Unicode, converted from the ANSI code page).
  const char* buttons;
  const char* windowText;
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
  EXPECT_NE(box, blank) << "the missing-glyph box draws nothing to compare with";
  const auto check = [&](char c, const std::string& picture, const char* how) {
    EXPECT_NE(picture, box) << asked.face << " has no picture for character 0x" << std::hex
                            << static_cast<unsigned>(static_cast<unsigned char>(c)) << " " << how;
    EXPECT_NE(picture, blank) << asked.face << " draws nothing for character 0x" << std::hex
                              << static_cast<unsigned>(static_cast<unsigned char>(c)) << " " << how;
  };
  for (const char c : std::string(asked.buttons))
    check(c, drawn([&](RECT& all) { DrawTextA(dc, &c, 1, &all, DT_SINGLELINE | DT_NOPREFIX); }), "on a button");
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
// ohm sign; Marlett: the caption buttons.
INSTANTIATE_TEST_SUITE_P(
    Windows, SystemFonts,
    ::testing::Values(Asked{"Wingdings", SYMBOL_CHARSET, "\x22\x31\x32\x33\x34\x37\x3C\x9F\xD5\xEF\xF0\xF2\xFB", "\xE9\xEA"},
                      Asked{"Marlett", SYMBOL_CHARSET, "", "012r"}, Asked{"Symbol", SYMBOL_CHARSET, "", "W"},
                      Asked{"Tahoma", ANSI_CHARSET, "", "Eletrônica"}),
    [](const ::testing::TestParamInfo<Asked>& info) { return std::string(info.param.face); });

}  // namespace
