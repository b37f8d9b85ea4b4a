// Money and quantities as the forms write them ("###,##0.00").
#include <gtest/gtest.h>

#include "velk/app/formatos.h"

namespace {

using velk::app::FormataNumero;

// The defaults write a decimal comma and a dot between thousands. For example, 999.999 at two
// places rounds up to "1.000,00", and -0.001 rounds to zero without its sign.
TEST(Formatos, GroupsThousandsAndRoundsToTheDecimalsShown) {
  const struct {
    double valor;
    int casas;
    const char* esperado;
  } casos[] = {
      {0, 2, "0,00"},           {12.5, 2, "12,50"},       {1234.5, 2, "1.234,50"},     {999.999, 2, "1.000,00"},
      {1234567.891, 2, "1.234.567,89"}, {-1234.5, 2, "-1.234,50"}, {-0.001, 2, "0,00"}, {2.6, 0, "3"},
      {123456, 0, "123.456"},
  };
  for (const auto& c : casos) EXPECT_EQ(FormataNumero(c.valor, c.casas, {}), c.esperado) << c.valor;
  // The pair's first character becomes the decimal sign and the second the group sign.
  EXPECT_EQ(FormataNumero(1234.5, 2, {'.', ','}), "1,234.50");
}

}  // namespace
