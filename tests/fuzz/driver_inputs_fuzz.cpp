// Fuzz target for what the install driver reads from outside: the web
// distribution's file list (downloaded) and the command line. The first
// byte picks the reader. Any input either reads or raises IEInstall; the
// records read never hold more than the bytes could.
#include <cstddef>
#include <cstdint>
#include <string>

#include "velk/installer/command_line.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/setup_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velk::installer;
  if (size == 0) return 0;
  const std::uint8_t* rest = data + 1;
  const std::size_t n = size - 1;
  try {
    if (data[0] & 1) {
      const auto records = DecodeFileList(rest, n, "filelist.lst");
      if (records.size() * kFileListRecordSize + 4 > n) __builtin_trap();
      for (const FileListRecord& r : records)
        if (r.name.size() > 40 || r.version.size() > 20) __builtin_trap();
    } else {
      const CommandSwitches s = ParseCommandLine(std::string(reinterpret_cast<const char*>(rest), n));
      if (s.bits >= 128) __builtin_trap();
    }
  } catch (const IEInstall&) {
  }
  return 0;
}
