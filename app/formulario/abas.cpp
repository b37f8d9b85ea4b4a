// The tabs of the main window and the inner tabs of each area.
#include "formulario/formulario.h"

using namespace velk::ui;

namespace {

TabSheet* NovaAba(Form& form, PageControl* abas, const char* nome, const char* titulo) {
  auto* aba = new TabSheet(&form, abas);
  aba->SetName(nome);
  aba->SetCaption(titulo);
  return aba;
}

// A page control that fills `aba`.
PageControl* NovasAbas(Form& form, Control* aba, const char* nome) {
  auto* abas = new PageControl(&form, aba);
  abas->SetName(nome);
  abas->SetAlign(Align::Client);
  return abas;
}

}  // namespace

void TFormulario::CriaAbas() {
  PageControl1 = NovasAbas(*this, this, "PageControl1");
  PageControl1->SetHotTrack(true);
  PageControl1->OnChanging = [this](Component* sender, bool& allow) { PageControl1Changing(sender, allow); };

  TabSheet1_1 = NovaAba(*this, PageControl1, "TabSheet1_1", "Sobre...");
  TabSheet1_2 = NovaAba(*this, PageControl1, "TabSheet1_2", "Transistores");
  TabSheet1_3 = NovaAba(*this, PageControl1, "TabSheet1_3", "Diodos");
  TabSheet6 = NovaAba(*this, PageControl1, "TabSheet6", "CI's");
  TabSheet1_4 = NovaAba(*this, PageControl1, "TabSheet1_4", "Outros componentes");
  TabSheet1_5 = NovaAba(*this, PageControl1, "TabSheet1_5", "BDR");
  TabSheet1_6 = NovaAba(*this, PageControl1, "TabSheet1_6", "Textos técnicos");
  TabSheet1_7 = NovaAba(*this, PageControl1, "TabSheet1_7", "Estoque");
  TabSheet1_8 = NovaAba(*this, PageControl1, "TabSheet1_8", "Ordens de Serviço");
  Datasheets = NovaAba(*this, PageControl1, "Datasheets", "Referência cruzada");

  PageControl2 = NovasAbas(*this, TabSheet1_2, "PageControl2");
  TabSheetBipolares = NovaAba(*this, PageControl2, "TabSheetBipolares", "Bipolares");
  PageControl3 = NovasAbas(*this, TabSheetBipolares, "PageControl3");
  const char* folhasTB[6][2] = {{"TabSheetTB1", "Folha 1"}, {"TabSheetTB2", "Folha 2"}, {"TabSheetTB3", "Folha 3"},
                                {"TabSheetTB4", "Folha 4"}, {"TabSheetTB5", "Folha 5"}, {"TabSheetTB6", "Folha 6"}};
  for (int i = 0; i < 6; ++i) TabSheetTB[i] = NovaAba(*this, PageControl3, folhasTB[i][0], folhasTB[i][1]);

  PageControl4 = NovasAbas(*this, TabSheet1_3, "PageControl4");
  TabSheetDiodosR = NovaAba(*this, PageControl4, "TabSheetDiodosR", "Diodos retificadores");
  TabSheetDiodosZ = NovaAba(*this, PageControl4, "TabSheetDiodosZ", "Diodos zener");
  PageControl5 = NovasAbas(*this, TabSheetDiodosR, "PageControl5");
  TabSheetDR[0] = NovaAba(*this, PageControl5, "TabSheetDR1", "Folha 1");
  TabSheetDR[1] = NovaAba(*this, PageControl5, "TabSheetDR2", "Folha 2");
  PageControl6 = NovasAbas(*this, TabSheetDiodosZ, "PageControl6");
  TabSheetDZ[0] = NovaAba(*this, PageControl6, "TabSheetDZ1", "Folha 1");
  TabSheetDZ[1] = NovaAba(*this, PageControl6, "TabSheetDZ2", "Folha 2");

  PageControl7 = NovasAbas(*this, TabSheet1_4, "PageControl7");
  TabSheetResistores = NovaAba(*this, PageControl7, "TabSheetResistores", "Resistores");
  TabSheetCapacitores = NovaAba(*this, PageControl7, "TabSheetCapacitores", "Capacitores de poliéter");

  PageControl8 = NovasAbas(*this, TabSheet1_7, "PageControl8");
  TabSheetEstVisualizar = NovaAba(*this, PageControl8, "TabSheetEstVisualizar", "Visualizar");
  TabSheetEstEditar = NovaAba(*this, PageControl8, "TabSheetEstEditar", "Editar");

  PageControl9 = NovasAbas(*this, TabSheet1_8, "PageControl9");
  TabSheetOSPesquisa = NovaAba(*this, PageControl9, "TabSheetOSPesquisa", "Pesquisa");
  TabSheetOSNova = NovaAba(*this, PageControl9, "TabSheetOSNova", "Nova OS");

  PageControl10 = NovasAbas(*this, Datasheets, "PageControl10");
  TabSheetXRBusca = NovaAba(*this, PageControl10, "TabSheetXRBusca", "Busca de Equivalentes/Similares");
  TabSheetXREditar = NovaAba(*this, PageControl10, "TabSheetXREditar", "Editar banco de dados");

  PageControl1->SetActivePage(TabSheet1_1);
}
