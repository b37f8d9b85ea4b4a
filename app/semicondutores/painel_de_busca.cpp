/*
 * Builds the controls the semiconductor panels share: the criteria made from a search kind's
 * criteria table, the note header, and each sheet's captions and grid pairs. NovosCriterios puts
 * each criterion at the next free point of its own list, so callers must supply enough points of
 * each sort. Percentuais then pulls out the combos in that same order, which the view uses to
 * preset them.
 */
#include "semicondutores/painel_de_busca.h"

#include <algorithm>
#include <stdexcept>

using namespace velk::ui;
using comum::NovoRotulo;

namespace semicondutores {

std::vector<Criterio> NovosCriterios(Form& form, Control& pai, velk::app::TipoBusca tipo,
                                     const std::vector<POINT>& faixas, const std::vector<POINT>& igualdades) {
  std::vector<const velk::app::Caixa*> caixas = velk::app::CaixasDe(tipo);
  // The stable partition puts the range criteria (those with a combo name) first and keeps the
  // table's order inside each group.
  std::stable_partition(caixas.begin(), caixas.end(), [](const velk::app::Caixa* c) { return c->percentual; });
  std::vector<Criterio> criterios;
  size_t faixa = 0, igualdade = 0;
  for (const velk::app::Caixa* c : caixas) {
    const std::vector<POINT>& lugares = c->percentual ? faixas : igualdades;
    size_t& usado = c->percentual ? faixa : igualdade;
    // Too few points throws: e.g. four range criteria with three faixas throws on the fourth.
    if (usado >= lugares.size()) throw std::logic_error(std::string("o painel não tem lugar para ") + c->nome);
    const POINT lugar = lugares[usado++];
    // The box sits 2 pixels lower than its combo to line up; range boxes are 130 wide so the combo
    // fits at x + 134.
    Criterio criterio{comum::NovaCaixa(form, pai, c->nome, c->legenda, lugar.x, lugar.y + 2,
                                       c->percentual ? 130 : 140, true),
                      nullptr};
    if (c->percentual) {
      // Combo at x + 134, width 52, so the label goes at x + 190, leaving a 4-pixel gap.
      criterio.percentual =
          comum::NovoCombo(form, pai, c->percentual, ComboStyle::DropDownList, lugar.x + 134, lugar.y, 52);
      criterio.percentual->Items().Assign(velk::app::ItensPercentuais());
      NovoRotulo(form, pai, "% acima do original", lugar.x + 190, lugar.y + 4);
    }
    criterios.push_back(criterio);
  }
  return criterios;
}

// Equality criteria have no combo and are skipped.
std::vector<ComboBox*> Percentuais(const std::vector<Criterio>& criterios) {
  std::vector<ComboBox*> combos;
  for (const Criterio& c : criterios)
    if (c.percentual) combos.push_back(c.percentual);
  return combos;
}

Cabecalho NovoCabecalho(Form& form, Control& pai, const std::string& nota, const char* edit, const char* botao) {
  Cabecalho c;
  c.nota = new Label(&form, &pai);
  c.nota->SetWordWrap(true);
  c.nota->SetBounds(8, 4, 760, 13);
  c.nota->SetCaption(nota);
  c.buscaRapida = comum::NovoEditRotulado(form, pai, "Busca rápida:", 8, edit, 80, 44, 150);
  c.buscar = comum::NovoBotao(form, pai, botao, "Buscar equivalências", 244, 42, 130);
  return c;
}

void NovosTitulosDasMetades(Form& form, Control& folha, const char* original, const char* equivalentes) {
  NovoRotulo(form, folha, original, 8, kTopoOriginal);
  NovoRotulo(form, folha, equivalentes, 8, kTopoEquivalente);
}

ParDeGrades NovoParDeGrades(Form& form, Control& folha, const char* nomeOriginal, const char* nomeEquivalente,
                            int x, const std::vector<comum::Coluna>& colunas) {
  // Each half: its caption line, then the column captions, then the grid.
  return ParDeGrades{
      comum::NovaGrade(form, folha, nomeOriginal, x, kTopoOriginal + 18, kAlturaDaGrade, colunas),
      comum::NovaGrade(form, folha, nomeEquivalente, x, kTopoEquivalente + 18, kAlturaDaGrade, colunas)};
}

}  // namespace semicondutores
