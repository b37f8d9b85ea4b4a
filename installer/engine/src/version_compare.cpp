/*
 * Works with file version data. It maps TLanguage and TCharacterSet indices to the IDs that form a
 * version-resource string-table key, turns fixed-file-info fields into text, and compares dotted
 * version strings. It also decides whether a source file overwrites a destination under an
 * overwrite mode. Comparisons return 0 for equal, 1 when the first (the source) is newer and 2
 * when the second is. Existence, versions and dates come from a FileFacts object. Dates are day
 * counts held as doubles, and DosDateTimeToDays brings packed DOS stamps onto that scale.
 */
#include "velk/installer/version_compare.h"

#include <cstdio>
#include <stdexcept>

#include "velk/installer/routines_strings.h"

namespace velk::installer {

namespace version {

namespace {

// Indexed by TLanguage value; LanguageId checks the range.
constexpr std::uint16_t kLanguageIds[] = {
    1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039,
    1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1054,
    1055, 1056, 1057, 2052, 2055, 2057, 2058, 2060, 2064, 2067, 2068, 2070, 2074, 3084, 4108,
};
// Indexed by TCharacterSet value; CodePage checks the range.
constexpr std::uint16_t kCodePages[] = {0, 932, 949, 950, 1200, 1250, 1251, 1252, 1253, 1254, 1255, 1256};

}  // namespace

std::uint16_t LanguageId(TLanguage language) {
  // A negative or too-large index throws runtime_error with an empty message.
  if (language < 0 || static_cast<size_t>(language) >= std::size(kLanguageIds)) throw std::runtime_error("");
  return kLanguageIds[language];
}

std::uint16_t CodePage(TCharacterSet characterSet) {
  if (characterSet < 0 || static_cast<size_t>(characterSet) >= std::size(kCodePages)) throw std::runtime_error("");
  return kCodePages[characterSet];
}

// Both values print as four uppercase hex digits, and key holds the eight digits plus the
// terminator. An ID of 0x1A2B with a page of 0x00C4 gives "\StringFileInfo\1A2B00C4\".
std::string StringTablePrefix(TLanguage language, TCharacterSet characterSet) {
  char key[9];
  std::snprintf(key, sizeof(key), "%04X%04X", static_cast<unsigned>(LanguageId(language)),
                static_cast<unsigned>(CodePage(characterSet)));
  return std::string("\\StringFileInfo\\") + key + "\\";
}

std::string FileOSText(std::uint32_t fileOS) {
  // Values are matched exactly, so any unlisted combination of bits gives "Unknown".
  switch (fileOS) {
    case 0x1: return "Windows 3.0 or later";
    case 0x2: return "16 bit OS/2 Presentation Manager";
    case 0x3: return "32 bit OS/2 Presentation Manager";
    case 0x4: return "32 bit Windows";
    case 0x10000: return "MS-Dos";
    case 0x10001: return "Windows 3.0 or later with MS-Dos";
    case 0x10004: return "32 bit Windows with MS-Dos";
    case 0x20000: return "16 bit OS/2";
    case 0x20002: return "16 bit OS/2 with Presentation Manager";
    case 0x30000: return "32 bit OS/2";
    case 0x30003: return "32 bit OS/2 with Presentation Manager";
    case 0x40000: return "Windows NT";
    case 0x40004: return "Windows NT with 32 bit Windows";
    default: return "Unknown";
  }
}

std::string FileTypeText(std::uint32_t fileType) {
  switch (fileType) {
    case 1: return "Application";
    case 2: return "Dynamic-Link Library";
    case 3: return "Device Driver";
    case 4: return "Font";
    case 5: return "Virtual Device Driver";
    case 7: return "Static-Link Library";
    default: return "Unknown";
  }
}

std::string FileSubTypeText(std::uint32_t fileType, std::uint32_t fileSubType) {
  static constexpr const char* kDrivers[] = {"Printer", "Keyboard", "Language", "Display", "Mouse",
                                             "Network", "System", "Installable", "Sound", "Communications"};
  static constexpr const char* kFonts[] = {"Raster", "Vector", "TrueType"};
  // Subtypes index the arrays from 1. Only types 3 and 4 have subtype text; every other type gives
  // an empty string, not "Unknown".
  if (fileType == 3) return fileSubType >= 1 && fileSubType <= 10 ? kDrivers[fileSubType - 1] : "Unknown";
  if (fileType == 4) return fileSubType >= 1 && fileSubType <= 3 ? kFonts[fileSubType - 1] : "Unknown";
  return {};
}

std::string VersionText(std::uint32_t mostSignificant, std::uint32_t leastSignificant) {
  return std::to_string(mostSignificant >> 16) + "." + std::to_string(mostSignificant & 0xFFFF) + "." +
         std::to_string(leastSignificant >> 16) + "." + std::to_string(leastSignificant & 0xFFFF);
}

}  // namespace version

// Both fields are compared as integers when both parse, so "10" beats "9" and "01" equals "1".
// Otherwise they are compared byte by byte, so "2a" beats "10". When one string runs out of fields
// first it counts as older, so "1.2" against "1.2.1" gives 2, and an empty version loses to any
// non-empty one.
int CompareVersionStrings(std::string_view a, std::string_view b) {
  for (int i = 1;; ++i) {
    const std::string fieldA = GetDelimitedField(a, i, '.');
    const std::string fieldB = GetDelimitedField(b, i, '.');
    if (fieldA.empty() || fieldB.empty()) {
      if (fieldA.empty() && fieldB.empty()) return 0;
      return fieldB.empty() ? 1 : 2;
    }
    int numberA = 0, numberB = 0;
    if (TryParseInt(fieldA, numberA) && TryParseInt(fieldB, numberB)) {
      if (numberA != numberB) return numberB > numberA ? 2 : 1;
    } else if (fieldA != fieldB) {
      // Byte order, as the texts are stored.
      const int order = std::string_view(fieldA).compare(fieldB);
      return order < 0 ? 2 : 1;
    }
  }
}

namespace {

// Any comparison value other than 0 or 1 counts as the destination being newer.
int VersionToResult(int comparison) {
  switch (comparison) {
    case 0: return orSame;
    case 1: return orTakeSource;
    default: return orKeepDestination;
  }
}

// The larger day count is newer; only exactly equal doubles give orSame.
int DateToResult(double source, double destination) {
  if (source > destination) return orTakeSource;
  if (source == destination) return orSame;
  return orKeepDestination;
}

bool DestinationExists(const std::string& destination, FileFacts& facts) {
  // A blank or all-whitespace destination counts as missing without asking facts.
  return !Trim(destination).empty() && facts.FileExists(destination);
}

// The overwrite rule for one mode. The source's version and date are asked
// for only when the mode needs them, each before the destination's.
template <class SourceVersion, class SourceDate>
int CompareForOverwrite(SourceVersion sourceVersion, SourceDate sourceDate, const std::string& destination,
                        TOverwriteType mode, FileFacts& facts) {
  // owAlways asks nothing. owNever takes the source only when the destination is missing.
  // owVersion decides on version alone. owVersionDate uses the dates only to break a version tie.
  // owDate uses dates alone, and a missing date on either side gives orNoComparison.
  switch (mode) {
    case owAlways: return orTakeSource;
    case owNever: return DestinationExists(destination, facts) ? orKeepDestination : orTakeSource;
    case owVersion:
    case owVersionDate: {
      const std::string version = sourceVersion();
      const int result = VersionToResult(CompareVersionStrings(version, facts.FileVersion(destination)));
      if (mode == owVersion || result != orSame) return result;
      [[fallthrough]];
    }
    case owDate: {
      const std::optional<double> date = sourceDate();
      if (!date) return orNoComparison;
      std::optional<double> destinationDate = facts.FileDate(destination);
      if (!destinationDate) return orNoComparison;
      return DateToResult(*date, *destinationDate);
    }
  }
  // Reached only for a mode value outside the enum.
  return orNoComparison;
}

}  // namespace

int CompareFilesForOverwrite(const std::string& source, const std::string& destination, TOverwriteType mode,
                             FileFacts& facts) {
  // The lambdas delay reading the source's version and date until the chosen mode needs them.
  return CompareForOverwrite([&] { return facts.FileVersion(source); }, [&] { return facts.FileDate(source); },
                             destination, mode, facts);
}

int CompareEntryForOverwrite(const std::string& sourceVersion, double sourceDate, const std::string& destination,
                             TOverwriteType mode, FileFacts& facts) {
  // The entry's date is always present, so only a missing destination date can give
  // orNoComparison.
  return CompareForOverwrite([&] { return sourceVersion; }, [&] { return std::optional<double>(sourceDate); },
                             destination, mode, facts);
}

std::optional<double> DosDateTimeToDays(std::uint16_t date, std::uint16_t time) {
  // The DOS date holds years since 1980 in bits 9-15, the month in bits 5-8 and the day in bits
  // 0-4. The time holds the hour in bits 11-15, the minute in bits 5-10 and seconds halved in bits
  // 0-4.
  const int year = 1980 + (date >> 9);
  const int month = (date >> 5) & 0x0F;
  const int day = date & 0x1F;
  const int hour = time >> 11;
  const int minute = (time >> 5) & 0x3F;
  const int second = (time & 0x1F) * 2;
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Rejects month 0 or 13-15, day 0, days past the month's end (29 February only in leap years),
  // and hours, minutes or seconds out of range.
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  // Days from 1 January 1 to the date (proleptic Gregorian), then moved to
  // the 30 December 1899 epoch (693594 days after 1 January 1).
  const int y = year - 1;
  // For 1 January 1980 (date 0x0021): y=1979 gives 722335 + 494 - 19 + 4 = 722814 days, +1 for the
  // day gives 722815, and -693594 gives 29221.
  long days = 365L * y + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < month; ++m) days += kDaysInMonth[m - 1] + (m == 2 && leap ? 1 : 0);
  days += day;
  days -= 693594;
  // The time becomes a fraction of a day, so 12:00:00 adds 0.5. Seconds are always even because
  // DOS stores two-second units.
  return static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

}  // namespace velk::installer
