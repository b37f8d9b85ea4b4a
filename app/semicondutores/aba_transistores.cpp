/*
 * Builds and wires the "Bipolares" transistor tab. CriaControles makes the search panel and sheet
 * 1 at once, gives sheets 2 to 5 content makers so they build on their first show, and puts the
 * maker texts and package pictures on sheets 1 and 6. The data module and the controls may arrive
 * in either order: LigaAosDados stores the module and binds whatever is already made, while
 * CriaControles and CriaFolha bind their own controls when a module is already stored. Every
 * search handler hands DadosDaPesquisa (this tab's table, query, view and flag) to the shared
 * functions in semicondutores.
 */
#include "semicondutores/aba_transistores.h"

#include "dados/modulo_de_dados.h"

using namespace velk::ui;
using comum::Coluna;
using comum::NovoRotulo;
using semicondutores::NovoParDeGrades;

namespace {

// Appended to kPrimeiraFraseDaNota in CriaControles to form the panel's note.
const char kNota[] =
    " Para transistores multichip, os valores para tensões/correntes se referem a cada transistor; os valores "
    "para Pd se referem a dissipação total.";

// The columns of each sheet's two grids: sheet k (1-5) holds grids 2k-1 and 2k
// (sheet 5 only grid 9, beside the remarks).
const std::vector<Coluna> kGrades[9] = {
    {{"Identificacao", 100, {"Identificação"}}, {"Uso", 110, {"Tipo de uso"}}, {"Polaridade", 62, {"Polaridade"}}},
    {{"Vceo", 64, {"Vceo (V)"}},
     {"Vceosus", 78, {"Vceo(sus) (V)"}},
     {"Vcev", 64, {"Vce (V)"}},
     {"Vbrceo", 78, {"V(BR)ceo (V)"}},
     {"Vcbo", 64, {"Vcbo (V)"}}},
    {{"Vebo", 64, {"Vebo (V)"}},
     {"Ic", 64, {"Ic (A)"}},
     {"Icm", 64, {"Icm (A)"}},
     {"Ib", 64, {"Ib (A)"}},
     {"Ibm", 64, {"Ibm (A)"}}},
    {{"Pd", 64, {"Pd (W)"}},
     {"Tpd", 90, {"@", "Tamb (°C)", "\n**Tenc"}},
     {"Hfe1", 70, {"HFE"}},
     {"Ichfe1", 80, {"@", "Ic (mA)"}}},
    {{"Hfe2", 70, {"Hfe"}}, {"Ichfe2", 80, {"@", "Ic (mA)"}}},
    {{"Vcesat", 84, {"Vce(sat) (V)"}}, {"Icibvce", 90, {"@", "Ic/Ib (mA)"}}},
    {{"Vbesat", 84, {"Vbe(sat) (V)"}}, {"Icibvbe", 90, {"@", "Ic/Ib (mA)"}}, {"Ft", 70, {"fT (MHz)"}}},
    {{"Toff", 70, {"toff (ns)"}}, {"Ictoff", 80, {"@", "Ic (mA)"}}},
    {{"Ftip", 110, {"Ftip Fmin(**) (dB)"}}, {"Fftip", 80, {"@", "f (MHz)"}}},
};

// Builds numbered names, e.g. Nome("DBGridTO", 3) gives "DBGridTO3"; CriaFolha passes g + 1, so
// the names run 1 to 9 while the array indices run 0 to 8.
std::string Nome(const char* prefixo, int numero) { return prefixo + std::to_string(numero); }

}  // namespace

// Until an edit exists, the view calls TBBuscaRapidaChange itself when a search writes new text,
// so the quick search still runs on the data before the controls are made.
AbaTransistores::AbaTransistores(Form& form)
    : form_(&form), vista_("TBBuscaRapida", [this] { TBBuscaRapidaChange(nullptr); }) {}

void AbaTransistores::CriaControles(TabSheet& bipolares, TabSheet* const (&folhas)[6]) {
  Form& form = *form_;
  // Must be stored before CriaFolha(0), which takes its sheet from folhas_.
  folhas_[0] = folhas[0];
  Panel* painel = comum::NovoPainelNoTopo(form, bipolares, "PainelTB", 176);
  auto cabecalho = semicondutores::NovoCabecalho(form, *painel, std::string(semicondutores::kPrimeiraFraseDaNota) + kNota,
                                                 "TBBuscaRapida", "TransistoresEquivalentes");
  NotaTB = cabecalho.nota;
  TBBuscaRapida = cabecalho.buscaRapida;
  TransistoresEquivalentes = cabecalho.buscar;
  // The ranges down the left, the equalities beside them.
  Criterios = semicondutores::NovosCriterios(form, *painel, velk::app::TipoBusca::Transistores,
                                             {{8, 76}, {8, 100}, {8, 124}, {8, 148}}, {{340, 76}, {340, 100}});

  // The change handler does nothing until AtivaBuscaRapida sets the flag, because BuscaRapida
  // returns at once while it is clear.
  TBBuscaRapida->OnChange = [this](Component* sender) { TBBuscaRapidaChange(sender); };
  TransistoresEquivalentes->OnClick = [this](Component* sender) { TransistoresEquivalentesClick(sender); };

  // Sheet 1 now (it is its page control's active page); sheets 2 to 5, each
  // with its two grids (sheet 5: the remarks and one grid), on their first
  // show: the start-up and the searches need none of them.
  CriaFolha(0);
  // f is captured by value so each maker builds its own sheet, and folhas_[f] is stored first
  // because CriaFolha reads it; the sixth sheet gets no maker and is filled here directly.
  for (int f = 1; f < 5; ++f) {
    folhas_[f] = folhas[f];
    folhas[f]->SetContentMaker([this, f] { CriaFolha(f); });
  }
  // The makers, on the first sheet beside the halves' captions.
  TabSheet& primeira = *folhas[0];
  NovoRotulo(form, primeira, "Fabricante:", 200, semicondutores::kTopoOriginal);
  // Bound to the table here and FabricanteT to the query, both in LigaControlesAosDados.
  FabricanteTO = comum::NovoTextoDeDados(form, primeira, "FabricanteTO", "Fabricante", 260,
                                         semicondutores::kTopoOriginal);
  NovoRotulo(form, primeira, "Fabricante:", 200, semicondutores::kTopoEquivalente);
  FabricanteT = comum::NovoTextoDeDados(form, primeira, "FabricanteT", "Fabricante", 260,
                                        semicondutores::kTopoEquivalente);

  // Sheet 6: the package pictures.
  TabSheet& sexta = *folhas[5];
  NovoRotulo(form, sexta, "Transistor original", 8, 8);
  ImagemTransistor1 = comum::NovaImagem(form, sexta, "ImagemTransistor1", 8, 28, 180, 180);
  NovoRotulo(form, sexta, "Transistor equivalente", 212, 8);
  ImagemTransistor2 = comum::NovaImagem(form, sexta, "ImagemTransistor2", 212, 28, 180, 180);

  // Liga moves what the searches left in the view (text, pending pictures) into the new controls,
  // so it must come after the percentage combos and both pictures exist.
  vista_.Liga(form, *TBBuscaRapida, Percentuais(), *ImagemTransistor1, *ImagemTransistor2, TBBuscaRapidaAtiva);
  // If the module came first, bind now; otherwise LigaAosDados binds when it is called.
  if (dados_) LigaControlesAosDados();
}

AbaTransistores::~AbaTransistores() {
  // Sheets never opened stay unmade: nothing the window does while it is
  // taken apart may make them for a tab that is gone.
  for (TabSheet* folha : folhas_)
    if (folha) folha->SetContentMaker(nullptr);
}

// Sheet f holds grid indices 2f and 2f+1. For f = 4 the bound min(10, 9) leaves only index 8, and
// the remarks memos (x 8, width 400) fill the left side, so the grid starts at 8 + 400 + 16 = 424.
void AbaTransistores::CriaFolha(int f) {
  Form& form = *form_;
  TabSheet& folha = *folhas_[f];
  semicondutores::NovosTitulosDasMetades(form, folha, "Transistor original", "Transistores equivalentes");
  int x = 8;
  if (f == 4) {
    NovoRotulo(form, folha, "Observações", 8, semicondutores::kTopoOriginal + 22);
    NovoRotulo(form, folha, "Observações", 8, semicondutores::kTopoEquivalente + 22);
    {
      // The inner braces keep lugar alive only while the memo is constructed, so it applies to
      // that one control.
      const PlaceNextControl lugar(8, semicondutores::kTopoOriginal + 46, 400, semicondutores::kAlturaDaGrade);
      ObservacoesTO = new DBMemo(&form, &folha);
    }
    ObservacoesTO->SetName("ObservacoesTO");
    ObservacoesTO->SetDataField("Observacoes");
    {
      const PlaceNextControl lugar(8, semicondutores::kTopoEquivalente + 46, 400, semicondutores::kAlturaDaGrade);
      ObservacoesT = new DBMemo(&form, &folha);
    }
    ObservacoesT->SetName("ObservacoesT");
    ObservacoesT->SetDataField("Observacoes");
    x = 424;
  }
  // Example: f = 1 makes g = 2 and 3, that is DBGridTO3/DBGridT3 and DBGridTO4/DBGridT4.
  for (int g = 2 * f; g < std::min(2 * f + 2, 9); ++g) {
    auto par = NovoParDeGrades(form, folha, Nome("DBGridTO", g + 1).c_str(), Nome("DBGridT", g + 1).c_str(), x,
                               kGrades[g]);
    DBGridTO[g] = par.original;
    DBGridT[g] = par.equivalente;
    // The next pair starts 16 pixels to the right of this grid's total column width.
    x += comum::LarguraDaGrade(kGrades[g]) + 16;
  }
  // A sheet made after the module arrived binds here; a sheet made earlier is bound by
  // LigaControlesAosDados.
  if (dados_) LigaFolhaAosDados(f);
}

// Requires dados_ set and sheet f already made, since it dereferences its grids and, for f = 4,
// its memos.
void AbaTransistores::LigaFolhaAosDados(int f) {
  TModuloDeDados& dados = *dados_;
  for (int g = 2 * f; g < std::min(2 * f + 2, 9); ++g) {
    DBGridTO[g]->SetDataSource(dados.FonteDeDadosTransistores);
    DBGridT[g]->SetDataSource(dados.FonteDeDadosPesquisarTransistores);
  }
  if (f == 4) {
    ObservacoesTO->SetDataSource(dados.FonteDeDadosTransistores);
    ObservacoesT->SetDataSource(dados.FonteDeDadosPesquisarTransistores);
  }
}

void AbaTransistores::LigaAosDados(TModuloDeDados& dados) {
  dados_ = &dados;
  // Once the module is released, dados_ goes back to null, so later sheet creation no longer binds
  // to it.
  dados.Liberado.Assina([this] { dados_ = nullptr; });
  if (vista_.Feita()) LigaControlesAosDados();
}

// The first grid of each sheet shows whether that sheet is made; unmade ones bind later in
// CriaFolha. It needs both dados_ and the maker texts, so it runs only once the module and the
// controls both exist.
void AbaTransistores::LigaControlesAosDados() {
  for (int f = 0; f < 5; ++f)
    if (DBGridTO[2 * f]) LigaFolhaAosDados(f);
  FabricanteTO->SetDataSource(dados_->FonteDeDadosTransistores);
  FabricanteT->SetDataSource(dados_->FonteDeDadosPesquisarTransistores);
}

// Table grids first, then query grids, skipping unmade sheets: with only sheet 1 made it returns
// DBGridTO[0], DBGridTO[1], DBGridT[0], DBGridT[1].
std::vector<DBGrid*> AbaTransistores::Grades() const {
  std::vector<DBGrid*> grades;
  for (DBGrid* const* lista : {DBGridTO, DBGridT})
    for (int g = 0; g < 9; ++g)
      if (lista[g]) grades.push_back(lista[g]);
  return grades;
}

std::vector<DBGrid*> AbaTransistores::GradesEquivalentes() const {
  std::vector<DBGrid*> grades;
  for (DBGrid* grade : DBGridT)
    if (grade) grades.push_back(grade);
  return grades;
}

std::vector<ComboBox*> AbaTransistores::Percentuais() const { return semicondutores::Percentuais(Criterios); }

// Rebuilt on each call so gradesEquivalentes lists the query grids made so far; it dereferences
// dados_, so every search needs LigaAosDados first.
semicondutores::Pesquisa AbaTransistores::DadosDaPesquisa() {
  return {dados_,
          velk::app::TipoBusca::Transistores,
          "PesquisarTransistores",
          &dados_->TabelaTransistores,
          &dados_->PesquisarTransistores,
          &vista_,
          &TBBuscaRapidaAtiva,
          GradesEquivalentes()};
}

void AbaTransistores::MostraNaBuscaRapida() { semicondutores::MostraNaBuscaRapida(DadosDaPesquisa()); }

void AbaTransistores::TBBuscaRapidaChange(Component*) { semicondutores::BuscaRapida(DadosDaPesquisa()); }

void AbaTransistores::TransistoresEquivalentesClick(Component*) { BuscaEquivalentesTransistores(); }

void AbaTransistores::BuscaEquivalentesTransistores() { semicondutores::BuscaEquivalentes(DadosDaPesquisa()); }
