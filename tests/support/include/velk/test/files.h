#pragma once
// Files the tests read whole: written output, and golden pages kept as lines
// each ended by "\n".
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace velk::test {

// The file's bytes, unchanged; none when it cannot be opened.
inline std::optional<std::string> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A golden file's bytes; a failed check naming it when it cannot be read.
inline std::string Golden(const std::string& path) {
  std::optional<std::string> bytes = FileBytes(path);
  EXPECT_TRUE(bytes) << "no golden file " << path;
  return bytes.value_or("");
}

// `lines` as a golden page holds them: each ended by "\n".
inline std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

}  // namespace velk::test
