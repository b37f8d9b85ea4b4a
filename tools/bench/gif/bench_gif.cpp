// velk-bench-gif [FRAMES] [RUNS]
// The GIF reader's speed against giflib's gif2rgb on the same file: an
// animation of FRAMES (default 100) full frames of 640 x 480 in 256 colours,
// a pattern that moves from frame to frame, written by the tests' GIF writer
// to a temporary file. RUNS times each (default 5), interleaved: our reader
// over the bytes (scan, decode, every frame's 32-bit bitmap) and gif2rgb
// over the file (decode every frame, write the RGB screen to /dev/null).
// The best run of each counts, in processor time (user and system) and in
// wall time; on a busy machine the processor time is the figure to quote.
// The startup of gif2rgb is part of its time, as reading the file is of
// ours. A measurement, not a test.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "velk/bench/timed_run.h"
#include "velk/imaging/gif.h"
#include "velk/test/gif_writer.h"

namespace {

using velk::bench::Clock;
using velk::bench::Seconds;

std::string MakeAnimation(int frames) {
  constexpr int kWidth = 640, kHeight = 480;
  velk::test::GifWriterFile file;
  file.width = kWidth, file.height = kHeight, file.globalTable = velk::test::RampTable(256);
  for (int f = 0; f < frames; ++f) {
    velk::test::GifWriterFrame frame;
    frame.width = kWidth, frame.height = kHeight, frame.delay = 4;
    frame.pixels.resize(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        frame.pixels[y * kWidth + x] =
            static_cast<std::uint8_t>((x + 3 * f) / 5 + y / 7 + (((x ^ y) + f) >> 4 & 7));
    file.frames.push_back(std::move(frame));
  }
  return velk::test::WriteGif(file);
}

double CpuSeconds(int who) {
  rusage u{};
  getrusage(who, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string data(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  return data;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 100;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  if (frames < 1 || frames > velk::imaging::kMaxGifFrames || runs < 1) {
    std::cerr << "usage: velk-bench-gif [FRAMES (1-256)] [RUNS]\n";
    return 2;
  }
  const std::string bytes = MakeAnimation(frames);
  char path[] = "/tmp/velk-bench-gif.XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 1;
  close(fd);
  std::ofstream(path, std::ios::binary) << bytes;

  double ours = 1e9, theirs = 1e9, oursCpu = 1e9, theirsCpu = 1e9;
  std::uint64_t checksum = 0;
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    const double cpu = CpuSeconds(RUSAGE_SELF);
    const std::string data = ReadFile(path);
    velk::imaging::GifLoad load = velk::imaging::LoadGif(data);
    if (!load.image || static_cast<int>(load.image->Frames().size()) != frames) {
      std::cerr << "velk-bench-gif: the reader did not read the animation\n";
      return 1;
    }
    for (const auto& frame : load.image->Frames()) checksum += frame.Pixels().pixels[frame.width * 7 + 3];
    ours = std::min(ours, Seconds(Clock::now() - start));
    oursCpu = std::min(oursCpu, CpuSeconds(RUSAGE_SELF) - cpu);
    const double childCpu = CpuSeconds(RUSAGE_CHILDREN);
    const double t = velk::bench::TimedRun({"gif2rgb", "-1", "-o", "/dev/null", path}, {});
    theirsCpu = std::min(theirsCpu, CpuSeconds(RUSAGE_CHILDREN) - childCpu);
    if (t < 0) {
      std::cerr << "velk-bench-gif: gif2rgb did not run (giflib-tools: run tools/setup.sh)\n";
      return 1;
    }
    theirs = std::min(theirs, t);
  }
  std::remove(path);
  std::printf("file: %d frames of 640x480, %zu bytes (check %llu)\n", frames, bytes.size(),
              static_cast<unsigned long long>(checksum));
  std::printf("ours:    %.3f s processor, %.3f s wall\n", oursCpu, ours);
  std::printf("gif2rgb: %.3f s processor, %.3f s wall\n", theirsCpu, theirs);
  std::printf("ratio ours/gif2rgb: %.2f processor, %.2f wall\n", oursCpu / theirsCpu, ours / theirs);
  return 0;
}
