// Downloads a file through the network source (WinInet, HTTP) RUNS times
// and prints the copy's size and each run's seconds, in run order, one
// line: "velk-net BYTES SECONDS...". A measurement, not a test.
//   velk-bench-net HOST FOLDER NAME LOCALFILE [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "velk/installer/net_location.h"
#include "velk/installer/wininet_api.h"

int main(int argc, char** argv) {
  using namespace velk::installer;
  if (argc < 5) {
    std::fprintf(stderr, "usage: velk-bench-net HOST FOLDER NAME LOCALFILE [RUNS]\n");
    return 2;
  }
  const int runs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 5;
  std::unique_ptr<InternetApi> api = MakeWinInetApi();
  std::vector<double> seconds;
  for (int i = 0; i < runs; ++i) {
    TCustomNetInstallLocation location(*api, NativeFileSystem(), "Bench");
    location.LoginInformation().Hostname = argv[1];
    location.LoginInformation().Directory = argv[2];
    const auto start = std::chrono::steady_clock::now();
    try {
      location.Download(argv[3], argv[4]);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "velk-bench-net: %s\n", error.what());
      return 1;
    }
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::printf("velk-net %llu", static_cast<unsigned long long>(std::filesystem::file_size(argv[4])));
  for (const double s : seconds) std::printf(" %.4f", s);
  std::printf("\n");
  return 0;
}
