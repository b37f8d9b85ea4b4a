// The registry object and routines, on the test prefix's real registry.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "velk/installer/exceptions.h"
#include "velk/installer/qvrl_registry.h"
#include "velk/installer/routines_registry.h"

namespace {

using namespace velk::installer;

// A leading backslash makes a key absolute from the root key; CurrentPath shows it without one.
constexpr char kTestKey[] = "\\Software\\VelkInstallerTest";

class Registry : public ::testing::Test {
 protected:
  // Clearing the tree before and after each test keeps leftovers of one run out of the next.
  void SetUp() override { DeleteRegistryTree(HKEY_CURRENT_USER, kTestKey); }
  void TearDown() override { DeleteRegistryTree(HKEY_CURRENT_USER, kTestKey); }
  // Checks through the raw API with read access, apart from the class under test.
  static bool Exists(HKEY root, const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
  }
};

TEST_F(Registry, RelativeKeysFollowTheCurrentKey) {
  TqvrlRegistry registry;
  EXPECT_EQ(registry.RootKey(), HKEY_CURRENT_USER);
  // With create false a missing key is not made and OpenKey fails; with true it is made and
  // becomes current.
  EXPECT_FALSE(registry.OpenKey(std::string(kTestKey) + "\\A", false));
  ASSERT_TRUE(registry.OpenKey(std::string(kTestKey) + "\\A", true));
  EXPECT_EQ(registry.CurrentPath(), "Software\\VelkInstallerTest\\A");
  // A name without a leading backslash is taken relative to the current key, so B lands under A.
  ASSERT_TRUE(registry.OpenKey("B", true));
  EXPECT_EQ(registry.CurrentPath(), "Software\\VelkInstallerTest\\A\\B");
  registry.WriteString("Text", "Eletrônica");
  registry.WriteInteger("Number", -7);
  EXPECT_TRUE(registry.ValueExists("Text"));
  EXPECT_FALSE(registry.ValueExists("Other"));
  EXPECT_EQ(registry.ReadString("Text"), "Eletrônica");
  EXPECT_EQ(registry.ReadInteger("Number"), -7);
  // Reading a value as the wrong kind, or a missing value, throws ERegistryError.
  EXPECT_THROW(registry.ReadInteger("Text"), ERegistryError);
  EXPECT_THROW(registry.ReadString("Other"), ERegistryError);
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\VelkInstallerTest\\A\\B"));
  EXPECT_TRUE(registry.KeyExists(std::string(kTestKey) + "\\A"));
  EXPECT_FALSE(registry.KeyExists("C"));  // relative to A\B
  ASSERT_TRUE(registry.OpenKey(kTestKey, false));
  // Only direct subkeys are listed: B lies under A and does not appear.
  EXPECT_EQ(registry.GetKeyNames(), std::vector<std::string>{"A"});
  registry.CloseKey();
  EXPECT_EQ(registry.CurrentKey(), nullptr);
  // Read access answers for keys that can't be opened for writing.
  EXPECT_TRUE(registry.KeyExists("\\Software"));
}

TEST_F(Registry, DeleteKeyRemovesATreeAndRefusesARoot) {
  ASSERT_TRUE(TqvrlRegistry().CreateKey(std::string(kTestKey) + "\\One\\Two\\Three"));
  ASSERT_TRUE(TqvrlRegistry().CreateKey(std::string(kTestKey) + "\\One\\Sibling"));
  TqvrlRegistry registry;
  // Empty and backslash-only paths would name the root, so DeleteKey refuses them and returns
  // false.
  for (const char* refused : {"", "\\", "\\\\"}) EXPECT_FALSE(registry.DeleteKey(refused)) << refused;
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\VelkInstallerTest\\One\\Two\\Three"));
  // Deleting One removes Two, Three and Sibling with it, and leaves the parent.
  EXPECT_TRUE(registry.DeleteKey(std::string(kTestKey) + "\\One"));
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Software\\VelkInstallerTest\\One"));
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\VelkInstallerTest"));
  EXPECT_FALSE(registry.DeleteKey(std::string(kTestKey) + "\\Missing"));
  // The tree routine: relative to the root, all failures swallowed.
  ASSERT_TRUE(TqvrlRegistry().CreateKey(std::string(kTestKey) + "\\X\\Y"));
  // Empty and root paths are ignored, so nothing under the current user is removed.
  DeleteRegKeyTree(hkCurrentUser, "");
  DeleteRegKeyTree(hkCurrentUser, "\\");
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software\\VelkInstallerTest\\X\\Y"));
  EXPECT_TRUE(Exists(HKEY_CURRENT_USER, "Software"));
  DeleteRegKeyTree(hkCurrentUser, "Software\\VelkInstallerTest\\X");
  EXPECT_FALSE(Exists(HKEY_CURRENT_USER, "Software\\VelkInstallerTest\\X"));
  // A missing key passes without error.
  DeleteRegKeyTree(hkCurrentUser, "Software\\VelkInstallerTest\\Missing");
}

TEST_F(Registry, RoutinesWriteReadAndFallBack) {
  const std::string key = std::string(kTestKey) + "\\Routines";
  WriteRegString(hkCurrentUser, key, "Name", "Velk Eletrônica Pro");
  WriteRegInteger(hkCurrentUser, key, "Count", 3);
  EXPECT_EQ(ReadRegString(hkCurrentUser, key, "Name", "none"), "Velk Eletrônica Pro");
  EXPECT_EQ(ReadRegInteger(hkCurrentUser, key, "Count", -1), 3);
  // A missing value, a missing key and a value of the wrong kind each give back the default passed
  // in.
  EXPECT_EQ(ReadRegString(hkCurrentUser, key, "Missing", "none"), "none");
  EXPECT_EQ(ReadRegString(hkCurrentUser, key + "\\Missing", "Name", "none"), "none");
  EXPECT_EQ(ReadRegInteger(hkCurrentUser, key, "Name", -1), -1);  // the wrong kind of value
  EXPECT_EQ(HKEYToRootKey(HKEY_LOCAL_MACHINE, hkUsers), hkLocalMachine);
  // A handle that is none of the root keys maps to the fallback given.
  EXPECT_EQ(HKEYToRootKey(reinterpret_cast<HKEY>(0x1234), hkUsers), hkUsers);
  TqvrlRegistry registry;
  RootKeyToHKEY(registry, hkClassesRoot);
  EXPECT_EQ(registry.RootKey(), HKEY_CLASSES_ROOT);
  // An out-of-range root leaves the registry's root key unchanged.
  RootKeyToHKEY(registry, static_cast<TRootKeys>(9));
  EXPECT_EQ(registry.RootKey(), HKEY_CLASSES_ROOT);
}

TEST_F(Registry, AWriteToAKeyThatCannotBeCreatedNamesKeyIdentAndValue) {
  // A volatile key can't hold a lasting subkey.
  HKEY volatileKey = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\VelkInstallerTest\\Volatile", 0, nullptr,
                            REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &volatileKey, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(volatileKey);
  // Windows refuses a lasting subkey under a volatile key, so both writes fail.
  const std::string key = std::string(kTestKey) + "\\Volatile\\Lasting";
  try {
    WriteRegString(hkCurrentUser, key, "Ident", "Value");
    ADD_FAILURE() << "written";
  } catch (const EIRCannotWriteValue& e) {
    // The string write's message names key, ident and value; the integer write's message is only
    // the key.
    EXPECT_EQ(std::string(e.what()),
              "Cannot install into registry. Key: \\Software\\VelkInstallerTest\\Volatile\\Lasting Ident: Ident Value Value");
  }
  try {
    WriteRegInteger(hkCurrentUser, key, "Ident", 1);
    ADD_FAILURE() << "written";
  } catch (const EIRCannotWriteValue& e) {
    EXPECT_EQ(std::string(e.what()), key);
  }
}

TEST_F(Registry, RunOnceEntriesTakeTheFirstFreeName) {
  TqvrlRegistry registry;
  registry.SetRootKey(HKEY_LOCAL_MACHINE);
  // Works on the machine-wide RunOnce key, so the three names are cleared before and after to keep
  // runs alike.
  ASSERT_TRUE(registry.OpenKey(kRunOnceKey, true));
  for (const char* name : {"QuorvelUnfinished", "QuorvelUnfinished1", "QuorvelUnfinished2"})
    RegDeleteValueA(registry.CurrentKey(), name);
  registry.WriteString("QuorvelUnfinished", "first");
  registry.WriteString("QuorvelUnfinished1", "second");
  // With unique set and the name and name1 taken, the value goes to name2 and the existing ones
  // stay.
  EXPECT_TRUE(SetRunOnceEntry("QuorvelUnfinished", "setupwiz.exe -r", true));
  EXPECT_EQ(registry.ReadString("QuorvelUnfinished2"), "setupwiz.exe -r");
  EXPECT_EQ(registry.ReadString("QuorvelUnfinished"), "first");
  // Without unique, the name itself is replaced.
  EXPECT_TRUE(SetRunOnceEntry("QuorvelUnfinished", "again", false));
  EXPECT_EQ(registry.ReadString("QuorvelUnfinished"), "again");
  for (const char* name : {"QuorvelUnfinished", "QuorvelUnfinished1", "QuorvelUnfinished2"})
    RegDeleteValueA(registry.CurrentKey(), name);
}

}  // namespace
