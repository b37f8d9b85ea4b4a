#pragma once
// The translator's languages: their identifiers, names, the mapping from a
// Windows language identifier, and the font each one needs.
#include <cstdint>
#include <string>

namespace velk::installer {

// The value is the language's identifier. qlUser stands for the language of
// the user's Windows and has no language object of its own.
enum TQvrlLanguage : int {
  qlChineseSimplified = 0,
  qlChineseTraditional = 1,
  qlCzech = 2,
  qlDanish = 3,
  qlDutch = 4,
  qlEnglish = 5,
  qlFrench = 6,
  qlGerman = 7,
  qlGreek = 8,
  qlHebrew = 9,
  qlItalian = 10,
  qlJapanese = 11,
  qlKorean = 12,
  qlNorwegianBokmal = 13,
  qlNorwegianNynorsk = 14,
  qlPolish = 15,
  qlPortugese = 16,
  qlRussian = 17,
  qlSpanish = 18,
  qlUser = 19,
  qlVietnamese = 20,
};

inline constexpr int kLanguageCount = 20;  // every value but qlUser

// The language objects' order (the enumeration without qlUser).
TQvrlLanguage LanguageAt(int index);
// The language's name as in the enumeration without its prefix ("Portugese").
std::string LanguageName(TQvrlLanguage language);
// "BM_LANG_" names of the languages' bitmaps.
std::string LanguageBitmapName(TQvrlLanguage language);
// "qvri" + the name + ".txt": the file that holds the language's lines.
std::string LanguageFileName(TQvrlLanguage language);

// The language of a Windows language identifier (primary language in the
// low 10 bits, sublanguage above); qlEnglish for any language not listed.
TQvrlLanguage LanguageFromLangID(std::uint16_t langId);

// What the controls' fonts need for a language: its character set, a face
// (the bytes as stored, in the language's own code page) and a minimum size
// in points. Throws std::runtime_error "Unrecognized language" for qlUser and
// values outside the enumeration.
struct LanguageFontRule {
  int charset;
  std::string face;
  int minimumSize;
};
LanguageFontRule LanguageFontRuleFor(TQvrlLanguage language);

}  // namespace velk::installer
