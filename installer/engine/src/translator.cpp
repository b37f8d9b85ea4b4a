/*
 * Holds one language object per supported language and translates strings and multi-line memos. It
 * finds the source entry by its text, then looks up the entry with the same GLID in the target
 * language. The first Translator constructed becomes the global instance that the free
 * TranslateText and TranslateMessage functions use, and destroying it empties that slot.
 * TranslateMessage also matches English entries holding "%s"/"%d" against a message, captures the
 * arguments and refills the translated format with them. Whenever a translator, language or entry
 * is missing, the input comes back unchanged.
 */
#include "velk/installer/translator.h"

#include <cctype>

#include "velk/text_case.h"

namespace velk::installer {

Translator* Translator::global_ = nullptr;

Translator::Translator() {
  for (int i = 0; i < kLanguageCount; ++i) languages_[static_cast<size_t>(i)] = std::make_unique<TLanguage>(LanguageAt(i));
  // A second Translator built while one is global stays non-global.
  BecomeGlobalIfNone();
}

Translator::~Translator() {
  // Clears the slot only when this instance holds it. No other live Translator takes over
  // automatically.
  if (global_ == this) global_ = nullptr;
}

void Translator::BecomeGlobalIfNone() {
  if (!global_) global_ = this;
}

// Unlike LanguageByIdent, a missing language throws out_of_range rather than returning nullptr.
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

// A missing callback, a callback returning no id, an id with no language object, or a callback
// that throws all give nullptr.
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
  // qlUser is resolved through the user-language callback rather than looked up directly.
  return ident == qlUser ? UserLanguage() : LanguageByIdent(ident);
}

void Translator::SetTranslateIntoLanguage(TQvrlLanguage value) {
  target_ = value;
  if (OnTranslateIntoLanguageChanged) OnTranslateIntoLanguageChanged();
}

void Translator::SetComparison(const TextComparison& comparison) {
  for (auto& language : languages_) language->SetComparison(comparison);
}

// The source entry is matched by text using the comparison set through SetComparison. Its GLID
// then picks the target entry, and a failure at any step returns the original text.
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

// Reports the target only when it has at least one string; otherwise every translation falls back
// to source text.
TQvrlLanguage Translator::TranslatedLanguage(TQvrlLanguage source) {
  TLanguage* to = TargetLanguage();
  return to && to->Strings().Count() > 0 ? target_ : source;
}

namespace {

// The arguments of `message` when it is `format` filled in ("%s" and "%d"
// each take a run of characters, "%%" stands for "%"); nothing otherwise.
// A small backtracking match: the texts are short and few.
bool MatchFormat(std::string_view format, std::string_view message, std::vector<std::string>& arguments) {
  if (format.empty()) return message.empty();
  if (format.size() >= 2 && format[0] == '%' && (format[1] == 's' || format[1] == 'd')) {
    // "%d" starts with one character and grows, allowing '-' only as the first character. "%s"
    // starts at zero characters, so an empty argument is possible. The shortest run that lets the
    // rest of the format match wins; "%s files" against "3 files" captures "3".
    for (std::size_t n = format[1] == 'd' ? 1 : 0; n <= message.size(); ++n) {
      if (format[1] == 'd' && !(std::isdigit(static_cast<unsigned char>(message[n - 1])) || (n == 1 && message[0] == '-')))
        break;
      arguments.emplace_back(message.substr(0, n));
      if (MatchFormat(format.substr(2), message.substr(n), arguments)) return true;
      // Drops the failed capture before trying a longer run, so the arguments hold only the
      // successful path.
      arguments.pop_back();
    }
    return false;
  }
  // "%%" consumes two format characters but matches a single '%' in the message.
  const std::size_t step = format.size() >= 2 && format[0] == '%' && format[1] == '%' ? 2 : 1;
  if (message.empty() || message[0] != format[step - 1]) return false;
  return MatchFormat(format.substr(step), message.substr(1), arguments);
}

// `format` with its "%s"/"%d" filled in order (a missing one stays empty).
std::string Fill(std::string_view format, const std::vector<std::string>& arguments) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      const char c = format[i + 1];
      if (c == 's' || c == 'd') {
        // A placeholder with no argument still advances the index, so later arguments keep their
        // positions.
        if (next < arguments.size()) out += arguments[next];
        ++next;
        ++i;
        continue;
      }
      if (c == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    // A '%' followed by any other character, or standing last, is copied literally.
    out += format[i];
  }
  return out;
}

}  // namespace

// English entries are tried in stored order and the first match wins. Entries without '%' must
// equal the whole message, letter case aside. Entries with '%' are matched as formats.
std::string TranslateMessage(std::string_view message) {
  constexpr char kLead[] = "The installation could not go on: %s";
  Translator* translator = Translator::Global();
  if (!translator) return std::string(message);
  TLanguage& english = translator->lgEnglish();
  for (const TLanguageString& entry : english.StringElements()) {
    if (entry.Text.find('%') == std::string::npos) {
      if (EqualNoCase(entry.Text, message)) return translator->TranslateByGLID(entry.GLID, message);
      continue;
    }
    std::vector<std::string> arguments;
    // Fill fills by position, so the translated format must keep its placeholders in the English
    // order.
    if (MatchFormat(entry.Text, message, arguments)) return Fill(translator->TranslateByGLID(entry.GLID, entry.Text), arguments);
  }
  // The lead sentence goes through TranslateText, so it is translated only when it is itself an
  // English entry; the message fills its "%s".
  return Fill(TranslateText(kLead), {std::string(message)});
}

std::string TranslateText(std::string_view text) {
  Translator* translator = Translator::Global();
  return translator ? translator->TranslateByText(qlEnglish, text) : std::string(text);
}

}  // namespace velk::installer
