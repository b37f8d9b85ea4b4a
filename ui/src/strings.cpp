/*
 * Gives string lists shared behaviour built only on Count, Get, Clear and Add, which subclasses
 * supply. Each query here first copies every line into a vector through ToVector. So each query is
 * linear in the count and calls Get once per line.
 */
#include "velk/ui/strings.h"

#include <stdexcept>

#include "velk/ui/component.h"

namespace velk::ui {

// The limit is exclusive; Insert passes Count() + 1, so inserting at the end is allowed.
void Strings::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit)
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

int Strings::IndexOf(std::string_view line) const {
  const std::vector<std::string> lines = ToVector();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (SameName(lines[i], line)) return static_cast<int>(i);
  return -1;
}

std::string Strings::Text() const { return velk::JoinLines(ToVector(), velk::Breaks::AfterEach); }

void Strings::SetText(std::string_view text) { Assign(SplitLines(text)); }

void Strings::Assign(const std::vector<std::string>& lines) {
  Clear();
  for (const std::string& line : lines) Add(line);
}

std::vector<std::vector<std::string>> Strings::Rows() const {
  std::vector<std::vector<std::string>> rows;
  // Each line becomes a row with a single column.
  for (std::string& line : ToVector()) rows.push_back({std::move(line)});
  return rows;
}

std::vector<std::string> Strings::ToVector() const {
  std::vector<std::string> lines;
  for (int i = 0, n = Count(); i < n; ++i) lines.push_back(Get(i));
  return lines;
}

}  // namespace velk::ui
