/*
 * Translates the texts of a component tree and applies language fonts, using a Translator.
 * TranslateComponent suspends redrawing of a shown window and then walks the owned components.
 * Each control is hidden and its label sizing frozen while it is changed. Controls with a GLID are
 * translated by that id, and all others through their published texts and text lists. Font
 * application recurses over child controls in the same way. TTranslator wraps these functions as a
 * component and takes part in a single automatic and global translator. CreateMainTranslator loads
 * each language's texts from the program's RCDATA resources.
 */
#include "velk/installer/translator_component.h"

#include <string>
#include <vector>

#include "velk/installer/routines_strings.h"
#include "velk/ui/form.h"
#include "velk/ui/std_controls.h"
#include "velk/installer/translate_controls.h"

namespace velk::installer {

namespace {

// The translator made by CreateAutomaticTranslator. Constructing another TTranslator deletes it,
// and its destructor resets this pointer.
TTranslator* automaticTranslator = nullptr;

// Case-insensitive comparison in the user's locale.
bool LocaleEqualNoCase(std::string_view a, std::string_view b) {
  return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                        static_cast<int>(b.size())) == CSTR_EQUAL;
}

std::optional<std::uint16_t> UserDefaultLangID() { return GetUserDefaultLangID(); }

ui::Font ToUiFont(const LanguageFont& font) {
  ui::Font result;
  result.Name = font.Name;
  result.Size = font.Size;
  result.Bold = font.Bold;
  result.Italic = font.Italic;
  result.Underline = font.Underline;
  result.Charset = font.Charset;
  // System colours (high bit set) are the control's own.
  result.FontColor = (font.Color & 0x80000000u) ? ui::clDefault : static_cast<ui::Color>(font.Color);
  return result;
}

// Pictures carry no text; they keep showing while a form is translated.
bool StaysVisible(ui::Control& control) { return dynamic_cast<ui::Form*>(&control) || control.IsPicture(); }

// Restores a control's visibility and its label sizing, whatever happens.
class HiddenWhileTranslated {
 public:
  // Label auto-sizing is turned off so that a label does not resize itself while its text changes.
  // A null control makes both the constructor and the destructor do nothing.
  HiddenWhileTranslated(ui::Control* control, bool onScreen) : control_(control) {
    if (!control_) return;
    label_ = dynamic_cast<ui::Label*>(control_);
    if (label_) {
      autoSize_ = label_->AutoSize();
      label_->SetAutoSize(false);
    }
    // Hidden so that nothing on the screen changes piece by piece. Off the
    // screen (a form not shown yet) the controls are left as they are:
    // hiding and showing them again would change nothing there, at requests
    // to the window server, moving their aligned neighbours back and forth.
    hidden_ = onScreen && !StaysVisible(*control_);
    if (hidden_) {
      visible_ = control_->Visible();
      control_->SetVisible(false);
    }
  }
  ~HiddenWhileTranslated() {
    if (!control_) return;
    if (label_) label_->SetAutoSize(autoSize_);
    if (hidden_) control_->SetVisible(visible_);
    // Realigned even when the control was not hidden, since its text or size may have changed.
    control_->Realign();
  }
  HiddenWhileTranslated(const HiddenWhileTranslated&) = delete;
  HiddenWhileTranslated& operator=(const HiddenWhileTranslated&) = delete;

 private:
  ui::Control* control_;
  ui::Label* label_ = nullptr;
  bool autoSize_ = false;
  bool hidden_ = false;
  bool visible_ = false;
};

// A GLID control with a GLID other than 0 is done with its own texts.
template <class T>
bool TranslatedByGLID(Translator& translator, ui::Component* component) {
  auto* control = dynamic_cast<T*>(component);
  if (!control || control->GLID() == 0) return false;
  if (control->GLID() > 0) {
    std::string caption = translator.TranslateByGLID(control->GLID(), control->Text());
    if (caption != control->Text()) control->SetText(caption);
  }
  return true;
}

// Skips the "Name" property and blank texts. "Lines" lists go to the translator as a whole; other
// lists are translated item by item. A text or list is written back only when something changed.
void TranslateTexts(Translator& translator, TQvrlLanguage source, ui::Component& component) {
  std::vector<ui::PublishedText> texts;
  component.PublishedTexts(texts);
  for (const ui::PublishedText& text : texts) {
    if (ui::SameName(text.name, "Name")) continue;
    const std::string value = text.get();
    if (Trim(value).empty()) continue;
    std::string translated = translator.TranslateByText(source, value);
    if (translated != value) text.set(translated);
  }
  std::vector<ui::PublishedTextList> lists;
  component.PublishedTextLists(lists);
  for (const ui::PublishedTextList& list : lists) {
    const std::vector<std::string> items = list.get();
    std::vector<std::string> translated;
    if (list.kind == ui::PublishedTextList::Kind::Lines) {
      translated = translator.TranslateLines(source, items);
    } else {
      for (const std::string& item : items) translated.push_back(translator.TranslateByText(source, item));
    }
    if (translated != items) list.set(translated);
  }
}

// Sets the target language for a scope.
class TargetFor {
 public:
  // Saves the translator's target language and restores it when the scope ends, even if
  // translation throws.
  TargetFor(Translator& translator, TQvrlLanguage target)
      : translator_(translator), saved_(translator.TranslateIntoLanguage()) {
    translator_.SetTranslateIntoLanguage(target);
  }
  ~TargetFor() { translator_.SetTranslateIntoLanguage(saved_); }
  TargetFor(const TargetFor&) = delete;
  TargetFor& operator=(const TargetFor&) = delete;

 private:
  Translator& translator_;
  TQvrlLanguage saved_;
};

// The guard lives until the children are done, so a parent is shown again only after its whole
// subtree. Children are collected first, and owned forms are skipped.
void TranslateTree(Translator& translator, TQvrlLanguage source, ui::Component* component, bool onScreen) {
  HiddenWhileTranslated hidden(dynamic_cast<ui::Control*>(component), onScreen);
  if (!TranslatedByGLID<TTranslateLabel>(translator, component) &&
      !TranslatedByGLID<TTranslateBitBtn>(translator, component))
    TranslateTexts(translator, source, *component);
  std::vector<ui::Component*> owned;
  for (int i = 0, n = component->ComponentCount(); i < n; ++i) owned.push_back(component->Components(i));
  for (ui::Component* child : owned)
    if (!dynamic_cast<ui::Form*>(child)) TranslateTree(translator, source, child, onScreen);
}

// A shown window draws nothing while its controls are hidden, changed and
// shown again (or get new fonts), and draws once at the end: each change
// would otherwise repaint the controls around it.
class RedrawSuspended {
 public:
  // Suspends redrawing only for a control that has a window handle and is visible; for anything
  // else it does nothing.
  explicit RedrawSuspended(ui::Component* component) {
    auto* control = dynamic_cast<ui::Control*>(component);
    if (control && control->Handle() && IsWindowVisible(control->Handle())) {
      window_ = control->Handle();
      SendMessageA(window_, WM_SETREDRAW, FALSE, 0);
    }
  }
  ~RedrawSuspended() {
    if (!window_) return;
    SendMessageA(window_, WM_SETREDRAW, TRUE, 0);
    // Repaints the window, its frame and all its children once, after the changes.
    RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  RedrawSuspended(const RedrawSuspended&) = delete;
  RedrawSuspended& operator=(const RedrawSuspended&) = delete;

 private:
  HWND window_ = nullptr;
};

}  // namespace

// A null component returns the source unchanged. A non-control counts as on screen. The inner
// block ends the redraw suspension before the translated language is asked for.
TQvrlLanguage TranslateComponent(Translator& translator, TQvrlLanguage source, ui::Component* component) {
  if (!component) return source;
  {
    // Looked at before the redraw is suspended, which takes the window's
    // visible style away meanwhile.
    const auto* control = dynamic_cast<ui::Control*>(component);
    const bool onScreen = !control || control->Showing();
    RedrawSuspended redraw(component);
    TranslateTree(translator, source, component, onScreen);
  }
  return translator.TranslatedLanguage(source);
}

TQvrlLanguage TranslateComponentInto(Translator& translator, TQvrlLanguage source, TQvrlLanguage target,
                                     ui::Component* component) {
  TargetFor scope(translator, target);
  return TranslateComponent(translator, source, component);
}

// With an override, the language's own font replaces the control's. Otherwise only the rule's
// charset and face are set, and the size is raised to the rule's minimum; the font is set only if
// it changed. The same is then applied to every child control.
void ApplyLanguageFont(ui::Control& control, const TLanguage& language) {
  if (language.FontOverride) {
    control.SetFont(ToUiFont(language.Font));
  } else {
    const LanguageFontRule rule = LanguageFontRuleFor(language.LanguageIdent());
    ui::Font font = control.GetFont();
    font.Charset = rule.charset;
    font.Name = rule.face;
    if (font.Size < rule.minimumSize) font.Size = rule.minimumSize;
    if (!(font == control.GetFont())) control.SetFont(font);
  }
  for (int i = 0, n = control.ControlCount(); i < n; ++i) ApplyLanguageFont(*control.Controls(i), language);
}

// Does nothing without a target language. A target with no loaded strings is replaced by English
// unless keepTarget is set.
void ApplyFonts(Translator& translator, ui::Control* control, bool keepTarget) {
  if (!control) return;
  TLanguage* language = translator.TargetLanguage();
  if (!language) return;
  if (language->Strings().Count() == 0 && !keepTarget) language = &translator.lgEnglish();
  RedrawSuspended redraw(control);
  ApplyLanguageFont(*control, *language);
}

void ApplyFontsInto(Translator& translator, TQvrlLanguage target, ui::Control* control, bool keepTarget) {
  TargetFor scope(translator, target);
  ApplyFonts(translator, control, keepTarget);
}

// Does nothing when there is no global translator.
void ApplyLanguageFonts(ui::Control* control, bool keepTarget) {
  if (Translator* translator = Translator::Global()) ApplyFonts(*translator, control, keepTarget);
}

void ApplyLanguageFontsInto(TQvrlLanguage target, ui::Control* control, bool keepTarget) {
  if (Translator* translator = Translator::Global()) ApplyFontsInto(*translator, target, control, keepTarget);
}

// Without a global translator the source language is returned unchanged.
TQvrlLanguage TranslateFormTexts(TQvrlLanguage source, ui::Component* form) {
  Translator* translator = Translator::Global();
  return translator ? TranslateComponent(*translator, source, form) : source;
}

TQvrlLanguage TranslateFormTextsInto(TQvrlLanguage source, TQvrlLanguage target, ui::Component* form) {
  Translator* translator = Translator::Global();
  return translator ? TranslateComponentInto(*translator, source, target, form) : source;
}

// ---- TTranslator --------------------------------------------------------------

TTranslator::TTranslator(ui::Component* owner) : ui::Component(owner) {
  SetComparison(&LocaleEqualNoCase);
  SetUserLangIdSource(&UserDefaultLangID);
  // Creating any other translator deletes the automatic one first, so that at most one remains.
  if (automaticTranslator && automaticTranslator != this) delete automaticTranslator;
  BecomeGlobalIfNone();
}

TTranslator::~TTranslator() {
  if (automaticTranslator == this) automaticTranslator = nullptr;
}

TQvrlLanguage TTranslator::TranslateComponent(TQvrlLanguage source, ui::Component* component) {
  return installer::TranslateComponent(*this, source, component);
}

TQvrlLanguage TTranslator::TranslateComponentInto(TQvrlLanguage source, TQvrlLanguage target,
                                                  ui::Component* component) {
  return installer::TranslateComponentInto(*this, source, target, component);
}

void TTranslator::ApplyFonts(ui::Control* control, bool keepTarget) { installer::ApplyFonts(*this, control, keepTarget); }

void TTranslator::ApplyFontsInto(TQvrlLanguage target, ui::Control* control, bool keepTarget) {
  installer::ApplyFontsInto(*this, target, control, keepTarget);
}

// The constructor runs before the pointer is stored, so it may delete the previous automatic
// translator but never this one.
TTranslator* CreateAutomaticTranslator(ui::Component* owner) {
  auto* translator = new TTranslator(owner);
  translator->SetName("MainTranslator");
  automaticTranslator = translator;
  return translator;
}

// Looks up each language's resource by its FileName; languages without one are skipped. Returns
// how many languages got texts.
int LoadTranslatorTexts(Translator& translator, HMODULE module) {
  int loaded = 0;
  for (int i = 0; i < translator.LanguageCount(); ++i) {
    TLanguage& language = translator.Languages(i);
    HRSRC found = FindResourceA(module, language.FileName().c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    HGLOBAL resource = found ? LoadResource(module, found) : nullptr;
    const void* bytes = resource ? LockResource(resource) : nullptr;
    if (!bytes) continue;
    language.Strings().LoadFromText(std::string_view(static_cast<const char*>(bytes), SizeofResource(module, found)));
    ++loaded;
  }
  return loaded;
}

// Resets every language's font and loads texts from the executable's own module. Its target is
// qlPortugese. It is not recorded as the automatic translator.
TTranslator* CreateMainTranslator(ui::Component* owner) {
  auto* translator = new TTranslator(owner);
  translator->SetName("MainTranslator");
  // Every language: "MS Sans Serif", 8 points (height -11), the default
  // character set and the window-text colour.
  for (int i = 0; i < translator->LanguageCount(); ++i) translator->Languages(i).Font = LanguageFont{};
  LoadTranslatorTexts(*translator, GetModuleHandleA(nullptr));
  translator->SetTranslateIntoLanguage(qlPortugese);
  return translator;
}

}  // namespace velk::installer
