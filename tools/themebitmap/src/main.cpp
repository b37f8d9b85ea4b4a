// velk-themebitmap OUT: writes the installer pages' picture to OUT (beside
// it first, then moved into place, so a stopped build leaves no half file).
#include <cstdio>
#include <fstream>
#include <string>

#include "velk/themebitmap/theme_bitmap.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velk-themebitmap OUT\n");
    return 2;
  }
  const std::string out = argv[1], temporary = out + ".tmp";
  const std::string bytes = velk::themebitmap::ThemeBitmapFile();
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) {
      std::fprintf(stderr, "velk-themebitmap: cannot write %s\n", temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), out.c_str()) != 0) {
    std::perror(("velk-themebitmap: " + out).c_str());
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
