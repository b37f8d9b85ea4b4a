#pragma once
// htmlprobe view: one viewer control in a window, driven by a script of
// actions (see view.cpp). Windows only.
#include <string>
#include <vector>

namespace htmlprobe {

int View(const std::vector<std::string>& args);

}  // namespace htmlprobe
