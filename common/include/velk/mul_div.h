#pragma once
// a * b / c as Windows' MulDiv computes it: the product in 64 bits, the
// quotient rounded to the nearest integer with halves away from zero, and
// -1 for a zero divisor. Painting code that splits a length into bands
// relies on these exact values, on Windows and in native tests alike.
#include <cstdint>

namespace velk {

constexpr int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const std::int64_t divisor = c < 0 ? -static_cast<std::int64_t>(c) : c;
  if (product < 0) product = -product;
  const std::int64_t result = (product + divisor / 2) / divisor;
  return static_cast<int>(negative ? -result : result);
}

}  // namespace velk
