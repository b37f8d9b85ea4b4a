#include "comum/visualizador_html.h"

#include "velk/htmlview/html_print.h"

namespace comum {

namespace {

// The pages of the print dialog's printer or of the sink, for the viewer.
class PaginasDoVisualizador : public velk::htmlview::PageTarget {
 public:
  explicit PaginasDoVisualizador(SaidaDePaginas& saida) : saida_(saida) {}
  HDC BeginPage() override { return saida_.ComecaPagina(); }
  void EndPage() override { saida_.TerminaPagina(); }
  RECT PrintableArea() const override { return saida_.Area(); }

 private:
  SaidaDePaginas& saida_;
};

}  // namespace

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
  PaginasDoVisualizador paginas(saida);
  return visualizador.Print(paginas, copias);
}

}  // namespace comum
