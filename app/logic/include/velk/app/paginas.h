#pragma once
// Cutting a printed list into pages: how many rows each page holds below
// its title and captions, from the heights the printer's fonts have.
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

}  // namespace velk::app
