#pragma once
// The fuzz entry of a test program that compiles a fuzz target's source in,
// so the target never goes stale: fed single inputs and every file of its
// corpus on each test run.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace velk::test {

// The entry over `bytes`: 0 when it holds.
inline int FuzzInput(std::string_view bytes) {
  return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Hands every file of the corpus `folder`, by its path and its bytes, to
// `replay`; how many files there were.
template <class Replay>
int ReplayCorpus(const std::filesystem::path& folder, Replay replay) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    replay(entry.path(), std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    ++files;
  }
  return files;
}

}  // namespace velk::test
