// The kit's form base: it stands in the kit's list of forms while it lives,
// and a change of language translates its texts from the language they are
// in, once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "velk/installer/base_quorvel_form.h"
#include "velk/installer/translate_controls.h"
#include "velk/installer/translator_component.h"
#include "velk/ui/application.h"
#include "velk/ui/std_controls.h"

namespace {

using namespace velk::installer;
using velk::ui::Application;

class WelcomePage : public TBaseQuorvelForm {
 public:
  explicit WelcomePage(velk::ui::Component* owner) : TBaseQuorvelForm(owner) {
    Title = new TTranslateLabel(this, this);
    Title->SetText("Welcome");
    Title->SetGLID(9);
    Next = new velk::ui::Label(this, this);
    Next->SetText("Next >");  // translated by its text
  }
  TTranslateLabel* Title;
  velk::ui::Label* Next;
};

bool Listed(const KitForm* form) {
  const std::vector<KitForm*>& forms = Kit().forms;
  return std::find(forms.begin(), forms.end(), form) != forms.end();
}

class KitForms : public ::testing::Test {
 protected:
  void SetUp() override { translator = CreateMainTranslator(&Application); }
  void TearDown() override { delete translator; }
  KitModule kit;
  TTranslator* translator = nullptr;
};

TEST_F(KitForms, AFormIsListedWhileItLivesWithAnAnsiFont) {
  auto* page = new WelcomePage(&Application);
  EXPECT_TRUE(Listed(page));
  EXPECT_EQ(page->GetFont().Charset, ANSI_CHARSET);
  EXPECT_EQ(page->TextLanguage, qlEnglish);
  delete page;
  EXPECT_TRUE(Kit().forms.empty());
}

TEST_F(KitForms, ALanguageChangeTranslatesTheTextsOnce) {
  auto page = std::make_unique<WelcomePage>(&Application);
  for (KitForm* form : Kit().forms) form->LanguageChanged();
  EXPECT_EQ(page->Title->Text(), "Bem vindo!");
  EXPECT_EQ(page->Next->Text(), "Pr\xF3ximo>");
  EXPECT_EQ(page->TextLanguage, qlPortugese);
  // Already in the target language: nothing changes.
  page->LanguageChanged();
  EXPECT_EQ(page->Next->Text(), "Pr\xF3ximo>");
  EXPECT_EQ(page->TextLanguage, qlPortugese);
}

TEST_F(KitForms, TheFormsOwnTargetAndNoTranslation) {
  auto page = std::make_unique<WelcomePage>(&Application);
  page->AutoTranslate = false;
  page->LanguageChanged();
  EXPECT_EQ(page->Next->Text(), "Next >");
  EXPECT_EQ(page->TextLanguage, qlEnglish);

  // Its own target in place of the main translator's, which stays.
  page->AutoTranslate = true;
  page->OverrideMainTranslator = true;
  page->TranslateIntoLanguage = qlEnglish;
  page->LanguageChanged();
  EXPECT_EQ(page->Next->Text(), "Next >");
  EXPECT_EQ(page->TextLanguage, qlEnglish);
  EXPECT_EQ(translator->TranslateIntoLanguage(), qlPortugese);
  page->TranslateIntoLanguage = qlPortugese;
  page->LanguageChanged();
  EXPECT_EQ(page->Title->Text(), "Bem vindo!");
  EXPECT_EQ(page->TextLanguage, qlPortugese);
}

}  // namespace
