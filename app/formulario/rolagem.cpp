// The scroll handlers of the data module's data sets: the main window
// installs them when it joins the data module, so the module holds no
// pointer to the window. After the current record of a data set changes they
// keep the package pictures, the quick-search edits and the areas' forms in
// step with it.
#include <exception>
#include <vector>

#include "dados/modulo_de_dados.h"
#include "dados/programa.h"
#include "estoque/aba_estoque.h"
#include "formulario/formulario.h"
#include "os/aba_os.h"
#include "reparos/aba_reparos.h"
#include "semicondutores/aba_diodos.h"
#include "semicondutores/aba_transistores.h"
#include "velk/app/sql_texto.h"
#include "velk/ui/image.h"

using namespace velk;
using namespace velk::ui;

namespace {

std::string Encapsulamento(db::DataSet& dados, bool semBrancos) {
  std::string nome = dados.FieldByName("Encapsulamento").AsString();
  return semBrancos ? app::SemBrancos(nome) : nome;
}

// The table's part became the reference part: its equivalents are gone, its
// package shows, and its identification goes into the quick search without
// running it (the area's MostraNaBuscaRapida). A picture that cannot be
// shown does not keep the rest from happening; its error is raised once, at
// the end.
template <class Aba>
void TabelaDeSemicondutoresRolou(TModuloDeDados& dados, db::DataSet& tabela, db::Query& consulta, Aba& aba,
                                 bool semBrancos) {
  if (consulta.Active()) consulta.Close();
  semicondutores::Vista& vista = aba.VistaDaBusca();
  vista.LimpaFigura(semicondutores::Vista::Figura::Equivalente);
  if (SistemaInicializando) return;
  std::exception_ptr erro;
  try {
    vista.ExibeFigura(dados, semicondutores::Vista::Figura::Original, Encapsulamento(tabela, semBrancos));
  } catch (...) {
    erro = std::current_exception();
  }
  aba.MostraNaBuscaRapida();
  if (erro) std::rethrow_exception(erro);
}

void ConsultaDeSemicondutoresRolou(TModuloDeDados& dados, db::DataSet& consulta, semicondutores::Vista& vista,
                                   bool semBrancos) {
  if (SistemaInicializando) return;
  vista.ExibeFigura(dados, semicondutores::Vista::Figura::Equivalente, Encapsulamento(consulta, semBrancos));
}

// Each data set of the data module with a scroll handler, and its handler.
struct Rolagem {
  db::DataSet* dados;
  void (TFormulario::*handler)(db::DataSet&);
};

std::vector<Rolagem> Rolagens(TModuloDeDados& d) {
  return {{&d.TabelaTransistores, &TFormulario::TabelaTransistoresAfterScroll},
          {&d.TabelaDiodosR, &TFormulario::TabelaDiodosRAfterScroll},
          {&d.TabelaDiodosZ, &TFormulario::TabelaDiodosZAfterScroll},
          {&d.PesquisarTransistores, &TFormulario::PesquisarTransistoresAfterScroll},
          {&d.PesquisarDiodosR, &TFormulario::PesquisarDiodosRAfterScroll},
          {&d.PesquisarDiodosZ, &TFormulario::PesquisarDiodosZAfterScroll},
          {&d.TabelaBDR, &TFormulario::TabelaBDRAfterScroll},
          {&d.TabelaEstoque, &TFormulario::TabelaEstoqueAfterScroll},
          {&d.TabelaOS, &TFormulario::TabelaOSAfterScroll}};
}

}  // namespace

void TFormulario::InstalaRolagens(TModuloDeDados& dados) {
  for (const Rolagem& r : Rolagens(dados))
    r.dados->SetAfterScroll([this, handler = r.handler](db::DataSet& d) { (this->*handler)(d); });
}

void TFormulario::RemoveRolagens(TModuloDeDados& dados) {
  for (const Rolagem& r : Rolagens(dados)) r.dados->SetAfterScroll(nullptr);
}

void TFormulario::TabelaTransistoresAfterScroll(db::DataSet& DataSet) {
  AbaTransistores& aba = Transistores();
  TabelaDeSemicondutoresRolou(*dados_, DataSet, dados_->PesquisarTransistores, aba, true);
}

void TFormulario::TabelaDiodosRAfterScroll(db::DataSet& DataSet) {
  AbaDiodos& aba = DiodosR();
  // Rectifiers look their package up as stored, trailing blanks included.
  TabelaDeSemicondutoresRolou(*dados_, DataSet, dados_->PesquisarDiodosR, aba, false);
}

void TFormulario::TabelaDiodosZAfterScroll(db::DataSet& DataSet) {
  AbaDiodos& aba = DiodosZ();
  TabelaDeSemicondutoresRolou(*dados_, DataSet, dados_->PesquisarDiodosZ, aba, true);
}

void TFormulario::PesquisarTransistoresAfterScroll(db::DataSet& DataSet) {
  ConsultaDeSemicondutoresRolou(*dados_, DataSet, Transistores().VistaDaBusca(), true);
}

void TFormulario::PesquisarDiodosRAfterScroll(db::DataSet& DataSet) {
  ConsultaDeSemicondutoresRolou(*dados_, DataSet, DiodosR().VistaDaBusca(), false);
}

void TFormulario::PesquisarDiodosZAfterScroll(db::DataSet& DataSet) {
  ConsultaDeSemicondutoresRolou(*dados_, DataSet, DiodosZ().VistaDaBusca(), true);
}

void TFormulario::TabelaBDRAfterScroll(db::DataSet&) {
  // A repair page not made yet shows the current case when it is.
  if (reparos_) reparos_->ExibeReparo();
}

void TFormulario::TabelaEstoqueAfterScroll(db::DataSet&) {
  // A stock page not made yet shows the current record when it is.
  if (!SistemaInicializando && estoque_) estoque_->ExibeEstoque();
}

void TFormulario::TabelaOSAfterScroll(db::DataSet&) {
  if (SistemaInicializando) return;
  // A page not made yet shows the table's order when it is.
  if (!os_) osRolou_ = true;
  else if (PageControl9->ActivePage() == TabSheetOSPesquisa) os_->ExibeOS();
}
