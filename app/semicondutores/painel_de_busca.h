#pragma once
// What the three semiconductor tabs share: the search panel above the
// sheets (note, quick search, search button, criteria) and the sheets'
// pairs of grids, the upper one on the table (the reference part) and the
// lower one on the equivalence query.
#include <string>
#include <vector>

#include "comum/controles.h"

class TModuloDeDados;

namespace semicondutores {

// "Os valores marcados com 0 ( zero ) ... folhas de dados.."
extern const char kPrimeiraFraseDaNota[];

// A range criterion: its check box and its percentage combo (37 items,
// each followed by the label "% acima do original").
struct Criterio {
  velk::ui::CheckBox* caixa;
  velk::ui::ComboBox* percentual;
};

Criterio NovoCriterio(velk::ui::Form& form, velk::ui::Control& pai, const char* caixa, const char* texto,
                      const char* combo, int x, int y);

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
