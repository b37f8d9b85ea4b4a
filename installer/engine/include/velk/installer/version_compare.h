#pragma once
// What the version resource reader and the overwrite rules need without
// Windows: the language and code-page tables of a string table's key, the
// texts of the fixed information's values, the comparison of version texts,
// and the overwrite decision over an injected reader of file facts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velk::installer {

namespace version {

// The language part of a string table's key.
enum TLanguage : int {
  lnArabic, lnBulgarian, lnCatalan, lnTraditionalChinese, lnCzech, lnDanish, lnGerman, lnGreek,
  lnUSEnglish, lnCastilianSpanish, lnFinnish, lnFrench, lnHebrew, lnHungarian, lnIcelandic,
  lnItalian, lnJapanese, lnKorean, lnDutch, lnNorwegianBokmal, lnPolish, lnBrazilianPortuguese,
  lnRhaetoRomanic, lnRomanian, lnRussian, lnCroatoSerbian, lnSlovak, lnAlbanian, lnSwedish, lnThai,
  lnTurkish, lnUrdu, lnBahasa, lnSimplifiedChinese, lnSwissGerman, lnUKEnglish, lnMexicanSpanish,
  lnBelgianFrench, lnSwissItalian, lnBelgianDutch, lnNorwegianNynorsk, lnPortuguese, lnSerboCroatian,
  lnCanadianFrench, lnSwissFrench,
};

// The code-page part of a string table's key.
enum TCharacterSet : int {
  csASCII, csJapan, csKorea, csTaiwan, csUnicode, csLatin2, csCyrillic, csMultilingual, csGreek,
  csTurkish, csHebrew, csArabic,
};

// The Windows language identifier and the code page; a value outside the
// tables throws std::runtime_error with an empty message.
std::uint16_t LanguageId(TLanguage language);
std::uint16_t CodePage(TCharacterSet characterSet);

// "\StringFileInfo\" + language and code page as 8 upper-case hex digits + "\".
std::string StringTablePrefix(TLanguage language, TCharacterSet characterSet);

// The texts of the fixed information's operating system, file type and
// subtype ("" for a subtype of a type that has none).
std::string FileOSText(std::uint32_t fileOS);
std::string FileTypeText(std::uint32_t fileType);
std::string FileSubTypeText(std::uint32_t fileType, std::uint32_t fileSubType);

// Four decimal numbers joined by points, most significant first.
std::string VersionText(std::uint32_t mostSignificant, std::uint32_t leastSignificant);

}  // namespace version

// Field by field ("." separated): numbers compare as numbers, anything else
// as byte strings; a version with more fields is higher ("1.0.0" > "1.0"),
// "" lower than any other. 0 equal, 1 A higher, 2 B higher.
int CompareVersionStrings(std::string_view a, std::string_view b);

enum TOverwriteType : int { owAlways, owNever, owVersion, owDate, owVersionDate };

// Results of the overwrite comparisons.
enum OverwriteResult : int {
  orNoComparison = 0,   // a file could not be opened for its date
  orSame = 1,           // equal version, or equal date
  orTakeSource = 2,     // the source is newer, or the mode says so
  orKeepDestination = 3 // the destination is newer, or exists under owNever
};

// The facts the comparisons read from files (the Windows side reads version
// resources and file dates; tests give their own).
class FileFacts {
 public:
  virtual ~FileFacts() = default;
  // The FileVersion of the file's version resource; "" without one.
  virtual std::string FileVersion(const std::string& file) = 0;
  // The last-write date as a day count; none when the file can't be opened.
  virtual std::optional<double> FileDate(const std::string& file) = 0;
  virtual bool FileExists(const std::string& file) = 0;
};

// Two files on disk.
int CompareFilesForOverwrite(const std::string& source, const std::string& destination, TOverwriteType mode,
                             FileFacts& facts);
// An archive entry's version and date against a file on disk.
int CompareEntryForOverwrite(const std::string& sourceVersion, double sourceDate, const std::string& destination,
                             TOverwriteType mode, FileFacts& facts);

// A DOS date and time (the 2-second grid) as a day count since 30 December
// 1899, the time as its fraction; none for a date or time that is not valid.
std::optional<double> DosDateTimeToDays(std::uint16_t date, std::uint16_t time);

}  // namespace velk::installer
