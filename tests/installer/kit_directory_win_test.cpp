// FindQuorvelDirectory on the registry: the search path from the current
// user's key, the root folder from the local machine's, the marker on disk.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "velk/installer/exceptions.h"
#include "velk/installer/kit_directory_win.h"
#include "velk/installer/qvrl_registry.h"
#include "velk/test/temp_folder.h"

namespace {

using namespace velk::installer;

class KitDirectory : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    DeleteRegistryTree(HKEY_CURRENT_USER, kKitRegistryKey);
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kKitRegistryKey);
  }
  static void Write(HKEY root, const char* name, const std::string& value) {
    TqvrlRegistry registry;
    registry.SetRootKey(root);
    ASSERT_TRUE(registry.OpenKey(kKitRegistryKey, true));
    registry.WriteString(name, value);
  }
  // A folder below the temporary one that holds the marker file.
  std::string MarkedFolder(const std::string& name) {
    const std::string folder = temp.text() + "\\" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    std::ofstream(folder + "\\" + kKitMarkerFile) << "kit";
    return folder;
  }
  velk::test::TempFolder temp;
};

TEST_F(KitDirectory, TheFirstSearchFolderWithTheMarkerAfterTheRootIsPutIn) {
  const std::string lib = MarkedFolder("Lib");
  MarkedFolder("Later");
  CreateDirectoryA((temp.text() + "\\Empty").c_str(), nullptr);
  Write(HKEY_CURRENT_USER, kKitSearchPathValue,
        "C:\\nowhere;$(KITROOT)\\Empty;$(KITROOT)\\Lib\\;" + temp.text() + "\\Later");
  Write(HKEY_LOCAL_MACHINE, kKitRootValue, temp.text());
  EXPECT_EQ(FindQuorvelDirectory(false), lib);
}

TEST_F(KitDirectory, EachValueIsReadFromItsOwnRoot) {
  MarkedFolder("Lib");
  // The root folder under the current user is not the one that counts.
  Write(HKEY_CURRENT_USER, kKitSearchPathValue, "$(KITROOT)\\Lib");
  Write(HKEY_CURRENT_USER, kKitRootValue, temp.text());
  EXPECT_EQ(FindQuorvelDirectory(false), "");
  EXPECT_THROW(FindQuorvelDirectory(true), IENoQuorvelPath);
}

TEST_F(KitDirectory, NoSearchPathFindsNothingOrRaises) {
  const std::string lib = MarkedFolder("Lib");
  Write(HKEY_LOCAL_MACHINE, kKitSearchPathValue, lib);  // the local machine's is not read
  EXPECT_EQ(FindQuorvelDirectory(false), "");
  EXPECT_THROW(FindQuorvelDirectory(true), IENoQuorvelPath);
  // A value that is no text counts as none.
  TqvrlRegistry registry;
  ASSERT_TRUE(registry.OpenKey(kKitRegistryKey, true));
  registry.WriteInteger(kKitSearchPathValue, 1);
  EXPECT_EQ(FindQuorvelDirectory(false), "");
}

}  // namespace
