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
  // The controls belong to `form`; the panel goes on `bipolares` and the
  // sheets' content on `folhas` (the six sheets of the inner page control).
  AbaTransistores(velk::ui::Form& form, velk::ui::TabSheet& bipolares, velk::ui::TabSheet* const (&folhas)[6]);
  // The data module this tab works on from now on; the grids and bound
  // texts take their sources.
  void LigaAosDados(TModuloDeDados& dados);
  // Start-up: from now on a change of TBBuscaRapida runs the quick search.
  void AtivaBuscaRapida() { TBBuscaRapidaAtiva = true; }
  // The table's scroll handler: the reference part into the quick search
  // (semicondutores::MostraNaBuscaRapida).
  void MostraNaBuscaRapida();

  velk::ui::Label* NotaTB;
  velk::ui::Edit* TBBuscaRapida;
  velk::ui::Button* TransistoresEquivalentes;
  // CBPesquisarTBPd with PesquisarTBPd, ... CBPesquisarTBVce with
  // PesquisarTBVceo, then TBMesmaPolaridade and TBMesmoTipoDeUso.
  std::vector<semicondutores::Criterio> Criterios;

  velk::ui::DBGrid* DBGridTO[9];  // DBGridTO1 .. DBGridTO9, on the table
  velk::ui::DBGrid* DBGridT[9];   // DBGridT1 .. DBGridT9, on the query
  velk::ui::DBText* FabricanteTO;
  velk::ui::DBText* FabricanteT;
  velk::ui::DBMemo* ObservacoesTO;
  velk::ui::DBMemo* ObservacoesT;
  velk::ui::PictureBox* ImagemTransistor1;
  velk::ui::PictureBox* ImagemTransistor2;

  // The four percentage combos, in the order of the criteria.
  std::vector<velk::ui::ComboBox*> Percentuais() const;

  // Handlers and the search.
  void TBBuscaRapidaChange(velk::ui::Component* Sender);
  void TransistoresEquivalentesClick(velk::ui::Component* Sender);
  void BuscaEquivalentesTransistores();

 private:
  // This tab's table, query and controls, for the shared searches.
  semicondutores::Pesquisa DadosDaPesquisa();
  velk::ui::Form* form_;
  TModuloDeDados* dados_ = nullptr;  // from LigaAosDados on
  // The quick search acts on a change of its edit only while this is set;
  // code that writes the edit itself clears it around the write.
  bool TBBuscaRapidaAtiva = false;
};
