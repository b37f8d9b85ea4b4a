#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes away.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

#include "velk/cp1252.h"

namespace velk::test {

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() /
            ("velk-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as the data layer takes it (Windows-1252 text).
  std::string text() const {
    const std::u8string u8 = path_.u8string();
    return Utf8ToCp1252(std::string(u8.begin(), u8.end()));
  }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace velk::test
