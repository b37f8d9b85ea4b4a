#pragma once
// The tab "Ordens de Serviço": the order table's grid on "Pesquisa" and, on
// "Nova OS", the labour, the part combo and the three hidden lists of the
// order's items (parts, quantities, prices: line k of each is item k).
#include "comum/controles.h"

class TModuloDeDados;

class AbaOS {
 public:
  AbaOS(velk::ui::Form& form, velk::ui::TabSheet& pesquisa, velk::ui::TabSheet& nova);
  void LigaAosDados(TModuloDeDados& dados);

  velk::ui::DBGrid* DBGridOS1;
  velk::ui::Edit* MaoDeObraOS;
  velk::ui::ComboBox* CBComponenteOS;
  velk::ui::Memo* ComponentesOS;
  velk::ui::Memo* QuantidadesOS;
  velk::ui::Memo* PrecosOS;

  // Start-up: every stock code into the part combo, the stock table back on
  // its first record.
  void PreencheComponentes(TModuloDeDados& dados);
  // The part combo's list made again from the stock codes (after a restore
  // added stock items); the stock table back on its first record.
  void ReconstroiComponentes(TModuloDeDados& dados);
  // Start-up: the first order's labour and item lists.
  void CarregaPrimeiraOS(TModuloDeDados& dados);
  // The order sheet. Comes with the HTML viewer.
  void GeraHTMLOS();
  // Run by the order table's scroll handler. Comes with the service orders.
  void ExibeOS();
};
