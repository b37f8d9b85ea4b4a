/*
 * Maps the TQvrlLanguage values to names, bitmap resource names, file names and font rules, and
 * maps a Windows language ID to a value. kNames is indexed directly by the value, and the range
 * check in NamesOf keeps lookups inside the table. LanguageAt enumerates the languages while
 * skipping qlUser.
 */
#include "velk/installer/languages.h"

#include <stdexcept>

namespace velk::installer {

namespace {

struct LanguageNames {
  const char* name;
  const char* bitmap;
};

// Indexed by the enumeration's value; qlUser has no names of its own.
constexpr LanguageNames kNames[] = {
    {"ChineseSimplified", "BM_LANG_SIMPCHINESE"},
    {"ChineseTraditional", "BM_LANG_CHINESE_TRADITIONAL"},
    {"Czech", "BM_LANG_CZECH"},
    {"Danish", "BM_LANG_DANISH"},
    {"Dutch", "BM_LANG_DUTCH"},
    {"English", "BM_LANG_ENGLISH"},
    {"French", "BM_LANG_FRENCH"},
    {"German", "BM_LANG_GERMAN"},
    {"Greek", "BM_LANG_GREEK"},
    {"Hebrew", "BM_LANG_HEBREW"},
    {"Italian", "BM_LANG_ITALIAN"},
    {"Japanese", "BM_LANG_JAPANESE"},
    {"Korean", "BM_LANG_KOREAN"},
    {"NorwegianBokmal", "BM_LANG_NORWEGIAN_BOKMAL"},
    {"NorwegianNynorsk", "BM_LANG_NORWEGIAN_NYNORSK"},
    {"Polish", "BM_LANG_POLISH"},
    {"Portugese", "BM_LANG_PORTUGESE"},
    {"Russian", "BM_LANG_RUSSIAN"},
    {"Spanish", "BM_LANG_SPANISH"},
    {"User", ""},
    {"Vietnamese", "BM_LANG_VIETNAMESE"},
};

const LanguageNames& NamesOf(TQvrlLanguage language) {
  // Values outside 0 to qlVietnamese throw out_of_range. qlUser passes and yields "User" with an
  // empty bitmap name.
  if (language < 0 || language > qlVietnamese) throw std::out_of_range("Unrecognized language");
  return kNames[language];
}

// The face names of the east Asian languages, in their own code pages.
constexpr char kChineseFace[] = "\xB7\x73\xB2\xD3\xA9\xFA\xC5";
constexpr char kJapaneseFace[] = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";
constexpr char kKoreanFace[] = "\xB9\xD9\xC5\xC1";

}  // namespace

TQvrlLanguage LanguageAt(int index) {
  if (index < 0 || index >= kLanguageCount) throw std::out_of_range("Language index out of range");
  // Indexes below qlUser map to themselves; from qlUser on, each maps to the next value, so qlUser
  // is never returned.
  return static_cast<TQvrlLanguage>(index < qlUser ? index : index + 1);
}

std::string LanguageName(TQvrlLanguage language) { return NamesOf(language).name; }
std::string LanguageBitmapName(TQvrlLanguage language) { return NamesOf(language).bitmap; }
// For example, qlGerman gives "qvriGerman.txt".
std::string LanguageFileName(TQvrlLanguage language) { return "qvri" + LanguageName(language) + ".txt"; }

TQvrlLanguage LanguageFromLangID(std::uint16_t langId) {
  // The low ten bits are the primary language and the next six the sublanguage. 0x0404 gives
  // primary 4 and sublanguage 1, hence qlChineseTraditional. Any unlisted primary gives qlEnglish.
  const int primary = langId & 0x3FF;
  const int sublanguage = (langId >> 10) & 0x3F;
  switch (primary) {
    case 4: return sublanguage == 1 ? qlChineseTraditional : qlChineseSimplified;
    case 5: return qlCzech;
    case 6: return qlDanish;
    case 7: return qlGerman;
    case 8: return qlGreek;
    case 10: return qlSpanish;
    case 12: return qlFrench;
    case 13: return qlHebrew;
    case 16: return qlItalian;
    case 17: return qlJapanese;
    case 18: return qlKorean;
    case 19: return qlDutch;
    case 20: return sublanguage == 1 ? qlNorwegianBokmal : qlNorwegianNynorsk;
    case 21: return qlPolish;
    case 22: return qlPortugese;
    case 25: return qlRussian;
    case 42: return qlVietnamese;
    default: return qlEnglish;
  }
}

// The east Asian rules use the faces above with size 9; all others use size 8. qlUser, and any
// value not listed, reaches the runtime_error.
LanguageFontRule LanguageFontRuleFor(TQvrlLanguage language) {
  switch (language) {
    case qlChineseSimplified: return {134, kChineseFace, 9};
    case qlChineseTraditional: return {136, kChineseFace, 9};
    case qlCzech:
    case qlPolish: return {238, "Arial", 8};
    // Portuguese is written in the Western character set.
    case qlPortugese: return {0, "Arial", 8};
    case qlDanish:
    case qlDutch:
    case qlEnglish:
    case qlFrench:
    case qlItalian:
    case qlSpanish:
    case qlNorwegianBokmal:
    case qlNorwegianNynorsk: return {0, "Arial", 8};
    case qlGerman: return {0, "MS Sans Serif", 8};
    case qlGreek: return {0, "SGreek", 8};
    // Hebrew gets its character set with the Western face; it never fails.
    case qlHebrew: return {177, "Arial", 8};
    case qlJapanese: return {128, kJapaneseFace, 9};
    case qlKorean: return {129, kKoreanFace, 9};
    case qlRussian: return {204, "Arial", 8};
    case qlVietnamese: return {163, "Arial", 8};
    case qlUser: break;
  }
  throw std::runtime_error("Unrecognized language");
}

}  // namespace velk::installer
