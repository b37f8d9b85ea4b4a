/*
 * Parses a language's translation text into numbered strings and multi-line memos, and keeps the
 * lines they came from. TLangFormatStrings holds the raw lines, and every edit calls Changed,
 * which has the owning TLanguage re-parse when parsing is enabled. TLanguage::Parse runs
 * ParseLanguageLines over all lines and stores the result. The Find methods search that result by
 * number, by text or by memo lines.
 */
#include "velk/installer/language.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "velk/lines.h"
#include "velk/text_case.h"
#include "velk/installer/format.h"
#include "velk/installer/routines_strings.h"

namespace velk::installer {

namespace {

constexpr char kEndOfMemoOutside[] = "Found the end of memo marker # at line %d. Was not in a memo however";
constexpr char kBadMemoLine[] = "The %d'th string (%s) does not have the proper format of .GLID;";
constexpr char kBadStringLine[] = "The %d'th string (%s) does not have the proper format of GLID;Text";
constexpr char kBadGLID[] = "The %d'th string (%s) does not have the proper format of GLID;Text or .GLID;";

// Messages take the zero-based line index and the trimmed line; the index also travels in the
// exception.
[[noreturn]] void Fail(const char* message, int index, const std::string& line) {
  throw ELanguageFormat(Format(message, {index, line}), index);
}

[[noreturn]] void FailOutsideMemo(int index) {
  throw ELanguageFormat(Format(kEndOfMemoOutside, {index}), index);
}

}  // namespace

// Splits on "\r\n", "\r" or "\n", each counting as one break. "a\r\n\nb\n" gives "a", "" and "b",
// with no empty entry after a final break.
std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// Lines are trimmed and blank ones skipped. A line "#12;" opens memo 12, and every later line up
// to a lone "#" joins it. A line "12;Hello;x" adds string 12 with text "Hello", dropping the field
// after a second semicolon. Lines starting with "*" are skipped, inside a memo too.
ParsedLanguage ParseLanguageLines(const std::vector<std::string>& lines) {
  ParsedLanguage parsed;
  bool inMemo = false;
  TLanguageMemo memo;
  for (size_t n = 0; n < lines.size(); ++n) {
    const int index = static_cast<int>(n);
    const std::string line = Trim(lines[n]);
    if (line.empty()) continue;
    if (line == "#") {
      // A lone "#" is tested before the memo check, so it closes the memo instead of becoming one
      // of its lines.
      if (!inMemo) FailOutsideMemo(index);
      parsed.memos.push_back(std::move(memo));
      memo = TLanguageMemo{};
      inMemo = false;
      continue;
    }
    if (line[0] == '*') continue;
    if (inMemo) {
      memo.Lines.push_back(line);
      continue;
    }
    if (line[0] == '#') {
      if (line.size() < 2) Fail(kBadMemoLine, index, line);
      const size_t semicolon = line.find(';');
      // Takes the text between "#" and the first semicolon, or to the end of the line when there
      // is no semicolon.
      const std::string glid = line.substr(1, semicolon == std::string::npos ? std::string::npos : semicolon - 1);
      if (glid.empty()) Fail(kBadStringLine, index, line);
      memo = TLanguageMemo{};
      if (!TryParseInt(glid, memo.GLID)) Fail(kBadGLID, index, line);
      memo.index = index;
      inMemo = true;
      continue;
    }
    const size_t first = line.find(';');
    const std::string glid = line.substr(0, first == std::string::npos ? 0 : first);
    std::string text;
    if (first != std::string::npos) {
      const size_t second = line.find(';', first + 1);
      // The text itself is not trimmed, so "5; Hi" keeps " Hi", but an all-space text is refused
      // below.
      text = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    if (glid.empty() || Trim(text).empty()) Fail(kBadStringLine, index, line);
    TLanguageString element;
    if (!TryParseInt(glid, element.GLID)) Fail(kBadGLID, index, line);
    element.index = index;
    element.Text = std::move(text);
    parsed.strings.push_back(std::move(element));
  }
  return parsed;
}

// ---- TLangFormatStrings -------------------------------------------------------

const std::string& TLangFormatStrings::Get(int index) const {
  CheckIndex(index, Count());
  return lines_[static_cast<size_t>(index)];
}

void TLangFormatStrings::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit)
    throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

void TLangFormatStrings::Changed() {
  if (language_.ParseEnabled()) language_.Parse();
}

void TLangFormatStrings::Add(std::string_view line) {
  lines_.emplace_back(line);
  Changed();
}

void TLangFormatStrings::AddStrings(const std::vector<std::string>& lines) {
  lines_.insert(lines_.end(), lines.begin(), lines.end());
  Changed();
}

void TLangFormatStrings::Insert(int index, std::string_view line) {
  // The limit is Count plus one, so an index equal to Count appends.
  CheckIndex(index, Count() + 1);
  lines_.insert(lines_.begin() + index, std::string(line));
  Changed();
}

// Both indexes refer to the list before the move. In [a,b,c], Move(0,2) removes a and inserts at
// position 2 of [b,c], giving [b,c,a].
void TLangFormatStrings::Move(int from, int to) {
  CheckIndex(from, Count());
  CheckIndex(to, Count());
  if (from == to) return;
  std::string line = std::move(lines_[static_cast<size_t>(from)]);
  lines_.erase(lines_.begin() + from);
  lines_.insert(lines_.begin() + to, std::move(line));
  Changed();
}

// Deleting re-parses like every other change, so a deleted string no longer
// translates and the elements' line indexes stay true.
void TLangFormatStrings::Delete(int index) {
  CheckIndex(index, Count());
  lines_.erase(lines_.begin() + index);
  Changed();
}

void TLangFormatStrings::Clear() {
  lines_.clear();
  Changed();
}

void TLangFormatStrings::LoadFromStream(std::istream& stream) {
  std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  LoadFromText(text);
}

void TLangFormatStrings::LoadFromText(std::string_view text) {
  lines_ = SplitTextLines(text);
  Changed();
}

// The lines are replaced with parsing off and the earlier setting is restored, so Changed parses
// once, and only if parsing was enabled before.
void TLangFormatStrings::BulkChange(std::vector<std::string> lines) {
  const bool enabled = language_.ParseEnabled();
  language_.SetParseEnabled(false);
  lines_ = std::move(lines);
  language_.SetParseEnabled(enabled);
  Changed();
}

void TLangFormatStrings::Assign(const std::vector<std::string>& lines) { BulkChange(lines); }

void TLangFormatStrings::LoadFromFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("Cannot open file \"" + path + "\"");
  std::ostringstream text;
  text << file.rdbuf();
  // Only a read error is reported here; an empty file loads no lines.
  if (file.bad()) throw std::runtime_error("Cannot read file \"" + path + "\"");
  BulkChange(SplitTextLines(text.str()));
}

// ---- TLanguage ----------------------------------------------------------------

TLanguage::TLanguage(TQvrlLanguage ident) : ident_(ident), strings_(*this), comparison_(&velk::EqualNoCase) {}

void TLanguage::SetComparison(TextComparison comparison) {
  comparison_ = comparison ? std::move(comparison) : TextComparison(&velk::EqualNoCase);
}

// parsed_ is cleared before parsing, so when ParseLanguageLines throws, the language is left with
// no strings or memos rather than the old ones. Pointers from the Find methods point into parsed_
// and do not outlive the next parse, which any line change may trigger.
void TLanguage::Parse() {
  parsed_ = ParsedLanguage{};
  ParsedLanguage parsed = ParseLanguageLines(strings_.Lines());
  for (auto& element : parsed.strings) element.language = this;
  for (auto& element : parsed.memos) element.language = this;
  parsed_ = std::move(parsed);
}

// A linear search; with duplicate numbers, the first in line order wins.
const TLanguageString* TLanguage::FindString(int GLID) const {
  for (const auto& element : parsed_.strings)
    if (element.GLID == GLID) return &element;
  return nullptr;
}

const TLanguageMemo* TLanguage::FindMemo(int GLID) const {
  for (const auto& element : parsed_.memos)
    if (element.GLID == GLID) return &element;
  return nullptr;
}

// Uses the configured comparison, which is case-insensitive unless SetComparison has set another.
const TLanguageString* TLanguage::FindStringByText(std::string_view text) const {
  for (const auto& element : parsed_.strings)
    if (comparison_(element.Text, text)) return &element;
  return nullptr;
}

// Memos match when their lines, each followed by a break, join to the same text as the wanted
// lines.
const TLanguageMemo* TLanguage::FindMemoByLines(const std::vector<std::string>& lines) const {
  const std::string wanted = velk::JoinLines(lines, velk::Breaks::AfterEach);
  for (const auto& element : parsed_.memos)
    if (velk::JoinLines(element.Lines, velk::Breaks::AfterEach) == wanted) return &element;
  return nullptr;
}

}  // namespace velk::installer
