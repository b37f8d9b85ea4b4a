/*
 * Checks two list helpers. One turns every line break (LF, lone CR or CR LF) into CR LF. The other
 * trims each line, drops empty ones and joins the names with CR LF, adding no break after the
 * last.
 */
#include "velk/app/listas.h"

#include <gtest/gtest.h>

namespace {

// CR LF counts as one break and a lone CR or LF as one each, so "a\r\n\rb" holds two.
TEST(Listas, EveryLineBreakBecomesCrLf) {
  const struct {
    const char* entrada;
    const char* saida;
  } casos[] = {
      {"", ""},
      {"BC547", "BC547"},
      {"a\nb", "a\r\nb"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\rb", "a\r\nb"},
      {"a\n\nb", "a\r\n\r\nb"},
      {"a\r\n\rb\n", "a\r\n\r\nb\r\n"},
      {"\n", "\r\n"},
  };
  for (const auto& c : casos) EXPECT_EQ(velk::app::QuebrasCRLF(c.entrada), c.saida) << c.entrada;
}

TEST(Listas, NamesOnePerLineWithoutBlanksOrEmptyLines) {
  const struct {
    const char* entrada;
    const char* saida;
  } casos[] = {
      {"", ""},
      {"  \r\n \n", ""},
      {"BC548\r\nBC549\r\n", "BC548\r\nBC549"},
      {" BC548 \n\n\tBC549\r\rBC550", "BC548\r\nBC549\r\nBC550"},
      {"2SC1815 Y", "2SC1815 Y"},
  };
  for (const auto& c : casos) EXPECT_EQ(velk::app::ListaDeNomes(c.entrada), c.saida) << c.entrada;
}

}  // namespace
