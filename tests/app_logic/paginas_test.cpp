// Cutting printed lists into pages.
#include "velk/app/paginas.h"

#include <gtest/gtest.h>

namespace {

using velk::app::DivideEmPaginas;

// Reduces each page to its first row and row count, so whole layouts compare as one vector.
std::vector<std::pair<size_t, size_t>> Pares(size_t linhas, int util, int altura, int cabecalho) {
  std::vector<std::pair<size_t, size_t>> pares;
  for (const auto& p : DivideEmPaginas(linhas, util, altura, cabecalho)) pares.emplace_back(p.primeira, p.quantas);
  return pares;
}

TEST(Paginas, EveryRowOnceInOrderWithTheHeaderOnEachPage) {
  using P = std::vector<std::pair<size_t, size_t>>;
  // For example, a usable height of 1000 less a 60 header leaves 940 / 20 = 47 rows a page. So 120
  // rows split into 47, 47 and the remaining 26.
  EXPECT_EQ(Pares(120, 1000, 20, 60), (P{{0, 47}, {47, 47}, {94, 26}}));
  EXPECT_EQ(Pares(47, 1000, 20, 60), (P{{0, 47}}));
  // No rows still gives one page with the captions alone.
  EXPECT_EQ(Pares(0, 1000, 20, 60), (P{{0, 0}}));  // the captions alone
  // A page too small for one row, or no height at all: one row a page.
  EXPECT_EQ(Pares(2, 50, 20, 60), (P{{0, 1}, {1, 1}}));
  EXPECT_EQ(Pares(2, 1000, 0, 0), (P{{0, 1}, {1, 1}}));
}

TEST(Paginas, ATextIsCutAtItsLines) {
  using velk::app::CortaEmPaginas;
  using P = std::vector<std::pair<size_t, size_t>>;
  // Takes each line's top, the bottom of the last line and the usable page height. Each line ends
  // at the next top, or at that bottom.
  const auto pares = [](const std::vector<int>& topos, int fundo, int util) {
    P pares;
    for (const auto& p : CortaEmPaginas(topos, fundo, util)) pares.emplace_back(p.primeira, p.quantas);
    return pares;
  };
  const struct {
    const char* caso;
    std::vector<int> topos;
    int fundo, util;
    P paginas;
  } casos[] = {
      {"lines of 16 on pages of 50", {0, 16, 32, 48, 64, 80, 96}, 112, 50, {{0, 3}, {3, 3}, {6, 1}}},
      {"a line that ends at the page's foot is on it", {0, 16, 32, 48}, 64, 48, {{0, 3}, {3, 1}}},
      {"each page from its own first line's top", {0, 10, 40, 50, 60}, 80, 45, {{0, 2}, {2, 3}}},
      {"a line taller than a page", {0, 16, 116}, 132, 50, {{0, 1}, {1, 1}, {2, 1}}},
      {"one page", {0, 16}, 32, 1000, {{0, 2}}},
      {"no lines", {}, 0, 1000, {{0, 0}}},
  };
  for (const auto& c : casos) EXPECT_EQ(pares(c.topos, c.fundo, c.util), c.paginas) << c.caso;
}

}  // namespace
