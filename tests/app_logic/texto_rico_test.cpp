// The nesting check of a rich-text file: braces escaped or inside binary
// data count for nothing, hostile files are measured whole, and random
// bytes never lead the scan past the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "velk/app/texto_rico.h"

namespace {

using namespace velk::app;

TEST(ProfundidadeDeGrupos, CountsOnlyTheBracesThatOpenAndCloseGroups) {
  const struct {
    std::string rtf;
    std::size_t profundidade;
  } casos[] = {
      {"", 0},
      {"sem grupos", 0},
      {R"({\rtf1 texto\par})", 1},
      {R"({\rtf1{\fonttbl{\f0 Arial;}}\f0 x\par})", 3},
      {"{a}{b}{c}", 1},
      {"{{a}{b}}", 2},
      // Escaped braces are text; an escaped backslash escapes nothing after it.
      {R"({\rtf1 a\{b\{c\{d})", 1},
      {R"({\rtf1 \\{x}})", 2},
      {R"({\rtf1 \}\}\}{x}})", 2},
      // Hex escapes of the brace characters are text too.
      {R"({\'7b\'7b\'7d})", 1},
      // Binary data: its bytes are skipped, whatever they are.
      {R"({\rtf1{\pict\bin4 {{{{}})", 2},
      {R"({\pict\bin4 }}}}{x}})", 2},
      {"{\\bin3 {\\{{y}", 2},
      {R"({\bin999 {{{)", 1},         // a length past the end: to the end
      {R"({\bin {)", 2},              // no length: an ordinary control word
      {R"({\bin-5 {)", 2},            // a negative length skips nothing
      {R"({\binary {)", 2},           // another word beginning with "bin"
      {R"({\bin99999999999999999999 {)", 1},
      // Closing braces without a group are ignored; open groups still count.
      {"}}}{", 1},
      {"}}{{}}{", 2},
      {"{{{", 3},
      // A backslash or a control word at the very end.
      {"{\\", 1},
      {"{\\bin5", 1},
      {"{\\b-", 1},
  };
  for (const auto& c : casos) EXPECT_EQ(ProfundidadeDeGrupos(c.rtf), c.profundidade) << c.rtf;
}

TEST(ProfundidadeDeGrupos, HostileFilesAreRefusedAndTheLimitItselfIsNot) {
  const std::string aninhado = std::string(20000, '{') + "x" + std::string(20000, '}');
  EXPECT_EQ(ProfundidadeDeGrupos(aninhado), 20000u);
  EXPECT_FALSE(ProfundidadeAceitavel(aninhado));
  std::string abertos;
  for (int i = 0; i < 200000; ++i) abertos += "{\\b ";
  EXPECT_EQ(ProfundidadeDeGrupos(abertos), 200000u);
  EXPECT_FALSE(ProfundidadeAceitavel(abertos));

  const auto grupos = [](std::size_t n) {
    return "{\\rtf1" + std::string(n - 1, '{') + "x" + std::string(n, '}');
  };
  EXPECT_TRUE(ProfundidadeAceitavel(grupos(kProfundidadeMaximaDeGrupos)));
  EXPECT_FALSE(ProfundidadeAceitavel(grupos(kProfundidadeMaximaDeGrupos + 1)));
  // Deep escaped braces are no groups at all.
  std::string escapados = "{\\rtf1 ";
  for (int i = 0; i < 1000; ++i) escapados += "\\{";
  EXPECT_TRUE(ProfundidadeAceitavel(escapados + "}"));
}

TEST(ProfundidadeDeGrupos, RandomBytesStayInBoundsAndNeverCountMoreThanTheBraces) {
  // Under the sanitizers a read past the text ends the test.
  std::mt19937 gerador(24);
  const std::string alfabeto = "{}\\bin0123456789- x'7b";
  for (int rodada = 0; rodada < 5000; ++rodada) {
    std::string rtf(gerador() % 64, ' ');
    for (char& c : rtf) c = alfabeto[gerador() % alfabeto.size()];
    const std::size_t chaves = static_cast<std::size_t>(std::count(rtf.begin(), rtf.end(), '{'));
    EXPECT_LE(ProfundidadeDeGrupos(rtf), chaves) << rtf;
  }
}

}  // namespace
