#include "velk/installer/file_dates.h"

#include "velk/installer/version_compare.h"

namespace velk::installer {

namespace {

// A file's write time as the local time of day on the 2-second grid.
std::optional<double> DaysOf(const FILETIME& written) {
  FILETIME local{};
  WORD date = 0, time = 0;
  if (!FileTimeToLocalFileTime(&written, &local) || !FileTimeToDosDateTime(&local, &date, &time))
    return std::nullopt;
  return DosDateTimeToDays(date, time);
}

}  // namespace

std::optional<double> FileDateOf(HANDLE file) {
  FILETIME written{};
  if (!GetFileTime(file, nullptr, nullptr, &written)) return std::nullopt;
  return DaysOf(written);
}

std::optional<WIN32_FILE_ATTRIBUTE_DATA> FileEntryOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (path.empty() || !GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  return data;
}

// Read from the folder entry, without opening the file: the date of a file
// that another program holds without sharing is still known, and a build or
// an installation that asks for the dates of its files again and again does
// not open each of them every time.
std::optional<double> FileDateOf(const std::string& path) {
  const std::optional<WIN32_FILE_ATTRIBUTE_DATA> entry = FileEntryOf(path);
  if (!entry) return std::nullopt;
  return DaysOf(entry->ftLastWriteTime);
}

}  // namespace velk::installer
