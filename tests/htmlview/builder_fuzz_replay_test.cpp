// The builder's fuzz entry over its seed corpus, in every build, so the
// target never goes stale and the corpus replays on every test run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(BuilderFuzz, EntryHoldsOverTheSeedCorpus) {
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VELK_BUILDER_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Every operation, at a narrow and a wide second width.
    for (std::uint8_t mode : {0x00, 0x01, 0x02, 0x03, 0x80, 0xFD}) {
      std::string variant = bytes.empty() ? std::string(1, '\0') : bytes;
      variant[0] = static_cast<char>(mode);
      EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(variant.data()), variant.size()), 0)
          << entry.path();
    }
    ++replayed;
  }
  EXPECT_GE(replayed, 8);
}
