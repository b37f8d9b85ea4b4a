// gifdump: what the viewer's GIF reader makes of a file.
//   gifdump FILE            the screen and one line per frame
//   gifdump --raw N FILE    frame N's pixels as RGB bytes (each index's
//                           colour, transparency ignored) on stdout
//   gifdump --composed N FILE
//                           the composed picture after stepping from
//                           frame 1 to frame N, as RGB bytes on stdout
// Exit status 1 when the reader refuses the file, 2 for a bad command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "velk/imaging/gif.h"

namespace {

using velk::imaging::GifFrame;
using velk::imaging::GifImage;

int Usage() {
  std::fprintf(stderr, "usage: gifdump [--raw N | --composed N] FILE\n");
  return 2;
}

void WriteRgb(const velk::imaging::Bitmap32& b) {
  std::string out;
  out.reserve(b.pixels.size() * 3);
  for (std::uint32_t p : b.pixels) out += {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
  std::fwrite(out.data(), 1, out.size(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode;
  int n = 0;
  int arg = 1;
  if (argc == 4 && (std::strcmp(argv[1], "--raw") == 0 || std::strcmp(argv[1], "--composed") == 0)) {
    mode = argv[1];
    n = std::atoi(argv[2]);
    arg = 3;
  } else if (argc != 2) {
    return Usage();
  }
  std::ifstream in(argv[arg], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "gifdump: cannot open %s\n", argv[arg]);
    return 1;
  }
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  velk::imaging::GifLoad load = velk::imaging::LoadGif(bytes);
  if (!load.image) {
    std::fprintf(stderr, "gifdump: %s: not read%s\n", argv[arg], load.decodeFailed ? " (decoding failed)" : "");
    return 1;
  }
  GifImage& gif = *load.image;
  const auto& frames = gif.Frames();
  if (!mode.empty() && (n < 1 || n > static_cast<int>(frames.size()))) return Usage();
  if (mode == "--raw") {
    const GifFrame& f = frames[n - 1];
    velk::imaging::Bitmap32 raw(f.width, f.height);
    for (std::size_t i = 0; i < f.indices.size(); ++i) {
      const auto c = f.colours[f.indices[i]];
      raw.pixels[i] = static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b;
    }
    WriteRgb(raw);
    return 0;
  }
  if (mode == "--composed") {
    gif.SetCurrentFrame(1);
    for (int i = 2; i <= n; ++i) gif.SetCurrentFrame(i);
    WriteRgb(gif.Composed());
    return 0;
  }
  std::printf("screen %dx%d frames %zu loop %d global_bits %d transparent %s\n", gif.Width(), gif.Height(),
              frames.size(), gif.LoopCount(), gif.GlobalBits(), gif.IsTransparent() ? "yes" : "no");
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const GifFrame& f = frames[i];
    std::printf("frame %zu at %d,%d size %dx%d delay %d disposal %d interlaced %s local_bits %d", i + 1, f.left,
                f.top, f.width, f.height, f.delay, f.disposal, f.interlaced ? "yes" : "no", f.localBits);
    if (f.transparent) std::printf(" transparent %d", f.transparentIndex);
    if (!f.comment.empty()) std::printf(" comment \"%s\"", f.comment.c_str());
    std::printf("\n");
  }
  return 0;
}
