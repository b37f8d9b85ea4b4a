#pragma once
// File dates as the installer keeps them: the local last-write time on the
// DOS two-second grid, as a day count since 30 December 1899 (the version
// comparisons and the setup archive take their dates this way).
#include <windows.h>

#include <optional>
#include <string>

namespace velk::installer {

// The folder entry of the file at `path` (its attributes, times and size),
// read without opening the file; none for a path that names no file (a
// folder, nothing, an empty path).
std::optional<WIN32_FILE_ATTRIBUTE_DATA> FileEntryOf(const std::string& path);

// None when the date is outside the DOS range (1980-2107) or can't be read.
std::optional<double> FileDateOf(HANDLE file);
// From the file's folder entry (FileEntryOf); none when there is none.
std::optional<double> FileDateOf(const std::string& path);

}  // namespace velk::installer
