#pragma once
// A form with the controls a translated page holds: the translator's label
// and buttons, plain labels and buttons with hints, a memo, a list box, a
// combo box, a radio group, a list view and an edit. Its texts are the
// English of the installer's strings. Shared by the tests and the benchmark.
#include "velk/installer/translate_controls.h"
#include "velk/ui/list_controls.h"
#include "velk/ui/core.h"

class TranslatedTestForm : public velk::ui::Form {
 public:
  explicit TranslatedTestForm(velk::ui::Component* owner);

  velk::ui::Panel* Texts;
  velk::installer::TTranslateLabel* Title;       // GLID 9
  velk::installer::TTranslateLabel* Intro;       // GLID 10, word wrap
  velk::installer::TTranslateLabel* ByText;      // GLID 0: translated by its text
  velk::installer::TTranslateLabel* KeepsOwn;    // GLID -1: keeps its texts
  velk::ui::Label* Plain;
  velk::ui::Label* Hidden;                       // hidden before and after
  velk::ui::Memo* Notes;
  velk::ui::ListBox* Progress;
  velk::ui::ComboBox* Answer;                    // a drop-down list, second item chosen
  velk::ui::RadioGroup* RG;
  velk::ui::ListView* Files;
  velk::ui::Edit* Folder;
  velk::ui::Panel* Buttons;
  velk::installer::TTranslateBitBtn* BackBtn;    // GLID 4
  velk::installer::TTranslateBitBtn* ProceedBtn; // GLID 5
  velk::installer::TTranslateBitBtn* CancelBtn;  // GLID 6
  velk::ui::Button* FinishButton;
};
