// The scroll handlers: after the current record of a data set changes they
// keep the package pictures, the quick-search edits and the areas' forms in
// step with it.
#include <exception>

#include "dados/modulo_de_dados.h"
#include "estoque/aba_estoque.h"
#include "formulario/formulario.h"
#include "main/globais.h"
#include "os/aba_os.h"
#include "reparos/aba_reparos.h"
#include "semicondutores/aba_diodos.h"
#include "semicondutores/aba_transistores.h"
#include "velk/app/sql_texto.h"
#include "velk/scope_guard.h"

using namespace velk;
using namespace velk::ui;

namespace {

std::string Encapsulamento(db::DataSet& dados, bool semBrancos) {
  std::string nome = dados.FieldByName("Encapsulamento").AsString();
  return semBrancos ? app::SemBrancos(nome) : nome;
}

// The table's part became the reference part: its equivalents are gone, its
// package shows, and its identification goes into the quick search without
// running it. A picture that cannot be shown does not keep the rest from
// happening; its error is raised once, at the end.
void TabelaDeSemicondutoresRolou(db::DataSet& tabela, db::Query& consulta, PictureBox* imagem1,
                                 PictureBox* imagem2, Edit* buscaRapida, bool& buscaRapidaAtiva, bool semBrancos) {
  if (consulta.Active()) consulta.Close();
  imagem2->Clear();
  if (SistemaInicializando) return;
  std::exception_ptr erro;
  try {
    ModuloDeDados->ExibeImagem(Encapsulamento(tabela, semBrancos), imagem1, SemImagem::Limpa);
  } catch (...) {
    erro = std::current_exception();
  }
  // A clear flag means the edit's own quick search moved the table: the
  // edit keeps the text being typed.
  if (buscaRapidaAtiva) {
    const auto suspensa = velk::Temporarily(buscaRapidaAtiva, false);
    buscaRapida->SetText(tabela.FieldByName("Identificacao").AsString());
  }
  if (erro) std::rethrow_exception(erro);
}

void ConsultaDeSemicondutoresRolou(db::DataSet& consulta, PictureBox* imagem2, bool semBrancos) {
  if (SistemaInicializando) return;
  ModuloDeDados->ExibeImagem(Encapsulamento(consulta, semBrancos), imagem2, SemImagem::Limpa);
}

}  // namespace

void TModuloDeDados::TabelaTransistoresAfterScroll(db::DataSet& DataSet) {
  AbaTransistores& aba = Formulario->Transistores();
  TabelaDeSemicondutoresRolou(DataSet, PesquisarTransistores, aba.ImagemTransistor1, aba.ImagemTransistor2,
                              aba.TBBuscaRapida, TBBuscaRapidaAtiva, true);
}

void TModuloDeDados::TabelaDiodosRAfterScroll(db::DataSet& DataSet) {
  AbaDiodos& aba = Formulario->DiodosR();
  // Rectifiers look their package up as stored, trailing blanks included.
  TabelaDeSemicondutoresRolou(DataSet, PesquisarDiodosR, aba.Imagem1, aba.Imagem2, aba.BuscaRapida,
                              DRBuscaRapidaAtiva, false);
}

void TModuloDeDados::TabelaDiodosZAfterScroll(db::DataSet& DataSet) {
  AbaDiodos& aba = Formulario->DiodosZ();
  TabelaDeSemicondutoresRolou(DataSet, PesquisarDiodosZ, aba.Imagem1, aba.Imagem2, aba.BuscaRapida,
                              DZBuscaRapidaAtiva, true);
}

void TModuloDeDados::PesquisarTransistoresAfterScroll(db::DataSet& DataSet) {
  ConsultaDeSemicondutoresRolou(DataSet, Formulario->Transistores().ImagemTransistor2, true);
}

void TModuloDeDados::PesquisarDiodosRAfterScroll(db::DataSet& DataSet) {
  ConsultaDeSemicondutoresRolou(DataSet, Formulario->DiodosR().Imagem2, false);
}

void TModuloDeDados::PesquisarDiodosZAfterScroll(db::DataSet& DataSet) {
  ConsultaDeSemicondutoresRolou(DataSet, Formulario->DiodosZ().Imagem2, true);
}

void TModuloDeDados::TabelaBDRAfterScroll(db::DataSet&) { Formulario->Reparos().ExibeReparo(); }

void TModuloDeDados::TabelaEstoqueAfterScroll(db::DataSet&) {
  if (!SistemaInicializando) Formulario->Estoque().ExibeEstoque();
}

void TModuloDeDados::TabelaOSAfterScroll(db::DataSet&) {
  if (SistemaInicializando) return;
  if (Formulario->PageControl9->ActivePage() == Formulario->TabSheetOSPesquisa) Formulario->OS().ExibeOS();
}
