#include "velk/installer/routines_ini_files.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace velk::installer {

std::string ReadIniString(const std::string& file, const std::string& section, const std::string& key) {
  // A value that fills the buffer may have been cut: ask again with more room.
  for (DWORD size = 1024;; size *= 2) {
    std::vector<char> buffer(size);
    const DWORD length =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(), size, file.c_str());
    if (length + 1 < size || size >= (1u << 20)) return std::string(buffer.data(), std::min(length, size - 1));
  }
}

}  // namespace velk::installer
