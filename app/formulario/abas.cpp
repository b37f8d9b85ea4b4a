// The tabs of the main window and the inner tabs of each area.
#include "formulario/formulario.h"

#include <string>

using namespace velk::ui;

namespace {

// The sheet is made with the form and the given page control, then named and titled; the caller
// stores the returned pointer.
TabSheet* NovaAba(Form& form, PageControl* abas, const std::string& nome, const std::string& titulo) {
  auto* aba = new TabSheet(&form, abas);
  aba->SetName(nome);
  aba->SetCaption(titulo);
  return aba;
}

// A sheet to make: where its pointer goes, its name and its caption.
struct Folha {
  // The address of one of the window's own sheet pointers, such as &TabSheet1_7, which NovasAbas
  // fills with the new sheet.
  TabSheet** aba;
  const char* nome;
  const char* titulo;
};

// A page control named `nome` that fills `pai`, with its sheets in order.
PageControl* NovasAbas(Form& form, Control* pai, const char* nome, std::initializer_list<Folha> folhas) {
  auto* abas = new PageControl(&form, pai);
  abas->SetName(nome);
  abas->SetAlign(Align::Client);
  // Sheets are made in the list's order; an empty list, as NovasFolhas passes, leaves a page
  // control with no sheets.
  for (const Folha& f : folhas) *f.aba = NovaAba(form, abas, f.nome, f.titulo);
  return abas;
}

// A page control whose sheets are "Folha 1" to "Folha N", named `prefixo`
// and their number.
template <size_t N>
PageControl* NovasFolhas(Form& form, Control* pai, const char* nome, TabSheet* (&folhas)[N], const char* prefixo) {
  // The bare page control first; the numbered sheets are then added to it.
  PageControl* abas = NovasAbas(form, pai, nome, {});
  // N is the size of the member array, so the count of sheets follows its declaration; with
  // prefixo "TabSheetDR" and i = 0, the first sheet is named "TabSheetDR1" and titled "Folha 1".
  for (size_t i = 0; i < N; ++i)
    folhas[i] = NovaAba(form, abas, prefixo + std::to_string(i + 1), "Folha " + std::to_string(i + 1));
  return abas;
}

}  // namespace

void TFormulario::CriaAbas() {
  // Each pointer in the list is set here, so every later step that uses TabSheet1_2 to
  // TabSheet1_8, TabSheet6 or Datasheets needs this call to have run first.
  PageControl1 = NovasAbas(*this, this, "PageControl1",
                           {{&TabSheet1_1, "TabSheet1_1", "Sobre..."},
                            {&TabSheet1_2, "TabSheet1_2", "Transistores"},
                            {&TabSheet1_3, "TabSheet1_3", "Diodos"},
                            {&TabSheet6, "TabSheet6", "CI's"},
                            {&TabSheet1_4, "TabSheet1_4", "Outros componentes"},
                            {&TabSheet1_5, "TabSheet1_5", "BDR"},
                            {&TabSheet1_6, "TabSheet1_6", "Textos técnicos"},
                            {&TabSheet1_7, "TabSheet1_7", "Estoque"},
                            {&TabSheet1_8, "TabSheet1_8", "Ordens de Serviço"},
                            {&Datasheets, "Datasheets", "Referência cruzada"}});
  PageControl1->SetHotTrack(true);
  // Every change is allowed, since PageControl1Changing sets allow to true.
  PageControl1->OnChanging = [this](Component* sender, bool& allow) { PageControl1Changing(sender, allow); };

  // "Sobre..." is the page shown first.
  PageControl1->SetActivePage(TabSheet1_1);
}

// The inner tabs of the pages made on their first show (CriaAreas).
void TFormulario::CriaAbasDosTransistores() {
  PageControl2 = NovasAbas(*this, TabSheet1_2, "PageControl2", {{&TabSheetBipolares, "TabSheetBipolares", "Bipolares"}});
  // The numbered sheets sit inside the one "Bipolares" sheet, not directly on the "Transistores"
  // page.
  PageControl3 = NovasFolhas(*this, TabSheetBipolares, "PageControl3", TabSheetTB, "TabSheetTB");
}

void TFormulario::CriaAbasDosDiodos() {
  PageControl4 = NovasAbas(*this, TabSheet1_3, "PageControl4",
                           {{&TabSheetDiodosR, "TabSheetDiodosR", "Diodos retificadores"},
                            {&TabSheetDiodosZ, "TabSheetDiodosZ", "Diodos zener"}});
}

void TFormulario::CriaAbasDosDiodosR() {
  PageControl5 = NovasFolhas(*this, TabSheetDiodosR, "PageControl5", TabSheetDR, "TabSheetDR");
}

// CriaDiodos calls this only when the Zener sheet is first shown, so the TabSheetDZ pointers stay
// unset until then.
void TFormulario::CriaAbasDosDiodosZ() {
  PageControl6 = NovasFolhas(*this, TabSheetDiodosZ, "PageControl6", TabSheetDZ, "TabSheetDZ");
}

void TFormulario::CriaAbasDasCalculadoras() {
  PageControl7 = NovasAbas(*this, TabSheet1_4, "PageControl7",
                           {{&TabSheetResistores, "TabSheetResistores", "Resistores"},
                            {&TabSheetCapacitores, "TabSheetCapacitores", "Capacitores de poliéter"}});
}

// CriaEstoque calls this before it builds AbaEstoque, which receives both inner sheets.
void TFormulario::CriaAbasDoEstoque() {
  PageControl8 = NovasAbas(*this, TabSheet1_7, "PageControl8",
                           {{&TabSheetEstVisualizar, "TabSheetEstVisualizar", "Visualizar"},
                            {&TabSheetEstEditar, "TabSheetEstEditar", "Editar"}});
}

void TFormulario::CriaAbasDaOS() {
  // AbaOS receives PageControl9 itself, as well as its two sheets.
  PageControl9 = NovasAbas(*this, TabSheet1_8, "PageControl9",
                           {{&TabSheetOSPesquisa, "TabSheetOSPesquisa", "Pesquisa"},
                            {&TabSheetOSNova, "TabSheetOSNova", "Nova OS"}});
}

void TFormulario::CriaAbasDaReferenciaCruzada() {
  PageControl10 = NovasAbas(*this, Datasheets, "PageControl10",
                            {{&TabSheetXRBusca, "TabSheetXRBusca", "Busca de Equivalentes/Similares"},
                             {&TabSheetXREditar, "TabSheetXREditar", "Editar banco de dados"}});
}
