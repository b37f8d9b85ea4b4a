#pragma once
// TFormulario: velkapp's main window: its menu, its tabs and the start-up.
// Each tab's content and handlers belong to that area's own module, which
// builds into the sheets made here.
#include <memory>
#include <optional>
#include <string>

#include "velk/db/dataset.h"
#include "velk/ui/form.h"
#include "velk/ui/menu.h"
#include "velk/ui/page_control.h"
#include "velk/ui/timer.h"

class AbaCalculadoras;
class AbaDiodos;
class AbaEstoque;
class AbaIntegrados;
class AbaOS;
class AbaReferenciaCruzada;
class AbaReparos;
class AbaTransistores;
class Editor;
class PaginaSobre;
class TModuloDeDados;
namespace velk::imaging {
struct Image;
}

// Caption of the main window and title of every message box.
inline constexpr char kTituloDoPrograma[] = "Velk - Eletrônica";

class TFormulario : public velk::ui::Form {
 public:
  explicit TFormulario(velk::ui::Component* owner);
  ~TFormulario() override;
  const char* ClassName() const override { return "TFormulario"; }

  // ---- main menu (menu_principal.cpp) ----
  velk::ui::MainMenu* MainMenu1 = nullptr;
  velk::ui::MenuItem* Opcoes1 = nullptr;
  velk::ui::MenuItem* Legenda1 = nullptr;
  velk::ui::MenuItem* FazerBackupdosBancosdeDados1 = nullptr;
  velk::ui::MenuItem* RecuperarBackupdosBancosdeDados1 = nullptr;
  velk::ui::MenuItem* Verificaratualizacoes1 = nullptr;
  velk::ui::MenuItem* Encerrar1 = nullptr;
  velk::ui::MenuItem* Ajuda1 = nullptr;
  velk::ui::MenuItem* Conteudo1 = nullptr;
  velk::ui::MenuItem* Sobre1 = nullptr;

  // ---- tabs (abas.cpp) ----
  velk::ui::PageControl* PageControl1 = nullptr;
  velk::ui::TabSheet* TabSheet1_1 = nullptr;  // "Sobre..."
  velk::ui::TabSheet* TabSheet1_2 = nullptr;  // "Transistores"
  velk::ui::TabSheet* TabSheet1_3 = nullptr;  // "Diodos"
  velk::ui::TabSheet* TabSheet6 = nullptr;    // "CI's"
  velk::ui::TabSheet* TabSheet1_4 = nullptr;  // "Outros componentes"
  velk::ui::TabSheet* TabSheet1_5 = nullptr;  // "BDR"
  velk::ui::TabSheet* TabSheet1_6 = nullptr;  // "Textos técnicos"
  velk::ui::TabSheet* TabSheet1_7 = nullptr;  // "Estoque"
  velk::ui::TabSheet* TabSheet1_8 = nullptr;  // "Ordens de Serviço"
  velk::ui::TabSheet* Datasheets = nullptr;   // "Referência cruzada"

  // Transistores: "Bipolares" with "Folha 1" to "Folha 6" (made on the
  // page's first show, as the diodes' are: until then the start-up's
  // searches work on the data alone).
  velk::ui::PageControl* PageControl2 = nullptr;
  velk::ui::TabSheet* TabSheetBipolares = nullptr;
  velk::ui::PageControl* PageControl3 = nullptr;
  velk::ui::TabSheet* TabSheetTB[6] = {};
  // Diodos: rectifiers and Zeners, each with "Folha 1" and "Folha 2".
  velk::ui::PageControl* PageControl4 = nullptr;
  velk::ui::TabSheet* TabSheetDiodosR = nullptr;
  velk::ui::TabSheet* TabSheetDiodosZ = nullptr;
  velk::ui::PageControl* PageControl5 = nullptr;
  velk::ui::TabSheet* TabSheetDR[2] = {};
  velk::ui::PageControl* PageControl6 = nullptr;
  velk::ui::TabSheet* TabSheetDZ[2] = {};
  // BDR (made on the page's first show, as the stock's is).
  // Outros componentes: the colour-code calculators (made on the page's
  // first show, as the cross-reference's are).
  velk::ui::PageControl* PageControl7 = nullptr;
  velk::ui::TabSheet* TabSheetResistores = nullptr;
  velk::ui::TabSheet* TabSheetCapacitores = nullptr;
  // Estoque (made on the page's first show).
  velk::ui::PageControl* PageControl8 = nullptr;
  velk::ui::TabSheet* TabSheetEstVisualizar = nullptr;
  velk::ui::TabSheet* TabSheetEstEditar = nullptr;
  // Ordens de Serviço (made on the page's first show).
  velk::ui::PageControl* PageControl9 = nullptr;
  velk::ui::TabSheet* TabSheetOSPesquisa = nullptr;
  velk::ui::TabSheet* TabSheetOSNova = nullptr;
  // Referência cruzada (made on the page's first show).
  velk::ui::PageControl* PageControl10 = nullptr;
  velk::ui::TabSheet* TabSheetXRBusca = nullptr;
  velk::ui::TabSheet* TabSheetXREditar = nullptr;

  // Each area's content.
  PaginaSobre& Sobre() { return *sobre_; }
  AbaTransistores& Transistores() { return *transistores_; }
  AbaDiodos& DiodosR() { return *diodosR_; }
  AbaDiodos& DiodosZ() { return *diodosZ_; }
  AbaReparos& Reparos() {
    TabSheet1_5->MakeContent();
    return *reparos_;
  }
  AbaReferenciaCruzada& ReferenciaCruzada() {
    Datasheets->MakeContent();
    return *referenciaCruzada_;
  }
  AbaEstoque& Estoque() {
    TabSheet1_7->MakeContent();
    return *estoque_;
  }
  AbaOS& OS() {
    TabSheet1_8->MakeContent();
    return *os_;
  }
  AbaIntegrados& Integrados() {
    TabSheet6->MakeContent();
    return *integrados_;
  }
  AbaCalculadoras& Calculadoras() {
    TabSheet1_4->MakeContent();
    return *calculadoras_;
  }
  Editor& EditorDeTextos() {
    TabSheet1_6->MakeContent();
    return *editor_;
  }

  // Joins the window to the data module once both exist: every area takes
  // the module (its grids and bound controls their sources, its handlers
  // the module's events) and the data sets get the window's scroll
  // handlers (until either of the two is freed).
  void LigaAosDados(TModuloDeDados& dados);

  // ---- scroll handlers of the data module's data sets (rolagem.cpp) ----
  void TabelaTransistoresAfterScroll(velk::db::DataSet& DataSet);
  void TabelaDiodosRAfterScroll(velk::db::DataSet& DataSet);
  void TabelaDiodosZAfterScroll(velk::db::DataSet& DataSet);
  void PesquisarTransistoresAfterScroll(velk::db::DataSet& DataSet);
  void PesquisarDiodosRAfterScroll(velk::db::DataSet& DataSet);
  void PesquisarDiodosZAfterScroll(velk::db::DataSet& DataSet);
  void TabelaBDRAfterScroll(velk::db::DataSet& DataSet);
  void TabelaEstoqueAfterScroll(velk::db::DataSet& DataSet);
  void TabelaOSAfterScroll(velk::db::DataSet& DataSet);

  // ---- events of the window ----
  void FormCreate(velk::ui::Component* Sender);
  void FormShow(velk::ui::Component* Sender);
  void FormClose(velk::ui::Component* Sender, velk::ui::CloseAction& Action);
  void FormDestroy(velk::ui::Component* Sender);
  void FormResize(velk::ui::Component* Sender);
  void FormPaint(velk::ui::Component* Sender);
  void Encerrar1Click(velk::ui::Component* Sender);
  void Sobre1Click(velk::ui::Component* Sender);
  void Conteudo1Click(velk::ui::Component* Sender);
  void Verificaratualizacoes1Click(velk::ui::Component* Sender);
  void FazerBackupdosBancosdeDados1Click(velk::ui::Component* Sender);
  void RecuperarBackupdosBancosdeDados1Click(velk::ui::Component* Sender);
  void PageControl1Changing(velk::ui::Component* Sender, bool& AllowChange);
  void PageControl1Change(velk::ui::Component* Sender);

  // The one-time initialisation at the first show (inicializa_sistema.cpp).
  void InicializaSistema();

  // The clipboard viewer chain (area_de_transferencia.cpp): the main window
  // joins it at start-up and leaves it when destroyed; meanwhile it passes
  // the chain's messages on to the next viewer.
  void EntraNaCadeiaDaAreaDeTransferencia();
  void SaiDaCadeiaDaAreaDeTransferencia();
  HWND ProximoVisualizador = nullptr;

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Notification(velk::ui::Component* component, velk::ui::Operation operation) override;

 private:
  void CriaMenuPrincipal();
  void CriaAbas();
  void CriaAreas();
  // The pages made on their first show: their inner tabs, then their area,
  // joined to the data and brought to where the start-up left the others.
  void CriaAbasDosTransistores();
  void CriaAbasDosDiodos();
  void CriaAbasDosDiodosR();
  void CriaAbasDosDiodosZ();
  void CriaTransistores();
  void CriaDiodos();
  void CriaAbasDasCalculadoras();
  void CriaAbasDoEstoque();
  void CriaAbasDaOS();
  void CriaAbasDaReferenciaCruzada();
  void CriaCalculadoras();
  void CriaEstoque();
  void CriaOS();
  void CriaReferenciaCruzada();
  void CriaReparos();
  void CriaEditor();
  void CriaIntegrados();
  // The pictures the start-up read for the calculators, into their boxes
  // once these exist.
  void EntregaFigurasDasCalculadoras();
  bool MensagemDaCadeia(UINT message, WPARAM wParam, LPARAM lParam);
  void InstalaRolagens(TModuloDeDados& dados);
  // Before the window closes: the unsaved work of each area asked about;
  // false when the program is to stay open.
  bool ConfirmaDescartes();
  // From the end of the start-up on, the grids follow what other programs
  // and workbenches write to the tables' files (a look every second).
  void AcompanhaOsArquivos();
  // Reads the tables' key orders ahead while the program is idle
  // (TModuloDeDados::AdiantaAsOrdens).
  void AdiantaAsOrdens();
  void RemoveRolagens(TModuloDeDados& dados);

  std::unique_ptr<PaginaSobre> sobre_;
  std::unique_ptr<AbaTransistores> transistores_;
  std::unique_ptr<AbaDiodos> diodosR_;
  std::unique_ptr<AbaDiodos> diodosZ_;
  std::unique_ptr<AbaReparos> reparos_;
  std::unique_ptr<AbaReferenciaCruzada> referenciaCruzada_;
  std::unique_ptr<AbaEstoque> estoque_;
  std::unique_ptr<AbaOS> os_;
  std::unique_ptr<AbaIntegrados> integrados_;
  std::unique_ptr<AbaCalculadoras> calculadoras_;
  std::unique_ptr<Editor> editor_;
  // What the start-up did for the calculators before they were made: their
  // first colours chosen and their two pictures read.
  bool coresIniciais_ = false;
  std::unique_ptr<velk::imaging::Image> figuraCapacitor_;
  std::unique_ptr<velk::imaging::Image> figuraResistor_;
  // A backup or restore gave the cross-reference table back before its
  // page was made: the page shows every entry when it is.
  bool referenciaCruzadaLiberada_ = false;
  // The start-up filled the stock edits (or would have, had they been made).
  bool estoquePreenchido_ = false;
  // The same for the service orders: the quick search armed, the start-up's
  // steps done (the order table left on its first order), and the table
  // moved since, which the page's search tab would have shown.
  bool buscaRapidaOSAtiva_ = false;
  // The same for the repair cases: the quick search armed, and the
  // start-up's steps done (the page then shows the table's current case).
  bool buscaRapidaBDRAtiva_ = false;
  bool reparosPreparados_ = false;
  // What the start-up did for the editor before it was made (made on its
  // page's first show): its first steps, its opening folder, its page.
  bool editorIniciado_ = false;
  std::optional<std::string> pastaDoEditor_;
  bool paginaDoEditorPreparada_ = false;
  bool osPreparada_ = false;
  bool osRolou_ = false;
  bool naCadeia_ = false;
  TModuloDeDados* dados_ = nullptr;  // the data module joined by LigaAosDados, while it exists
  velk::ui::Timer* acompanhaArquivos_ = nullptr;
  velk::ui::Timer* adiantaOrdens_ = nullptr;
};

extern TFormulario* Formulario;
