// The install tests' own tools: holdopen keeps a file in use, and the two
// fixture libraries do or do not register themselves.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "velk/installer/qvrl_registry.h"
#include "win_tools.h"
#include "velk/test/temp_folder.h"

namespace {

using velk::installer::DeleteRegistryTree;
using velk::installer::testing::Beside;
using velk::installer::testing::HeldFile;

// Opens for writing as an installer would, sharing everything; the error
// code, or 0 when it opened.
DWORD OpenForWriting(const std::string& file) {
  // Shares read, write and delete, so the open can only fail because another handle refuses
  // sharing. Returns GetLastError() in that case.
  HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return GetLastError();
  CloseHandle(handle);
  return 0;
}

TEST(HoldOpen, KeepsOthersFromWritingUntilKilled) {
  velk::test::TempFolder folder;
  const std::string file = (folder / "in use.dll").string();
  std::ofstream(file) << "old";
  ASSERT_EQ(OpenForWriting(file), 0u);
  HeldFile held(file);
  // `held` must report "holding" before the checks, since only then is the file held open.
  ASSERT_EQ(held.Said(), "holding");
  // The holder shares nothing, so opening for writing gives a sharing violation and renaming the
  // file fails too.
  EXPECT_EQ(OpenForWriting(file), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(MoveFileExA(file.c_str(), (file + ".old").c_str(), 0));
  held.Kill();
  // Once the holder is killed, the file can be written again.
  EXPECT_EQ(OpenForWriting(file), 0u);
}

TEST(HoldOpen, SaysSoWhenTheFileIsMissing) {
  velk::test::TempFolder folder;
  HeldFile held((folder / "missing.dll").string());
  // A missing file yields a "cannot open" report instead of "holding".
  EXPECT_NE(held.Said().find("cannot open"), std::string::npos) << held.Said();
}

// Key under HKEY_CURRENT_USER where reg_server.dll records its registration.
constexpr char kQTestKey[] = "Software\\QTest";

class RegistrationFixtures : public ::testing::Test {
 protected:
  // SetUp and TearDown both delete the tree, so each test starts and ends without the key.
  // DeleteRegistryTree takes the path with a leading backslash.
  void SetUp() override { DeleteRegistryTree(HKEY_CURRENT_USER, std::string("\\") + kQTestKey); }
  void TearDown() override { DeleteRegistryTree(HKEY_CURRENT_USER, std::string("\\") + kQTestKey); }
};

TEST_F(RegistrationFixtures, TheSelfRegisteringLibrarySetsItsValue) {
  HMODULE library = LoadLibraryA(Beside("reg_server.dll").c_str());
  ASSERT_NE(library, nullptr);
  using Register = HRESULT(__stdcall*)();
  auto registerServer = reinterpret_cast<Register>(GetProcAddress(library, "DllRegisterServer"));
  ASSERT_NE(registerServer, nullptr);
  // Registration must return S_OK and leave `Reg` under the key, read back as a DWORD equal to 1.
  EXPECT_EQ(registerServer(), S_OK);
  FreeLibrary(library);

  velk::installer::TqvrlRegistry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(std::string("\\") + kQTestKey));
  EXPECT_EQ(registry.ReadInteger("Reg"), 1);  // a DWORD: any other type throws
}

TEST_F(RegistrationFixtures, TheOtherLibraryHasNoRegistrationEntry) {
  HMODULE library = LoadLibraryA(Beside("reg_none.dll").c_str());
  ASSERT_NE(library, nullptr);
  // reg_none.dll exports no DllRegisterServer, but its `velk_fixture` export shows it loaded as a
  // working library.
  EXPECT_EQ(GetProcAddress(library, "DllRegisterServer"), nullptr);
  EXPECT_NE(GetProcAddress(library, "velk_fixture"), nullptr);  // a library all the same
  FreeLibrary(library);
}

}  // namespace
