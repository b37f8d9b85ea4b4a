#pragma once
// File dates as the installer keeps them: the local last-write time on the
// DOS two-second grid, as a day count since 30 December 1899 (the version
// comparisons and the setup archive take their dates this way).
#include <windows.h>

#include <optional>
#include <string>

namespace velk::installer {

// None when the date is outside the DOS range (1980-2107) or can't be read.
std::optional<double> FileDateOf(HANDLE file);
// Opens the file for reading with sharing allowed; none when it can't.
std::optional<double> FileDateOf(const std::string& path);

}  // namespace velk::installer
