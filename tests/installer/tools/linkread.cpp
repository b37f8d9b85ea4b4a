// linkread LINK...: each shell link's target, arguments and working folder,
// read through the shell's link object, as one line with the fields
// separated by TAB (Windows-1252). Exit status 1 when a link can't be read.
#include <cstdio>

#include "read_link.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: linkread LINK...\n");
    return 2;
  }
  CoInitialize(nullptr);
  int rc = 0;
  for (int i = 1; i < argc; ++i) {
    const velk::installer::testing::LinkFields link = velk::installer::testing::ReadLink(argv[i]);
    if (!link.read) {
      std::fprintf(stderr, "linkread: %s can't be read as a link\n", argv[i]);
      rc = 1;
      continue;
    }
    std::printf("%s\t%s\t%s\n", link.target.c_str(), link.arguments.c_str(), link.folder.c_str());
  }
  CoUninitialize();
  return rc;
}
