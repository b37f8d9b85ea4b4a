// The keys the numeric edits take and what a money or quantity edit holds
// once left.
#include "velk/app/campos.h"

#include <gtest/gtest.h>

namespace {

using namespace velk::app;

TEST(Campos, EachFilterTakesItsKeysAndBackspace) {
  const struct {
    FiltroDeTecla filtro;
    const char* aceitas;
    const char* recusadas;
  } casos[] = {
      {FiltroDeTecla::Letras, "AZaz", "09.,- \xC7"},
      {FiltroDeTecla::Digitos, "0159", "a.,- "},
      {FiltroDeTecla::Ordem, "09AZaz.", ",-/ "},
      {FiltroDeTecla::Dinheiro, "09,", "a.-/ "},
      {FiltroDeTecla::Pesquisa, "09,", "a.-/ <"},
  };
  for (const auto& c : casos) {
    EXPECT_TRUE(TeclaAceita(c.filtro, kBackspace, "x")) << static_cast<int>(c.filtro);
    for (const char* t = c.aceitas; *t; ++t) EXPECT_TRUE(TeclaAceita(c.filtro, *t, "")) << *t;
    for (const char* t = c.recusadas; *t; ++t) EXPECT_FALSE(TeclaAceita(c.filtro, *t, "")) << *t;
  }
  // One comma in money; the search takes more (its check is the query's).
  EXPECT_FALSE(TeclaAceita(FiltroDeTecla::Dinheiro, ',', "12,5"));
  EXPECT_TRUE(TeclaAceita(FiltroDeTecla::Pesquisa, ',', "1,5"));
}

TEST(Campos, MoneyAndQuantityChecksOnLeaving) {
  const velk::NumberSeparators brasil{',', '.'};
  const struct {
    const char* texto;
    const char* resultado;
    bool valido;
  } dinheiro[] = {
      {"12,5", "12,50", true},        {"1500", "1.500,00", true},      {"1.500,00", "1.500,00", true},
      {"  ", "0,00", true},           {"1000000", "1.000.000,00", true}, {"1.000.000,00", "1.000.000,00", true},
      {"12345678901", "0,00", false}, {"1,2,3", "0,00", false},        {"abc", "0,00", false},
      {"0,005", "0,01", true},        {"9999999999", "9.999.999.999,00", true},
      // The check's own texts past ten characters, typed or not.
      {"9.999.999.999,00", "9.999.999.999,00", true}, {"99.999.999,90", "99.999.999,90", true},
      {"99999999,90", "99.999.999,90", true}, {"9.999.999.999,0", "0,00", false},
      {"12345678,012", "0,00", false},
  };
  for (const auto& c : dinheiro) {
    const VerificacaoDeDinheiro v = VerificaDinheiro(c.texto, brasil);
    EXPECT_EQ(v.texto, c.resultado) << c.texto;
    EXPECT_EQ(v.valido, c.valido) << c.texto;
    // What the check writes back it takes again, unchanged, as the same value.
    const VerificacaoDeDinheiro de_novo = VerificaDinheiro(v.texto, brasil);
    EXPECT_TRUE(de_novo.valido) << v.texto;
    EXPECT_EQ(de_novo.texto, v.texto);
    EXPECT_EQ(de_novo.valor, v.valor) << v.texto;
    EXPECT_EQ(v.valor, ReadDecimal(v.texto, brasil).value) << c.texto;
  }
  const struct {
    const char* texto;
    const char* resultado;
    bool valido;
  } quantidade[] = {
      {"007", "7", true},   {"", "0", true},       {"999999", "999999", true}, {"1234567", "0", false},
      {"1,5", "0", false},  {"abc", "0", false},   {" 42 ", "42", true},       {"-3", "0", false},
  };
  for (const auto& c : quantidade) {
    const VerificacaoDeQuantidade v = VerificaQuantidade(c.texto);
    EXPECT_EQ(v.texto, c.resultado) << c.texto;
    EXPECT_EQ(v.valido, c.valido) << c.texto;
    // The number is the one the text shows.
    EXPECT_EQ(std::to_string(v.numero), v.texto) << c.texto;
  }
}

}  // namespace
