#pragma once
// The tab "BDR": the base of repair cases. The grid, the plain edits that
// hold the case being read or edited, the quick search by maker and the
// hidden bound edits through which the current record's texts are read.
#include "comum/controles.h"

class TModuloDeDados;

class AbaReparos {
 public:
  AbaReparos(velk::ui::Form& form, velk::ui::TabSheet& aba);
  void LigaAosDados(TModuloDeDados& dados);

  velk::ui::DBGrid* DBGridBDR1;
  velk::ui::Edit* BDRFabricante;
  velk::ui::Edit* BDREquipamento;
  velk::ui::Edit* BDRModelo;
  velk::ui::Edit* BDRDefeito;
  velk::ui::Memo* BDRDescricao;
  velk::ui::Edit* BDRBuscaRapida;
  velk::ui::DBEdit* DBBDRFabricante;
  velk::ui::DBEdit* DBBDREquipamento;
  velk::ui::DBEdit* DBBDRModelo;
  velk::ui::DBEdit* DBBDRDefeito;
  velk::ui::DBMemo* DBBDRDescricao;

  // Start-up: the current record of the repair table into the edits, and
  // its maker into the quick search (which runs the quick search).
  void PreencheDoRegistroAtual(TModuloDeDados& dados);
  // Run by the repair table's scroll handler. Comes with the repair base.
  void ExibeReparo();
  void BDRBuscaRapidaChange(velk::ui::Component* Sender);
};
