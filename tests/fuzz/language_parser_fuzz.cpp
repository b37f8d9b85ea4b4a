// Fuzz target for the translator's line parser: any text either parses into
// elements that point at lines that exist and hold what the format says, or
// raises ELanguageFormat naming a line that exists; nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "velk/installer/language.h"
#include "velk/installer/routines_strings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velk::installer;
  const auto lines = SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    const ParsedLanguage parsed = ParseLanguageLines(lines);
    for (const TLanguageString& s : parsed.strings) {
      if (s.index < 0 || static_cast<std::size_t>(s.index) >= lines.size()) __builtin_trap();
      if (Trim(s.Text).empty() || s.Text.find(';') != std::string::npos) __builtin_trap();
    }
    for (const TLanguageMemo& m : parsed.memos) {
      if (m.index < 0 || static_cast<std::size_t>(m.index) >= lines.size()) __builtin_trap();
      if (Trim(lines[static_cast<std::size_t>(m.index)])[0] != '#') __builtin_trap();
      for (const auto& line : m.Lines)
        if (line.empty() || line[0] == '*' || line == "#") __builtin_trap();
    }
  } catch (const ELanguageFormat& error) {
    if (error.Line() < 0 || static_cast<std::size_t>(error.Line()) >= lines.size()) __builtin_trap();
  }
  return 0;
}
