#pragma once
// The tab "Transistores", inner tab "Bipolares": the search panel and the
// sheets "Folha 1" to "Folha 6" with the reference transistor above and its
// equivalents below.
#include "semicondutores/busca.h"
#include "semicondutores/painel_de_busca.h"
#include "velk/ui/db_controls.h"
#include "velk/ui/db_grid.h"
#include "velk/ui/form.h"
#include "velk/ui/image.h"
#include "velk/ui/page_control.h"
#include "velk/ui/std_controls.h"

class AbaTransistores {
 public:
  // The controls will belong to `form`; until CriaControles makes them,
  // the searches work on the data and VistaDaBusca() keeps what they show.
  explicit AbaTransistores(velk::ui::Form& form);
  ~AbaTransistores();
  AbaTransistores(const AbaTransistores&) = delete;
  AbaTransistores& operator=(const AbaTransistores&) = delete;
  // Makes the controls (when the tab's page first shows): the panel on
  // `bipolares`, the sheets' content on `folhas` (the six sheets of the
  // inner page control), sheets 2 to 5 on their own first show.
  void CriaControles(velk::ui::TabSheet& bipolares, velk::ui::TabSheet* const (&folhas)[6]);
  semicondutores::Vista& VistaDaBusca() { return vista_; }
  // The data module this tab works on from now on; the grids and bound
  // texts take their sources.
  void LigaAosDados(TModuloDeDados& dados);
  // Start-up: from now on a change of TBBuscaRapida runs the quick search.
  void AtivaBuscaRapida() { TBBuscaRapidaAtiva = true; }
  // The table's scroll handler: the reference part into the quick search
  // (semicondutores::MostraNaBuscaRapida).
  void MostraNaBuscaRapida();

  // The controls: nullptr (or empty) until CriaControles.
  velk::ui::Label* NotaTB = nullptr;
  velk::ui::Edit* TBBuscaRapida = nullptr;
  velk::ui::Button* TransistoresEquivalentes = nullptr;
  // CBPesquisarTBPd with PesquisarTBPd, ... CBPesquisarTBVce with
  // PesquisarTBVceo, then TBMesmaPolaridade and TBMesmoTipoDeUso.
  std::vector<semicondutores::Criterio> Criterios;

  // nullptr until their sheet is made (sheet k holds grids 2k-1 and 2k;
  // sheet 5 grid 9 and the remarks).
  velk::ui::DBGrid* DBGridTO[9] = {};  // DBGridTO1 .. DBGridTO9, on the table
  velk::ui::DBGrid* DBGridT[9] = {};   // DBGridT1 .. DBGridT9, on the query
  velk::ui::DBText* FabricanteTO = nullptr;
  velk::ui::DBText* FabricanteT = nullptr;
  velk::ui::DBMemo* ObservacoesTO = nullptr;
  velk::ui::DBMemo* ObservacoesT = nullptr;
  // The grids made so far: all of them, the query's alone.
  std::vector<velk::ui::DBGrid*> Grades() const;
  std::vector<velk::ui::DBGrid*> GradesEquivalentes() const;
  velk::ui::PictureBox* ImagemTransistor1 = nullptr;
  velk::ui::PictureBox* ImagemTransistor2 = nullptr;

  // The four percentage combos, in the order of the criteria.
  std::vector<velk::ui::ComboBox*> Percentuais() const;

  // Handlers and the search.
  void TBBuscaRapidaChange(velk::ui::Component* Sender);
  void TransistoresEquivalentesClick(velk::ui::Component* Sender);
  void BuscaEquivalentesTransistores();

 private:
  // This tab's table, query and controls, for the shared searches.
  semicondutores::Pesquisa DadosDaPesquisa();
  // The content of sheet f (0-4) and its data sources.
  void CriaFolha(int f);
  void LigaFolhaAosDados(int f);
  void LigaControlesAosDados();
  velk::ui::Form* form_;
  // Sheets 1 to 5 (the first made at once, the others on their first show).
  velk::ui::TabSheet* folhas_[5] = {};
  TModuloDeDados* dados_ = nullptr;  // from LigaAosDados on
  semicondutores::Vista vista_;
  // The quick search acts on a change of its edit only while this is set;
  // code that writes the edit itself clears it around the write.
  bool TBBuscaRapidaAtiva = false;
};
