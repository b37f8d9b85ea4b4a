#include "velk/app/equivalencias.h"
#include "velk/app/sql_texto.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <set>

namespace {

using velk::app::TipoBusca;

// A reference part and a form: ticked boxes, combo percentages, field values.
struct Formulario {
  std::set<std::string> desmarcados;
  std::map<std::string, int> percentuais;
  std::map<std::string, double> numeros;
  std::map<std::string, std::string> textos;

  velk::app::EntradaBusca Entrada() const {
    return {
        [this](const char* c) { return desmarcados.count(c) == 0; },
        [this](const char* c) { auto i = percentuais.find(c); return i == percentuais.end() ? 0 : i->second; },
        [this](const char* c) { auto i = numeros.find(c); return i == numeros.end() ? 0.0 : i->second; },
        [this](const char* c) { auto i = textos.find(c); return i == textos.end() ? std::string() : i->second; },
    };
  }
};

Formulario Bc547() {
  Formulario f;
  f.numeros = {{"Pd", 0.5}, {"Ic", 0.1}, {"Icm", 0.2}, {"Vceo", 45}, {"Vcbo", 50}};
  f.textos = {{"Polaridade", "NPN"}, {"Uso", "Uso geral"}};
  return f;
}

TEST(Equivalencias, TransistorTextsForEveryCriterion) {
  Formulario f = Bc547();
  EXPECT_EQ(*velk::app::MontaSQLEquivalencia(TipoBusca::Transistores, f.Entrada()),
            "select * from transistores.db where pd >= 0.500 and pd <= 0.500 and ic >= 0.100"
            " and ic <= 0.100 and icm >= 0.200 and icm <= 0.200 and polaridade = \"NPN\""
            " and uso = \"Uso geral\" and vceo >= 45.000 and vceo <= 45.000");

  for (const char* c : {"PesquisarTBPd", "PesquisarTBIc", "PesquisarTBIcm", "PesquisarTBVceo"})
    f.percentuais[c] = 50;
  f.numeros["Vcev"] = 50;
  EXPECT_EQ(*velk::app::MontaSQLEquivalencia(TipoBusca::Transistores, f.Entrada()),
            "select * from transistores.db where pd >= 0.500 and pd <= 0.750 and ic >= 0.100"
            " and ic <= 0.150 and icm >= 0.200 and icm <= 0.300 and polaridade = \"NPN\""
            " and uso = \"Uso geral\" and vceo >= 45.000 and vceo <= 67.500"
            " and vcev >= 50.000 and vcev <= 75.000");
}

TEST(Equivalencias, FirstAppliedCriterionHasNoAnd) {
  Formulario f = Bc547();
  f.desmarcados = {"CBPesquisarTBPd", "CBPesquisarTBIcm", "TBMesmaPolaridade", "TBMesmoTipoDeUso",
                   "CBPesquisarTBVce"};
  EXPECT_EQ(*velk::app::MontaSQLEquivalencia(TipoBusca::Transistores, f.Entrada()),
            "select * from transistores.db where ic >= 0.100 and ic <= 0.100");
}

TEST(Equivalencias, NoApplicableCriterion) {
  Formulario none = Bc547();
  none.desmarcados = {"CBPesquisarTBPd", "CBPesquisarTBIc", "CBPesquisarTBIcm", "TBMesmaPolaridade",
                      "TBMesmoTipoDeUso", "CBPesquisarTBVce"};
  EXPECT_FALSE(velk::app::MontaSQLEquivalencia(TipoBusca::Transistores, none.Entrada()));

  // Only the voltage box ticked and every voltage of the reference part 0.
  Formulario volts = none;
  volts.desmarcados.erase("CBPesquisarTBVce");
  volts.numeros = {{"Pd", 1}};
  EXPECT_FALSE(velk::app::MontaSQLEquivalencia(TipoBusca::Transistores, volts.Entrada()));

  // A Pd of 0 is a value to search for, not a missing one.
  Formulario pd0 = none;
  pd0.desmarcados.erase("CBPesquisarTBPd");
  pd0.numeros = {};
  EXPECT_EQ(*velk::app::MontaSQLEquivalencia(TipoBusca::Transistores, pd0.Entrada()),
            "select * from transistores.db where pd >= 0.000 and pd <= 0.000");
}

TEST(Equivalencias, DiodeTexts) {
  Formulario r;
  r.numeros = {{"Vr", 1000}, {"Io", 1000}, {"Pd", 3000}};
  r.percentuais = {{"PesquisarDRVr", 10}, {"PesquisarDRIf", 500}};
  EXPECT_EQ(*velk::app::MontaSQLEquivalencia(TipoBusca::DiodosR, r.Entrada()),
            "select * from diodosr.db where vr >= 1000.000 and vr <= 1100.000 and io >= 1000.000"
            " and io <= 6000.000 and pd >= 3000.000 and pd <= 3000.000");
  Formulario z;
  z.numeros = {{"Tn", 5.1}, {"Iz", 49}, {"Pd", 1}};
  z.percentuais = {{"PesquisarDZPd", 50}};
  z.desmarcados = {"CBPesquisarDZIz"};
  EXPECT_EQ(*velk::app::MontaSQLEquivalencia(TipoBusca::DiodosZ, z.Entrada()),
            "select * from diodosz.db where tn >= 5.100 and tn <= 5.100 and pd >= 1.000 and pd <= 1.500");
}

TEST(Equivalencias, QuoteInsideAStoredValueIsDoubled) {
  Formulario f = Bc547();
  f.desmarcados = {"CBPesquisarTBPd", "CBPesquisarTBIc", "CBPesquisarTBIcm", "TBMesmaPolaridade",
                   "CBPesquisarTBVce"};
  f.textos["Uso"] = "Saída \"H\"";
  EXPECT_EQ(*velk::app::MontaSQLEquivalencia(TipoBusca::Transistores, f.Entrada()),
            "select * from transistores.db where uso = \"Saída \"\"H\"\"\"");
}

TEST(Equivalencias, PercentageItems) {
  const auto& itens = velk::app::ItensPercentuais();
  ASSERT_EQ(itens.size(), 37u);
  EXPECT_EQ(itens.front(), "0");
  EXPECT_EQ(itens[20], "100");
  EXPECT_EQ(itens[21], "110");
  EXPECT_EQ(itens[30], "200");
  EXPECT_EQ(itens[31], "250");
  EXPECT_EQ(itens.back(), "500");
}

// The panels are built from the criteria table: a box that several criteria
// share (the four voltages of a transistor) is made once.
TEST(Equivalencias, PanelBoxesComeOnceEachFromTheCriteriaTable) {
  for (TipoBusca tipo : {TipoBusca::Transistores, TipoBusca::DiodosR, TipoBusca::DiodosZ}) {
    std::set<std::string> nomes;
    for (const velk::app::Caixa* c : velk::app::CaixasDe(tipo)) EXPECT_TRUE(nomes.insert(c->nome).second) << c->nome;
    for (const velk::app::Criterio& c : velk::app::CriteriosDe(tipo)) EXPECT_EQ(nomes.count(c.caixa->nome), 1u);
  }
  const std::vector<const velk::app::Caixa*> tb = velk::app::CaixasDe(TipoBusca::Transistores);
  ASSERT_EQ(tb.size(), 6u);
  EXPECT_STREQ(tb[3]->nome, "TBMesmaPolaridade");
  EXPECT_EQ(tb[3]->percentual, nullptr);
  EXPECT_STREQ(tb[5]->nome, "CBPesquisarTBVce");
  EXPECT_STREQ(tb[5]->percentual, "PesquisarTBVceo");
}

TEST(SqlTexto, NumbersHaveAPointWhateverTheLocale) {
  // A C library set to a decimal-comma locale must not change the SQL text.
  std::setlocale(LC_NUMERIC, "pt_BR.UTF-8");
  const struct { double v; const char* s; } cases[] = {
      {1.25, "1.250"}, {1.875, "1.875"}, {0, "0.000"}, {-0.0001, "0.000"},
      {123456.5, "123456.500"}, {0.0005, "0.001"}, {-2.5, "-2.500"},
  };
  for (const auto& c : cases) EXPECT_EQ(velk::app::FormataNumeroSQL(c.v), c.s) << c.v;
  std::setlocale(LC_NUMERIC, "C");
}

TEST(SqlTexto, TrimsBlanks) {
  EXPECT_EQ(velk::app::SemBrancos(" BC547 "), "BC547");
  EXPECT_EQ(velk::app::SemBrancos("\t\r\n"), "");
  EXPECT_EQ(velk::app::SemBrancos("a b"), "a b");
}

}  // namespace
