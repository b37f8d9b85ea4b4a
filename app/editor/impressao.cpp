// Printing the editor's text: the print dialog with the copies from
// "Cópias", then the pages laid out by the rich edit over the printable
// area, each copy whole before the next. With VELK_PRINT_SINK naming a
// folder, no printer is used: each page becomes an enhanced metafile
// page-001.emf, page-002.emf ... there (for tests, without a spooler).
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "comum/copias.h"
#include "comum/impressao.h"
#include "editor/editor.h"
#include "velk/scope_guard.h"

using namespace velk::ui;

namespace {

// The rich edit lays pages out in twips; a page's area comes in its device's
// units.
RECT EmTwips(HDC dc, const RECT& area) {
  const int x = GetDeviceCaps(dc, LOGPIXELSX), y = GetDeviceCaps(dc, LOGPIXELSY);
  return {MulDiv(area.left, 1440, x), MulDiv(area.top, 1440, y), MulDiv(area.right, 1440, x),
          MulDiv(area.bottom, 1440, y)};
}

}  // namespace

void Editor::ImprimeTextoClick() {
  int copias = comum::CopiasPedidas(*CopiasTexto);
  const std::unique_ptr<comum::SaidaDePaginas> saida = comum::AbreImpressao(copias, "Velk - Textos técnicos");
  if (!saida) return;
  // The rich edit keeps the layout it made for a device until told to drop it.
  const auto solta = velk::OnScopeExit([this] { SendMessageA(Texto->Handle(), EM_FORMATRANGE, FALSE, 0); });
  const int fim = static_cast<int>(SendMessageA(Texto->Handle(), WM_GETTEXTLENGTH, 0, 0));
  for (int copia = 0; copia < copias; ++copia) {
    int inicio = 0;
    do {
      HDC dc = saida->BeginPage();
      const int proximo = Texto->FormatRange(dc, EmTwips(dc, saida->PrintableArea()), inicio, true);
      saida->EndPage();
      // A page that took nothing would repeat for ever; a blank printout
      // must not pass for a printed text.
      if (proximo <= inicio) throw std::runtime_error("O texto não pôde ser paginado para impressão.");
      inicio = proximo;
    } while (inicio < fim);
  }
}
