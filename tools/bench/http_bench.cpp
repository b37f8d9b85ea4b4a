// Fetches a URL through T_HTTP (HEAD, then GET, as the update check does)
// RUNS times and prints the body's size and each run's seconds, in run
// order, one line: "velk-http BYTES SECONDS...". A measurement, not a test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "conexao/winsock.h"
#include "velk/http/http.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velk-bench-http URL [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  IniciaWinsock();
  std::vector<double> seconds;
  std::size_t bytes = 0;
  for (int i = 0; i < runs; ++i) {
    SocketsWindows sockets;
    velk::http::T_HTTP http(sockets);
    http.URL = argv[1];
    const auto start = std::chrono::steady_clock::now();
    try {
      http.Action();
    } catch (const velk::http::ETcpIpError& error) {
      std::fprintf(stderr, "velk-bench-http: %s\n", error.what());
      return 1;
    }
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    bytes = http.Received.size();
  }
  std::printf("velk-http %zu", bytes);
  for (const double s : seconds) std::printf(" %.4f", s);
  std::printf("\n");
  return 0;
}
