#include "formulario/formulario.h"

#include <windows.h>
#include <shellapi.h>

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
  transistores_ = std::make_unique<AbaTransistores>(*this, *TabSheetBipolares, TabSheetTB);
  diodosR_ = std::make_unique<AbaDiodos>(AbaDiodos::Tipo::Retificadores, *this, *TabSheetDiodosR, TabSheetDR);
  diodosZ_ = std::make_unique<AbaDiodos>(AbaDiodos::Tipo::Zener, *this, *TabSheetDiodosZ, TabSheetDZ);
  integrados_ = std::make_unique<AbaIntegrados>(*this, *TabSheet6);
  calculadoras_ = std::make_unique<AbaCalculadoras>(*this, *TabSheetResistores, *TabSheetCapacitores);
  reparos_ = std::make_unique<AbaReparos>(*this, *TabSheet1_5);
  referenciaCruzada_ =
      std::make_unique<AbaReferenciaCruzada>(*this, *Datasheets, *PageControl10, *TabSheetXRBusca, *TabSheetXREditar);
  estoque_ = std::make_unique<AbaEstoque>(*this, *TabSheet1_7, *TabSheetEstVisualizar, *TabSheetEstEditar);
  os_ = std::make_unique<AbaOS>(*this, *TabSheetOSPesquisa, *TabSheetOSNova, *PageControl9);
  editor_ = std::make_unique<Editor>(*this, *TabSheet1_6);
  PageControl1->OnChange = [this](Component* sender) { PageControl1Change(sender); };
}

void TFormulario::LigaAosDados(TModuloDeDados& dados) {
  dados_ = &dados;
  dados.FreeNotification(this);
  InstalaRolagens(dados);
  transistores_->LigaAosDados(dados);
  diodosR_->LigaAosDados(dados);
  diodosZ_->LigaAosDados(dados);
  reparos_->LigaAosDados(dados);
  referenciaCruzada_->LigaAosDados(dados);
  estoque_->LigaAosDados(dados);
  os_->LigaAosDados(dados);
  integrados_->LigaAosDados(dados);
}

void TFormulario::Notification(Component* component, Operation operation) {
  Form::Notification(component, operation);
  if (operation == Operation::Remove && component == dados_) dados_ = nullptr;
}

void TFormulario::FormCreate(Component*) {
  transistores_->AtivaBuscaRapida();
  diodosR_->AtivaBuscaRapida();
  diodosZ_->AtivaBuscaRapida();
  reparos_->AtivaBuscaRapida();
  os_->AtivaBuscaRapida();
  DiretorioDoPrograma = DiretorioCorrente();
  editor_->DefineNomeDoDocumento();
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
  Action = CloseAction::Free;
  if (dados_) dados_->FechaConjuntosDeDados();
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
