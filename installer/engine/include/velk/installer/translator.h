#pragma once
// The translator: twenty languages of numbered strings and memos, and a
// target language. A text is translated through its number (GLID): found
// among the source language's strings, its GLID names the target's string.
// Nothing that is missing raises: the text then stays as it was.
//
// The first translator made is the global one (TranslateText and the
// installer's exceptions use it); freeing it clears the global.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velk/installer/language.h"

namespace velk::installer {

class Translator {
 public:
  Translator();
  virtual ~Translator();
  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;

  TLanguage& Language(TQvrlLanguage ident);
  TLanguage& lgChineseSimplified() { return Language(qlChineseSimplified); }
  TLanguage& lgChineseTraditional() { return Language(qlChineseTraditional); }
  TLanguage& lgCzech() { return Language(qlCzech); }
  TLanguage& lgDanish() { return Language(qlDanish); }
  TLanguage& lgDutch() { return Language(qlDutch); }
  TLanguage& lgEnglish() { return Language(qlEnglish); }
  TLanguage& lgFrench() { return Language(qlFrench); }
  TLanguage& lgGerman() { return Language(qlGerman); }
  TLanguage& lgGreek() { return Language(qlGreek); }
  TLanguage& lgHebrew() { return Language(qlHebrew); }
  TLanguage& lgItalian() { return Language(qlItalian); }
  TLanguage& lgJapanese() { return Language(qlJapanese); }
  TLanguage& lgKorean() { return Language(qlKorean); }
  TLanguage& lgNorwegianBokmal() { return Language(qlNorwegianBokmal); }
  TLanguage& lgNorwegianNynorsk() { return Language(qlNorwegianNynorsk); }
  TLanguage& lgPolish() { return Language(qlPolish); }
  TLanguage& lgPortugese() { return Language(qlPortugese); }
  TLanguage& lgRussian() { return Language(qlRussian); }
  TLanguage& lgSpanish() { return Language(qlSpanish); }
  TLanguage& lgVietnamese() { return Language(qlVietnamese); }
  // The twenty languages in the enumeration's order.
  int LanguageCount() const { return kLanguageCount; }
  TLanguage& Languages(int index) { return *languages_.at(static_cast<size_t>(index)); }

  TQvrlLanguage TranslateIntoLanguage() const { return target_; }
  // Fires OnTranslateIntoLanguageChanged after the change.
  void SetTranslateIntoLanguage(TQvrlLanguage value);
  std::function<void()> OnTranslateIntoLanguageChanged;

  // The language object of a value; nullptr for qlUser or a value outside
  // the enumeration.
  TLanguage* LanguageByIdent(TQvrlLanguage ident);
  // The language of the user's Windows; nullptr on any failure.
  TLanguage* UserLanguage();
  // qlUser gives the user's language, any other value its language object.
  TLanguage* LanguageOf(TQvrlLanguage ident);
  TLanguage* TargetLanguage() { return LanguageOf(target_); }

  std::string TranslateByText(TQvrlLanguage source, std::string_view text);
  std::string TranslateByGLID(int GLID, std::string_view text);
  std::vector<std::string> TranslateLines(TQvrlLanguage source, const std::vector<std::string>& lines);
  // The language texts are in after a translation from `source`: the target
  // when its language has at least one line, else the source.
  TQvrlLanguage TranslatedLanguage(TQvrlLanguage source);

  // The user's Windows language identifier, or none (set by the Windows
  // side; none by default).
  void SetUserLangIdSource(std::function<std::optional<std::uint16_t>()> source) {
    userLangId_ = std::move(source);
  }
  // The comparison of every language's lookup by text.
  void SetComparison(const TextComparison& comparison);

  static Translator* Global() { return global_; }

 protected:
  // Becomes the global translator when there is none.
  void BecomeGlobalIfNone();

 private:
  std::array<std::unique_ptr<TLanguage>, kLanguageCount> languages_;
  TQvrlLanguage target_ = qlUser;
  std::function<std::optional<std::uint16_t>()> userLangId_;
  static Translator* global_;
};

// TranslateByText(qlEnglish, text) of the global translator; the text itself
// without one.
std::string TranslateText(std::string_view text);

// A message for the user, for errors whose English text was formatted
// before it could be translated (the archive's, the network's): the text
// whole when it is listed; else, when it was made from a listed text with
// "%s" or "%d" in it, that text's translation with the same arguments;
// else the listed lead "The installation could not go on: %s" around it.
std::string TranslateMessage(std::string_view message);

}  // namespace velk::installer
