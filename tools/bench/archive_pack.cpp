// Packs the files named on the command line into one archive with
// TQvrlCompress, as the build of the setup files does, and prints the time
// and sizes. Driven by tools/bench/archive_pack.sh; not a test.
//   velk-bench-archive ARCHIVE FILE...
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "velk/installer/qvrl_compress.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: velk-bench-archive ARCHIVE FILE...\n");
    return 2;
  }
  std::vector<std::string> files(argv + 2, argv + argc);
  velk::installer::TQvrlCompress c;
  c.SetCompressedFile(argv[1]);
  c.SetFilesToProcess(files);
  const auto start = std::chrono::steady_clock::now();
  try {
    c.CompressFiles(false, 0);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  velk::installer::TQvrlCompress r;
  r.SetCompressedFile(argv[1]);
  velk::installer::TlzhFileStats s;
  r.GetFileStats(0, s);
  std::printf("TQvrlCompress: %d files, %d bytes -> %d packed, %.0f ms\n", r.FileCount(), s.TotalSize,
              s.TotalPackedSize, ms);
  return 0;
}
