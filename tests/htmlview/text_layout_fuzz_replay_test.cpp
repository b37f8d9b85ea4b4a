// The text layout's fuzz entry over a few hand-made scripts and a fixed
// series of random ones, in every build, so the target never goes stale.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "velk/test/fuzz_entry.h"

namespace {

using velk::test::FuzzInput;

TEST(TextLayoutFuzz, EntryHoldsOverScriptsAndRandomInput) {
  using namespace std::string_literals;
  const std::vector<std::string> scripts = {
      ""s,
      "\x01"s,
      "\x10 one word"s,
      "\x05\x02\x03 floats at the start, then text that wraps around them and on"s,
      "\x30 an\x04 inline image and\x05 a control\x07\x07 and blanks"s,
      "\x02\x02\x02\x03\x03\x03"s,
      "\x01link text\x00 other font \x06sub\x06\x06 back"s,
      "\xFF"s + std::string(3000, 'w') + " " + std::string(500, 'v'),
      "\x00"s + "\x04\x04 stray object bytes in text"s,
  };
  for (const std::string& s : scripts) EXPECT_EQ(FuzzInput(s), 0);
  std::uint32_t state = 7;
  for (int n = 0; n < 300; ++n) {
    std::string bytes;
    const int length = static_cast<int>(state % 400);
    for (int i = 0; i < length; ++i) {
      state = state * 1103515245u + 12345u;
      const std::uint32_t r = state >> 16;
      // Mostly letters and blanks, some operations.
      bytes += static_cast<char>(r % 10 == 0 ? r % 8 : r % 5 == 0 ? ' ' : 'a' + r % 26);
    }
    state = state * 1103515245u + 12345u;
    EXPECT_EQ(FuzzInput(bytes), 0);
  }
}

}  // namespace
