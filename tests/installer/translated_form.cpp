/*
 * Builds a fixed test form that holds one control of each kind a translated page can hold, in two
 * panels: a strip of buttons aligned to the bottom and a client-aligned area of labels and list
 * controls. Every control is created through Make, with the form as owner and a panel as parent,
 * and is named after the field that keeps it. The texts, hints and GLID values set here are the
 * inputs that translation tests check.
 */
#include "translated_form.h"

using namespace velk::ui;
using velk::installer::TTranslateBitBtn;
using velk::installer::TTranslateLabel;

namespace {

// Constructs a T from owner, parent and any extra constructor arguments, such as the combo box's
// style below, sets its name, and returns the raw pointer that the form stores in a field.
template <class T, class... Args>
T* Make(Component* owner, Control* parent, const char* name, Args&&... args) {
  T* control = new T(owner, parent, std::forward<Args>(args)...);
  control->SetName(name);
  return control;
}

}  // namespace

TranslatedTestForm::TranslatedTestForm(Component* owner) : Form(owner) {
  SetName("TranslatedTestForm");
  SetText("Welcome");
  SetBounds(0, 0, 470, 420);

  // The button strip is 52 high and aligned to the bottom; Texts, made later with client
  // alignment, holds every other control.
  Buttons = Make<Panel>(this, this, "Buttons");
  Buttons->SetHeight(52);
  Buttons->SetAlign(Align::Bottom);
  BackBtn = Make<TTranslateBitBtn>(this, Buttons, "BackBtn");
  BackBtn->SetText("< Previous");
  // The GLIDs 4, 5 and 6 here are the numbers the header notes beside each translated button.
  BackBtn->SetGLID(4);
  BackBtn->SetBounds(140, 10, 75, 33);
  ProceedBtn = Make<TTranslateBitBtn>(this, Buttons, "ProceedBtn");
  ProceedBtn->SetText("Next >");
  ProceedBtn->SetGLID(5);
  ProceedBtn->SetBounds(220, 10, 75, 33);
  CancelBtn = Make<TTranslateBitBtn>(this, Buttons, "CancelBtn");
  CancelBtn->SetText("Cancel");
  CancelBtn->SetHint("Cancel");  // a GLID control keeps its other texts
  CancelBtn->SetGLID(6);
  CancelBtn->SetBounds(300, 10, 89, 33);
  // A plain Button with no GLID; "Finish" is among the English texts the translator tests
  // translate by text.
  FinishButton = Make<Button>(this, Buttons, "FinishButton");
  FinishButton->SetText("Finish");
  FinishButton->SetHint("Proceed");
  FinishButton->SetBounds(395, 10, 70, 33);

  Texts = Make<Panel>(this, this, "Texts");
  Texts->SetBevelOuter(Bevel::None);
  Texts->SetAlign(Align::Client);
  Title = Make<TTranslateLabel>(this, Texts, "Title");
  Title->SetText("Welcome");
  Title->SetGLID(9);
  Title->SetAlign(Align::Top);
  Intro = Make<TTranslateLabel>(this, Texts, "Intro");
  Intro->SetWordWrap(true);
  Intro->SetText("This program will install the software on your computer.");
  Intro->SetGLID(10);
  Intro->SetAlign(Align::Top);
  // ByText gets no SetGLID call; the header marks it as GLID 0, translated by its text.
  ByText = Make<TTranslateLabel>(this, Texts, "ByText");
  ByText->SetText("Total progress");
  ByText->SetBounds(8, 60, 10, 13);
  KeepsOwn = Make<TTranslateLabel>(this, Texts, "KeepsOwn");
  // "Cancel" is a text the shipped lists translate, so this label shows whether GLID -1 really
  // keeps its own texts.
  KeepsOwn->SetText("Cancel");
  KeepsOwn->SetHint("Proceed");
  KeepsOwn->SetGLID(-1);
  KeepsOwn->SetBounds(200, 60, 10, 13);
  // Plain and Hidden are ordinary labels with no GLID, so only their text or hint can select a
  // translation.
  Plain = Make<Label>(this, Texts, "Plain");
  Plain->SetText("File progress");
  Plain->SetHint("Processing");
  Plain->SetBounds(300, 60, 10, 13);
  Hidden = Make<Label>(this, Texts, "Hidden");
  Hidden->SetText("Setup complete");
  Hidden->SetBounds(8, 80, 10, 13);
  Hidden->Hide();

  Notes = Make<Memo>(this, Texts, "Notes");
  Notes->SetBounds(8, 100, 200, 60);
  Notes->Lines().Assign({"Line one", "Line two"});
  Progress = Make<ListBox>(this, Texts, "Progress");
  Progress->SetBounds(220, 100, 200, 60);
  // The third item is a text the tests expect to stay unchanged, beside two that do have
  // translations.
  Progress->Items().Assign({"File progress", "Total progress", "Not a string of the list"});
  // The extra argument is forwarded by Make to the ComboBox constructor.
  Answer = Make<ComboBox>(this, Texts, "Answer", ComboStyle::DropDownList);
  Answer->SetBounds(8, 170, 300, 21);
  Answer->Items().Assign({"Yes, I would like to reboot windows", "No, I would not like to reboot windows"});
  Answer->SetItemIndex(1);
  RG = Make<RadioGroup>(this, Texts, "RG");
  RG->SetText("Reboot windows");
  RG->SetBounds(8, 200, 300, 70);
  RG->Items().Assign({"Yes, I would like to reboot windows", "No, I would not like to reboot windows"});
  // Unlike Answer, the radio group selects its first item.
  RG->SetItemIndex(0);
  Files = Make<ListView>(this, Texts, "Files");
  Files->SetBounds(8, 275, 300, 40);
  Files->AddColumn("File progress", 120);
  Files->AddColumn("Total progress", 120);
  Folder = Make<Edit>(this, Texts, "Folder");
  // The hint keeps the '&' before "Browse".
  Folder->SetText("C:\\Velk");
  Folder->SetHint("&Browse");
  Folder->SetBounds(320, 275, 140, 21);
}
