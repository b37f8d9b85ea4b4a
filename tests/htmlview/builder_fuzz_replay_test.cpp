// The builder's fuzz entry over its seed corpus, in every build, so the
// target never goes stale and the corpus replays on every test run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "velk/test/fuzz_entry.h"

TEST(BuilderFuzz, EntryHoldsOverTheSeedCorpus) {
  const int replayed =
      velk::test::ReplayCorpus(VELK_BUILDER_CORPUS, [](const std::filesystem::path& path, const std::string& bytes) {
        // Every operation, at a narrow and a wide second width.
        for (std::uint8_t mode : {0x00, 0x01, 0x02, 0x03, 0x80, 0xFD}) {
          std::string variant = bytes.empty() ? std::string(1, '\0') : bytes;
          variant[0] = static_cast<char>(mode);
          EXPECT_EQ(velk::test::FuzzInput(variant), 0) << path;
        }
      });
  EXPECT_GE(replayed, 8);
}
