#pragma once
// Cutting a printed list into pages: how many rows each page holds below
// its title and captions, from the heights the printer's fonts have; and a
// laid-out text into pages at its lines.
#include <cstddef>
#include <vector>

namespace velk::app {

// Rows [primeira, primeira + quantas) of the list go on one page.
struct PaginaDeLinhas {
  std::size_t primeira = 0;
  std::size_t quantas = 0;
};

// `linhas` rows of `alturaDaLinha` each on pages whose printable height is
// `alturaUtil`, of which `cabecalho` goes to the title and captions that
// every page repeats. At least one row goes on each page, however small it
// is (so the list always ends); an empty list still prints one page, with
// its captions.
std::vector<PaginaDeLinhas> DivideEmPaginas(std::size_t linhas, int alturaUtil, int alturaDaLinha, int cabecalho);

// The lines of a laid-out text, given by their tops (ascending) and the
// bottom of the last, on pages `alturaUtil` high: each page holds the whole
// lines that fit from its first line's top, at least one (so a line taller
// than a page still prints, and the text always ends); no lines still make
// one page.
std::vector<PaginaDeLinhas> CortaEmPaginas(const std::vector<int>& topos, int fundo, int alturaUtil);

}  // namespace velk::app
