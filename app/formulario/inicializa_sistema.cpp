// The one-time initialisation at the main window's first show.
#include "formulario/etapas_das_areas.h"
#include "formulario/formulario.h"
#include "main/globais.h"
#include "sobre/pagina_sobre.h"

using namespace velk::ui;

namespace {

// The hourglass goes back to the default cursor even when a step fails, so a
// failed start-up does not leave the program looking busy for the rest of
// the run.
class CursorDeEspera {
 public:
  CursorDeEspera() { Screen.SetCursor(crHourGlass); }
  ~CursorDeEspera() { Screen.SetCursor(crDefault); }
};

}  // namespace

void TFormulario::InicializaSistema() {
  CursorDeEspera espera;
  etapas::PreparaEditor();
  etapas::EntraNaCadeiaDaAreaDeTransferencia();
  // A failing step leaves the flag set: the steps after it do not run and
  // the handlers that test the flag stay idle.
  if (!SistemaInicializando) return;
  etapas::DefineDiretorioDoEditor();
  etapas::SelecionaPrimeirosItensDosCombos();
  etapas::AbreBancosDeDados();
  etapas::ExibeImagensFixas();
  etapas::PreencheReparo();
  etapas::PreencheEstoque();
  etapas::PreencheComponentesOS();
  etapas::CarregaPrimeiraOS();
  etapas::GeraFolhaDaOS();
  etapas::PreencheBuscasRapidas();
  etapas::PesquisaEquivalentes();
  etapas::ExibeEncapsulamentos();
  etapas::RedimensionaGrades();
  etapas::PreparaPaginaDoEditor();
  sobre_->MostraInformacoes();
  SistemaInicializando = false;
}
