/*
 * Checks the colour-band calculators against shared case tables, then the helpers that read digits
 * and powers of ten. Each case names its colours, and Indice turns every name into its position in
 * that band's list. CalculaResistor or CalculaCapacitor then gets those positions and the decimal
 * separator, and its value, prefix, tolerance and voltage are compared with the case.
 */
#include "velk/app/cores.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <stdexcept>

#include "velk/test/casos_cores.h"

namespace {

using namespace velk::app;

// This is a linear search by text. A name missing from the list records a failure and returns -1,
// which the calculator then receives.
template <size_t N>
int Indice(const char* const (&lista)[N], const char* nome) {
  for (size_t i = 0; i < N; ++i)
    if (std::strcmp(lista[i], nome) == 0) return static_cast<int>(i);
  ADD_FAILURE() << "sem a cor " << nome;
  return -1;
}

// Gives the prefix as the name the case tables use, or an empty text for none.
const char* NomeDoPrefixo(Prefixo p) { return p == Prefixo::Kilo ? "Kilo" : p == Prefixo::Mega ? "Mega" : ""; }

TEST(Cores, ResistorTable) {
  for (const auto& c : velk::test::kCasosResistor) {
    // Only cases with a tipo of 6 or more have a third digit band; the others pass -1.
    const int cor3 = c.tipo >= 6 ? Indice(kAlgarismo, c.cor3) : -1;
    const ResultadoResistor r =
        CalculaResistor(Indice(kAlgarismo1, c.cor1), Indice(kAlgarismo, c.cor2), cor3,
                        Indice(kMultiplicadorResistor, c.multiplicador), Indice(kToleranciaResistor, c.tolerancia), ',');
    SCOPED_TRACE(std::string(c.cor1) + " " + c.cor2 + " " + c.cor3 + " " + c.multiplicador);
    EXPECT_EQ(r.valor, c.valor);
    EXPECT_STREQ(NomeDoPrefixo(r.prefixo), c.prefixo);
    EXPECT_EQ(r.tolerancia, c.valorTolerancia);
  }
}

TEST(Cores, CapacitorTable) {
  for (const auto& c : velk::test::kCasosCapacitor) {
    const ResultadoCapacitor r = CalculaCapacitor(
        Indice(kAlgarismo1, c.cor1), Indice(kAlgarismo, c.cor2), Indice(kAlgarismo, c.multiplicador),
        Indice(kToleranciaCapacitor, c.tolerancia), Indice(kAlgarismo1, c.tensao), ',');
    SCOPED_TRACE(std::string(c.cor1) + " " + c.cor2 + " " + c.multiplicador);
    EXPECT_EQ(r.valor, c.valor);
    EXPECT_EQ(r.tolerancia, c.valorTolerancia);
    EXPECT_EQ(r.tensao, c.valorTensao);
  }
}

TEST(Cores, TheDecimalSeparatorIsTheUsers) {
  EXPECT_EQ(CalculaResistor(0, 0, -1, 0, 0, '.').valor, "0.1");
  EXPECT_EQ(CalculaCapacitor(3, 7, 2, 0, 0, '.').valor, "4.7");
}

TEST(Cores, DigitsAndPowersAndOutOfRangeBands) {
  EXPECT_EQ(LeAlgarismos("0"), 0);
  EXPECT_EQ(LeAlgarismos("999"), 999);
  // Eighteen digits are read, but nineteen, a sign, a blank or a letter throw.
  EXPECT_EQ(LeAlgarismos("123456789012345678"), 123456789012345678);
  for (const char* ruim : {"", "1a", "-1", " 1", "1234567890123456789"})
    EXPECT_THROW(LeAlgarismos(ruim), std::invalid_argument) << ruim;
  EXPECT_EQ(PotenciaDeDez(0), 1);
  EXPECT_EQ(PotenciaDeDez(9), 1e9);
  EXPECT_THROW(PotenciaDeDez(-1), std::out_of_range);
  // In each of these calls one band index lies beyond its list.
  EXPECT_THROW(CalculaResistor(9, 0, -1, 2, 0, ','), std::out_of_range);
  EXPECT_THROW(CalculaResistor(0, 0, 10, 2, 0, ','), std::out_of_range);
  EXPECT_THROW(CalculaResistor(0, 0, -1, 12, 0, ','), std::out_of_range);
  EXPECT_THROW(CalculaCapacitor(0, 0, 10, 0, 0, ','), std::out_of_range);
  EXPECT_THROW(CalculaCapacitor(0, 0, 0, 4, 0, ','), std::out_of_range);
  EXPECT_THROW(CalculaCapacitor(0, 0, 0, 0, 9, ','), std::out_of_range);
}

}  // namespace
