#include "velk/installer/file_dates.h"

#include "velk/installer/version_compare.h"

namespace velk::installer {

std::optional<double> FileDateOf(HANDLE file) {
  FILETIME written{}, local{};
  WORD date = 0, time = 0;
  if (!GetFileTime(file, nullptr, nullptr, &written) || !FileTimeToLocalFileTime(&written, &local) ||
      !FileTimeToDosDateTime(&local, &date, &time))
    return std::nullopt;
  return DosDateTimeToDays(date, time);
}

std::optional<double> FileDateOf(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<double> date = FileDateOf(file);
  CloseHandle(file);
  return date;
}

}  // namespace velk::installer
