#pragma once
// Printing lists: the print dialog with the copies preset, the pages of a
// table with its title and captions on each one, each copy whole before the
// next. With VELK_PRINT_SINK naming a folder no printer is used: each page
// becomes an enhanced metafile page-001.emf, page-002.emf ... there (for
// tests, without a spooler).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "velk/htmlview/html_print.h"

namespace comum {

// Where the pages go: a printer's document, or metafiles in a folder. The
// viewer prints to the same kind of target.
using SaidaDePaginas = velk::htmlview::PageTarget;

inline constexpr char kSemImpressora[] =
    "Não há impressora instalada. Instale uma impressora no Windows para imprimir.";

// The sink of VELK_PRINT_SINK, else the print dialog with `copias` preset
// (then `copias` is what the user chose). Null when the user cancelled, or
// when there is no printer (after kSemImpressora).
std::unique_ptr<SaidaDePaginas> AbreImpressao(int& copias, const char* documento);

struct ColunaImpressa {
  const char* titulo;
  int peso;  // share of the printable width
};

// The rows under the title and the captions, cut into pages; all pages of
// one copy before the next copy.
void ImprimeTabela(SaidaDePaginas& saida, const std::string& titulo, const std::vector<ColunaImpressa>& colunas,
                   const std::vector<std::vector<std::string>>& linhas, int copias);

}  // namespace comum
