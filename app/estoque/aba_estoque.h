#pragma once
// The tab "Estoque": the stock grids above both inner tabs and, on
// "Editar", the edits of the current item.
#include "comum/controles.h"

class TModuloDeDados;

class AbaEstoque {
 public:
  // The grids go on the tab itself, the edits on its inner tab "Editar".
  AbaEstoque(velk::ui::Form& form, velk::ui::TabSheet& aba, velk::ui::TabSheet& editar);
  void LigaAosDados(TModuloDeDados& dados);

  velk::ui::DBGrid* DBGridEst1;
  velk::ui::DBGrid* DBGridEst2;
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

  // Start-up: the current stock record into the edits.
  void PreencheDoRegistroAtual(TModuloDeDados& dados);
  // Run by the stock table's scroll handler. Comes with the stock area.
  void ExibeEstoque();
};
