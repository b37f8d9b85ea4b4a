/*
 * Creates a tab's HTML viewer with the settings the pages share, and prints what a viewer shows by
 * passing the page output and the copy count to the viewer's own Print.
 */
#include "comum/visualizador_html.h"

#include "velk/htmlview/html_print.h"

namespace comum {

velk::htmlview::THtmlDisplay* NovoVisualizador(Form& form, Control& pai, const char* nome) {
  using namespace velk::htmlview;
  auto* visualizador = new THtmlDisplay(&form, &pai);
  visualizador->SetName(nome);
  visualizador->SetViewImages(false);
  visualizador->SetDefBackground(clWhite);
  visualizador->SetBorderStyle(THTMLBorderStyle::htSingle);
  visualizador->SetHistoryMaxCount(0);
  visualizador->SetDefFontName("Times New Roman");
  visualizador->SetDefPreFontName("Courier New");
  visualizador->SetNoSelect(false);
  visualizador->SetScrollBars(TScrollStyle::ssVertical);
  return visualizador;
}

int ImprimeVisualizador(velk::htmlview::THtmlDisplay& visualizador, SaidaDePaginas& saida, int copias) {
  // The viewer's Print sets the result, the number of pages in one copy.
  return visualizador.Print(saida, copias);
}

}  // namespace comum
