// Fuzz target for the money and decimal reader: pasted text and stored
// records reach it. Besides not reading past the text, a reading is never
// negative or infinite, grouping separators change no value, and what the
// formatter writes of it reads back whole, with both separator sets.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "velk/number_text.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const velk::NumberSeparators separators : {velk::NumberSeparators{',', '.'}, velk::NumberSeparators{'.', ','}}) {
    const velk::DecimalReading r = velk::ReadDecimal(text, separators);
    Check(std::isfinite(r.value) && r.value >= 0);
    if (r.complete) {
      // Grouping separators only group: without them the text reads the same.
      std::string plain;
      for (char c : text)
        if (c != separators.thousands) plain += c;
      const velk::DecimalReading p = velk::ReadDecimal(plain, separators);
      Check(p.complete && p.value == r.value);
    }
    if (r.value < 1e15) Check(velk::ReadDecimal(velk::FormatDecimal(r.value, 2, separators), separators).complete);
  }
  return 0;
}
