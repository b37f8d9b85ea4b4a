#pragma once
// The tab "Estoque": the stock grids above both inner tabs; on "Visualizar"
// the search by quantity, the quick search by order number and printing;
// on "Editar" the edits of the current item with recording, clearing and
// deleting.
#include <optional>
#include <string>
#include <vector>

#include "comum/controles.h"
#include "comum/gravacao.h"
#include "velk/ui/db_grid.h"
#include "velk/ui/form.h"
#include "velk/ui/list_controls.h"
#include "velk/ui/page_control.h"
#include "velk/ui/std_controls.h"
#include "velk/ui/tool_bar.h"

class TModuloDeDados;

class AbaEstoque {
 public:
  // The grids go on the tab itself, the rest on the inner tabs.
  AbaEstoque(velk::ui::Form& form, velk::ui::TabSheet& aba, velk::ui::TabSheet& visualizar,
             velk::ui::TabSheet& editar);
  // The data module this tab works on from now on: the grids take their
  // sources, and the edits stay put while another area moves the stock
  // table.
  void LigaAosDados(TModuloDeDados& dados);

  velk::ui::DBGrid* DBGridEst1;
  velk::ui::DBGrid* DBGridEst2;
  // "Visualizar"
  velk::ui::DBGrid* DBGridEst3;
  velk::ui::RadioGroup* RGPesquisarEst;
  velk::ui::Edit* PesquisarQtdeEst;
  velk::ui::Button* PesquisarEstoque;
  velk::ui::Button* ImprimePesquisaEst;
  velk::ui::ToolBar* BarraEstoque;
  velk::ui::ToolButton* ImprimirEstoque;
  velk::ui::Edit* CopiasEstoque;
  velk::ui::Edit* PEstOrdem1;
  velk::ui::Button* BuscaEst;
  // "Editar"
  velk::ui::Edit* EstOrdem1;
  velk::ui::Edit* EstOrdem2;
  velk::ui::Edit* EstCodigo;
  velk::ui::Edit* EstNome;
  velk::ui::Edit* EstDescricao;
  velk::ui::Edit* EstEstoque;
  velk::ui::Edit* EstVenda;
  velk::ui::Edit* EstCusto;
  velk::ui::Edit* EstAcrescentar;
  velk::ui::Edit* EstRetirar;
  velk::ui::ComboBox* EstUnidade;
  velk::ui::ToolButton* GravarEstoque;
  velk::ui::ToolButton* LimparEstoque;
  velk::ui::ToolButton* ApagarEstoque;

  // Start-up: the current stock record into the edits.
  void PreencheDoRegistroAtual();
  // The stock table's current record into the "Editar" edits (run by its
  // scroll handler, the lookup and the quick search; idle during start-up
  // and while the program writes the edits).
  void ExibeEstoque();
  void LimpaEstoque();
  void BuscaRapidaEstoque();
  void PesquisaEstoque();
  // Records the item of the edits: its order number checked, the quantity
  // in stock plus what is added minus what is taken (never below zero),
  // replaced or appended in one post; then the stored item is shown.
  void GravaEstoque();
  // Deletes the item named by the order edits once the user confirms.
  void ApagaEstoque();
  // Before an item not recorded is dropped (closing the program): the
  // tabs' question; true when it may go (recorded, or No).
  bool AlteracoesPendentes() const { return Modificado(); }
  bool ConfirmaDescarte();
  // Print the whole stock table, or the search's result, as many copies as
  // "Cópias" says.
  void ImprimirEstoqueClick();
  void ImprimePesquisaEstClick();

 private:
  // The order number of the edits ("AB.123"), "" when it is not two letters
  // and one to five digits.
  std::string OrdemDasEdicoes() const;
  // The order edits changed by the user: the item with that number is
  // shown, or the other edits cleared for a new one.
  void EstOrdem1Change();
  // The stored data changed: the grids show it again and the data module
  // announces it (the service orders' part list follows).
  void EstoqueMudou();
  // Empties every edit but the order number.
  void LimpaDados();
  // The texts of the "Editar" edits, in a fixed order.
  std::vector<std::string> TextosDasEdicoes() const;
  // The edits hold what the user changed since the program last wrote them.
  bool Modificado() const { return TextosDasEdicoes() != escritos_; }
  // After a refused write: the item `ordem` as it is stored now, or the
  // edits of a new item when it is gone.
  void ExibeComoGravado(const std::string& ordem);

  TModuloDeDados* dados_ = nullptr;  // from LigaAosDados on
  // True while the program itself writes the "Editar" edits, or another
  // area moves the stock table: the edits are not filled from the table.
  bool EscrevendoEstoque = false;
  // What EscrevendoEstoque was before another area began to move the table.
  bool escrevendoAntesDaOutraArea_ = false;
  // Set by every key the letters, digits and order filters of this tab see,
  // accepted or not; cleared only by the order-number lookup.
  bool TeclaDigitada = false;
  // The item the edits were filled from; nothing for a new item.
  std::optional<comum::RegistroLido> lido_;
  // The edits' texts as the program last wrote them (shown, cleared).
  std::vector<std::string> escritos_;
};
