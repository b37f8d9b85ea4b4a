#pragma once
// The translator as a component of a form, and what it does to a form's
// controls: their texts (TranslateComponent) and their fonts (ApplyFonts).
#include <windows.h>

#include "velk/installer/translator.h"
#include "velk/ui/component.h"
#include "velk/ui/control.h"

namespace velk::installer {

class TTranslator : public ui::Component, public Translator {
 public:
  // Frees the translator the driver made on its own, if it still exists;
  // becomes the global translator when there is none. Lookups by text use
  // the user's locale comparison, letter case ignored; qlUser is the user's
  // default Windows language.
  explicit TTranslator(ui::Component* owner);
  ~TTranslator() override;
  const char* ClassName() const override { return "TTranslator"; }

  TQvrlLanguage TranslateComponent(TQvrlLanguage source, ui::Component* component);
  TQvrlLanguage TranslateComponentInto(TQvrlLanguage source, TQvrlLanguage target, ui::Component* component);
  void ApplyFonts(ui::Control* control, bool keepTarget);
  void ApplyFontsInto(TQvrlLanguage target, ui::Control* control, bool keepTarget);
};

// Translates a component tree from `source` into the translator's target and
// returns the language its texts are now in (Translator::TranslatedLanguage).
// Each visual control but forms and pictures is hidden while its texts
// change; GLID controls take their caption from their string; every other
// component has every published text but its Name translated by text, memo
// lines as one text, list items and list-view columns one by one; then its
// owned components (not forms), depth first. Visibility and label sizing
// come back and children are re-aligned, also when a step fails.
TQvrlLanguage TranslateComponent(Translator& translator, TQvrlLanguage source, ui::Component* component);
// Sets the target for the call and restores it afterwards, also on failure.
TQvrlLanguage TranslateComponentInto(Translator& translator, TQvrlLanguage source, TQvrlLanguage target,
                                     ui::Component* component);

// Sets the fonts of a control tree for the target language: the language's
// own font with FontOverride, else its character set, face and minimum size
// (Hebrew: 177, "Arial", 8). An empty target language uses English's
// settings unless `keepTarget`.
void ApplyFonts(Translator& translator, ui::Control* control, bool keepTarget);
void ApplyFontsInto(Translator& translator, TQvrlLanguage target, ui::Control* control, bool keepTarget);
// One control and its children for one language.
void ApplyLanguageFont(ui::Control& control, const TLanguage& language);

// The module routines over the global translator (nothing to do, or the
// source back, without one).
void ApplyLanguageFonts(ui::Control* control, bool keepTarget);
void ApplyLanguageFontsInto(TQvrlLanguage target, ui::Control* control, bool keepTarget);
TQvrlLanguage TranslateFormTexts(TQvrlLanguage source, ui::Component* form);
TQvrlLanguage TranslateFormTextsInto(TQvrlLanguage source, TQvrlLanguage target, ui::Component* form);

// The translator the driver makes, named "MainTranslator", when its form has
// none; the next TTranslator made frees it.
TTranslator* CreateAutomaticTranslator(ui::Component* owner);

// Loads every language whose text file (its FileName, e.g.
// "qvriPortugese.txt") is an RCDATA resource of `module`. Returns how many.
int LoadTranslatorTexts(Translator& translator, HMODULE module);

// This installation's MainTranslator: every language's font "MS Sans Serif"
// 8 points, English and Portuguese strings from the program's resources,
// translating into Portuguese.
TTranslator* CreateMainTranslator(ui::Component* owner);

}  // namespace velk::installer
