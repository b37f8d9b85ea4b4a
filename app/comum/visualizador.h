#pragma once
// Where a generated page is shown: an HTML viewer of a tab takes the page's
// lines (one entry per line), or the page as one text with its lines ended
// by CR LF, and replaces the page it shows.
#include <string>
#include <string_view>
#include <vector>

class VisualizadorDaFolha {
 public:
  virtual ~VisualizadorDaFolha() = default;
  virtual void CarregaLinhas(const std::vector<std::string>& linhas) = 0;
  virtual void CarregaTexto(std::string_view texto) = 0;
};
