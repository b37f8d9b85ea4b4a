// The faces Windows itself carries and the programs draw with: pictures
// written as characters of the symbol faces (tool buttons, the ruler's
// markers, the ohm sign) and the caption buttons Marlett draws. A face that
// is missing falls back to a text face and each picture reads as a letter.
#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>

namespace {

struct Asked {
  const char* face;
  BYTE charset;
};

void PrintTo(const Asked& asked, std::ostream* out) { *out << asked.face; }

class SystemFonts : public ::testing::TestWithParam<Asked> {};

TEST_P(SystemFonts, TheFaceAskedForIsTheFaceGiven) {
  const Asked asked = GetParam();
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, asked.charset, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, asked.face);
  ASSERT_NE(font, nullptr);
  HGDIOBJ previous = SelectObject(dc, font);
  char face[LF_FACESIZE] = {};
  const int length = GetTextFaceA(dc, sizeof face, face);
  const int charset = GetTextCharset(dc);
  SelectObject(dc, previous);
  DeleteObject(font);
  DeleteDC(dc);
  ASSERT_GT(length, 0);
  EXPECT_EQ(std::string(face), asked.face);
  EXPECT_EQ(charset, asked.charset) << asked.face << " came as \"" << face << "\"";
}

INSTANTIATE_TEST_SUITE_P(Windows, SystemFonts,
                         ::testing::Values(Asked{"Wingdings", SYMBOL_CHARSET}, Asked{"Marlett", SYMBOL_CHARSET},
                                           Asked{"Symbol", SYMBOL_CHARSET}, Asked{"Tahoma", ANSI_CHARSET}),
                         [](const ::testing::TestParamInfo<Asked>& info) { return std::string(info.param.face); });

}  // namespace
