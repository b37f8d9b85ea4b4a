/*
 * Splits lines into pages, either by a fixed line height or by each line's measured top. Both
 * return at least one page, {0, 0} when there are no lines.
 */
#include "velk/app/paginas.h"

namespace velk::app {

// Example: a usable height of 1000, a header of 100 and lines of 30 give 30 lines per page, so 70
// lines make pages {0,30}, {30,30} and {60,10}. When even one line does not fit, each page holds
// one line.
std::vector<PaginaDeLinhas> DivideEmPaginas(std::size_t linhas, int alturaUtil, int alturaDaLinha, int cabecalho) {
  std::size_t porPagina = 1;
  if (alturaDaLinha > 0 && alturaUtil - cabecalho >= alturaDaLinha)
    porPagina = static_cast<std::size_t>((alturaUtil - cabecalho) / alturaDaLinha);
  std::vector<PaginaDeLinhas> paginas;
  for (std::size_t i = 0; i < linhas; i += porPagina)
    paginas.push_back({i, linhas - i < porPagina ? linhas - i : porPagina});
  if (paginas.empty()) paginas.push_back({0, 0});
  return paginas;
}

std::vector<PaginaDeLinhas> CortaEmPaginas(const std::vector<int>& topos, int fundo, int alturaUtil) {
  std::vector<PaginaDeLinhas> paginas;
  const auto base = [&](std::size_t linha) { return linha + 1 < topos.size() ? topos[linha + 1] : fundo; };
  for (std::size_t primeira = 0; primeira < topos.size();) {
    std::size_t fim = primeira + 1;
    while (fim < topos.size() && base(fim) - topos[primeira] <= alturaUtil) ++fim;
    paginas.push_back({primeira, fim - primeira});
    primeira = fim;
  }
  if (paginas.empty()) paginas.push_back({0, 0});
  return paginas;
}

}  // namespace velk::app
