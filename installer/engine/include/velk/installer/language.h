#pragma once
// One language of the translator: its text lines and the numbered strings
// and multi-line texts (memos) parsed from them.
//
// The line format (each line trimmed of blanks first):
//   (empty)          skipped
//   #                ends the memo being read and stores it
//   *...             a comment, also inside a memo
//   (inside a memo)  any other line is one line of the memo
//   #GLID[;...]      opens memo GLID
//   GLID;Text[;...]  string GLID; the text keeps its inner blanks and holds no ";"
// A memo still open after the last line is dropped. Any error frees every
// element of the language and raises ELanguageFormat; no half-parsed
// language remains.
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "velk/installer/languages.h"

namespace velk::installer {

// A malformed language line (a plain, untranslated error).
class ELanguageFormat : public std::runtime_error {
 public:
  ELanguageFormat(const std::string& message, int line) : std::runtime_error(message), line_(line) {}
  int Line() const { return line_; }  // 0-based index of the line

 private:
  int line_;
};

class TLanguage;

struct TLanguageElement {
  int GLID = 0;
  TLanguage* language = nullptr;
  int index = 0;  // the line of Strings that defined it
};

struct TLanguageString : TLanguageElement {
  std::string Text;  // kept whole, however long
};

struct TLanguageMemo : TLanguageElement {
  std::vector<std::string> Lines;
};

struct ParsedLanguage {
  std::vector<TLanguageString> strings;
  std::vector<TLanguageMemo> memos;
};

// Parses lines as above; throws ELanguageFormat.
ParsedLanguage ParseLanguageLines(const std::vector<std::string>& lines);

// Splits text at CR LF, LF or CR (a final line break ends the last line).
std::vector<std::string> SplitTextLines(std::string_view text);

// A language's lines. Every change re-parses the language while its parse
// flag is set; bulk changes (Assign, LoadFromFile) parse once at the end.
class TLangFormatStrings {
 public:
  explicit TLangFormatStrings(TLanguage& language) : language_(language) {}

  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& Get(int index) const;
  const std::vector<std::string>& Lines() const { return lines_; }

  void Add(std::string_view line);
  void AddStrings(const std::vector<std::string>& lines);
  void Insert(int index, std::string_view line);
  void Move(int from, int to);
  void Delete(int index);
  void Clear();
  void LoadFromStream(std::istream& stream);
  void LoadFromText(std::string_view text);
  void Assign(const std::vector<std::string>& lines);
  // Reads the whole file first: a file that can't be read changes nothing.
  void LoadFromFile(const std::string& path);

 private:
  void Changed();
  void BulkChange(std::vector<std::string> lines);
  void CheckIndex(int index, int limit) const;

  TLanguage& language_;
  std::vector<std::string> lines_;
};

// A font as the languages keep it (points; charset 1 is the default set;
// colour 0x80000008 is the system's window text).
struct LanguageFont {
  std::string Name = "MS Sans Serif";
  int Size = 8;
  int Charset = 1;
  std::uint32_t Color = 0x80000008;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool operator==(const LanguageFont&) const = default;
};

// Equality of two texts for the lookups by text (letter case ignored).
using TextComparison = std::function<bool(std::string_view, std::string_view)>;

class TLanguage {
 public:
  explicit TLanguage(TQvrlLanguage ident);
  TLanguage(const TLanguage&) = delete;
  TLanguage& operator=(const TLanguage&) = delete;

  TQvrlLanguage LanguageIdent() const { return ident_; }
  std::string Name() const { return LanguageBitmapName(ident_); }
  std::string FileName() const { return LanguageFileName(ident_); }

  TLangFormatStrings& Strings() { return strings_; }
  const TLangFormatStrings& Strings() const { return strings_; }

  LanguageFont Font;
  bool FontOverride = false;

  // The first element with that GLID, in line order; nullptr when missing.
  const TLanguageString* FindString(int GLID) const;
  const TLanguageMemo* FindMemo(int GLID) const;
  // The first string whose text equals `text` by the language's comparison.
  const TLanguageString* FindStringByText(std::string_view text) const;
  // The first memo whose lines, joined, equal `lines` joined (exactly).
  const TLanguageMemo* FindMemoByLines(const std::vector<std::string>& lines) const;

  const std::vector<TLanguageString>& StringElements() const { return parsed_.strings; }
  const std::vector<TLanguageMemo>& MemoElements() const { return parsed_.memos; }

  // The comparison of FindStringByText (velk::EqualNoCase unless set).
  void SetComparison(TextComparison comparison);

  bool ParseEnabled() const { return parseEnabled_; }
  void SetParseEnabled(bool value) { parseEnabled_ = value; }
  // Rebuilds the elements from Strings; on an error none remain.
  void Parse();

 private:
  TQvrlLanguage ident_;
  TLangFormatStrings strings_;
  ParsedLanguage parsed_;
  TextComparison comparison_;
  bool parseEnabled_ = true;
};

}  // namespace velk::installer
