#pragma once
// What the three semiconductor tabs share: the search panel above the
// sheets (note, quick search, search button, criteria) and the sheets'
// pairs of grids, the upper one on the table (the reference part) and the
// lower one on the equivalence query.
#include <string>
#include <vector>

#include "comum/controles.h"
#include "velk/app/equivalencias.h"
#include "velk/ui/db_grid.h"
#include "velk/ui/form.h"
#include "velk/ui/std_controls.h"

class TModuloDeDados;

namespace semicondutores {

// The notes of the three semiconductor tabs begin alike.
inline constexpr char kPrimeiraFraseDaNota[] =
    "Os valores marcados com 0 ( zero ) ou com - ( traço ) indicam que não constam nas respectivas folhas de "
    "dados..";

// A criterion of the panel: its check box (ticked at first) and, for a range
// criterion, its percentage combo (37 items, followed by the label
// "% acima do original").
struct Criterio {
  velk::ui::CheckBox* caixa;
  velk::ui::ComboBox* percentual;  // nullptr for an equality criterion
};

// The panel's criteria, built from the search's criteria table (names and
// captions): the range criteria first, in the table's order, one at each of
// `faixas`, then the equality criteria at `igualdades`.
std::vector<Criterio> NovosCriterios(velk::ui::Form& form, velk::ui::Control& pai, velk::app::TipoBusca tipo,
                                     const std::vector<POINT>& faixas, const std::vector<POINT>& igualdades);
// Their percentage combos, in the same order.
std::vector<velk::ui::ComboBox*> Percentuais(const std::vector<Criterio>& criterios);

// The note, "Busca rápida:" with its edit, and the search button.
struct Cabecalho {
  velk::ui::Label* nota;
  velk::ui::Edit* buscaRapida;
  velk::ui::Button* buscar;
};
Cabecalho NovoCabecalho(velk::ui::Form& form, velk::ui::Control& pai, const std::string& nota, const char* edit,
                        const char* botao);

// A pair of grids with the same columns: upper on the table, lower on the query.
struct ParDeGrades {
  velk::ui::DBGrid* original;
  velk::ui::DBGrid* equivalente;
};

// Where the two halves of a sheet start.
inline constexpr int kTopoOriginal = 4;
inline constexpr int kTopoEquivalente = 176;
inline constexpr int kAlturaDaGrade = 112;

ParDeGrades NovoParDeGrades(velk::ui::Form& form, velk::ui::Control& folha, const char* nomeOriginal,
                            const char* nomeEquivalente, int x, const std::vector<comum::Coluna>& colunas);
// The captions of the halves: "Transistor original" / "Transistores equivalentes", ...
void NovosTitulosDasMetades(velk::ui::Form& form, velk::ui::Control& folha, const char* original,
                            const char* equivalentes);

}  // namespace semicondutores
