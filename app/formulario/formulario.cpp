#include "formulario/formulario.h"

#include <windows.h>
#include <shellapi.h>

#include <functional>

#include "calculadoras/aba_calculadoras.h"
#include "dados/modulo_de_dados.h"
#include "dados/programa.h"
#include "editor/editor.h"
#include "estoque/aba_estoque.h"
#include "integrados/aba_integrados.h"
#include "os/aba_os.h"
#include "referencia_cruzada/aba_referencia_cruzada.h"
#include "reparos/aba_reparos.h"
#include "semicondutores/aba_diodos.h"
#include "semicondutores/aba_transistores.h"
#include "sobre/pagina_sobre.h"
#include "velk/imaging/image.h"
#include "velk/trace.h"
#include "velk/ui/application.h"
#include "velk/ui/font.h"
#include "velk/ui/shell.h"

using namespace velk::ui;

TFormulario* Formulario = nullptr;

TFormulario::TFormulario(Component* owner) : Form(owner) {
  SetName("Formulario");
  SetCaption(kTituloDoPrograma);
  SetWindowState(WindowState::Maximized);
  Font font;
  font.Name = "MS Sans Serif";
  font.Size = 8;
  SetFont(font);

  CriaMenuPrincipal();
  CriaAbas();
  CriaAreas();

  OnCreate = [this](Component* sender) { FormCreate(sender); };
  OnShow = [this](Component* sender) { FormShow(sender); };
  OnClose = [this](Component* sender, CloseAction& action) { FormClose(sender, action); };
  OnDestroy = [this](Component* sender) { FormDestroy(sender); };
  OnResize = [this](Component* sender) { FormResize(sender); };
  OnPaint = [this](Component* sender) { FormPaint(sender); };
}

// OnDestroy runs while this window is still whole.
TFormulario::~TFormulario() {
  DoDestroy();
  // The areas are freed before the window's controls: nothing the window
  // does while it is taken apart (sizing, painting, changing the page) may
  // reach them.
  OnResize = nullptr;
  OnPaint = nullptr;
  PageControl1->OnChange = nullptr;
  // Pages never opened stay unmade: nothing taken apart may make them.
  TabSheet1_2->SetContentMaker(nullptr);
  TabSheet1_3->SetContentMaker(nullptr);
  if (TabSheetDiodosZ) TabSheetDiodosZ->SetContentMaker(nullptr);
  TabSheet6->SetContentMaker(nullptr);
  TabSheet1_4->SetContentMaker(nullptr);
  TabSheet1_5->SetContentMaker(nullptr);
  TabSheet1_6->SetContentMaker(nullptr);
  TabSheet1_7->SetContentMaker(nullptr);
  TabSheet1_8->SetContentMaker(nullptr);
  Datasheets->SetContentMaker(nullptr);
  // The data module may outlive the window: its data sets call no handler
  // of a freed window and its events reach no freed area.
  if (dados_) {
    RemoveRolagens(*dados_);
    dados_->EsqueceAssinantes();
    dados_->RemoveFreeNotification(this);
  }
  if (Formulario == this) Formulario = nullptr;
}

void TFormulario::CriaAreas() {
  sobre_ = std::make_unique<PaginaSobre>(*this, *TabSheet1_1);
  // The semiconductor tabs exist from the start (the start-up searches
  // them); their controls are made with their pages.
  transistores_ = std::make_unique<AbaTransistores>(*this);
  diodosR_ = std::make_unique<AbaDiodos>(AbaDiodos::Tipo::Retificadores, *this);
  diodosZ_ = std::make_unique<AbaDiodos>(AbaDiodos::Tipo::Zener, *this);
  PageControl1->OnChange = [this](Component* sender) { PageControl1Change(sender); };
  // Pages that the start-up leaves alone cost no windows until the user
  // opens them (or the probe names one of their controls).
  TabSheet1_2->SetContentMaker([this] { CriaTransistores(); });
  TabSheet1_3->SetContentMaker([this] { CriaDiodos(); });
  TabSheet6->SetContentMaker([this] { CriaIntegrados(); });
  TabSheet1_4->SetContentMaker([this] { CriaCalculadoras(); });
  TabSheet1_5->SetContentMaker([this] { CriaReparos(); });
  TabSheet1_6->SetContentMaker([this] { CriaEditor(); });
  TabSheet1_7->SetContentMaker([this] { CriaEstoque(); });
  TabSheet1_8->SetContentMaker([this] { CriaOS(); });
  Datasheets->SetContentMaker([this] { CriaReferenciaCruzada(); });
}

void TFormulario::CriaEstoque() {
  CriaAbasDoEstoque();
  estoque_ = std::make_unique<AbaEstoque>(*this, *TabSheet1_7, *TabSheetEstVisualizar, *TabSheetEstEditar);
  if (!dados_) return;
  estoque_->LigaAosDados(*dados_);
  if (estoquePreenchido_ && dados_->TabelaEstoque.Active()) estoque_->PreencheDoRegistroAtual();
}

void TFormulario::CriaTransistores() {
  CriaAbasDosTransistores();
  transistores_->CriaControles(*TabSheetBipolares, TabSheetTB);
}

void TFormulario::CriaDiodos() {
  CriaAbasDosDiodos();
  // The rectifiers' sheet is the active one; the Zeners' waits for its show.
  CriaAbasDosDiodosR();
  diodosR_->CriaControles(*TabSheetDiodosR, TabSheetDR);
  TabSheetDiodosZ->SetContentMaker([this] {
    CriaAbasDosDiodosZ();
    diodosZ_->CriaControles(*TabSheetDiodosZ, TabSheetDZ);
  });
}

void TFormulario::CriaIntegrados() {
  integrados_ = std::make_unique<AbaIntegrados>(*this, *TabSheet6);
  if (dados_) integrados_->LigaAosDados(*dados_);
}

void TFormulario::CriaEditor() {
  editor_ = std::make_unique<Editor>(*this, *TabSheet1_6);
  // The steps the window's creation and the start-up took for it, in their
  // order, as far as the start-up got.
  editor_->DefineNomeDoDocumento();
  if (editorIniciado_) {
    editor_->AtualizaPosicaoCursor();
    editor_->TextoChange();
    editor_->AtualizaColar();
    editor_->PreparaRegua();
    editor_->TextoSelectionChange();
  }
  if (pastaDoEditor_) editor_->DefineDiretorioDeAbertura(pastaDoEditor_->c_str());
  if (paginaDoEditorPreparada_) editor_->PreparaPagina();
}

void TFormulario::CriaReparos() {
  reparos_ = std::make_unique<AbaReparos>(*this, *TabSheet1_5);
  if (buscaRapidaBDRAtiva_) reparos_->AtivaBuscaRapida();
  if (!dados_) return;
  reparos_->LigaAosDados(*dados_);
  // The case the start-up (and any move since) left current, as the page's
  // scroll handler would have shown it.
  if (reparosPreparados_) reparos_->ExibeReparo();
}

void TFormulario::CriaCalculadoras() {
  CriaAbasDasCalculadoras();
  calculadoras_ = std::make_unique<AbaCalculadoras>(*this, *TabSheetResistores, *TabSheetCapacitores);
  if (coresIniciais_) calculadoras_->SelecionaPrimeirasCores();
  EntregaFigurasDasCalculadoras();
}

void TFormulario::EntregaFigurasDasCalculadoras() {
  if (!calculadoras_) return;
  if (figuraCapacitor_) calculadoras_->ImagemCapacitor->SetPicture(std::move(*figuraCapacitor_));
  if (figuraResistor_) calculadoras_->ImagemResistor->SetPicture(std::move(*figuraResistor_));
  figuraCapacitor_.reset();
  figuraResistor_.reset();
}

void TFormulario::CriaOS() {
  CriaAbasDaOS();
  os_ = std::make_unique<AbaOS>(*this, *TabSheetOSPesquisa, *TabSheetOSNova, *PageControl9);
  if (buscaRapidaOSAtiva_) os_->AtivaBuscaRapida();
  if (!dados_) return;
  os_->LigaAosDados(*dados_);
  if (!osPreparada_) return;  // the start-up prepares it
  os_->PreencheComponentes();
  // A table moved after the start-up shows its order, as the search tab did
  // on every move; else the start-up's first order, still the current one.
  if (osRolou_) {
    os_->ExibeOS();
  } else {
    if (dados_->TabelaOS.Active()) os_->PreencheDaOSAtual();
    os_->GeraHTMLOS();
  }
}

void TFormulario::CriaReferenciaCruzada() {
  CriaAbasDaReferenciaCruzada();
  referenciaCruzada_ =
      std::make_unique<AbaReferenciaCruzada>(*this, *Datasheets, *PageControl10, *TabSheetXRBusca, *TabSheetXREditar);
  if (!dados_) return;
  referenciaCruzada_->LigaAosDados(*dados_);
  if (referenciaCruzadaLiberada_) {
    referenciaCruzadaLiberada_ = false;
    referenciaCruzada_->ExibeTodosXRef();
  }
}

void TFormulario::LigaAosDados(TModuloDeDados& dados) {
  dados_ = &dados;
  dados.FreeNotification(this);
  InstalaRolagens(dados);
  transistores_->LigaAosDados(dados);
  diodosR_->LigaAosDados(dados);
  diodosZ_->LigaAosDados(dados);
  if (reparos_) reparos_->LigaAosDados(dados);
  if (referenciaCruzada_) referenciaCruzada_->LigaAosDados(dados);
  // Until its page is made, the cross-reference's page only notes that the
  // table was given back.
  dados.ReferenciaCruzadaLiberada.Assina([this] {
    if (!referenciaCruzada_) referenciaCruzadaLiberada_ = true;
  });
  if (estoque_) estoque_->LigaAosDados(dados);
  // Another area about to move the stock table, whose edits must then stay
  // as they are: from here on the stock page follows the moves itself, so
  // it is made now (its own handler hears this same event).
  dados.EstoqueMovidoPorOutraArea.Assina([this](bool movendo) {
    if (movendo && !estoque_) TabSheet1_7->MakeContent();
  });
  if (os_) os_->LigaAosDados(dados);
  if (integrados_) integrados_->LigaAosDados(dados);
}

void TFormulario::Notification(Component* component, Operation operation) {
  Form::Notification(component, operation);
  if (operation == Operation::Remove && component == dados_) dados_ = nullptr;
}

void TFormulario::FormCreate(Component*) {
  transistores_->AtivaBuscaRapida();
  diodosR_->AtivaBuscaRapida();
  diodosZ_->AtivaBuscaRapida();
  if (reparos_) reparos_->AtivaBuscaRapida();
  buscaRapidaBDRAtiva_ = true;
  if (os_) os_->AtivaBuscaRapida();
  buscaRapidaOSAtiva_ = true;
  DiretorioDoPrograma = DiretorioCorrente();
  if (editor_) editor_->DefineNomeDoDocumento();
  SistemaInicializando = true;
  sobre_->DefineAvisos();
  sobre_->DefineVersoes();
  // Lets the window be made and painted before the start-up runs.
  Application.ProcessMessages();
}

void TFormulario::FormShow(Component*) {
  // Later shows (after a restore) run nothing.
  if (!SistemaInicializando) return;
  Application.ProcessMessages();
  InicializaSistema();
}

void TFormulario::FormClose(Component*, CloseAction& Action) {
  if (!ConfirmaDescartes()) {
    Action = CloseAction::None;
    return;
  }
  Action = CloseAction::Free;
  if (dados_) dados_->FechaConjuntosDeDados();
}

// Each area holding work not recorded is shown and asked about, in the
// order of the tabs; the first Cancel (or a recording that did not happen)
// keeps the program open there. Pages never made hold nothing.
bool TFormulario::ConfirmaDescartes() {
  const struct {
    TabSheet* aba;
    bool pendente;
    std::function<bool()> confirma;
  } areas[] = {
      {TabSheet1_5, reparos_ && reparos_->AlteracoesPendentes(), [this] { return reparos_->ConfirmaDescarte(); }},
      {TabSheet1_6, editor_ && !editor_->TextoGravado, [this] { return editor_->ConfirmaDescarte(false); }},
      {TabSheet1_7, estoque_ && estoque_->AlteracoesPendentes(), [this] { return estoque_->ConfirmaDescarte(); }},
      {TabSheet1_8, os_ && os_->AlteracoesPendentes(), [this] { return os_->ConfirmaDescarte(); }},
  };
  for (const auto& area : areas) {
    if (!area.pendente) continue;
    PageControl1->SetActivePage(area.aba);
    if (!area.confirma()) return false;
  }
  return true;
}

void TFormulario::AcompanhaOsArquivos() {
  if (acompanhaArquivos_) return;
  acompanhaArquivos_ = new Timer(this);
  acompanhaArquivos_->SetInterval(1000);
  acompanhaArquivos_->OnTimer = [this](Component*) {
    if (dados_) dados_->SegueOsArquivos();
  };
}

void TFormulario::AdiantaAsOrdens() {
  if (adiantaOrdens_) return;
  // WM_TIMER comes only when no other message waits; then slices follow one
  // another until a message arrives (the user's input waits at most one
  // slice: 4,096 rows, about 3 ms under Wine) or the time of a tick is up. At rest the
  // tables are looked at once a second: one read again after another
  // program wrote to it knows its first rows only.
  constexpr unsigned kEmTrabalho = 10, kEmRepouso = 1000;
  constexpr DWORD kMsPorVez = 30;
  constexpr std::size_t kLinhasPorVez = 4096;
  adiantaOrdens_ = new Timer(this);
  adiantaOrdens_->SetInterval(kEmTrabalho);
  adiantaOrdens_->OnTimer = [this](Component*) {
    const DWORD inicio = GetTickCount();
    bool falta = false;
    while (dados_ && (falta = dados_->AdiantaAsOrdens(kLinhasPorVez)) &&
           HIWORD(GetQueueStatus(QS_ALLINPUT & ~QS_TIMER)) == 0 && GetTickCount() - inicio < kMsPorVez) {
    }
    const unsigned intervalo = falta ? kEmTrabalho : kEmRepouso;
    if (adiantaOrdens_->Interval() == intervalo) return;
    if (!falta) velk::Trace("ordens", "adiantadas");
    adiantaOrdens_->SetInterval(intervalo);
  };
}

void TFormulario::FormDestroy(Component*) { SaiDaCadeiaDaAreaDeTransferencia(); }

// The editor's text area follows the window's size.
void TFormulario::FormResize(Component*) {
  if (!editor_) return;  // sized while the window is being built
  editor_->AjustaAreaDeEdicao();
  editor_->TextoSelectionChange();
}

void TFormulario::FormPaint(Component*) {
  if (editor_) editor_->AjustaAreaDeEdicao();
}

void TFormulario::Encerrar1Click(Component*) { Close(); }

void TFormulario::Sobre1Click(Component*) { PageControl1->SetActivePage(TabSheet1_1); }

void TFormulario::Conteudo1Click(Component*) {
  // Nothing is reported when the shell cannot open the page.
  ShellRequest pagina;
  pagina.owner = Handle();
  pagina.verb.clear();  // the page's default action, whatever it is
  pagina.file = "visao_geral.html";
  pagina.folder = DiretorioDoPrograma + "\\Help";
  pagina.show = SW_SHOWMAXIMIZED;
  ShellOpen(pagina);
}

void TFormulario::PageControl1Changing(Component*, bool& AllowChange) { AllowChange = true; }

void TFormulario::PageControl1Change(Component*) {
  if (PageControl1->ActivePage() == TabSheet1_6) editor_->AbaAtivada();
}
