#include "velk/app/equivalencias.h"

#include "velk/app/sql_texto.h"

namespace velk::app {

const std::vector<Criterio>& CriteriosDe(TipoBusca tipo) {
  static const std::vector<Criterio> transistores = {
      {"CBPesquisarTBPd", "PesquisarTBPd", "Pd", " pd >= ", " and pd <= ", false},
      {"CBPesquisarTBIc", "PesquisarTBIc", "Ic", " ic >= ", " and ic <= ", false},
      {"CBPesquisarTBIcm", "PesquisarTBIcm", "Icm", " icm >= ", " and icm <= ", false},
      {"TBMesmaPolaridade", nullptr, "Polaridade", " polaridade = ", nullptr, false},
      {"TBMesmoTipoDeUso", nullptr, "Uso", " uso = ", nullptr, false},
      {"CBPesquisarTBVce", "PesquisarTBVceo", "Vceo", " vceo >= ", " and vceo <= ", true},
      {"CBPesquisarTBVce", "PesquisarTBVceo", "Vceosus", " vceosus >= ", " and vceosus <= ", true},
      {"CBPesquisarTBVce", "PesquisarTBVceo", "Vcev", " vcev >= ", " and vcev <= ", true},
      {"CBPesquisarTBVce", "PesquisarTBVceo", "Vbrceo", " vbrceo >= ", " and vbrceo <= ", true},
  };
  static const std::vector<Criterio> diodosR = {
      {"CBPesquisarDRVr", "PesquisarDRVr", "Vr", " vr >= ", " and vr <= ", false},
      {"CBPesquisarDRIf", "PesquisarDRIf", "Io", " io >= ", " and io <= ", false},
      {"CBPesquisarDRPd", "PesquisarDRPd", "Pd", " pd >= ", " and pd <= ", false},
  };
  static const std::vector<Criterio> diodosZ = {
      {"CBPesquisarDZTn", "PesquisarDZTn", "Tn", " tn >= ", " and tn <= ", false},
      {"CBPesquisarDZIz", "PesquisarDZIz", "Iz", " iz >= ", " and iz <= ", false},
      {"CBPesquisarDZPd", "PesquisarDZPd", "Pd", " pd >= ", " and pd <= ", false},
  };
  switch (tipo) {
    case TipoBusca::Transistores: return transistores;
    case TipoBusca::DiodosR: return diodosR;
    case TipoBusca::DiodosZ: break;
  }
  return diodosZ;
}

const char* BaseSQL(TipoBusca tipo) {
  switch (tipo) {
    case TipoBusca::Transistores: return "select * from transistores.db where";
    case TipoBusca::DiodosR: return "select * from diodosr.db where";
    case TipoBusca::DiodosZ: break;
  }
  return "select * from diodosz.db where";
}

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

std::optional<std::string> MontaSQLEquivalencia(TipoBusca tipo, const EntradaBusca& entrada) {
  const std::string base = BaseSQL(tipo);
  std::string sql = base;
  for (const Criterio& c : CriteriosDe(tipo)) {
    if (!entrada.marcado(c.caixa)) continue;
    if (c.percentual == nullptr) {
      if (sql != base) sql += " and";
      sql += c.texto1;
      sql += TextoSQL(entrada.texto(c.campo));
      continue;
    }
    const double menor = entrada.numero(c.campo);
    if (c.soPositivo && !(menor > 0)) continue;
    const double maior = menor * (1 + 0.01 * entrada.percentual(c.percentual));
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
