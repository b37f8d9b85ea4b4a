#pragma once
// htmlprobe dump: builds a document from HTML and prints its laid-out
// sections (see dump.cpp).
#include <string>
#include <vector>

namespace htmlprobe {

int Dump(const std::vector<std::string>& args);

}  // namespace htmlprobe
