// Packs the files named on the command line into one archive with
// TQvrlCompress, as the build of the setup files does, and prints the time
// and sizes; or prints how many threads the packing deflates on, for the
// other side of a comparison to use as many. Driven by
// tools/bench/archive_pack.sh; not a test.
//   velk-bench-archive ARCHIVE FILE...
//   velk-bench-archive --threads
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "velk/installer/qvrl_compress.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--threads") {
    std::printf("%u\n", velk::installer::DeflateThreads());
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: velk-bench-archive ARCHIVE FILE... | --threads\n");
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
