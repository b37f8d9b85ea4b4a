// The loader fuzz target's entry over its committed corpus and over kits
// built here and damaged byte by byte: it must come back every time. With
// VELK_WRITE_LOADER_SEEDS=folder the built seeds are written there for a
// fuzzing run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "kit.h"
#include "velk/test/fuzz_entry.h"

namespace {

std::vector<std::string> Seeds() {
  using velk::test::BuildKit;
  const std::string text = "Velk Eletronica Pro - transistor BC547\n";
  const std::string two = BuildKit({{"C:\\kit\\setup.exe", text + text}, {"C:\\kit\\IDAPINST.DLL", "dll"}}).bytes;
  return {two, velk::test::SelfExtracting(std::string(64, 'L'), two),
          BuildKit({{"setup.exe", ""}}).bytes};
}

TEST(LoaderFuzzCorpus, EveryInputComesBack) {
  int files = velk::test::ReplayCorpus(VELK_LOADER_CORPUS, [](const std::filesystem::path& path,
                                                              const std::string& bytes) {
    EXPECT_EQ(velk::test::FuzzInput(bytes), 0) << path;
  });
  EXPECT_GT(files, 0);
  const std::vector<std::string> seeds = Seeds();
  if (const char* out = std::getenv("VELK_WRITE_LOADER_SEEDS")) {
    for (std::size_t i = 0; i < seeds.size(); ++i)
      std::ofstream(std::filesystem::path(out) / ("seed" + std::to_string(i)), std::ios::binary) << seeds[i];
  }
  for (const std::string& seed : seeds) {
    for (std::size_t i = 0; i < seed.size(); ++i) {
      std::string damaged = seed;
      damaged[i] = static_cast<char>(damaged[i] ^ (i % 2 ? 0x80 : 0x01));
      ASSERT_EQ(velk::test::FuzzInput(damaged), 0) << i;
    }
  }
}

}  // namespace
