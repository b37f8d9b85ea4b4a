#pragma once
// The tab "CI's": the IC search. The part name typed into CIPesquisa is
// looked up in every record of the IC table by "Buscar"; the result page's
// lines are kept in the hidden memo CodigoFonte and shown by the tab's HTML
// viewer, whose link clicks open the maker's page through the shell.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "comum/controles.h"
#include "comum/ini.h"
#include "comum/visualizador.h"
#include "velk/ui/form.h"
#include "velk/app/integrados.h"
#include "velk/ui/std_controls.h"

class TModuloDeDados;
namespace velk::htmlview {
class THtmlDisplay;
}

class AbaIntegrados {
 public:
  AbaIntegrados(velk::ui::Form& form, velk::ui::Control& aba);
  ~AbaIntegrados();
  void LigaAosDados(TModuloDeDados& dados);
  // Where the page is shown (the tab's viewer unless replaced).
  void DefineVisualizador(VisualizadorDaFolha* visualizador) { visualizador_ = visualizador; }

  velk::ui::Label* RotuloPesquisa;
  velk::ui::Edit* CIPesquisa;
  velk::ui::Button* Buscar;
  // The page's lines as last built (hidden; no length limit).
  velk::ui::Memo* CodigoFonte;
  velk::htmlview::THtmlDisplay* VisualizadorHTML;

  void BuscarClick();
  // Reads the IC table from its first record to its end (the table is left
  // there), builds the page into CodigoFonte and hands it to the viewer;
  // the page's line count.
  size_t PesquisaIntegrados();
  // A click on a link of the viewer: an address with a known scheme is
  // opened by the shell (owned by the desktop, shown normally; a failure is
  // not reported); any other, such as a bare part name, opens nothing and
  // tells the user that the part's maker has no datasheet address and
  // where in velk.ini to set it. The viewer follows no link either way.
  void VisualizadorHTMLHotSpotClick(velk::ui::Component* Sender, const std::string& SRC, bool& Handled);

 private:
  TModuloDeDados* dados_ = nullptr;
  // The makers of the last page's links that have no address to open, with
  // the link's address, in the page's order (the first maker counts when two
  // share one). A list, looked through on a click: a page of many hits would
  // otherwise sort tens of thousands of addresses that are rarely clicked.
  std::vector<std::pair<std::string, std::string>> fabricanteSemEndereco_;
  // Each maker's link templates as read from velk.ini, kept while the file
  // is as it was when they were read.
  std::map<std::string, velk::app::ModelosDeLink> modelos_;
  comum::MarcaDoIni iniDosModelos_;
  // The hits of the last search, read from the table: their room is kept
  // for the next search's.
  std::vector<velk::app::Integrado> acertos_;
  // Where the next page is written: the room of the text the memo gave back
  // when it took the last page (the memo keeps the page; a page of many hits
  // is megabytes, which a new block would take from the system again).
  std::string textoDaPagina_;
  std::unique_ptr<VisualizadorDaFolha> pagina_;
  VisualizadorDaFolha* visualizador_ = nullptr;
};
