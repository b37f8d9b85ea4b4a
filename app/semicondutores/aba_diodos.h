#pragma once
// The tabs "Diodos retificadores" and "Diodos zener": one layout with the
// names, fields and captions of each kind of diode.
#include "semicondutores/busca.h"
#include "semicondutores/painel_de_busca.h"
#include "velk/ui/db_controls.h"
#include "velk/ui/db_grid.h"
#include "velk/ui/form.h"
#include "velk/ui/image.h"
#include "velk/ui/page_control.h"
#include "velk/ui/std_controls.h"

class AbaDiodos {
 public:
  enum class Tipo { Retificadores, Zener };

  // The controls will belong to `form`; until CriaControles makes them,
  // the searches work on the data and VistaDaBusca() keeps what they show.
  AbaDiodos(Tipo tipo, velk::ui::Form& form);
  AbaDiodos(const AbaDiodos&) = delete;
  AbaDiodos& operator=(const AbaDiodos&) = delete;
  // Makes the controls (when the tab's page first shows): the panel on
  // `aba`, the content on its two sheets.
  void CriaControles(velk::ui::TabSheet& aba, velk::ui::TabSheet* const (&folhas)[2]);
  semicondutores::Vista& VistaDaBusca() { return vista_; }
  // The data module this tab works on from now on; the grids and bound
  // texts take the sources of this kind's table and query.
  void LigaAosDados(TModuloDeDados& dados);
  // Start-up: from now on a change of the quick-search edit runs the search.
  void AtivaBuscaRapida() { BuscaRapidaAtiva() = true; }
  // The table's scroll handler: the reference part into the quick search
  // (semicondutores::MostraNaBuscaRapida).
  void MostraNaBuscaRapida();

  Tipo GetTipo() const { return tipo_; }

  // The controls: nullptr (or empty) until CriaControles.
  velk::ui::Label* Nota = nullptr;
  velk::ui::Edit* BuscaRapida = nullptr;     // DRBuscaRapida / DZBuscaRapida
  velk::ui::Button* Equivalentes = nullptr;  // DiodosREquivalentes / DiodosZEquivalentes
  std::vector<semicondutores::Criterio> Criterios;  // Vr, If, Pd / Vz, Iz, Pd
  velk::ui::DBGrid* GradesOriginais[2] = {};     // DBGridDRO1, DBGridDRO2 / DBGridDZO1, DBGridDZO2
  velk::ui::DBGrid* GradesEquivalentes[2] = {};  // DBGridDR1, DBGridDR2 / DBGridDZ1, DBGridDZ2
  velk::ui::DBText* FabricanteOriginal = nullptr;
  velk::ui::DBText* FabricanteEquivalente = nullptr;
  velk::ui::PictureBox* Imagem1 = nullptr;  // ImagemDiodoR1 / ImagemDiodoZ1: the reference part's package
  velk::ui::PictureBox* Imagem2 = nullptr;  // ImagemDiodoR2 / ImagemDiodoZ2: the equivalent's
  velk::ui::DBText* NotaOriginal = nullptr;
  velk::ui::DBText* NotaEquivalente = nullptr;

  std::vector<velk::ui::ComboBox*> Percentuais() const;
  // The four grids, once made (none before).
  std::vector<velk::ui::DBGrid*> Grades() const;

  // DRBuscaRapidaChange / DZBuscaRapidaChange.
  void BuscaRapidaChange(velk::ui::Component* Sender);
  // DiodosREquivalentesClick / DiodosZEquivalentesClick.
  void EquivalentesClick(velk::ui::Component* Sender);
  // BuscaEquivalentesDiodosR / BuscaEquivalentesDiodosZ.
  void BuscaEquivalentes();

 private:
  velk::app::TipoBusca TipoDeBusca() const;
  // This kind's flag: DRBuscaRapidaAtiva / DZBuscaRapidaAtiva.
  bool& BuscaRapidaAtiva();
  // This tab's table, query and controls, for the shared searches.
  semicondutores::Pesquisa DadosDaPesquisa();
  void LigaControlesAosDados();
  Tipo tipo_;
  velk::ui::Form* form_;
  TModuloDeDados* dados_ = nullptr;  // from LigaAosDados on
  // The quick search acts on a change of its edit only while its kind's
  // flag is set; code that writes the edit itself clears it around the
  // write. One object serves one kind, so it uses one of the two.
  bool DRBuscaRapidaAtiva = false;
  bool DZBuscaRapidaAtiva = false;
  semicondutores::Vista vista_;
};
