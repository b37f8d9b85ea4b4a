#pragma once
// The tabs "Diodos retificadores" and "Diodos zener": one layout with the
// names, fields and captions of each kind of diode.
#include "semicondutores/busca.h"
#include "semicondutores/painel_de_busca.h"

class AbaDiodos {
 public:
  enum class Tipo { Retificadores, Zener };

  // The panel goes on `aba`, the content on its two sheets.
  AbaDiodos(Tipo tipo, velk::ui::Form& form, velk::ui::TabSheet& aba, velk::ui::TabSheet* const (&folhas)[2]);
  // The table's and the query's data sources.
  void LigaAosDados(velk::ui::DataSource* tabela, velk::ui::DataSource* consulta);

  Tipo GetTipo() const { return tipo_; }

  velk::ui::Label* Nota;
  velk::ui::Edit* BuscaRapida;       // DRBuscaRapida / DZBuscaRapida
  velk::ui::Button* Equivalentes;    // DiodosREquivalentes / DiodosZEquivalentes
  std::vector<semicondutores::Criterio> Criterios;  // Vr, If, Pd / Vz, Iz, Pd
  velk::ui::DBGrid* GradesOriginais[2];     // DBGridDRO1, DBGridDRO2 / DBGridDZO1, DBGridDZO2
  velk::ui::DBGrid* GradesEquivalentes[2];  // DBGridDR1, DBGridDR2 / DBGridDZ1, DBGridDZ2
  velk::ui::DBText* FabricanteOriginal;
  velk::ui::DBText* FabricanteEquivalente;
  velk::ui::PictureBox* Imagem1;  // ImagemDiodoR1 / ImagemDiodoZ1: the reference part's package
  velk::ui::PictureBox* Imagem2;  // ImagemDiodoR2 / ImagemDiodoZ2: the equivalent's
  velk::ui::DBText* NotaOriginal;
  velk::ui::DBText* NotaEquivalente;

  std::vector<velk::ui::ComboBox*> Percentuais() const;

  // DRBuscaRapidaChange / DZBuscaRapidaChange.
  void BuscaRapidaChange(velk::ui::Component* Sender);
  // DiodosREquivalentesClick / DiodosZEquivalentesClick.
  void EquivalentesClick(velk::ui::Component* Sender);
  // BuscaEquivalentesDiodosR / BuscaEquivalentesDiodosZ.
  void BuscaEquivalentes();

 private:
  velk::app::TipoBusca TipoDeBusca() const;
  bool& BuscaRapidaAtiva() const;
  // This tab's table, query and controls, for the shared searches.
  semicondutores::Pesquisa DadosDaPesquisa() const;
  Tipo tipo_;
  velk::ui::Form* form_;
};
