// Our uninstaller stand-in under Wine, on an uninstall record written by
// hand as the installer writes it: files and links go (shared ones lose a
// count), the user's tables stay, empty folders go, recorded registry
// values go, and the record itself.
#include "velk/installer/routines_registry.h"
#include "velk/test/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace velk::installer;
namespace fs = std::filesystem;

// Each test gets a fresh temporary folder. The product name and user key carry the process id, so
// runs in different processes use their own registry keys.
class Uninstaller : public ::testing::Test {
 protected:
  velk::test::TempFolder temp;
  // The temporary folder as text; Make and the record build installer-style paths on it.
  std::string base = temp.text();
  std::string product = "Velk Teste Remocao " + std::to_string(GetCurrentProcessId());
  std::string record = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product;
  std::string userKey = "\\Software\\VelkTeste" + std::to_string(GetCurrentProcessId());
  // The path counted under SharedDLLs. TearDown deletes the value of that name, since the test
  // only lowers its count.
  std::string shared;

  // Removes the record and the user key even when the uninstaller stopped partway.
  void TearDown() override {
    DeleteRegKeyTree(hkLocalMachine, record);
    DeleteRegKeyTree(hkLocalMachine, userKey);
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", 0,
                      KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
      RegDeleteValueA(key, shared.c_str());
      RegCloseKey(key);
    }
  }
  // Creates parent folders as needed, writes a one-byte file and returns its path in backslash
  // form under base.
  std::string Make(const std::string& relative) {
    const fs::path path = temp / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
    return base + "\\" + relative;
  }
  int Run(const std::string& arguments) {
    // Under Wine the host's root shows up as drive Z:, so the uninstaller's host path becomes
    // reachable as a Windows path.
    std::string command = "\"Z:" VELK_UNINSTALL_EXE "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessA may write to its command line, so it gets the string's writable buffer.
    // Returning -1 on failure keeps it apart from the exit codes the tests expect.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
      return -1;
    // Waits at most 60 seconds before reading the exit code.
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<int>(code);
  }
};

TEST_F(Uninstaller, RemovesWhatTheRecordListsButTheUsersTables) {
  const std::string app = Make("Prog\\velkapp.exe");
  const std::string table = Make("Prog\\Dados\\Transistores.db");
  const std::string repairs = Make("Prog\\Dados\\Reparos.db");
  shared = Make("Comum\\compart.dll");
  const std::string link = Make("Menu\\Velk\\velkapp.lnk");
  WriteRegString(hkLocalMachine, record, "DisplayName", product);
  WriteRegString(hkLocalMachine, record, "UninstallString", "\"" + base + "\\Prog\\uninstall.exe\" " + product);
  // The record lists files in numbered keys: "Entries" gives the count and File1 to FileN give the
  // paths. A second list, Files1, holds the shortcut.
  WriteRegString(hkLocalMachine, record + "\\Files", "Entries", "4");
  WriteRegString(hkLocalMachine, record + "\\Files", "File1", app);
  WriteRegString(hkLocalMachine, record + "\\Files", "File2", table);
  WriteRegString(hkLocalMachine, record + "\\Files", "File3", repairs);
  WriteRegString(hkLocalMachine, record + "\\Files", "File4", shared);
  WriteRegString(hkLocalMachine, record + "\\Files1", "Entries", "1");
  WriteRegString(hkLocalMachine, record + "\\Files1", "File1", link);
  // The shared DLL starts with a count of 2, so one uninstall should lower it to 1 and keep the
  // file.
  WriteRegInteger(hkLocalMachine, "\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", shared, 2);
  WriteRegString(hkLocalMachine, record + "\\RegistryKeys", "Entries", "1");
  // Each registry entry names a key, a root, and under Entries the values to delete from that key.
  WriteRegString(hkLocalMachine, record + "\\RegistryKeys\\RegistryKey1", "Key", userKey);
  WriteRegInteger(hkLocalMachine, record + "\\RegistryKeys\\RegistryKey1", "Root", 4);
  WriteRegString(hkLocalMachine, record + "\\RegistryKeys\\RegistryKey1\\Entries", "Pasta", base);
  WriteRegString(hkLocalMachine, userKey, "Pasta", base);
  WriteRegString(hkLocalMachine, userKey, "DoUsuario", "fica");

  EXPECT_EQ(Run("/y " + product), 0);
  EXPECT_FALSE(fs::exists(temp / "Prog" / "velkapp.exe"));
  EXPECT_FALSE(fs::exists(temp / "Prog" / "Dados" / "Transistores.db"));
  // Both tables are in the record's list, yet only Transistores.db is expected to go, while the
  // user's Reparos.db stays.
  EXPECT_TRUE(fs::exists(temp / "Prog" / "Dados" / "Reparos.db"));
  EXPECT_TRUE(fs::exists(temp / "Comum" / "compart.dll"));  // another program still counts it
  EXPECT_EQ(ReadRegInteger(hkLocalMachine, "\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", shared, 0), 1);
  EXPECT_FALSE(fs::exists(temp / "Menu"));  // left empty, so gone
  // Only the recorded value goes. DoUsuario was never recorded, so it and its key remain.
  EXPECT_EQ(ReadRegString(hkLocalMachine, userKey, "Pasta", "<none>"), "<none>");
  EXPECT_EQ(ReadRegString(hkLocalMachine, userKey, "DoUsuario", "<none>"), "fica");
  EXPECT_EQ(ReadRegString(hkLocalMachine, record, "DisplayName", "<none>"), "<none>");
  // With the record deleted, a second run has nothing to work from and ends with code 2.
  EXPECT_EQ(Run("/y " + product), 2);  // nothing recorded any more
}

TEST_F(Uninstaller, RemovesTheKeysAndSubfoldersItLeavesEmptyAndNothingThatHoldsMore) {
  // The product's key under the maker's, which held nothing else; a second
  // product's key under another maker keeps that maker's key.
  const std::string product1 = userKey + "\\Velk Eletronica Pro\\3.00";
  // "Outro" is appended to the key name, so this is a sibling of userKey, not a subkey of it.
  const std::string product2 = userKey + "Outro\\Velk Eletronica Pro\\3.00";
  WriteRegString(hkLocalMachine, product1, "Program Files", base);
  WriteRegString(hkLocalMachine, product2, "Program Files", base);
  // A second product under the same parent keeps that parent from becoming empty.
  WriteRegString(hkLocalMachine, userKey + "Outro\\Outro Programa", "Pasta", base);
  const std::string app = Make("Prog\\velkapp.exe");
  Make("Prog\\Dados\\Reparos.db");
  // These folders hold no files, so only empty folders keep them.
  fs::create_directories(temp / "Prog" / "Dados" / "temp");  // the program's own, left empty
  fs::create_directories(temp / "Prog" / "Help" / "Imagens");
  WriteRegString(hkLocalMachine, record, "DisplayName", product);
  WriteRegString(hkLocalMachine, record + "\\Files", "Entries", "1");
  WriteRegString(hkLocalMachine, record + "\\Files", "File1", app);
  WriteRegString(hkLocalMachine, record + "\\RegistryKeys", "Entries", "2");
  int n = 0;
  for (const std::string& key : {product1, product2}) {
    const std::string entry = record + "\\RegistryKeys\\RegistryKey" + std::to_string(++n);
    WriteRegString(hkLocalMachine, entry, "Key", key);
    WriteRegInteger(hkLocalMachine, entry, "Root", 4);
    WriteRegString(hkLocalMachine, entry + "\\Entries", "Program Files", base);
  }
  auto keyExists = [](const std::string& key) {
    HKEY handle;
    // substr(1) drops the wrapper's leading backslash, which the raw API does not accept.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.substr(1).c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
    RegCloseKey(handle);
    return true;
  };

  EXPECT_EQ(Run("/y " + product), 0);
  EXPECT_FALSE(keyExists(userKey));  // the maker's key, left empty
  // This product's key goes, but its parent stays because it still holds "Outro Programa".
  EXPECT_FALSE(keyExists(userKey + "Outro\\Velk Eletronica Pro"));
  EXPECT_EQ(ReadRegString(hkLocalMachine, userKey + "Outro\\Outro Programa", "Pasta", "<none>"), base);
  // Removing empty parents stops before keys that hold other content.
  EXPECT_TRUE(keyExists("\\Software"));
  EXPECT_FALSE(fs::exists(temp / "Prog" / "Dados" / "temp"));
  EXPECT_FALSE(fs::exists(temp / "Prog" / "Help"));
  EXPECT_TRUE(fs::exists(temp / "Prog" / "Dados" / "Reparos.db"));  // the user's table, and so its folder
  // TearDown only deletes userKey, so the sibling key is removed here.
  DeleteRegKeyTree(hkLocalMachine, userKey + "Outro");
}

}  // namespace
