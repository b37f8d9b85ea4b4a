// The folder list box (levels of the path, subfolders, opening an item by
// double click or by the probe's choice) and showing a form modally.
#include <windows.h>

#include "ui_fixture.h"

namespace {

using namespace velk::ui;

class DirectoryList : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    root = std::string(temp) + "velk-dirlist-" + std::to_string(GetCurrentProcessId());
    for (const char* sub : {"", "\\Dados", "\\Dados\\backup", "\\Dados\\Zeta", "\\Dados\\alfa"})
      CreateDirectoryA((root + sub).c_str(), nullptr);
    CloseHandle(CreateFileA((root + "\\Dados\\arquivo.db").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                            nullptr));
  }
  void TearDown() override {
    DeleteFileA((root + "\\Dados\\arquivo.db").c_str());
    for (const char* sub : {"\\Dados\\alfa", "\\Dados\\Zeta", "\\Dados\\backup", "\\Dados", ""})
      RemoveDirectoryA((root + sub).c_str());
    FormTest::TearDown();
  }
  std::string root;
};

TEST(PathLevels, EveryAncestorFromTheDrive) {
  EXPECT_EQ(PathLevels("C:\\a\\b"), (std::vector<std::string>{"C:\\", "C:\\a", "C:\\a\\b"}));
  EXPECT_EQ(PathLevels("C:\\a\\b\\"), (std::vector<std::string>{"C:\\", "C:\\a", "C:\\a\\b"}));
  EXPECT_EQ(PathLevels("C:\\"), (std::vector<std::string>{"C:\\"}));
  EXPECT_EQ(PathLevels("C:"), (std::vector<std::string>{"C:\\"}));
}

TEST_F(DirectoryList, ListsTheLevelsThenTheSubfoldersAndOpensAChoice) {
  auto* list = new DirectoryListBox(form, form);
  int changes = 0;
  list->OnChange = [&](Component*) { ++changes; };
  ASSERT_TRUE(list->SetDirectory(root + "\\Dados\\"));
  EXPECT_EQ(list->Directory(), root + "\\Dados");
  EXPECT_EQ(changes, 1);
  const std::vector<std::string> levels = PathLevels(root + "\\Dados");
  const std::size_t n = levels.size();
  ASSERT_EQ(list->Items().Count(), static_cast<int>(n + 3));
  // Subfolders one step in, in name order whatever their case; files not listed.
  const std::string indent((n) * 2, ' ');
  EXPECT_EQ(list->Items().Get(static_cast<int>(n)), indent + "alfa");
  EXPECT_EQ(list->Items().Get(static_cast<int>(n + 1)), indent + "backup");
  EXPECT_EQ(list->Items().Get(static_cast<int>(n + 2)), indent + "Zeta");
  EXPECT_EQ(list->Items().Get(static_cast<int>(n - 1)), std::string((n - 1) * 2, ' ') + "Dados");
  EXPECT_EQ(list->ItemIndex(), static_cast<int>(n - 1));
  std::string value;
  ASSERT_TRUE(list->ReadProperty("directory", value));
  EXPECT_EQ(value, root + "\\Dados");

  // The probe's choice, by name in any case, opens the folder.
  EXPECT_EQ(list->FindChoice("BACKUP"), static_cast<int>(n + 1));
  EXPECT_EQ(list->FindChoice("nenhum"), -1);
  list->ChooseAsUser(list->FindChoice("BACKUP"));
  EXPECT_EQ(list->Directory(), root + "\\Dados\\backup");
  EXPECT_EQ(list->Items().Count(), static_cast<int>(n + 1));

  // A double click on a level opens that level.
  list->SetItemIndex(static_cast<int>(n - 1));
  SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->Handle()), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(list->Handle()));
  EXPECT_EQ(list->Directory(), root + "\\Dados");

  // Something that is no folder changes nothing.
  EXPECT_FALSE(list->SetDirectory(root + "\\Dados\\arquivo.db"));
  EXPECT_FALSE(list->SetDirectory(root + "\\nenhum"));
  EXPECT_EQ(list->Directory(), root + "\\Dados");
  EXPECT_TRUE(errors.empty());
}

// What the modal loop's timer saw of the other window, and the dialog to close.
HWND g_other = nullptr;
HWND g_dialog = nullptr;
int g_otherEnabledDuringLoop = -1;

void CALLBACK WhileModal(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  g_otherEnabledDuringLoop = IsWindowEnabled(g_other) ? 1 : 0;
  PostMessageA(g_dialog, WM_CLOSE, 0, 0);
}

TEST_F(DirectoryList, AModalFormHoldsTheOthersUntilItCloses) {
  form->Show();
  auto* dialog = new Form(&Application);
  g_other = form->Handle();
  g_dialog = dialog->Handle();
  SetTimer(nullptr, 0, 10, WhileModal);
  ShowModal(*dialog);  // returns once the timer has closed it
  EXPECT_EQ(g_otherEnabledDuringLoop, 0);
  EXPECT_FALSE(IsWindowVisible(g_dialog));
  EXPECT_TRUE(IsWindowEnabled(g_other));
  delete dialog;
}

}  // namespace
