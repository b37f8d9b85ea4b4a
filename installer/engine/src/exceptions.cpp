/*
 * Builds the installer's exception messages, translating them first. A plain text is only
 * translated. A format is translated and then filled, and the translation is kept only when its
 * %s/%d sequence equals the English one.
 */
#include "velk/installer/exceptions.h"

#include "velk/installer/translator.h"

namespace velk::installer {

namespace {

std::string TranslatedFormat(std::string_view format, std::initializer_list<FormatArg> args) {
  const auto english = Placeholders(format);
  std::string chosen = TranslateText(format);
  // A translation whose placeholders differ, or an English format that does not parse, falls back
  // to the English format.
  if (!english || Placeholders(chosen) != english) chosen = std::string(format);
  try {
    return Format(chosen, args);
  } catch (const FormatError&) {
    return chosen;
  }
}

}  // namespace

IException::IException(std::string_view text) : ECustomQuorvelAbnormal(TranslateText(text)) {}

IException::IException(std::string_view format, std::initializer_list<FormatArg> args)
    : ECustomQuorvelAbnormal(TranslatedFormat(format, args)) {}

}  // namespace velk::installer
