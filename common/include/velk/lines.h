#pragma once
// Lines of text, one rule for every layer: CR LF, LF and CR each end a line,
// and a final break ends the last line rather than starting an empty one.
// Lines are joined with CR LF, the break Windows' edit controls and files take.
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// Calls line(text, broken) for each line of `text` in order; `broken` says
// whether a break followed the line.
template <class F>
void ForEachLine(std::string_view text, F&& line) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      line(text.substr(start), false);
      return;
    }
    line(text.substr(start, end - start), true);
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

inline std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  ForEachLine(text, [&](std::string_view line, bool) { lines.emplace_back(line); });
  return lines;
}

// The text with every line break as CR LF (Windows' edit controls break lines
// only there); everything else as it was.
inline std::string CrLfLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  ForEachLine(text, [&](std::string_view line, bool broken) {
    out += line;
    if (broken) out += "\r\n";
  });
  return out;
}

// Where JoinLines puts the breaks: only between lines, or after every line,
// the last too.
enum class Breaks { Between, AfterEach };

// `lines` (strings or string views) joined with CR LF.
template <class Lines>
std::string JoinLines(const Lines& lines, Breaks breaks = Breaks::Between) {
  std::size_t size = 0;
  for (const auto& line : lines) size += std::string_view(line).size() + 2;
  std::string out;
  out.reserve(size);
  bool first = true;
  for (const auto& line : lines) {
    if (breaks == Breaks::Between && !first) out += "\r\n";
    first = false;
    out += std::string_view(line);
    if (breaks == Breaks::AfterEach) out += "\r\n";
  }
  return out;
}

}  // namespace velk
