#include "velk/app/equivalencias.h"
#include "velk/app/sql_texto.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <limits>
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

// The C library's numbers set to a decimal comma for one test, and put back
// however the test ends.
class DecimalCommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::setlocale(LC_NUMERIC, nullptr);
    // glibc names the locale one way, the Windows C library (Wine's too)
    // another; a name that is refused leaves the locale as it was.
    for (const char* name : {"pt_BR.UTF-8", "pt_BR.utf8", "Portuguese_Brazil.1252", "ptb"}) {
      if (std::setlocale(LC_NUMERIC, name) && std::string(std::localeconv()->decimal_point) == ",") return;
    }
    FAIL() << "no decimal-comma locale could be set";
  }
  void TearDown() override { std::setlocale(LC_NUMERIC, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST_F(DecimalCommaLocale, SqlNumbersHaveAPointWhateverTheLocale) {
  // The locale is in force: the C library writes a comma now.
  char c[16];
  std::snprintf(c, sizeof c, "%.1f", 1.5);
  EXPECT_STREQ(c, "1,5");
  const struct { double v; const char* s; } cases[] = {
      {1.25, "1.250"}, {1.875, "1.875"}, {0, "0.000"}, {-0.0001, "0.000"},
      {123456.5, "123456.500"}, {0.0005, "0.001"}, {-2.5, "-2.500"},
  };
  for (const auto& c : cases) EXPECT_EQ(velk::app::FormataNumeroSQL(c.v), c.s) << c.v;
}

TEST(SqlTexto, BoundsRoundHalfAwayFromZeroAndLargeValuesStayWhole) {
  // Pd 0.625 at 30 %: the upper bound 0.8125 is written 0.813, so a part
  // of 0.813 is listed.
  Formulario f;
  f.numeros = {{"Pd", 0.625}};
  f.percentuais = {{"PesquisarTBPd", 30}};
  f.desmarcados = {"CBPesquisarTBIc", "CBPesquisarTBIcm", "TBMesmaPolaridade", "TBMesmoTipoDeUso",
                   "CBPesquisarTBVce"};
  EXPECT_EQ(*velk::app::MontaSQLEquivalencia(TipoBusca::Transistores, f.Entrada()),
            "select * from transistores.db where pd >= 0.625 and pd <= 0.813");
  f.numeros = {{"Pd", 1.25}};
  f.percentuais = {{"PesquisarTBPd", 5}};
  EXPECT_EQ(*velk::app::MontaSQLEquivalencia(TipoBusca::Transistores, f.Entrada()),
            "select * from transistores.db where pd >= 1.250 and pd <= 1.313");

  // A stored 1e62 keeps every digit (a fixed buffer once cut it short).
  EXPECT_EQ(velk::app::FormataNumeroSQL(1e62), "1" + std::string(62, '0') + ".000");
  // The SQL has no infinity: the largest number of the same sign stands for it.
  const double max = std::numeric_limits<double>::max();
  const std::string inf = velk::app::FormataNumeroSQL(std::numeric_limits<double>::infinity());
  EXPECT_EQ(inf, velk::app::FormataNumeroSQL(max));
  EXPECT_EQ(velk::app::FormataNumeroSQL(-std::numeric_limits<double>::infinity()), "-" + inf);
  // Every one of them reads back as the value (the parser takes the same text).
  for (double v : {1e62, max, -max, 123456789012345678.0}) {
    const std::string text = velk::app::FormataNumeroSQL(v);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, v) << text;
  }
}

TEST(SqlTexto, TrimsBlanks) {
  EXPECT_EQ(velk::app::SemBrancos(" BC547 "), "BC547");
  EXPECT_EQ(velk::app::SemBrancos("\t\r\n"), "");
  EXPECT_EQ(velk::app::SemBrancos("a b"), "a b");
}

}  // namespace
