#pragma once
// Helpers of the archive tests: files written and read through the
// component's own file system (so Windows-1252 names work the same natively
// and under Wine), pseudo-random contents and the archive checker.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "velk/test/temp_folder.h"
#include "velk/installer/archive_files.h"

namespace velk::test {

inline installer::FileSystem& Files() { return installer::NativeFileSystem(); }

inline std::string Bytes(const std::string& path) {
  auto f = Files().OpenRead(path);
  if (!f) return "<missing>";
  std::string data(static_cast<std::size_t>(f->Size()), '\0');
  data.resize(f->Read(data.data(), data.size()));
  return data;
}

inline void Write(const std::string& path, const std::string& data) {
  auto f = Files().Create(path);
  ASSERT_TRUE(f) << path;
  ASSERT_EQ(f->Write(data.data(), data.size()), data.size());
}

// Mixed content: runs of text (which packs well) and noise (which does not).
inline std::string Content(std::size_t size, std::uint32_t seed) {
  std::string out;
  out.reserve(size);
  std::uint32_t x = seed * 2654435761u + 1;
  while (out.size() < size) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    if (x % 3 == 0) {
      out += "Velk Eletronica Pro - transistor BC547 ";
    } else {
      for (int i = 0; i < 24; ++i) out += static_cast<char>((x >> (i % 4 * 8)) ^ i);
    }
  }
  out.resize(size);
  return out;
}

// Bytes that deflate barely shrinks, so an archive of them spreads over
// several small disks.
inline std::string Noise(std::size_t size, std::uint32_t seed) {
  std::string noise = Content(size, seed);
  for (std::size_t k = 0; k < noise.size(); ++k) noise[k] = static_cast<char>(noise[k] ^ (k * 7919 % 253));
  return noise;
}

// The names in a folder, sorted: what an operation left behind.
inline std::vector<std::string> Names(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::u8string u8 = entry.path().filename().u8string();
    names.push_back(Utf8ToCp1252(std::string(u8.begin(), u8.end())));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The folder as the component takes it, with the platform's separator.
inline std::string Path(const TempFolder& folder, const std::string& name) {
  return folder.text() + Files().Separator() + name;
}

// tools/arcread.py's verdict on an archive: true when it accepts it (host
// only, Wine has no python: there it answers `expected`).
inline bool Arcread(const std::string& path, const std::string& extra, bool expected) {
#ifdef VELK_ARCREAD
  const std::string command = "python3 " VELK_ARCREAD " check --level9 " + extra + " '" + path + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
#else
  (void)path;
  (void)extra;
  return expected;
#endif
}

inline void ExpectArcreadAccepts(const std::string& path, const std::string& extra = "") {
  EXPECT_TRUE(Arcread(path, extra, true)) << "arcread.py refuses " << path;
}

}  // namespace velk::test
