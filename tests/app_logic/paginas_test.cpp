// Cutting printed lists into pages.
#include "velk/app/paginas.h"

#include <gtest/gtest.h>

namespace {

using velk::app::DivideEmPaginas;

std::vector<std::pair<size_t, size_t>> Pares(size_t linhas, int util, int altura, int cabecalho) {
  std::vector<std::pair<size_t, size_t>> pares;
  for (const auto& p : DivideEmPaginas(linhas, util, altura, cabecalho)) pares.emplace_back(p.primeira, p.quantas);
  return pares;
}

TEST(Paginas, EveryRowOnceInOrderWithTheHeaderOnEachPage) {
  using P = std::vector<std::pair<size_t, size_t>>;
  EXPECT_EQ(Pares(120, 1000, 20, 60), (P{{0, 47}, {47, 47}, {94, 26}}));
  EXPECT_EQ(Pares(47, 1000, 20, 60), (P{{0, 47}}));
  EXPECT_EQ(Pares(0, 1000, 20, 60), (P{{0, 0}}));  // the captions alone
  // A page too small for one row, or no height at all: one row a page.
  EXPECT_EQ(Pares(2, 50, 20, 60), (P{{0, 1}, {1, 1}}));
  EXPECT_EQ(Pares(2, 1000, 0, 0), (P{{0, 1}, {1, 1}}));
}

}  // namespace
