// velk-bench-tokenizer PAGE [MEGABYTES] [RUNS]
// The tokenizer's speed on a realistic page against the HTML parser of
// libxml2 (`xmllint --html --noout`): PAGE is repeated whole until the text
// holds MEGABYTES (default 20), written to a temporary file, and then, RUNS
// times each (default 5), interleaved: our tokenizer over the text in memory,
// over the file (its 2000-byte reads), and xmllint over the file. The best
// run of each counts. A measurement, not a test.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "velk/htmlview/source.h"
#include "velk/bench/timed_run.h"
#include "velk/htmlview/tokenizer.h"

namespace {

namespace hv = velk::htmlview;
using velk::bench::Clock;
using velk::bench::Seconds;
using velk::bench::TimedRun;

// Tokens and text bytes, so nothing is optimised away.
struct Count {
  long tokens = 0;
  long textBytes = 0;
};

Count Tokenize(hv::InputSource& source) {
  hv::Tokenizer tokenizer(source);
  Count count;
  tokenizer.Start();
  do {
    tokenizer.NextToken();
    ++count.tokens;
    count.textBytes += static_cast<long>(tokenizer.TokenText().size());
  } while (tokenizer.Sy() != hv::EofSy);
  return count;
}

// Runs xmllint on the file; its complaints about the repeated <html> and
// <body> go to /dev/null. Returns the wall time, or a negative value when it
// could not run.
double RunXmllint(const std::string& path) {
  // xmllint --html exits 1 when the page has errors (the repeated tags); it
  // still parsed everything.
  return TimedRun({"xmllint", "--html", "--noout", path}, {{2, "/dev/null"}}, 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::cerr << "usage: velk-bench-tokenizer PAGE [MEGABYTES] [RUNS]\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const long megabytes = argc > 2 ? std::atol(argv[2]) : 20;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
  if (page.empty() || megabytes < 1 || runs < 1) {
    std::cerr << "velk-bench-tokenizer: empty page or bad numbers\n";
    return 2;
  }
  std::string text;
  const std::size_t target = static_cast<std::size_t>(megabytes) * 1000 * 1000;
  while (text.size() < target) text += page;
  char pathTemplate[] = "/tmp/velk-bench-tokenizer-XXXXXX";
  const int fd = mkstemp(pathTemplate);
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    std::cerr << "velk-bench-tokenizer: cannot write the temporary file\n";
    return 1;
  }
  close(fd);
  const std::string path = pathTemplate;

  double bestMemory = 1e9, bestFile = 1e9, bestXmllint = 1e9;
  Count count;
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    hv::MemorySource memory(text);
    count = Tokenize(memory);
    bestMemory = std::min(bestMemory, Seconds(Clock::now() - start));

    start = Clock::now();
    hv::FileSource file(path);
    const Count fromFile = Tokenize(file);
    bestFile = std::min(bestFile, Seconds(Clock::now() - start));
    if (fromFile.tokens != count.tokens) {
      std::cerr << "velk-bench-tokenizer: the file gave other tokens than memory\n";
      return 1;
    }

    const double xmllint = RunXmllint(path);
    if (xmllint < 0) {
      std::cerr << "velk-bench-tokenizer: xmllint did not run (package libxml2-utils)\n";
      std::remove(path.c_str());
      return 1;
    }
    bestXmllint = std::min(bestXmllint, xmllint);
  }
  std::remove(path.c_str());

  const double mb = static_cast<double>(text.size()) / 1e6;
  std::printf("text: %.1f MB (%zu-byte page repeated), %ld tokens, best of %d runs\n", mb, page.size(),
              count.tokens, runs);
  std::printf("tokenizer, memory:   %7.3f s  %7.1f MB/s\n", bestMemory, mb / bestMemory);
  std::printf("tokenizer, file:     %7.3f s  %7.1f MB/s\n", bestFile, mb / bestFile);
  std::printf("xmllint --html:      %7.3f s  %7.1f MB/s\n", bestXmllint, mb / bestXmllint);
  std::printf("ratio tokenizer (memory) / xmllint: %.2f\n", bestXmllint / bestMemory);
  return 0;
}
