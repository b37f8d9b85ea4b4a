#pragma once
// The SQL text of the equivalence searches over transistors, rectifier and
// Zener diodes: one construction driven by a table of criteria per search.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velk::app {

enum class TipoBusca { Transistores, DiodosR, DiodosZ };

// A check box of a search's panel, with its caption and, for a range
// criterion, the percentage combo beside it.
struct Caixa {
  const char* nome;
  const char* legenda;
  const char* percentual;  // nullptr for an equality criterion
};

// One row of a search's criteria table.
struct Criterio {
  const Caixa* caixa;  // the check box that enables it (rows may share one)
  const char* campo;   // field of the reference part
  const char* texto1;  // text before the lower bound (or before the quoted value)
  const char* texto2;  // text before the upper bound (range criteria)
  bool soPositivo;     // applies only when the reference value is greater than 0
};

const std::vector<Criterio>& CriteriosDe(TipoBusca tipo);
// The panel's check boxes: every box of the criteria table once, in the
// table's order. The panel is built from them, so the names of its boxes
// and combos stand only in the criteria table.
std::vector<const Caixa*> CaixasDe(TipoBusca tipo);
const char* BaseSQL(TipoBusca tipo);  // "select * from transistores.db where", ...

// The 37 items of every percentage combo: "0".."100" by 5, "110".."200" by 10,
// then "250".."500" by 50.
const std::vector<std::string>& ItensPercentuais();

// What the construction reads from the form and the reference record.
struct EntradaBusca {
  std::function<bool(const char* caixa)> marcado;
  std::function<int(const char* combo)> percentual;  // whole number of the selected item
  std::function<double(const char* campo)> numero;
  std::function<std::string(const char* campo)> texto;  // as stored
};

// The SQL text, or nothing when no criterion applies (the caller then shows
// "Pelo menos um tipo de pesquisa deve estar selecionado.").
std::optional<std::string> MontaSQLEquivalencia(TipoBusca tipo, const EntradaBusca& entrada);

}  // namespace velk::app
