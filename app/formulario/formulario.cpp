#include "formulario/formulario.h"

#include <windows.h>
#include <shellapi.h>

#include "formulario/etapas_das_areas.h"
#include "main/globais.h"
#include "sobre/pagina_sobre.h"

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
  sobre_ = std::make_unique<PaginaSobre>(*this, *TabSheet1_1);

  OnCreate = [this](Component* sender) { FormCreate(sender); };
  OnShow = [this](Component* sender) { FormShow(sender); };
  OnClose = [this](Component* sender, CloseAction& action) { FormClose(sender, action); };
  OnDestroy = [this](Component* sender) { FormDestroy(sender); };
}

// OnDestroy runs while this window is still whole.
TFormulario::~TFormulario() { DoDestroy(); }

void TFormulario::FormCreate(Component*) {
  TBBuscaRapidaAtiva = true;
  DRBuscaRapidaAtiva = true;
  DZBuscaRapidaAtiva = true;
  BDRBuscaRapidaAtiva = true;
  BuscaRapidaOSAtiva = true;
  DiretorioDoPrograma = DiretorioCorrente();
  etapas::DefineNomeDoDocumento();
  SistemaInicializando = true;
  sobre_->DefineAvisos();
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
  etapas::FechaConjuntosDeDados();
}

void TFormulario::FormDestroy(Component*) { etapas::SaiDaCadeiaDaAreaDeTransferencia(); }

void TFormulario::Encerrar1Click(Component*) { Close(); }

void TFormulario::Sobre1Click(Component*) { PageControl1->SetActivePage(TabSheet1_1); }

void TFormulario::Conteudo1Click(Component*) {
  // Nothing is reported when the shell cannot open the page.
  std::string folder = DiretorioDoPrograma + "\\Help";
  ShellExecuteA(Handle(), "open", "visao_geral.html", nullptr, folder.c_str(), SW_SHOWMAXIMIZED);
}

void TFormulario::PageControl1Changing(Component*, bool& AllowChange) { AllowChange = true; }
