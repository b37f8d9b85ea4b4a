// The translator on a real form under Windows: texts, hints, items, memo
// lines, label sizes, visibility and fonts; the shipped strings read from
// the program's resources; the global and the automatic translators.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

#include "translated_form.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/translator_component.h"
#include "velk/ui/image.h"

namespace {

using namespace velk::installer;
using velk::ui::Application;

// What the screen shows of the control: its window's text and font, or a
// label's own (it is drawn by its parent, with no window).
std::string WindowText(const velk::ui::Control* control) {
  if (!control->Handle()) return control->Text();
  char text[512] = {};
  GetWindowTextA(control->Handle(), text, sizeof(text));
  return text;
}

LOGFONTA LogFontOf(const velk::ui::Control* control) {
  LOGFONTA font{};
  HFONT handle = control->Handle()
                     ? reinterpret_cast<HFONT>(SendMessageA(control->Handle(), WM_GETFONT, 0, 0))
                     : control->GetFont().Handle();
  GetObjectA(handle, sizeof(font), &font);
  return font;
}

int Points(const LOGFONTA& font) {
  HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return MulDiv(font.lfHeight < 0 ? -font.lfHeight : font.lfHeight, 72, dpi);
}

// The width an auto-sized label of that text and font takes.
int AutoWidth(const velk::ui::Label* like, const std::string& text) {
  velk::ui::Form form(nullptr);
  velk::ui::Label label(nullptr, &form);
  label.SetFont(like->GetFont());
  label.SetText(text);
  return label.Width();
}

class TranslatedForm : public ::testing::Test {
 protected:
  void SetUp() override {
    Application.OnException = [this](const std::exception& e) { errors.push_back(e.what()); };
    translator = CreateMainTranslator(&Application);
    // A memo text in both languages.
    translator->lgEnglish().Strings().AddStrings({"#90;", "Line one", "Line two", "#"});
    translator->lgPortugese().Strings().AddStrings({"#90;", "Linha um", "Linha dois", "#"});
    form = new TranslatedTestForm(&Application);
  }
  void TearDown() override {
    delete form;
    delete translator;
    Application.OnException = nullptr;
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
  TTranslator* translator = nullptr;
  TranslatedTestForm* form = nullptr;
  std::vector<std::string> errors;
};

TEST_F(TranslatedForm, TheMainTranslatorCarriesTheShippedStrings) {
  EXPECT_EQ(Translator::Global(), translator);
  EXPECT_EQ(translator->Name(), "MainTranslator");
  EXPECT_EQ(translator->TranslateIntoLanguage(), qlPortugese);
  EXPECT_GT(translator->lgEnglish().StringElements().size(), 70u);
  EXPECT_EQ(translator->lgPortugese().StringElements().size(), translator->lgEnglish().StringElements().size());
  EXPECT_EQ(translator->lgGerman().Strings().Count(), 0);
  EXPECT_EQ(TranslateText("next >"), "Pr\xF3ximo>");
  EXPECT_EQ(TranslateText("Not a string of the list"), "Not a string of the list");
  // The user's locale comparison: accented capitals match their small letters.
  translator->lgEnglish().Strings().Add("300;\xC9" "dition");
  translator->lgPortugese().Strings().Add("300;Edi\xE7\xE3o");
  EXPECT_EQ(TranslateText("\xE9" "DITION"), "Edi\xE7\xE3o");
  EXPECT_STREQ(IEInstall("Please insert disk number %d", {3}).what(), "Favor inserir o disquete n\xFAmero  3");
  // The user's Windows language of this prefix is Portuguese (Brazil).
  EXPECT_EQ(translator->UserLanguage(), &translator->lgPortugese());
  EXPECT_EQ(translator->lgPortugese().Font.Name, "MS Sans Serif");
}

TEST_F(TranslatedForm, PortugueseTextsHintsItemsAndLines) {
  const int byTextWidth = form->ByText->Width();
  EXPECT_EQ(translator->TranslateComponent(qlEnglish, form), qlPortugese);
  EXPECT_EQ(WindowText(form), "Bem vindo!");
  EXPECT_EQ(WindowText(form->BackBtn), "<Anterior");
  EXPECT_EQ(WindowText(form->ProceedBtn), "Pr\xF3ximo>");
  EXPECT_EQ(WindowText(form->CancelBtn), "Cancelar");
  EXPECT_EQ(form->CancelBtn->Hint(), "Cancel");  // a GLID control keeps its other texts
  EXPECT_EQ(WindowText(form->FinishButton), "Terminar");
  EXPECT_EQ(form->FinishButton->Hint(), "Prosseguir");
  EXPECT_EQ(form->Folder->Hint(), "&Pesquisar");
  EXPECT_EQ(form->Folder->Text(), "C:\\Velk");
  EXPECT_EQ(form->Plain->Hint(), "Processando");
  EXPECT_EQ(WindowText(form->Title), "Bem vindo!");
  EXPECT_EQ(WindowText(form->Intro), "Este programa instalar\xE1 o software em seu computador.");
  EXPECT_EQ(WindowText(form->ByText), "Andamento total");
  EXPECT_EQ(WindowText(form->KeepsOwn), "Cancel");
  EXPECT_EQ(form->KeepsOwn->Hint(), "Proceed");
  EXPECT_EQ(WindowText(form->Plain), "C\xF3pia do Arquivo");
  EXPECT_EQ(WindowText(form->Hidden), "Instala\xE7\xE3o terminada");
  EXPECT_EQ(form->Notes->Lines().ToVector(), (std::vector<std::string>{"Linha um", "Linha dois"}));
  EXPECT_EQ(form->Progress->Items().ToVector(),
            (std::vector<std::string>{"C\xF3pia do Arquivo", "Andamento total", "Not a string of the list"}));
  const std::vector<std::string> answers{"Sim, desejo reiniciar o Windows.", "N\xE3o desejo reiniciar o Windows."};
  EXPECT_EQ(form->Answer->Items().ToVector(), answers);
  EXPECT_EQ(form->Answer->ItemIndex(), 1);
  EXPECT_EQ(form->Answer->Text(), answers[1]);
  EXPECT_EQ(WindowText(form->RG), "Reiniciar o Windows");
  EXPECT_EQ(form->RG->Items().ToVector(), answers);
  EXPECT_EQ(WindowText(form->RG->Button(0)), answers[0]);
  EXPECT_EQ(form->RG->ItemIndex(), 0);
  EXPECT_EQ(form->Files->ColumnCaption(0), "C\xF3pia do Arquivo");
  EXPECT_EQ(form->Files->ColumnCaption(1), "Andamento total");
  // Labels sized again for their new texts, every control visible again but
  // the one that was hidden.
  EXPECT_TRUE(form->ByText->AutoSize());
  EXPECT_GT(form->ByText->Width(), byTextWidth);
  EXPECT_EQ(form->ByText->Width(), AutoWidth(form->ByText, "Andamento total"));
  EXPECT_TRUE(form->Intro->WordWrap());
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* control = dynamic_cast<velk::ui::Control*>(form->Components(i));
    if (control && control != form->Hidden) {
      EXPECT_TRUE(control->Visible()) << control->Name();
    }
  }
  EXPECT_FALSE(form->Hidden->Visible());
  EXPECT_EQ(form->Title->Top(), 0);
  EXPECT_EQ(form->Intro->Top(), form->Title->Height());  // aligned under the title again
  EXPECT_EQ(form->Name(), "TranslatedTestForm");
}

TEST_F(TranslatedForm, FontsFollowTheLanguage) {
  translator->TranslateComponent(qlEnglish, form);
  translator->ApplyFonts(form, false);
  for (const velk::ui::Control* control : {static_cast<velk::ui::Control*>(form->CancelBtn),
                                           static_cast<velk::ui::Control*>(form->Intro),
                                           static_cast<velk::ui::Control*>(form->RG->Button(1))}) {
    const LOGFONTA font = LogFontOf(control);
    EXPECT_STREQ(font.lfFaceName, "Arial") << control->Name();
    EXPECT_EQ(font.lfCharSet, 0) << control->Name();
    EXPECT_GE(Points(font), 8) << control->Name();
  }
  // A small font is raised to the language's minimum; a larger one stays.
  velk::ui::Font small = form->Plain->GetFont();
  small.Size = 6;
  form->Plain->SetFont(small);
  velk::ui::Font large = form->Title->GetFont();
  large.Size = 14;
  form->Title->SetFont(large);
  ApplyLanguageFonts(form, false);
  EXPECT_EQ(form->Plain->GetFont().Size, 8);
  EXPECT_EQ(form->Title->GetFont().Size, 14);
  // Hebrew: its character set with the Western face, never an error.
  ApplyLanguageFontsInto(qlHebrew, form, true);
  EXPECT_EQ(LogFontOf(form->CancelBtn).lfCharSet, 177);
  EXPECT_STREQ(LogFontOf(form->CancelBtn).lfFaceName, "Arial");
  EXPECT_EQ(translator->TranslateIntoLanguage(), qlPortugese);
  // A language's own font, unchanged, with FontOverride.
  translator->lgPortugese().FontOverride = true;
  translator->lgPortugese().Font.Name = "Courier New";
  translator->lgPortugese().Font.Size = 10;
  translator->ApplyFonts(form, false);
  EXPECT_STREQ(LogFontOf(form->ProceedBtn).lfFaceName, "Courier New");
  EXPECT_EQ(form->ProceedBtn->GetFont().Size, 10);
}

TEST_F(TranslatedForm, AnEmptyTargetLeavesTextsAndUsesEnglishFonts) {
  translator->SetTranslateIntoLanguage(qlGerman);
  EXPECT_EQ(TranslateFormTexts(qlEnglish, form), qlEnglish);
  EXPECT_EQ(WindowText(form->ProceedBtn), "Next >");
  EXPECT_EQ(form->FinishButton->Hint(), "Proceed");
  translator->ApplyFonts(form, false);
  EXPECT_STREQ(LogFontOf(form->ProceedBtn).lfFaceName, "Arial");  // English's, not German's
  translator->ApplyFonts(form, true);
  EXPECT_STREQ(LogFontOf(form->ProceedBtn).lfFaceName, "MS Sans Serif");
  // Into Portuguese for one call; the target comes back.
  EXPECT_EQ(TranslateFormTextsInto(qlEnglish, qlPortugese, form), qlPortugese);
  EXPECT_EQ(WindowText(form->ProceedBtn), "Pr\xF3ximo>");
  EXPECT_EQ(translator->TranslateIntoLanguage(), qlGerman);
  // And back into English.
  EXPECT_EQ(translator->TranslateComponentInto(qlPortugese, qlEnglish, form), qlEnglish);
  EXPECT_EQ(WindowText(form->ProceedBtn), "Next >");
  EXPECT_EQ(form->Notes->Lines().ToVector(), (std::vector<std::string>{"Line one", "Line two"}));
}

// A component whose text refuses to change.
class Refusing : public velk::ui::Component {
 public:
  using velk::ui::Component::Component;
  void PublishedTexts(std::vector<velk::ui::PublishedText>& texts) override {
    texts.push_back({"Caption", [] { return std::string("Cancel"); },
                     [](std::string_view) { throw std::runtime_error("refused"); }});
  }
};

TEST_F(TranslatedForm, AFailureRestoresVisibilityAndTarget) {
  new Refusing(form->Texts);  // owned by the panel, so it fails while the panel is hidden
  form->Show();
  translator->SetTranslateIntoLanguage(qlEnglish);
  EXPECT_THROW(translator->TranslateComponentInto(qlEnglish, qlPortugese, form), std::runtime_error);
  EXPECT_EQ(translator->TranslateIntoLanguage(), qlEnglish);
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  EXPECT_TRUE(IsWindowVisible(form->Texts->Handle()));
  EXPECT_TRUE(IsWindowVisible(form->ProceedBtn->Handle()));
  EXPECT_EQ(WindowText(form->ProceedBtn), "Pr\xF3ximo>");  // translated before the failure
}

// A component that notes, when its text is read, whether its panel's
// window has its visible style at that moment.
class PanelWatcher : public velk::ui::Component {
 public:
  PanelWatcher(velk::ui::Control* panel, std::vector<bool>& seen) : Component(panel), panel_(panel), seen_(seen) {}
  void PublishedTexts(std::vector<velk::ui::PublishedText>& texts) override {
    texts.push_back({"Caption",
                     [this] {
                       seen_.push_back((GetWindowLongA(panel_->Handle(), GWL_STYLE) & WS_VISIBLE) != 0);
                       return std::string("Cancel");
                     },
                     [](std::string_view) {}});
  }

 private:
  velk::ui::Control* panel_;
  std::vector<bool>& seen_;
};

// Controls are hidden while they are translated only when they show: on a
// form not shown yet the hiding would change nothing on the screen.
TEST_F(TranslatedForm, OnlyWhatShowsIsHiddenWhileTranslated) {
  std::vector<bool> seen;
  new PanelWatcher(form->Texts, seen);
  TranslateFormTexts(qlEnglish, form);
  form->Show();
  TranslateFormTexts(qlEnglish, form);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(form->Texts->Showing());
}

// A picture carries no text: it stays on the screen while the form around
// it is translated (a text control is hidden meanwhile).
TEST_F(TranslatedForm, APictureStaysShownWhileTranslated) {
  auto* picture = new velk::ui::PictureBox(form, form->Texts);
  picture->SetName("Picture");
  picture->SetBounds(200, 8, 20, 20);
  std::vector<bool> pictureSeen, editSeen;
  new PanelWatcher(picture, pictureSeen);
  new PanelWatcher(form->Folder, editSeen);
  form->Show();
  TranslateFormTexts(qlEnglish, form);
  EXPECT_EQ(pictureSeen, std::vector<bool>{true});
  EXPECT_EQ(editSeen, std::vector<bool>{false});
  EXPECT_TRUE(picture->Showing());
}

TEST_F(TranslatedForm, AShownFormIsShownAgainWhole) {
  form->Show();
  EXPECT_EQ(TranslateFormTexts(qlEnglish, form), qlPortugese);
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  for (const velk::ui::Control* control :
       {static_cast<velk::ui::Control*>(form->ProceedBtn), static_cast<velk::ui::Control*>(form->Intro),
        static_cast<velk::ui::Control*>(form->RG->Button(1)), static_cast<velk::ui::Control*>(form->Files)})
    EXPECT_TRUE(control->Showing()) << control->Name();
  EXPECT_FALSE(form->Hidden->Showing());
  EXPECT_EQ(form->ByText->Width(), AutoWidth(form->ByText, "Andamento total"));
}

TEST(Translators, TheAutomaticOneGivesWayToTheNext) {
  velk::ui::Component owner(nullptr);
  TTranslator* automatic = CreateAutomaticTranslator(&owner);
  EXPECT_EQ(Translator::Global(), automatic);
  EXPECT_EQ(owner.FindComponent("MainTranslator"), automatic);
  auto* placed = new TTranslator(&owner);
  EXPECT_EQ(owner.FindComponent("MainTranslator"), nullptr);
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(Translator::Global(), placed);
  auto* second = new TTranslator(&owner);
  EXPECT_EQ(Translator::Global(), placed);
  delete placed;
  EXPECT_EQ(Translator::Global(), nullptr);
  delete second;
  EXPECT_EQ(TranslateFormTexts(qlEnglish, &owner), qlEnglish);  // without a translator
}

TEST(Translators, SetupwizCarriesTheStrings) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string exe(path);
  exe = exe.substr(0, exe.find_last_of('\\') + 1) + "..\\..\\installer\\setupwiz.exe";
  HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr) << exe;
  Translator translator;
  EXPECT_EQ(LoadTranslatorTexts(translator, module), 2);
  FreeLibrary(module);
  EXPECT_EQ(translator.lgPortugese().StringElements().size(), 98u);
  EXPECT_EQ(translator.lgEnglish().StringElements().size(), 98u);
  translator.SetTranslateIntoLanguage(qlPortugese);
  EXPECT_EQ(translator.TranslateByText(qlEnglish, "Reboot windows"), "Reiniciar o Windows");
}

}  // namespace
