// The tokenizer's fuzz entry over its seed corpus, in every build, so the
// target never goes stale and the corpus replays on every test run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "velk/test/fuzz_entry.h"

using velk::test::FuzzInput;

TEST(TokenizerFuzz, EntryHoldsOverTheSeedCorpus) {
  const int replayed =
      velk::test::ReplayCorpus(VELK_TOKENIZER_CORPUS, [](const std::filesystem::path& path, const std::string& bytes) {
        EXPECT_EQ(FuzzInput(bytes), 0) << path;
        // Every other source kind and reader over the same page.
        for (std::uint8_t mode : {0x00, 0x01, 0x02, 0x03, 0x0C, 0x12, 0x1B}) {
          std::string variant = bytes.empty() ? std::string(1, '\0') : bytes;
          variant[0] = static_cast<char>(mode);
          EXPECT_EQ(FuzzInput(variant), 0);
        }
      });
  EXPECT_GE(replayed, 10);
}
