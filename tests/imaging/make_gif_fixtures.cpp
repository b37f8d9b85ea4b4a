// Writes the GIF fixtures of our own writer into a folder, for the check of
// the reader against gif2rgb (gif_oracle_test.py makes ImageMagick's).
#include <cstdio>
#include <fstream>
#include <string>

#include "velk/test/gif_writer.h"

namespace {

using velk::test::GifWriterFile;
using velk::test::GifWriterFrame;
using velk::test::NoisePixels;
using velk::test::RampTable;
using velk::test::Screen;

GifWriterFrame Frame(int w, int h, int colours, std::uint32_t seed) {
  GifWriterFrame f;
  f.width = w, f.height = h;
  f.pixels = NoisePixels(w * h, colours, seed);
  return f;
}

void Save(const std::string& folder, const std::string& name, const GifWriterFile& file) {
  std::ofstream(folder + "/" + name, std::ios::binary) << velk::test::WriteGif(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_gif_fixtures FOLDER\n");
    return 2;
  }
  const std::string out = argv[1];
  {  // minimum code size 2: four colours
    GifWriterFile f = Screen(37, 23, RampTable(4));
    f.frames.push_back(Frame(37, 23, 4, 1));
    f.frames.back().minCodeSize = 2;
    Save(out, "min_code_2.gif", f);
  }
  {  // minimum code size 8 with a table that grows to 12 bits and is cleared
    GifWriterFile f = Screen(120, 90, RampTable(256));
    f.frames.push_back(Frame(120, 90, 256, 2));
    Save(out, "min_code_8.gif", f);
  }
  {  // the table fills to 4096 and is never cleared
    GifWriterFile f = Screen(150, 100, RampTable(64));
    f.frames.push_back(Frame(150, 100, 64, 3));
    f.frames.back().clearWhenFull = false;
    Save(out, "full_table.gif", f);
  }
  {  // 1-byte sub-blocks: every code crosses a boundary
    GifWriterFile f = Screen(31, 17, RampTable(32));
    f.frames.push_back(Frame(31, 17, 32, 4));
    f.frames.back().subBlock = 1;
    f.frames.back().minCodeSize = 5;
    Save(out, "subblocks_1.gif", f);
  }
  {  // interlaced, with heights that end in each pass
    GifWriterFile f = Screen(29, 19, RampTable(16));
    for (int h : {19, 3, 6, 1}) {
      f.frames.push_back(Frame(29, h, 16, 5 + h));
      f.frames.back().interlaced = true;
    }
    Save(out, "interlaced.gif", f);
  }
  {  // local tables of different sizes, offsets, no global table
    GifWriterFile f = Screen(40, 30);
    f.frames.push_back(Frame(40, 30, 8, 9));
    f.frames.back().localTable = RampTable(8);
    f.frames.push_back(Frame(17, 9, 200, 10));
    f.frames.back().localTable = RampTable(200);
    f.frames.back().left = 11, f.frames.back().top = 20;
    Save(out, "local_tables.gif", f);
  }
  {  // transparent index, disposals 2 and 3
    GifWriterFile f = Screen(24, 24, RampTable(16), 0);
    f.frames.push_back(Frame(24, 24, 16, 11));
    f.frames.back().transparent = 3;
    f.frames.push_back(Frame(10, 12, 16, 12));
    f.frames.back().left = 5, f.frames.back().top = 6, f.frames.back().transparent = 0;
    f.frames.back().disposal = 2;
    f.frames.push_back(Frame(8, 8, 16, 13));
    f.frames.back().left = 16, f.frames.back().top = 16, f.frames.back().disposal = 3;
    Save(out, "transparent.gif", f);
  }
  return 0;
}
