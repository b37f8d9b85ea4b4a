#include "velk/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#endif

namespace velk {
namespace {

// The significant digits a double holds reliably; digits past these are
// the binary fraction's noise.
constexpr int kReliableDigits = 15;

// A positive finite number as its decimal digits (no leading zero) and the
// power of ten of the first one.
struct Digits {
  std::string digits;
  int exponent = 0;
};

// precision: significant digits, or 0 for the shortest digits that read back
// as the same double. to_chars is exact and ignores the C library's locale.
Digits DecimalDigits(double magnitude, int precision) {
  char buf[64];
  const auto r = precision > 0 ? std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                               precision - 1)
                               : std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t e = text.find('e');
  Digits d;
  for (char c : text.substr(0, e))
    if (c != '.') d.digits += c;
  std::string_view exp = text.substr(e + 1);
  const bool negative = !exp.empty() && exp.front() == '-';
  if (!exp.empty() && (exp.front() == '-' || exp.front() == '+')) exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), d.exponent);
  if (negative) d.exponent = -d.exponent;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// round(magnitude * 10^decimals), half away from zero, as decimal digits.
std::string ScaledDigits(double magnitude, int decimals) {
  if (magnitude == 0) return "0";
  Digits d = DecimalDigits(magnitude, kReliableDigits);
  // Digits before the rounding position, counted from the first one.
  int keep = d.exponent + 1 + decimals;
  if (keep > kReliableDigits) {
    // The rounding falls past the reliable digits: take the double's own
    // digits, so no digit of a large value is lost.
    d = DecimalDigits(magnitude, 0);
    keep = d.exponent + 1 + decimals;
  }
  if (keep < 0) return "0";
  const std::size_t kept = static_cast<std::size_t>(keep);
  std::string n = d.digits.substr(0, std::min(kept, d.digits.size()));
  n.resize(kept, '0');
  if (kept < d.digits.size() && d.digits[kept] >= '5') {
    std::size_t i = n.size();
    while (i > 0 && n[i - 1] == '9') n[--i] = '0';
    if (i == 0) n.insert(n.begin(), '1');
    else ++n[i - 1];
  }
  return n.empty() ? "0" : n;
}

}  // namespace

std::string FormatDecimal(double value, int decimals, NumberSeparators separators) {
  if (!std::isfinite(value)) return {};
  decimals = std::clamp(decimals, 0, 15);
  std::string n = ScaledDigits(std::fabs(value), decimals);
  if (n.size() <= static_cast<std::size_t>(decimals)) n.insert(0, static_cast<std::size_t>(decimals) + 1 - n.size(), '0');
  const std::size_t whole = n.size() - static_cast<std::size_t>(decimals);
  std::string out;
  out.reserve(n.size() + n.size() / 3 + 2);
  // A value that rounds to zero has no sign.
  if (std::signbit(value) && n.find_first_not_of('0') != std::string::npos) out += '-';
  for (std::size_t i = 0; i < whole; ++i) {
    if (i > 0 && separators.thousands && (whole - i) % 3 == 0) out += separators.thousands;
    out += n[i];
  }
  if (decimals > 0) {
    out += separators.decimal;
    out.append(n, whole, std::string::npos);
  }
  return out;
}

#ifdef _WIN32
namespace {

char LocaleChar(LCTYPE what, char fallback) {
  char text[8] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, what, text, sizeof text) > 0 && text[0]) return text[0];
  return fallback;
}

}  // namespace

NumberSeparators RegionalSeparators() {
  const NumberSeparators defaults;
  return {LocaleChar(LOCALE_SDECIMAL, defaults.decimal), LocaleChar(LOCALE_STHOUSAND, defaults.thousands)};
}
#else
NumberSeparators RegionalSeparators() { return {}; }
#endif

}  // namespace velk
