// velk-install-layout: the files setupwiz installs, one a line, as their
// paths below the program folder (UTF-8, "/" between folders), for the
// scripts that hold the installation against the laid-out product.
#include <algorithm>
#include <cstdio>
#include <string>

#include "velk/cp1252.h"
#include "velk/installer/install_layout.h"

int main() {
  for (const velk::installer::LayoutFile& file : velk::installer::ProductLayout().files) {
    std::string path = velk::Cp1252ToUtf8(velk::installer::SourcePath(file));
    std::replace(path.begin(), path.end(), '\\', '/');
    std::printf("%s\n", path.c_str());
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
