#pragma once
// TBaseQuorvelForm: the base of the kit's forms (the wizard's pages and the
// form that holds them). It stands in the kit's list of forms while it
// lives, so a change of language reaches every open page: LanguageChanged
// sets the fonts of its controls for the target language and translates its
// texts from the language they are written in.
#include "velk/installer/kit_registries.h"
#include "velk/installer/languages.h"
#include "velk/ui/form.h"

namespace velk::installer {

class TBaseQuorvelForm : public ui::Form, public KitForm {
 public:
  // Needs the kit started (KitModule).
  explicit TBaseQuorvelForm(ui::Component* owner);
  ~TBaseQuorvelForm() override;
  const char* ClassName() const override { return "TBaseQuorvelForm"; }

  bool AutoSetFont = true;
  bool AutoTranslate = true;
  // The language the form's texts are in now.
  TQvrlLanguage TextLanguage = qlEnglish;
  // Translate into TranslateIntoLanguage instead of the main translator's target.
  bool OverrideMainTranslator = false;
  TQvrlLanguage TranslateIntoLanguage = qlUser;

  void LanguageChanged() override { ApplyLanguage(); }
  // Page forms fill their controls from their install object here.
  virtual void InitControls() {}
  virtual void ApplyLanguage();
};

}  // namespace velk::installer
