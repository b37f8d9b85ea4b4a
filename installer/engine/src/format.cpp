/*
 * Fills printf-like formats that know only %s for text, %d for integers and %% for a literal
 * percent. Scan walks a format once, reporting literal runs and placeholders. FormatImpl fills the
 * placeholders from a typed argument list, and Placeholders reuses the same walk to list the kinds
 * a format expects.
 */
#include "velk/installer/format.h"

namespace velk::installer {

namespace {

// Walks the format once; `onText` gets the literal runs, `onPlaceholder`
// each %s or %d. Throws FormatError for anything else after a "%".
template <class OnText, class OnPlaceholder>
void Scan(std::string_view format, OnText onText, OnPlaceholder onPlaceholder) {
  size_t start = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    // The literal run before this "%" is passed out first, even when it is empty.
    onText(format.substr(start, i - start));
    if (i + 1 >= format.size()) throw FormatError("Format \"" + std::string(format) + "\" ends in a lone %");
    const char kind = format[++i];
    if (kind == '%') {
      onText("%");
    } else if (kind == 's' || kind == 'd') {
      onPlaceholder(kind == 's' ? FormatArg::Kind::Text : FormatArg::Kind::Integer);
    } else {
      throw FormatError("Format \"" + std::string(format) + "\" holds the unknown placeholder %" + kind);
    }
    // Literal text resumes after the two-character sequence.
    start = i + 1;
  }
  onText(format.substr(start));
}

// Arguments must match the placeholders one to one, in count and kind, or FormatError is thrown.
// For example, "%s got %d%%" with {"Ann", 5} gives "Ann got 5%", while {5, "Ann"} fails at
// argument 1.
std::string FormatImpl(std::string_view format, const FormatArg* begin, const FormatArg* end) {
  std::string result;
  const FormatArg* next = begin;
  Scan(
      format, [&](std::string_view text) { result += text; },
      [&](FormatArg::Kind kind) {
        if (next == end) throw FormatError("Format \"" + std::string(format) + "\" needs more arguments");
        if (next->GetKind() != kind)
          throw FormatError("Format \"" + std::string(format) + "\": argument " +
                            std::to_string(next - begin + 1) + " is of the wrong kind");
        result += kind == FormatArg::Kind::Text ? next->Text() : std::to_string(next->Integer());
        ++next;
      });
  if (next != end) throw FormatError("Format \"" + std::string(format) + "\" has fewer placeholders than arguments");
  return result;
}

}  // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  return FormatImpl(format, args.begin(), args.end());
}

std::string Format(std::string_view format, const std::vector<FormatArg>& args) {
  return FormatImpl(format, args.data(), args.data() + args.size());
}

// Returns nullopt instead of throwing when the format is malformed; "%%" adds no entry.
std::optional<std::vector<FormatArg::Kind>> Placeholders(std::string_view format) {
  std::vector<FormatArg::Kind> kinds;
  try {
    Scan(format, [](std::string_view) {}, [&](FormatArg::Kind kind) { kinds.push_back(kind); });
  } catch (const FormatError&) {
    return std::nullopt;
  }
  return kinds;
}

}  // namespace velk::installer
