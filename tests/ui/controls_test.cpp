#include <stdexcept>
#include <vector>

#include "ui_fixture.h"

using namespace velk::ui;

namespace {

using Controls = FormTest;

// Counts the hides a window is told of (its procedure wrapped by Watch).
int hidesSeen = 0;
WNDPROC watchedProc = nullptr;
LRESULT CALLBACK CountHides(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_WINDOWPOSCHANGED && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW)) ++hidesSeen;
  return CallWindowProcA(watchedProc, window, message, wParam, lParam);
}
void Watch(HWND window) {
  hidesSeen = 0;
  watchedProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountHides)));
}

// Labels excepted: they are drawn by their parent (see the graphic label tests).
TEST_F(Controls, AreRealChildWindowsOfTheirParentWithTheirText) {
  auto* panel = new Panel(form, form);
  auto* label = new Label(form, panel);
  auto* edit = new Edit(form, panel);
  auto* button = new Button(form, panel);
  auto* check = new CheckBox(form, panel);
  auto* combo = new ComboBox(form, panel);
  auto* memo = new Memo(form, panel);
  auto* group = new GroupBox(form, form);
  label->SetCaption("Eletrônica");
  button->SetCaption("&Buscar");
  const struct {
    Control* control;
    HWND parent;
    const char* windowClass;
  } cases[] = {
      {panel, form->Handle(), kPanelClass}, {edit, panel->Handle(), "Edit"},
      {button, panel->Handle(), "Button"},
      {check, panel->Handle(), "Button"},    {combo, panel->Handle(), "ComboBox"},
      {memo, panel->Handle(), "Edit"},       {group, form->Handle(), "Button"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(IsWindow(c.control->Handle())) << c.control->ClassName();
    EXPECT_EQ(GetParent(c.control->Handle()), c.parent) << c.control->ClassName();
    EXPECT_EQ(_stricmp(ClassOf(c.control->Handle()).c_str(), c.windowClass), 0) << c.control->ClassName();
    EXPECT_EQ(Control::FromHandle(c.control->Handle()), c.control);
  }
  // A label has no window; its text holds the Windows-1252 bytes.
  EXPECT_EQ(label->Handle(), nullptr);
  EXPECT_EQ(label->Parent(), panel);
  std::string shown = label->Text();
  ASSERT_EQ(shown.size(), 10u);
  EXPECT_EQ(static_cast<unsigned char>(shown[5]), 0xF4);
  EXPECT_EQ(TextOf(button->Handle()), "&Buscar");
  // Controls take their parent's font unless given their own.
  EXPECT_EQ(label->GetFont().Name, "MS Sans Serif");
  EXPECT_EQ(label->GetFont().Size, 8);
  Font big;
  big.Size = 12;
  panel->SetFont(big);
  EXPECT_EQ(label->GetFont().Size, 12);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(edit->Handle(), WM_GETFONT, 0, 0)), big.Handle());

  // Freeing a container frees its controls and their windows. The
  // container's window goes first and takes theirs with it: a child window
  // destroyed on its own is hidden first, and its parent repaints what it
  // covered.
  HWND editWindow = edit->Handle();
  form->Show();
  Watch(editWindow);
  delete panel;
  EXPECT_FALSE(IsWindow(editWindow));
  EXPECT_EQ(hidesSeen, 0);
  EXPECT_EQ(Control::FromHandle(editWindow), nullptr);
  EXPECT_EQ(form->ComponentCount(), 1);  // the group box
}

TEST_F(Controls, AlignmentSharesTheClientAreaAndFollowsResizes) {
  auto* top = new Panel(form, form);
  top->SetHeight(30);
  top->SetAlign(Align::Top);
  auto* left = new Panel(form, form);
  left->SetWidth(50);
  left->SetAlign(Align::Left);
  auto* bottom = new Panel(form, form);
  bottom->SetHeight(20);
  bottom->SetAlign(Align::Bottom);
  auto* client = new Panel(form, form);
  client->SetAlign(Align::Client);

  auto check = [&] {
    int w = form->ClientWidth(), h = form->ClientHeight();
    EXPECT_EQ(top->Left(), 0);
    EXPECT_EQ(top->Top(), 0);
    EXPECT_EQ(top->Width(), w);
    EXPECT_EQ(bottom->Top(), h - 20);
    EXPECT_EQ(left->Top(), 30);
    EXPECT_EQ(left->Height(), h - 50);
    EXPECT_EQ(client->Left(), 50);
    EXPECT_EQ(client->Top(), 30);
    EXPECT_EQ(client->Width(), w - 50);
    EXPECT_EQ(client->Height(), h - 50);
  };
  check();
  form->SetBounds(0, 0, 640, 480);
  check();
  // A hidden aligned control gives its strip back.
  top->Hide();
  EXPECT_EQ(client->Top(), 0);
  EXPECT_EQ(client->Height(), form->ClientHeight() - 20);
}

// A control that notes the creation messages its own window procedure gets.
class CreationRecorder : public Control {
 public:
  CreationRecorder(Component* owner, Control* parent, const char* windowClass) : Control(owner) {
    CreateHandle(parent, {.windowClass = windowClass, .style = WS_VISIBLE, .width = 120, .height = 40});
  }
  std::vector<UINT> seen;
  bool attachedFromTheStart = false;
  LPARAM firstSize = 0;

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NCCREATE) attachedFromTheStart = Handle() && FromHandle(Handle()) == this;
    if (message == WM_NCCREATE || message == WM_CREATE || message == WM_SIZE) {
      if (message == WM_SIZE && firstSize == 0) firstSize = lParam;
      seen.push_back(message);
    }
    return Control::WndProc(message, wParam, lParam);
  }
};

TEST_F(Controls, SeeTheirWindowsCreationAndFirstSize) {
  // The framework's own classes and system classes alike.
  for (const char* windowClass : {kPanelClass, "EDIT", "BUTTON", "STATIC", "COMBOBOX"}) {
    SCOPED_TRACE(windowClass);
    auto* control = new CreationRecorder(form, form, windowClass);
    EXPECT_TRUE(control->attachedFromTheStart);
    ASSERT_GE(control->seen.size(), 3u);
    EXPECT_EQ(control->seen[0], static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(control->seen[1], static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(control->seen[2], static_cast<UINT>(WM_SIZE));
    RECT client{};
    GetClientRect(control->Handle(), &client);
    EXPECT_EQ(control->firstSize, MAKELPARAM(client.right, client.bottom));
    EXPECT_EQ(Control::FromHandle(control->Handle()), control);
  }
}

// Windows of a system class that no control made (one a system control makes
// itself, or one made directly with the program's instance once controls of
// that class exist) are no control's and work as the system made them.
TEST_F(Controls, WindowsThatNoControlMadeStayTheSystems) {
  auto* combo = new CreationRecorder(form, form, "COMBOBOX");  // a simple combo box: an edit and a list
  auto* edit = new CreationRecorder(form, form, "EDIT");
  HWND inner = FindWindowExA(combo->Handle(), nullptr, "Edit", nullptr);
  ASSERT_NE(inner, nullptr);
  HWND direct = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, form->Handle(), nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(direct, nullptr);
  for (HWND window : {inner, direct}) {
    EXPECT_EQ(Control::FromHandle(window), nullptr);
    EXPECT_EQ(_stricmp(ClassOf(window).c_str(), ClassOf(edit->Handle()).c_str()), 0);
    SetWindowTextA(window, "inner");
    SendMessageA(window, EM_SETSEL, 5, 5);
    SendMessageA(window, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(" text"));  // an edit's own message
    EXPECT_EQ(TextOf(window), "inner text");
  }
  EXPECT_EQ(TextOf(combo->Handle()), "inner text");
  DestroyWindow(direct);
}

// Bounds set while a DeferBounds lives are read back at once and reach the
// window once, at its end; a size set and set back moves nothing.
TEST_F(Controls, DeferredBoundsMoveEachWindowOnceAtTheEnd) {
  struct MoveCounter : CreationRecorder {
    using CreationRecorder::CreationRecorder;
    int moves = 0;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_WINDOWPOSCHANGED) ++moves;
      return CreationRecorder::WndProc(message, wParam, lParam);
    }
  };
  auto* back = new MoveCounter(form, form, "EDIT");
  auto* moved = new MoveCounter(form, form, "BUTTON");
  auto* freed = new MoveCounter(form, form, "STATIC");
  back->SetBounds(10, 10, 100, 112);
  moved->SetBounds(10, 130, 80, 20);
  back->moves = moved->moves = 0;
  {
    DeferBounds outer;
    back->SetHeight(110);
    EXPECT_EQ(back->Height(), 110);
    {
      DeferBounds inner;
      moved->SetBounds(20, 140, 90, 30);
      moved->SetLeft(25);
    }
    EXPECT_EQ(moved->Left(), 25);
    EXPECT_EQ(moved->Width(), 90);
    RECT r{};
    GetWindowRect(moved->Handle(), &r);
    EXPECT_EQ(r.right - r.left, 80) << "moved before the outermost one ended";
    freed->SetBounds(0, 0, 5, 5);
    delete freed;
    back->SetHeight(112);
  }
  EXPECT_EQ(back->moves, 0);
  EXPECT_EQ(back->Height(), 112);
  EXPECT_EQ(moved->moves, 1);
  RECT r{};
  GetWindowRect(moved->Handle(), &r);
  MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 25);
  EXPECT_EQ(r.top, 140);
  EXPECT_EQ(r.right - r.left, 90);
  EXPECT_EQ(r.bottom - r.top, 30);
}

// What the test probe reads of a class's own properties: each class answers
// for its own and hands the others to its base class.
TEST_F(Controls, ClassesAnswerForTheirOwnProperties) {
  auto* check = new CheckBox(form, form);
  check->SetChecked(true);
  auto* combo = new ComboBox(form, form, ComboStyle::DropDownList);
  combo->Items().Add("10%");
  combo->Items().Add("20%");
  combo->SetItemIndex(1);
  auto* memo = new Memo(form, form);
  memo->SetText("a\r\nb");
  memo->SetMaxLength(240);
  auto* pages = new PageControl(form, form);
  auto* first = new TabSheet(form, pages);
  first->SetName("Primeira");
  auto* second = new TabSheet(form, pages);
  second->SetName("Segunda");
  pages->SetActivePage(second);
  auto* menu = new MainMenu(form);
  MenuItem* item = menu->Add(nullptr, "Sair1", "&Sair", MakeShortCut(VK_F4, scAlt));
  item->SetEnabled(false);

  const struct {
    Component* component;
    const char* property;
    const char* value;
  } single[] = {
      {check, "checked", "1"},       {combo, "itemindex", "1"},       {combo, "count", "2"},
      {memo, "count", "2"},          {memo, "maxlength", "240"},      {pages, "activepage", "Segunda"},
      {pages, "itemindex", "1"},     {pages, "count", "2"},           {second, "pageindex", "1"},
      {form, "windowstate", "normal"}, {item, "caption", "&Sair"},    {item, "shortcut", "Alt+F4"},
      {item, "enabled", "0"},
  };
  for (const auto& c : single) {
    std::string value;
    EXPECT_TRUE(c.component->ReadProperty(c.property, value)) << c.component->ClassName() << " " << c.property;
    EXPECT_EQ(value, c.value) << c.component->ClassName() << " " << c.property;
  }
  PropertyRows rows;
  ASSERT_TRUE(combo->ReadPropertyRows("items", rows));
  EXPECT_EQ(rows, (PropertyRows{{"10%"}, {"20%"}}));
  ASSERT_TRUE(memo->ReadPropertyRows("lines", rows));
  EXPECT_EQ(rows, (PropertyRows{{"a"}, {"b"}}));
  // What no class has, and what only another class has, is not answered.
  std::string value;
  EXPECT_FALSE(check->ReadProperty("itemindex", value));
  EXPECT_FALSE(combo->ReadPropertyRows("lines", rows));
  EXPECT_FALSE(form->ReadProperty("nada", value));
}

TEST_F(Controls, EditsFireOnChangeOnceForEveryChangeOfTheText) {
  auto* edit = new Edit(form, form);
  auto* memo = new Memo(form, form);
  int editChanges = 0, memoChanges = 0;
  edit->OnChange = [&](Component* sender) {
    EXPECT_EQ(sender, edit);
    ++editChanges;
  };
  memo->OnChange = [&](Component*) { ++memoChanges; };

  edit->SetText("BC547");
  EXPECT_EQ(editChanges, 1);
  EXPECT_EQ(edit->Text(), "BC547");
  // The text it already has: nothing changes, nothing fires.
  edit->SetText("BC547");
  EXPECT_EQ(editChanges, 1);
  edit->SetText("bc547");  // a change of letter case is a change
  EXPECT_EQ(editChanges, 2);
  edit->SetText("BC547");
  // Typing reaches OnChange too.
  edit->SetSelStart(5);
  SendMessageA(edit->Handle(), WM_CHAR, 'B', 0);
  EXPECT_EQ(editChanges, 4);
  EXPECT_EQ(edit->Text(), "BC547B");

  memo->SetText("a\r\nb");
  EXPECT_EQ(memoChanges, 1);
  EXPECT_EQ(memo->Lines().Count(), 2);
  memo->Lines().Add("c");
  EXPECT_EQ(memoChanges, 2);
  EXPECT_EQ(memo->Text(), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(memo->Lines()[2], "c");
  memo->Lines().Delete(0);
  EXPECT_EQ(memo->Lines().ToVector(), (std::vector<std::string>{"b", "c"}));
  EXPECT_THROW(memo->Lines().Get(2), std::out_of_range);
  EXPECT_THROW(memo->Lines().Insert(3, "x"), std::out_of_range);
  memo->Lines().Clear();
  EXPECT_EQ(memo->Lines().Count(), 0);
}

TEST_F(Controls, AHiddenMemoKeepsItsTextAndItsWindowGetsItWhenShown) {
  auto* memo = new Memo(form, form);
  int changes = 0;
  memo->OnChange = [&](Component*) { ++changes; };
  memo->SetText("antes");
  memo->Hide();
  std::string grande;
  for (int i = 0; i < 5000; ++i) grande += "<tr><td>linha " + std::to_string(i) + "</td></tr>\r\n";
  memo->SetText(grande);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(memo->Text(), grande);  // whole, past an edit's default 32 K
  EXPECT_EQ(memo->Lines().Count(), 5000);
  EXPECT_EQ(memo->Lines()[4999], "<tr><td>linha 4999</td></tr>");
  memo->Lines().Add("fim");
  EXPECT_EQ(memo->Lines().Count(), 5001);
  std::string value;
  ASSERT_TRUE(memo->ReadProperty("count", value));
  EXPECT_EQ(value, "5001");
  // Shown, the window holds it (read from the window itself).
  memo->Show();
  const int length = GetWindowTextLengthA(memo->Handle());
  std::string janela(static_cast<size_t>(length) + 1, '\0');
  janela.resize(static_cast<size_t>(GetWindowTextA(memo->Handle(), janela.data(), length + 1)));
  EXPECT_EQ(janela, grande + "fim\r\n");
  EXPECT_EQ(memo->Text(), janela);
  EXPECT_EQ(changes, 3);
  memo->SetText("depois");
  EXPECT_EQ(memo->Text(), "depois");
}

// A hidden memo takes a page by swapping, without a copy: the page's bytes
// are the memo's afterwards and the writer gets back the room of the text
// before; shown, the memo's window gets the text as SetText would.
TEST_F(Controls, AHiddenMemoTakesATextWithoutACopy) {
  auto* memo = new Memo(form, form);
  memo->Hide();
  int changes = 0;
  memo->OnChange = [&](Component*) { ++changes; };
  std::string pagina(100000, 'a');
  pagina += "\r\nfim";
  const char* bytes = pagina.data();
  memo->SwapText(pagina);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(pagina.empty());
  EXPECT_EQ(memo->HeldText().data(), bytes);  // the same bytes, not a copy
  EXPECT_EQ(memo->Lines().Count(), 2);
  std::string proxima = "segunda";
  memo->SwapText(proxima);
  EXPECT_EQ(memo->Text(), "segunda");
  EXPECT_TRUE(proxima.empty());
  EXPECT_GE(proxima.capacity(), 100000u);  // the first page's room, for the next
  memo->Show();
  std::string visivel = "na janela";
  memo->SwapText(visivel);
  EXPECT_EQ(memo->Text(), "na janela");
  EXPECT_TRUE(memo->HeldText().empty());
  EXPECT_EQ(changes, 3);
}

// A memo keeps its lines as one text: reading them all (the probe's
// "lines", Text, IndexOf) must split it once, not once per line, or a page
// of 20,000 lines takes minutes.
TEST_F(Controls, AMemosLinesAreReadInOnePassOverItsText) {
  auto* memo = new Memo(form, form);
  memo->Hide();
  constexpr int kLines = 2000;
  std::string grande;
  for (int i = 0; i < kLines; ++i) grande += "<td>linha " + std::to_string(i) + " de uma página</td>\r\n";
  memo->SetText(grande);
  const long before = memo->TextSplits();
  PropertyRows rows;
  ASSERT_TRUE(memo->ReadPropertyRows("lines", rows));
  EXPECT_EQ(memo->Lines().Text(), grande);
  EXPECT_EQ(memo->Lines().IndexOf("<TD>LINHA 1999 DE UMA página</TD>"), kLines - 1);
  EXPECT_EQ(memo->TextSplits() - before, 3);  // one split for each of the three reads
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(kLines));
  EXPECT_EQ(rows.front(), (std::vector<std::string>{"<td>linha 0 de uma página</td>"}));
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"<td>linha 1999 de uma página</td>"}));
}

TEST_F(Controls, ComboBoxesKeepItemsAndFireOnChangeOnlyForTheUsersChoice) {
  auto* list = new ComboBox(form, form, ComboStyle::DropDownList);
  int changes = 0;
  std::string textSeen;
  list->OnChange = [&](Component*) {
    ++changes;
    textSeen = list->Text();
  };
  list->Items().Assign({"x", "y"});
  list->Items().Assign({"0", "5"});  // replaces them
  list->Items().Add("10");
  EXPECT_EQ(list->Items().ToVector(), (std::vector<std::string>{"0", "5", "10"}));
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetItemIndex(0);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(list->Text(), "0");
  list->SelectAsUser(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(textSeen, "10");
  list->SetText("5");
  EXPECT_EQ(list->ItemIndex(), 1);
  list->SetText("7");  // not an item: nothing selected
  EXPECT_EQ(list->ItemIndex(), -1);

  // The real notification of a choice made in the list.
  list->SetItemIndex(1);
  SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->Handle()), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list->Handle()));
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(textSeen, "5");

  auto* sorted = new ComboBox(form, form, ComboStyle::DropDown, true);
  for (const char* item : {"TIP31", "BC547", "2N3055"}) sorted->Items().Add(item);
  EXPECT_EQ(sorted->Items().ToVector(), (std::vector<std::string>{"2N3055", "BC547", "TIP31"}));
  EXPECT_EQ(sorted->Items().IndexOf("bc547"), 1);
  sorted->TypeAsUser("BD139");
  EXPECT_EQ(sorted->Text(), "BD139");
}

// A combo made at its place drops the list that one moved there drops (the
// list hangs on the height the window had when it was made, before it had
// its font), in either style, with the box's height or a taller one, in a
// font no combo had before and again in the same font.
TEST_F(Controls, ComboBoxesMadeAtTheirPlaceDropTheListOfOnesMovedThere) {
  const auto dropped = [](const ComboBox* combo) {
    RECT r{};
    SendMessageA(combo->Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r.bottom - r.top;
  };
  auto* large = new Panel(form, form);
  large->SetBounds(0, 0, 400, 300);
  Font font;
  font.Size = 14;
  large->SetFont(font);
  const struct {
    Control* parent;
    ComboStyle style;
    int height;
  } cases[] = {{large, ComboStyle::DropDownList, 21}, {large, ComboStyle::DropDown, 21},
               {form, ComboStyle::DropDownList, 21},  {form, ComboStyle::DropDown, 21},
               {form, ComboStyle::DropDownList, 200}, {large, ComboStyle::DropDown, 60}};
  for (const auto& c : cases) {
    auto* moved = new ComboBox(form, c.parent, c.style);
    moved->SetBounds(8, 8, 120, c.height);
    ComboBox* placed;
    {
      const PlaceNextControl place(16, 40, 130, c.height);
      placed = new ComboBox(form, c.parent, c.style);
    }
    const std::string which = std::to_string(static_cast<int>(c.style)) + " " + std::to_string(c.height) +
                              (c.parent == large ? " large" : "");
    EXPECT_EQ(dropped(placed), dropped(moved)) << which;
    EXPECT_EQ(placed->Height(), moved->Height()) << which;
    EXPECT_EQ(placed->Left(), 16) << which;
    EXPECT_EQ(placed->Top(), 40) << which;
    EXPECT_EQ(placed->Width(), 130) << which;
  }
}

TEST_F(Controls, CheckBoxClickTogglesAndFiresOnClick) {
  auto* box = new CheckBox(form, form);
  int clicks = 0;
  box->OnClick = [&](Component*) { ++clicks; };
  box->SetChecked(true);
  EXPECT_EQ(clicks, 0);
  box->Click();
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, LabelsFitTheirCaption) {
  auto* label = new Label(form, form);
  label->SetCaption("x");
  int narrow = label->Width();
  label->SetCaption("Total de transistores bipolares:");
  EXPECT_GT(label->Width(), narrow);
  // With word wrap the width stays and a long text takes more lines.
  label->SetWordWrap(true);
  label->SetBounds(0, 0, 60, 13);
  int oneLine = 13;
  label->SetCaption("Importante: Este programa procura fazer o melhor ao identificar semicondutores.");
  EXPECT_EQ(label->Width(), 60);
  EXPECT_GT(label->Height(), 2 * oneLine);
}

TEST_F(Controls, FormCloseActionsHideOrFreeAForm) {
  struct Watcher : Component {
    using Component::Component;
    void Notification(Component* c, Operation op) override {
      if (op == Operation::Remove) gone = c;
    }
    Component* gone = nullptr;
  } watcher(nullptr);

  auto* other = new Form(&Application);
  watcher.FreeNotification(other);
  CloseAction next = CloseAction::None;
  other->OnClose = [&](Component*, CloseAction& action) { action = next; };
  other->Show();
  other->Close();
  EXPECT_TRUE(other->Visible());
  next = CloseAction::Hide;
  other->Close();
  EXPECT_FALSE(other->Visible());
  next = CloseAction::Free;
  other->Close();
  // Freed once the message being handled is done, not inside Close.
  EXPECT_EQ(watcher.gone, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return watcher.gone == other; }));
}

}  // namespace
