// The one-time initialisation at the main window's first show.
#include <memory>
#include <utility>

#include "calculadoras/aba_calculadoras.h"
#include "comum/consultas.h"
#include "dados/modulo_de_dados.h"
#include "dados/programa.h"
#include "editor/editor.h"
#include "estoque/aba_estoque.h"
#include "formulario/formulario.h"
#include "os/aba_os.h"
#include "reparos/aba_reparos.h"
#include "semicondutores/aba_diodos.h"
#include "semicondutores/aba_transistores.h"
#include "sobre/pagina_sobre.h"
#include "velk/app/sql_texto.h"
#include "velk/scope_guard.h"
#include "velk/imaging/image.h"
#include "velk/trace.h"
#include "velk/ui/application.h"
#include "velk/ui/db_grid.h"
#include "velk/ui/image.h"
#include "velk/ui/std_controls.h"

using namespace velk::ui;

namespace {


// The package named by the current record of `tabela`, in both picture boxes.
void ExibeEncapsulamento(TModuloDeDados& dados, velk::db::Table& tabela, bool semBrancos,
                         semicondutores::Vista& vista) {
  std::string nome = tabela.FieldByName("Encapsulamento").AsString();
  if (semBrancos) nome = velk::app::SemBrancos(nome);
  vista.ExibeFigura(dados, semicondutores::Vista::Figura::Original, nome);
  vista.ExibeFigura(dados, semicondutores::Vista::Figura::Equivalente, nome);
}

}  // namespace

void TFormulario::InicializaSistema() {
  Screen.SetCursor(crHourGlass);
  // The hourglass goes back to the default cursor even when a step fails, so
  // a failed start-up does not leave the program looking busy for the rest of
  // the run.
  const auto espera = velk::OnScopeExit([] { Screen.SetCursor(crDefault); });
  // An editor not made yet takes these steps when it is.
  if (editor_) {
    editor_->AtualizaPosicaoCursor();
    editor_->TextoChange();
    editor_->AtualizaColar();
    editor_->PreparaRegua();
    editor_->TextoSelectionChange();
  }
  editorIniciado_ = true;
  EntraNaCadeiaDaAreaDeTransferencia();
  // A failing step leaves the flag set: the steps after it do not run and
  // the handlers that test the flag stay idle.
  if (!SistemaInicializando) return;
  TModuloDeDados& dados = *dados_;

  pastaDoEditor_ = DiretorioDoPrograma + "\\biblioteca";
  if (editor_) editor_->DefineDiretorioDeAbertura(pastaDoEditor_->c_str());
  for (semicondutores::Vista* vista :
       {&transistores_->VistaDaBusca(), &diodosR_->VistaDaBusca(), &diodosZ_->VistaDaBusca()})
    vista->SelecionaPercentuaisIniciais();
  // The calculators' page, made later, chooses them itself.
  if (calculadoras_) calculadoras_->SelecionaPrimeirasCores();
  coresIniciais_ = true;

  dados.AbreBancosDeDados();

  // From here on a picture that cannot be shown stops nothing: its boxes
  // stay empty and its error is told once (TModuloDeDados::ExibeImagem).
  dados.ExibeImagem("abertura", sobre_->ImagemAbertura, SemImagem::Mantem);
  // The calculators' pictures are read now (their errors belong to the
  // start-up) and wait for the page if it is not made yet.
  if (calculadoras_) {
    dados.ExibeImagem("cap_poli", calculadoras_->ImagemCapacitor, SemImagem::Mantem);
    dados.ExibeImagem("resistor", calculadoras_->ImagemResistor, SemImagem::Mantem);
  } else {
    for (auto [nome, figura] : {std::pair{"cap_poli", &figuraCapacitor_}, std::pair{"resistor", &figuraResistor_}}) {
      auto lida = std::make_unique<velk::imaging::Image>();
      if (dados.LeImagem(nome, *lida)) *figura = std::move(lida);
    }
    // The page may have been made while an error was told.
    EntregaFigurasDasCalculadoras();
  }

  // A repair page not made yet shows the current case when it is; the quick
  // search its maker would have run (written into the empty edit, so only a
  // maker that is not empty runs it) moves the table all the same.
  if (reparos_) {
    reparos_->PreencheDoRegistroAtual();
  } else if (const std::string fabricante = dados.TabelaBDR.FieldByName("Fabricante").AsString();
             !fabricante.empty()) {
    AbaReparos::BuscaRapidaNaTabela(dados.TabelaBDR, fabricante);
  }
  reparosPreparados_ = true;
  // A stock page not made yet is filled when it is.
  if (estoque_) estoque_->PreencheDoRegistroAtual();
  estoquePreenchido_ = true;
  // A service-order page not made yet takes these steps when it is; the
  // order table goes to its first order now all the same.
  if (os_) {
    os_->PreencheComponentes();
    os_->CarregaPrimeiraOS();
    os_->GeraHTMLOS();
  } else {
    dados.TabelaOS.First();
  }
  osPreparada_ = true;

  // The flags are set: each write runs that edit's quick search.
  transistores_->VistaDaBusca().EscreveBusca(dados.TabelaTransistores.FieldByName("Identificacao").AsString());
  diodosR_->VistaDaBusca().EscreveBusca(dados.TabelaDiodosR.FieldByName("Identificacao").AsString());
  diodosZ_->VistaDaBusca().EscreveBusca(dados.TabelaDiodosZ.FieldByName("Identificacao").AsString());
  if (reparos_) reparos_->BDRBuscaRapida->SetText(dados.TabelaBDR.FieldByName("Fabricante").AsString());

  transistores_->BuscaEquivalentesTransistores();
  diodosR_->BuscaEquivalentes();
  diodosZ_->BuscaEquivalentes();

  // Rectifiers take the package name as stored, as their scroll handler does.
  ExibeEncapsulamento(dados, dados.TabelaTransistores, true, transistores_->VistaDaBusca());
  ExibeEncapsulamento(dados, dados.TabelaDiodosR, false, diodosR_->VistaDaBusca());
  ExibeEncapsulamento(dados, dados.TabelaDiodosZ, true, diodosZ_->VistaDaBusca());

  // A second height makes each grid lay its rows out again now that the data
  // sets are open.
  for (const std::vector<DBGrid*>& grades :
       {transistores_->Grades(),
        diodosR_->Grades(),
        diodosZ_->Grades(),
        reparos_ ? std::vector<DBGrid*>{reparos_->DBGridBDR1} : std::vector<DBGrid*>{},
        estoque_ ? std::vector<DBGrid*>{estoque_->DBGridEst1, estoque_->DBGridEst2} : std::vector<DBGrid*>{},
        os_ ? std::vector<DBGrid*>{os_->DBGridOS1} : std::vector<DBGrid*>{}})
    comum::RedimensionaGrades(grades);

  if (editor_) editor_->PreparaPagina();
  paginaDoEditorPreparada_ = true;

  sobre_->MostraInformacoes(dados.TabelaTransistores.RecordCount(), dados.TabelaDiodosR.RecordCount(),
                            dados.TabelaDiodosZ.RecordCount(), dados.TabelaIntegrados.RecordCount());
  SistemaInicializando = false;
  AcompanhaOsArquivos();
  AdiantaAsOrdens();
  velk::Trace("inicio", "InicializaSistema fim");
}
