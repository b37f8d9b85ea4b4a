/*
 * Builds the SQL of an equivalence search. For each search kind a fixed list of criteria pairs a
 * check box with a field and its SQL fragments. MontaSQLEquivalencia walks that list in order and
 * keeps only the boxes the entry reports as checked. For each kept box it appends either a quoted
 * text equality or a range that runs from the entered number up to that number raised by the box's
 * percentage. Criteria share boxes by pointer, so one box can switch on several fields at once.
 */
#include "velk/app/equivalencias.h"

#include <algorithm>

#include "velk/app/sql_texto.h"

namespace velk::app {

namespace {

// Each Caixa holds the box's name, its caption and the name of its percentage control; a nullptr
// percentage marks a criterion compared as text for equality instead of as a numeric range.
const Caixa kTBPd{"CBPesquisarTBPd", "Pesquisar Pd até", "PesquisarTBPd"};
const Caixa kTBIc{"CBPesquisarTBIc", "Pesquisar Ic até", "PesquisarTBIc"};
const Caixa kTBIcm{"CBPesquisarTBIcm", "Pesquisar Icm até", "PesquisarTBIcm"};
const Caixa kTBPolaridade{"TBMesmaPolaridade", "Mesma polaridade", nullptr};
const Caixa kTBUso{"TBMesmoTipoDeUso", "Mesmo tipo de uso", nullptr};
// Four transistor criteria share this one box, so a single check and a single percentage set the
// range for all four voltage fields.
const Caixa kTBVce{"CBPesquisarTBVce", "Pesquisar Vce# até", "PesquisarTBVceo"};
const Caixa kDRVr{"CBPesquisarDRVr", "Pesquisar Vr até", "PesquisarDRVr"};
const Caixa kDRIf{"CBPesquisarDRIf", "Pesquisar If até", "PesquisarDRIf"};
const Caixa kDRPd{"CBPesquisarDRPd", "Pesquisar Pd até", "PesquisarDRPd"};
const Caixa kDZTn{"CBPesquisarDZTn", "Pesquisar Vz até", "PesquisarDZTn"};
const Caixa kDZIz{"CBPesquisarDZIz", "Pesquisar Iz até", "PesquisarDZIz"};
const Caixa kDZPd{"CBPesquisarDZPd", "Pesquisar Pd até", "PesquisarDZPd"};

}  // namespace

// The lists are built once and live for the whole program, so the returned reference stays valid.
// Their order is the order of the conditions in the SQL. Any kind other than the first two falls
// through to the zener list.
const std::vector<Criterio>& CriteriosDe(TipoBusca tipo) {
  static const std::vector<Criterio> transistores = {
      {&kTBPd, "Pd", " pd >= ", " and pd <= ", false},
      {&kTBIc, "Ic", " ic >= ", " and ic <= ", false},
      {&kTBIcm, "Icm", " icm >= ", " and icm <= ", false},
      {&kTBPolaridade, "Polaridade", " polaridade = ", nullptr, false},
      {&kTBUso, "Uso", " uso = ", nullptr, false},
      {&kTBVce, "Vceo", " vceo >= ", " and vceo <= ", true},
      {&kTBVce, "Vceosus", " vceosus >= ", " and vceosus <= ", true},
      {&kTBVce, "Vcev", " vcev >= ", " and vcev <= ", true},
      {&kTBVce, "Vbrceo", " vbrceo >= ", " and vbrceo <= ", true},
  };
  static const std::vector<Criterio> diodosR = {
      {&kDRVr, "Vr", " vr >= ", " and vr <= ", false},
      {&kDRIf, "Io", " io >= ", " and io <= ", false},
      {&kDRPd, "Pd", " pd >= ", " and pd <= ", false},
  };
  static const std::vector<Criterio> diodosZ = {
      {&kDZTn, "Tn", " tn >= ", " and tn <= ", false},
      {&kDZIz, "Iz", " iz >= ", " and iz <= ", false},
      {&kDZPd, "Pd", " pd >= ", " and pd <= ", false},
  };
  switch (tipo) {
    case TipoBusca::Transistores: return transistores;
    case TipoBusca::DiodosR: return diodosR;
    case TipoBusca::DiodosZ: break;
  }
  return diodosZ;
}

// Keeps first-seen order and drops repeats. For transistors the nine criteria yield six boxes,
// because kTBVce appears four times.
std::vector<const Caixa*> CaixasDe(TipoBusca tipo) {
  std::vector<const Caixa*> caixas;
  for (const Criterio& c : CriteriosDe(tipo))
    if (std::find(caixas.begin(), caixas.end(), c.caixa) == caixas.end()) caixas.push_back(c.caixa);
  return caixas;
}

const char* BaseSQL(TipoBusca tipo) {
  switch (tipo) {
    case TipoBusca::Transistores: return "select * from transistores.db where";
    case TipoBusca::DiodosR: return "select * from diodosr.db where";
    case TipoBusca::DiodosZ: break;
  }
  return "select * from diodosz.db where";
}

// 0 to 100 by 5 (21 items), 110 to 200 by 10 (10 items), 250 to 500 by 50 (6 items): 37 strings,
// built once.
const std::vector<std::string>& ItensPercentuais() {
  static const std::vector<std::string> itens = [] {
    std::vector<std::string> v;
    for (int p = 0; p <= 100; p += 5) v.push_back(std::to_string(p));
    for (int p = 110; p <= 200; p += 10) v.push_back(std::to_string(p));
    for (int p = 250; p <= 500; p += 50) v.push_back(std::to_string(p));
    return v;
  }();
  return itens;
}

// Returns nullopt when no box added a condition, so the caller never receives a bare "where".
std::optional<std::string> MontaSQLEquivalencia(TipoBusca tipo, const EntradaBusca& entrada) {
  const std::string base = BaseSQL(tipo);
  std::string sql = base;
  for (const Criterio& c : CriteriosDe(tipo)) {
    if (!entrada.marcado(c.caixa->nome)) continue;
    if (c.caixa->percentual == nullptr) {
      // The text still equals the base only before the first condition, so " and" joins only the
      // second condition and those after it.
      if (sql != base) sql += " and";
      sql += c.texto1;
      // TextoSQL wraps the text in double quotes and doubles any quote inside it.
      sql += TextoSQL(entrada.texto(c.campo));
      continue;
    }
    const double menor = entrada.numero(c.campo);
    // A zero, negative or NaN value skips these criteria entirely (the negated comparison also
    // catches NaN), so an unfilled voltage adds no bound.
    if (c.soPositivo && !(menor > 0)) continue;
    // Example: a value of 100 and a percentage of 20 give 100 * 1.2 = 120, so the condition reads
    // pd from 100 up to 120.
    const double maior = menor * (1 + 0.01 * entrada.percentual(c.caixa->percentual));
    if (sql != base) sql += " and";
    sql += c.texto1;
    sql += FormataNumeroSQL(menor);
    sql += c.texto2;
    sql += FormataNumeroSQL(maior);
  }
  if (sql == base) return std::nullopt;
  return sql;
}

}  // namespace velk::app
