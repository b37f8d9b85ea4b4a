#pragma once
// The tab "BDR": the base of repair cases. The grid, the plain edits that
// hold the case being read or edited, the quick search by maker, the hidden
// bound edits through which the current record's texts are read, and the
// commands that record, clear and delete a case.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "comum/controles.h"
#include "comum/gravacao.h"
#include "velk/ui/db_controls.h"
#include "velk/ui/db_grid.h"
#include "velk/ui/form.h"
#include "velk/ui/page_control.h"
#include "velk/ui/std_controls.h"
#include "velk/ui/tool_bar.h"

class TModuloDeDados;

class AbaReparos {
 public:
  AbaReparos(velk::ui::Form& form, velk::ui::TabSheet& aba);
  // The data module this tab works on from now on: its grid and bound edits
  // take their source, and the tab answers the module's question about
  // unsaved changes before a backup or restore.
  void LigaAosDados(TModuloDeDados& dados);
  // Start-up: from now on a change of BDRBuscaRapida runs the quick search.
  void AtivaBuscaRapida() { BDRBuscaRapidaAtiva = true; }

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
  velk::ui::ToolButton* GravaBDR;
  velk::ui::ToolButton* LimpaBDR;
  velk::ui::ToolButton* ApagaBDR;

  // Start-up: the current record of the repair table into the edits, and
  // its maker into the quick search (which runs the quick search).
  void PreencheDoRegistroAtual();
  // Run by the repair table's scroll handler (outside start-up): the current
  // case into the edits and its maker into the quick search.
  void ExibeReparo();
  // The quick search's move: the repair table to the nearest maker at or
  // after the text without its blanks.
  static void BuscaRapidaNaTabela(velk::db::Table& tabela, const std::string& texto);
  void LimpaReparo();
  // Records the case of the edits: the case shown is replaced (only while
  // it is stored as it was read); a key that names another stored case
  // replaces it only when the user says so; else a new case is appended.
  // Then it is the current record.
  void GravaReparo();
  // Deletes the case named by the four key edits after the user confirms.
  void ApagaReparo();
  // Before a case not recorded is dropped (closing the program): the tabs'
  // question; true when it may go (recorded, or No).
  bool AlteracoesPendentes() const { return !ReparoGravado; }
  bool ConfirmaDescarte();

  void BDRBuscaRapidaChange(velk::ui::Component* Sender);
  // Bound to the repair grid only, so a click in another grid never
  // replaces edits that were not recorded.
  void DBGridBDR1CellClick(velk::ui::Component* Sender);
  void GravaBDRClick(velk::ui::Component* Sender);
  void LimpaBDRClick(velk::ui::Component* Sender);
  void ApagaBDRClick(velk::ui::Component* Sender);

 private:
  // The four key edits, without their surrounding blanks.
  std::array<std::string, 4> ChaveDasEdicoes() const;
  // The repair table's current record into the five edits.
  void CopiaRegistroAtual();
  // Writes the edits as the program (their change handler stays quiet).
  void EscreveEdicoes(const std::array<std::string, 4>& chave, const std::string& descricao);
  // Any of the five edits changed by the user.
  void EdicaoChange(velk::ui::Component* Sender);

  // After a refused write: the case with `chave` as it is stored now; when
  // it is gone, the edits stay and record a new case.
  void ExibeComoGravado(const std::vector<std::string>& chave);

  // Sets ReparoGravado (and traces its changes for the tests).
  void DefineReparoGravado(bool gravado);

  TModuloDeDados* dados_ = nullptr;  // from LigaAosDados on
  // The quick search acts on a change of its edit only while this is set;
  // code that writes the edit itself clears it around the write.
  bool BDRBuscaRapidaAtiva = false;
  // True while the edits hold what the repair table stores (or were
  // cleared): set by every show, clear, quick search and record of this
  // tab, cleared by any edit of the five fields.
  bool ReparoGravado = true;
  // Clear while the program itself writes the edits.
  bool acompanhaEdicoes_ = true;
  // The case the edits were filled from; nothing after a clear.
  std::optional<comum::RegistroLido> lido_;
};
