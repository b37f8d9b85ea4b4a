// A page's dump held against the one kept beside the test pages.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace velk::htmlview::test {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares line by line and names the first line that differs. When the
// variable OUT_VAR is set, the new dump is also written to the file it names,
// so that a deliberate change can be kept again.
inline void ExpectAsKept(const std::string& dump, const std::string& keptPath, const char* outVar) {
  if (const char* out = std::getenv(outVar)) std::ofstream(out, std::ios::binary) << dump;
  const std::string kept = ReadFile(keptPath);
  ASSERT_FALSE(kept.empty()) << keptPath;
  std::istringstream a(dump), b(kept);
  std::string lineA, lineB;
  for (int n = 1;; ++n) {
    const bool moreA = static_cast<bool>(std::getline(a, lineA)), moreB = static_cast<bool>(std::getline(b, lineB));
    if (!moreA && !moreB) break;
    ASSERT_EQ(moreA ? lineA : "(end)", moreB ? lineB : "(end)") << "first difference at line " << n;
  }
}

}  // namespace velk::htmlview::test
