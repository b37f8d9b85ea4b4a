#include "velk/trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace velk {
namespace {

struct TraceFile {
  std::FILE* file = nullptr;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  TraceFile() {
    const char* path = std::getenv("VELK_TRACE");
    if (path && *path) file = std::fopen(path, "ab");
  }
  ~TraceFile() {
    if (file) std::fclose(file);
  }
};

TraceFile& Instance() {
  static TraceFile trace;
  return trace;
}

// Made while the program loads, so times count from (about) process start.
[[maybe_unused]] TraceFile& g_loaded = Instance();

}  // namespace

bool TraceEnabled() { return Instance().file != nullptr; }

long long TraceMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               Instance().start)
      .count();
}

void Trace(std::string_view category, std::string_view text) {
  TraceFile& t = Instance();
  if (!t.file) return;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - t.start).count();
  std::string line = std::to_string(ms);
  line += ' ';
  line += category;
  line += ' ';
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), t.file);
  // Flushed per line: the program may end (or be ended) at any time.
  std::fflush(t.file);
}

}  // namespace velk
