/*
 * A form base that switches its font to the ANSI character set, stays in the kit's form list while
 * it exists, and applies the current language on request. ApplyLanguage sets fonts, then
 * translates texts, each into TranslateIntoLanguage when OverrideMainTranslator is set.
 */
#include "velk/installer/base_quorvel_form.h"

#include <algorithm>

#include "velk/installer/translator_component.h"
#include "velk/ui/application.h"

namespace velk::installer {

TBaseQuorvelForm::TBaseQuorvelForm(ui::Component* owner) : ui::Form(owner) {
  ui::Font font = GetFont();
  font.Charset = ANSI_CHARSET;
  SetFont(font);
  Kit().forms.push_back(this);
}

TBaseQuorvelForm::~TBaseQuorvelForm() {
  if (!KitStarted()) return;
  std::vector<KitForm*>& forms = Kit().forms;
  forms.erase(std::remove(forms.begin(), forms.end(), static_cast<KitForm*>(this)), forms.end());
}

void TBaseQuorvelForm::ApplyLanguage() {
  if (AutoSetFont) {
    if (OverrideMainTranslator)
      ApplyLanguageFontsInto(TranslateIntoLanguage, this, false);
    else
      ApplyLanguageFonts(this, false);
  }
  if (AutoTranslate) {
    // TextLanguage keeps the language the texts are now in, so the next call translates from there
    // rather than from the design language.
    TextLanguage = OverrideMainTranslator ? TranslateFormTextsInto(TextLanguage, TranslateIntoLanguage, this)
                                          : TranslateFormTexts(TextLanguage, this);
  }
  ui::Application.ProcessMessages();
}

}  // namespace velk::installer
