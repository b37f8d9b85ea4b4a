// The install tree's services on Windows: the local machine's registry, the
// Windows folder and the hourglass.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "velk/installer/kit_registries.h"
#include "velk/installer/qvrl_registry.h"
#include "velk/installer/tree_services_win.h"
#include "velk/test/temp_folder.h"

namespace {

using namespace velk::installer;
namespace ui = velk::ui;

constexpr char kTestKey[] = "\\Software\\VelkTest\\TreeServices";

class WindowsServices : public ::testing::Test {
 protected:
  // Cleaning both hives before and after each test means a run that died midway cannot leave a key
  // behind. Otherwise the "no key yet" check and the check that nothing was written under the
  // user's hive would fail.
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, "\\Software\\VelkTest");
    DeleteRegistryTree(HKEY_CURRENT_USER, "\\Software\\VelkTest");
  }
  KitModule kit;
};

TEST_F(WindowsServices, TheRegistryIsTheLocalMachines) {
  // While this object lives, Services() holds the Windows services; the hourglass test shows that
  // they are put back when it is destroyed.
  WindowsTreeServices windows;
  MachineRegistry* registry = Services().registry;
  ASSERT_NE(registry, nullptr);
  // Passes only because SetUp removed the tree.
  EXPECT_EQ(registry->ReadString(kTestKey, "LocalFile"), std::nullopt);  // no key yet

  // The value holds a non-ASCII character, so the round trip also checks that the bytes come back
  // unchanged.
  ASSERT_TRUE(registry->WriteString(kTestKey + std::string("\\Tabelas"), "LocalFile", "C:\\Cópias\\tab.qvr"));
  EXPECT_EQ(registry->ReadString(kTestKey + std::string("\\Tabelas"), "LocalFile"), "C:\\Cópias\\tab.qvr");
  EXPECT_EQ(registry->ReadString(kTestKey + std::string("\\Tabelas"), "Outro"), std::nullopt);
  // Writing to an existing name replaces its value.
  ASSERT_TRUE(registry->WriteString(kTestKey + std::string("\\Tabelas"), "LocalFile", "D:\\tab.qvr"));
  EXPECT_EQ(registry->ReadString(kTestKey + std::string("\\Tabelas"), "LocalFile"), "D:\\tab.qvr");

  // Written under HKEY_LOCAL_MACHINE, not the user's key.
  char text[MAX_PATH] = {};
  // The buffer size in bytes; RegQueryValueExA sets it to the length it copied.
  DWORD size = sizeof text;
  HKEY key = nullptr;
  // The raw API takes subkey paths without the leading backslash that the wrapper's keys carry.
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\VelkTest\\TreeServices\\Tabelas", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExA(key, "LocalFile", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_STREQ(text, "D:\\tab.qvr");
  // If the user's hive held the key, the write would have gone to the wrong root.
  EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\VelkTest\\TreeServices", 0, KEY_READ, &key), ERROR_SUCCESS);

  // A value that is no text reads as none.
  TqvrlRegistry raw;
  // The root is set before OpenKey, so the key is created under HKEY_LOCAL_MACHINE, and OpenKey's
  // true lets it create the key.
  raw.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(raw.OpenKey(kTestKey, true));
  raw.WriteInteger("Contador", 3);
  // The DWORD written above sits under the same key and name, yet ReadString reports nothing
  // rather than a number as text.
  EXPECT_EQ(registry->ReadString(kTestKey, "Contador"), std::nullopt);
}

TEST_F(WindowsServices, TheWindowsFolderIsTheSystems) {
  char folder[MAX_PATH] = {};
  // GetWindowsDirectoryA returns 0 on failure; otherwise folder holds the path that windowsDir
  // must equal.
  ASSERT_NE(GetWindowsDirectoryA(folder, MAX_PATH), 0u);
  WindowsTreeServices windows;
  EXPECT_EQ(Services().windowsDir, folder);
}

TEST_F(WindowsServices, TheHourglassShowsWhileBusyAndTheEarlierCursorComesBack) {
  // An I-beam is set first, so the restored cursor differs from both the hourglass and the
  // default.
  ui::Screen.SetCursor(ui::crIBeam);
  {
    WindowsTreeServices windows;
    ASSERT_TRUE(Services().busyCursor);
    Services().busyCursor(true);
    EXPECT_EQ(ui::Screen.GetCursor(), ui::crHourGlass);
    // Checks the real Windows cursor as well as the ui layer's record of it.
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_WAIT));
    Services().busyCursor(true);  // a container working inside another
    Services().busyCursor(false);
    // Calls nest: the hourglass stays until the outermost busy call ends.
    EXPECT_EQ(ui::Screen.GetCursor(), ui::crHourGlass);
    Services().busyCursor(false);
    EXPECT_EQ(ui::Screen.GetCursor(), ui::crIBeam);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_IBEAM));
    // An unmatched false leaves the cursor as it was.
    Services().busyCursor(false);  // one too many changes nothing
    EXPECT_EQ(ui::Screen.GetCursor(), ui::crIBeam);

    // Ended while busy: the cursor does not stay an hourglass.
    Services().busyCursor(true);
  }
  // Destroying the services while one busy call is still open brings back the earlier cursor.
  EXPECT_EQ(ui::Screen.GetCursor(), ui::crIBeam);
  // And the kit's services are what they were before.
  EXPECT_FALSE(Services().busyCursor);
  EXPECT_EQ(Services().registry, nullptr);
  EXPECT_EQ(Services().windowsDir, "");
  // Resets the cursor to the default so later tests do not start from an I-beam.
  ui::Screen.SetCursor(ui::crDefault);
}

// A window that counts the WM_USER messages it gets.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  // GWLP_USERDATA holds a pointer to the test's counter, so it must be set before any WM_USER
  // reaches the window.
  if (message == WM_USER) ++*reinterpret_cast<int*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return DefWindowProcA(window, message, w, l);
}

TEST_F(WindowsServices, TheMainArchiveLetsMessagesThroughWhileItWorks) {
  velk::test::TempFolder folder;
  const std::string source = (folder / "a.bin").string(), target = (folder / "b.bin").string();
  // Writes a 100000-byte source for the copy.
  std::ofstream(source, std::ios::binary) << std::string(100000, 'x');
  // Kept so the test can check that the services swap in their own archive and put this one back.
  TQvrlCompress* before = Kit().archive.get();
  WNDCLASSA cls{};
  cls.lpfnWndProc = CountingProc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.lpszClassName = "VelkCountingWindow";
  RegisterClassA(&cls);
  // HWND_MESSAGE makes a message-only window: it has a queue but never appears on screen.
  HWND window = CreateWindowA("VelkCountingWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  int got = 0;
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&got));
  {
    WindowsTreeServices windows;
    ASSERT_NE(Kit().archive.get(), before);
    Sleep(20);  // the last look at the queue was long enough ago
    PostMessageA(window, WM_USER, 0, 0);
    Kit().archive->CopyOneFile(source, target);
    // No loop in the test pumps messages, so the count of 1 shows that the copy itself dispatched
    // the message posted before it.
    EXPECT_EQ(got, 1);
  }
  // The kit's original archive is back once the services are gone.
  EXPECT_EQ(Kit().archive.get(), before);
  DestroyWindow(window);
}

}  // namespace
