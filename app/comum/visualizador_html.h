#pragma once
// A tab's HTML viewer: placed with the settings the workbench's pages share,
// taking a page's lines through VisualizadorDaFolha, and printing what it
// shows through the page output of `impressao`.
#include <vector>

#include "comum/controles.h"
#include "comum/impressao.h"
#include "comum/visualizador.h"
#include "velk/htmlview/html_display.h"

namespace comum {

// A viewer named `nome` on `pai`: pictures not shown, white background,
// single border, no history, "Times New Roman" with "Courier New" for
// preformatted text, selection allowed, vertical bar only.
velk::htmlview::THtmlDisplay* NovoVisualizador(Form& form, Control& pai, const char* nome);

// The viewer as the place a page is shown.
class PaginaNoVisualizador : public VisualizadorDaFolha {
 public:
  explicit PaginaNoVisualizador(velk::htmlview::THtmlDisplay& visualizador) : visualizador_(visualizador) {}
  void CarregaLinhas(const std::vector<std::string>& linhas) override { visualizador_.LoadHtmlFromStrings(linhas); }
  void CarregaTexto(std::string_view texto) override { visualizador_.LoadHtmlFromText(texto); }

 private:
  velk::htmlview::THtmlDisplay& visualizador_;
};

// Prints what the viewer shows, `copias` copies each whole before the next,
// on the pages of `saida`; returns the pages of one copy.
int ImprimeVisualizador(velk::htmlview::THtmlDisplay& visualizador, SaidaDePaginas& saida, int copias);

}  // namespace comum
