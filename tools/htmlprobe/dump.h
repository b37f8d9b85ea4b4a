#pragma once
// htmlprobe dump: builds a document from HTML and prints its laid-out
// sections (see dump.cpp); and the file reader every command uses.
#include <string>
#include <vector>

namespace htmlprobe {

int Dump(const std::vector<std::string>& args);

// The file's bytes; std::runtime_error naming it when it cannot be opened.
std::string ReadWhole(const std::string& path);

}  // namespace htmlprobe
