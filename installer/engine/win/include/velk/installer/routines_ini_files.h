#pragma once
#include <string>

namespace velk::installer {

// The key's value from the INI file; "" when the file, section or key is missing.
std::string ReadIniString(const std::string& file, const std::string& section, const std::string& key);

}  // namespace velk::installer
