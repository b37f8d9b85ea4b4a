#include "velk/installer/translator.h"

namespace velk::installer {

Translator* Translator::global_ = nullptr;

Translator::Translator() {
  for (int i = 0; i < kLanguageCount; ++i) languages_[static_cast<size_t>(i)] = std::make_unique<TLanguage>(LanguageAt(i));
  BecomeGlobalIfNone();
}

Translator::~Translator() {
  if (global_ == this) global_ = nullptr;
}

void Translator::BecomeGlobalIfNone() {
  if (!global_) global_ = this;
}

TLanguage& Translator::Language(TQvrlLanguage ident) {
  TLanguage* language = LanguageByIdent(ident);
  if (!language) throw std::out_of_range("No language object for language " + std::to_string(static_cast<int>(ident)));
  return *language;
}

TLanguage* Translator::LanguageByIdent(TQvrlLanguage ident) {
  for (auto& language : languages_)
    if (language->LanguageIdent() == ident) return language.get();
  return nullptr;
}

TLanguage* Translator::UserLanguage() {
  if (!userLangId_) return nullptr;
  try {
    std::optional<std::uint16_t> id = userLangId_();
    return id ? LanguageByIdent(LanguageFromLangID(*id)) : nullptr;
  } catch (...) {
    return nullptr;
  }
}

TLanguage* Translator::LanguageOf(TQvrlLanguage ident) {
  return ident == qlUser ? UserLanguage() : LanguageByIdent(ident);
}

void Translator::SetTranslateIntoLanguage(TQvrlLanguage value) {
  target_ = value;
  if (OnTranslateIntoLanguageChanged) OnTranslateIntoLanguageChanged();
}

void Translator::SetComparison(const TextComparison& comparison) {
  for (auto& language : languages_) language->SetComparison(comparison);
}

std::string Translator::TranslateByText(TQvrlLanguage source, std::string_view text) {
  TLanguage* from = LanguageOf(source);
  const TLanguageString* element = from ? from->FindStringByText(text) : nullptr;
  TLanguage* to = element ? TargetLanguage() : nullptr;
  const TLanguageString* translated = to ? to->FindString(element->GLID) : nullptr;
  return translated ? translated->Text : std::string(text);
}

std::string Translator::TranslateByGLID(int GLID, std::string_view text) {
  TLanguage* to = TargetLanguage();
  const TLanguageString* translated = to ? to->FindString(GLID) : nullptr;
  return translated ? translated->Text : std::string(text);
}

std::vector<std::string> Translator::TranslateLines(TQvrlLanguage source, const std::vector<std::string>& lines) {
  TLanguage* from = LanguageOf(source);
  const TLanguageMemo* element = from ? from->FindMemoByLines(lines) : nullptr;
  TLanguage* to = element ? TargetLanguage() : nullptr;
  const TLanguageMemo* translated = to ? to->FindMemo(element->GLID) : nullptr;
  return translated ? translated->Lines : lines;
}

TQvrlLanguage Translator::TranslatedLanguage(TQvrlLanguage source) {
  TLanguage* to = TargetLanguage();
  return to && to->Strings().Count() > 0 ? target_ : source;
}

std::string TranslateText(std::string_view text) {
  Translator* translator = Translator::Global();
  return translator ? translator->TranslateByText(qlEnglish, text) : std::string(text);
}

}  // namespace velk::installer
