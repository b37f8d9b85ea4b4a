// MulDiv: rounding of halves, signs, the 64-bit product and the zero divisor.
#include "velk/mul_div.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(MulDiv, RoundsHalvesAwayFromZeroWhateverTheSigns) {
  struct Case {
    int a, b, c, expected;
  };
  const Case cases[] = {
      {1, 1, 2, 1},       {3, 1, 2, 2},     {-1, 1, 2, -1},  {1, -1, 2, -1}, {1, 1, -2, -1},
      {-1, -1, 2, 1},     {1, 1, 3, 0},     {2, 1, 3, 1},    {-2, 1, 3, -1}, {5, -255, 255, -5},
      {128, 255, 127, 257}, {1, 348, 256, 1}, {255, 348, 256, 347},
      // The product does not fit in 32 bits; the quotient does.
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {65536, 65536, 65536, 65536},
  };
  for (const Case& c : cases)
    EXPECT_EQ(velk::MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(MulDiv, ZeroDivisorGivesMinusOne) {
  EXPECT_EQ(velk::MulDiv(10, 20, 0), -1);
  EXPECT_EQ(velk::MulDiv(0, 0, 0), -1);
}

}  // namespace
