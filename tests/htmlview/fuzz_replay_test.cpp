// The tokenizer's fuzz entry over its seed corpus, in every build, so the
// target never goes stale and the corpus replays on every test run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

TEST(TokenizerFuzz, EntryHoldsOverTheSeedCorpus) {
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VELK_TOKENIZER_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0)
        << entry.path();
    // Every other source kind and reader over the same page.
    for (std::uint8_t mode : {0x00, 0x01, 0x02, 0x03, 0x0C, 0x12, 0x1B}) {
      std::string variant = bytes.empty() ? std::string(1, '\0') : bytes;
      variant[0] = static_cast<char>(mode);
      EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(variant.data()), variant.size()), 0);
    }
    ++replayed;
  }
  EXPECT_GE(replayed, 10);
}
