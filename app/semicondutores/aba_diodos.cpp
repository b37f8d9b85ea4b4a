/*
 * One class serves both the rectifier tab and the zener diode tab. The Tipo chosen at construction
 * selects a static set of control names, grid columns and note text, and also which data-module
 * tables, queries and sources apply. The constructor only prepares the view helper vista_.
 * CriaControles builds the controls, and LigaAosDados may run before or after it: each binds the
 * controls when the other has already happened. Searching is handed to semicondutores functions
 * through a Pesquisa bundle built fresh by DadosDaPesquisa on each call.
 */
#include "semicondutores/aba_diodos.h"

#include "dados/modulo_de_dados.h"
#include "velk/ui/data_source.h"

using namespace velk::ui;
using comum::Coluna;
using comum::NovoRotulo;

namespace {

struct Nomes {
  const char* prefixo;  // "DR" / "DZ"
  const char* aba;      // for the panel's name
  const char* botao;
  const char* imagem1;
  const char* imagem2;
  const char* fimDaNota;
  // Two column sets: index 0 for the first grid of each original/equivalent pair and index 1 for
  // the second.
  std::vector<Coluna> grades[2];
};

const Nomes& NomesDe(AbaDiodos::Tipo tipo) {
  static const Nomes retificadores{
      "DR",
      "PainelDR",
      "DiodosREquivalentes",
      "ImagemDiodoR1",
      "ImagemDiodoR2",
      " No caso de diodos múltiplos, os valores para If se referem a cada diodo; os valores para Pd se referem a "
      "dissipação total do dispositivo.",
      {{{"Identificacao", 110, {"Identificação"}}, {"Uso", 170, {"Tipo"}}},
       {{"Vrm", 64, {"Vrm (V)"}},
        {"Vr", 64, {"Vr (V)"}},
        {"Io", 64, {"If (mA)"}},
        {"Ifsm", 64, {"Ifsm (A)"}},
        {"Pd", 64, {"Pd (mW)"}}}},
  };
  static const Nomes zener{
      "DZ",
      "PainelDZ",
      "DiodosZEquivalentes",
      "ImagemDiodoZ1",
      "ImagemDiodoZ2",
      " No caso de diodos múltiplos, os valores para Iz se referem a cada diodo; os valores para Pd se referem a "
      "dissipação total do dispositivo.",
      {{{"Identificacao", 110, {"Identificação"}}, {"Marca", 60, {"Marca"}}, {"Tn", 64, {"Vz (V)"}}},
       {{"Iz", 64, {"Iz (mA)"}},
        {"Pd", 64, {"Pd (W)"}},
        {"Tj", 64, {"Tj (°C)"}},
        {"Rij", 70, {"Rij (°C/W)"}},
        {"Tolerancia", 90, {"Tolerância (%)"}}}},
  };
  // Any Tipo other than Retificadores gets the zener set.
  return tipo == AbaDiodos::Tipo::Retificadores ? retificadores : zener;
}

// For example, Nome("DBGrid", "DR", "O1") gives "DBGridDRO1".
std::string Nome(const char* a, const char* b, const char* c = "") { return std::string(a) + b + c; }

}  // namespace

AbaDiodos::AbaDiodos(Tipo tipo, Form& form)
    : tipo_(tipo),
      form_(&form),
      vista_(Nome(NomesDe(tipo).prefixo, "BuscaRapida"), [this] { BuscaRapidaChange(nullptr); }) {}

void AbaDiodos::CriaControles(TabSheet& aba, TabSheet* const (&folhas)[2]) {
  Form& form = *form_;
  const Nomes& n = NomesDe(tipo_);
  Panel* painel = comum::NovoPainelNoTopo(form, aba, n.aba, 128);
  auto cabecalho = semicondutores::NovoCabecalho(form, *painel, std::string(semicondutores::kPrimeiraFraseDaNota) + n.fimDaNota,
                                                 Nome(n.prefixo, "BuscaRapida").c_str(), n.botao);
  Nota = cabecalho.nota;
  BuscaRapida = cabecalho.buscaRapida;
  Equivalentes = cabecalho.buscar;
  // Two criteria under the quick search, the third beside them.
  Criterios = semicondutores::NovosCriterios(form, *painel, TipoDeBusca(), {{8, 76}, {8, 100}, {400, 76}}, {});
  BuscaRapida->OnChange = [this](Component* sender) { BuscaRapidaChange(sender); };
  Equivalentes->OnClick = [this](Component* sender) { EquivalentesClick(sender); };

  const char* original = "Diodo original";
  const char* equivalentes = "Diodos equivalentes";
  TabSheet& primeira = *folhas[0];
  semicondutores::NovosTitulosDasMetades(form, primeira, original, equivalentes);
  int x = 8;
  for (int g = 0; g < 2; ++g) {
    auto par = semicondutores::NovoParDeGrades(form, primeira, Nome("DBGrid", n.prefixo, g == 0 ? "O1" : "O2").c_str(),
                                               Nome("DBGrid", n.prefixo, g == 0 ? "1" : "2").c_str(), x, n.grades[g]);
    GradesOriginais[g] = par.original;
    GradesEquivalentes[g] = par.equivalente;
    // Each pair starts 16 pixels after the previous grid's column widths, so the second pair
    // follows the first however wide it is.
    x += comum::LarguraDaGrade(n.grades[g]) + 16;
  }
  NovoRotulo(form, primeira, "Fabricante:", 200, semicondutores::kTopoOriginal);
  FabricanteOriginal = comum::NovoTextoDeDados(form, primeira, Nome("Fabricante", n.prefixo, "O").c_str(),
                                               "Fabricante", 260, semicondutores::kTopoOriginal);
  NovoRotulo(form, primeira, "Fabricante:", 200, semicondutores::kTopoEquivalente);
  FabricanteEquivalente = comum::NovoTextoDeDados(form, primeira, Nome("Fabricante", n.prefixo).c_str(),
                                                  "Fabricante", 260, semicondutores::kTopoEquivalente);

  TabSheet& segunda = *folhas[1];
  NovoRotulo(form, segunda, "Encapsulamento/pinagem", 8, 8);
  NovoRotulo(form, segunda, original, 8, 28);
  Imagem1 = comum::NovaImagem(form, segunda, n.imagem1, 8, 46, 180, 180);
  NovoRotulo(form, segunda, "Nota:", 8, 232);
  NotaOriginal = comum::NovoTextoDeDados(form, segunda, Nome("Nota", n.prefixo, "O").c_str(), "Nota", 40, 232);
  NovoRotulo(form, segunda, "Diodo equivalente", 212, 28);
  Imagem2 = comum::NovaImagem(form, segunda, n.imagem2, 212, 46, 180, 180);
  NovoRotulo(form, segunda, "Nota:", 212, 250);
  NotaEquivalente = comum::NovoTextoDeDados(form, segunda, Nome("Nota", n.prefixo).c_str(), "Nota", 244, 250);

  vista_.Liga(form, *BuscaRapida, Percentuais(), *Imagem1, *Imagem2, BuscaRapidaAtiva());
  // Binds here only when the data module came first; otherwise LigaAosDados does it.
  if (dados_) LigaControlesAosDados();
}

void AbaDiodos::LigaAosDados(TModuloDeDados& dados) {
  dados_ = &dados;
  dados.Liberado.Assina([this] { dados_ = nullptr; });
  // Binds here only when the controls already exist; otherwise CriaControles does it.
  if (vista_.Feita()) LigaControlesAosDados();
}

void AbaDiodos::LigaControlesAosDados() {
  TModuloDeDados& dados = *dados_;
  const bool r = tipo_ == Tipo::Retificadores;
  // The grids, fabricante and note labelled original show the table, and those labelled equivalent
  // show the search query.
  DataSource* tabela = r ? dados.FonteDeDadosDiodosR : dados.FonteDeDadosDiodosZ;
  DataSource* consulta = r ? dados.FonteDeDadosPesquisarDiodosR : dados.FonteDeDadosPesquisarDiodosZ;
  for (int g = 0; g < 2; ++g) {
    GradesOriginais[g]->SetDataSource(tabela);
    GradesEquivalentes[g]->SetDataSource(consulta);
  }
  FabricanteOriginal->SetDataSource(tabela);
  FabricanteEquivalente->SetDataSource(consulta);
  NotaOriginal->SetDataSource(tabela);
  NotaEquivalente->SetDataSource(consulta);
}

std::vector<ComboBox*> AbaDiodos::Percentuais() const {
  return semicondutores::Percentuais(Criterios);
}

std::vector<DBGrid*> AbaDiodos::Grades() const {
  // Empty until CriaControles has built the grids.
  if (!vista_.Feita()) return {};
  return {GradesOriginais[0], GradesOriginais[1], GradesEquivalentes[0], GradesEquivalentes[1]};
}

velk::app::TipoBusca AbaDiodos::TipoDeBusca() const {
  return tipo_ == Tipo::Retificadores ? velk::app::TipoBusca::DiodosR : velk::app::TipoBusca::DiodosZ;
}

// A reference, so vista_ and the search functions set the flag belonging to this tab's type.
bool& AbaDiodos::BuscaRapidaAtiva() {
  return tipo_ == Tipo::Retificadores ? DRBuscaRapidaAtiva : DZBuscaRapidaAtiva;
}

semicondutores::Pesquisa AbaDiodos::DadosDaPesquisa() {
  const bool r = tipo_ == Tipo::Retificadores;
  TModuloDeDados& dados = *dados_;
  // dados_ is dereferenced, so this needs LigaAosDados first; the equivalent grids are passed only
  // once they exist.
  return {dados_,
          TipoDeBusca(),
          r ? "PesquisarDiodosR" : "PesquisarDiodosZ",
          r ? &dados.TabelaDiodosR : &dados.TabelaDiodosZ,
          r ? &dados.PesquisarDiodosR : &dados.PesquisarDiodosZ,
          &vista_,
          &BuscaRapidaAtiva(),
          vista_.Feita() ? std::vector<DBGrid*>{GradesEquivalentes[0], GradesEquivalentes[1]} : std::vector<DBGrid*>{}};
}

void AbaDiodos::MostraNaBuscaRapida() { semicondutores::MostraNaBuscaRapida(DadosDaPesquisa()); }

void AbaDiodos::BuscaRapidaChange(Component*) { semicondutores::BuscaRapida(DadosDaPesquisa()); }

void AbaDiodos::EquivalentesClick(Component*) { BuscaEquivalentes(); }

void AbaDiodos::BuscaEquivalentes() { semicondutores::BuscaEquivalentes(DadosDaPesquisa()); }
