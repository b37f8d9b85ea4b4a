#pragma once
// Where a generated page is shown: an HTML viewer of a tab takes the page's
// lines (one entry per line) and replaces the page it shows.
#include <string>
#include <vector>

class VisualizadorDaFolha {
 public:
  virtual ~VisualizadorDaFolha() = default;
  virtual void CarregaLinhas(const std::vector<std::string>& linhas) = 0;
};
