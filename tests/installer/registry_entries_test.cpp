// Registry entries: the key forms, the entry types and "%p", what an
// install writes and what the uninstall record lists.
#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "tree_support.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/install_registry.h"

namespace {

using namespace velk::installer;
using namespace velk::installer::testing;

// In-memory registry: each value sits under the string that At builds, and every key creation is
// recorded whether or not it fails.
class FakeRootedRegistry : public RootedRegistry {
 public:
  using Value = std::variant<std::string, int>;
  // Joins the root's number, key and name with "|", so one key and name under two roots are kept
  // apart.
  static std::string At(TRootKeys root, const std::string& key, const std::string& name) {
    return std::to_string(root) + "|" + key + "|" + name;
  }
  // Records the key before answering, so a failing creation is still listed.
  bool CreateKey(TRootKeys root, const std::string& key) override {
    created.push_back(key);
    return !failCreate;
  }
  // Answers nothing for a missing value and for one stored as an integer.
  std::optional<std::string> ReadString(TRootKeys root, const std::string& key, const std::string& name) override {
    auto it = values.find(At(root, key, name));
    if (it == values.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
    return std::get<std::string>(it->second);
  }
  void WriteString(TRootKeys root, const std::string& key, const std::string& name, const std::string& value) override {
    values[At(root, key, name)] = value;
  }
  // A later write under the same name replaces the value, whatever its type.
  void WriteInteger(TRootKeys root, const std::string& key, const std::string& name, int value) override {
    values[At(root, key, name)] = value;
  }
  std::map<std::string, Value> values;
  std::vector<std::string> created;
  bool failCreate = false;
};

// Puts the fake registry and an information source into Items() for each test; TearDown clears the
// configuration, then restores empty ItemServices.
class RegistryEntries : public ::testing::Test {
 protected:
  KitModule kit;
  FakeRootedRegistry registry;
  // Company, product and version; a test resets it to act as if no installation exists.
  std::optional<InstallInformation> info = InstallInformation{"Velk", "Velk Eletrônica Pro", "2.0"};
  FakeSpecifier programFolder{"C:\\Arquivos de programas\\Velk\\", false};
  TConfiguration config;
  TestRoot* root = nullptr;
  // The uninstall record's key ends in the product name, the second field of info.
  const std::string uninstallKey = std::string(kUninstallKeyBase) + "Velk Eletrônica Pro";

  void SetUp() override {
    Items().registry = &registry;
    // Captures this, so resetting info inside a test changes what later calls see.
    Items().information = [this] { return info; };
    root = config.Make<TestRoot>();
  }
  void TearDown() override {
    config.Clear();
    Items() = ItemServices{};
  }
  TInstallRegistry* Make(const std::string& name) {
    auto* reg = config.Make<TInstallRegistry>();
    reg->SetName(name);
    reg->SetContainer(root);
    return reg;
  }
  FakeRootedRegistry::Value Stored(TRootKeys root, const std::string& key, const std::string& name) {
    auto it = registry.values.find(FakeRootedRegistry::At(root, key, name));
    return it == registry.values.end() ? FakeRootedRegistry::Value("<none>") : it->second;
  }
};

// An absolute key keeps what SetKey gives, minus the trailing backslash; the other specifier types
// clear Key, force the root to local machine, ignore SetKey and build the path from company,
// product and version.
TEST_F(RegistryEntries, KeyIsAbsoluteOrBuiltFromTheInstallationsNames) {
  TInstallRegistry* reg = Make("Reg1");
  EXPECT_EQ(reg->Key(), "\\SOFTWARE\\MyStuff");
  reg->RootKey = hkCurrentUser;
  reg->SetKey("\\Software\\Velk\\Bancada\\");
  EXPECT_EQ(reg->GetKeyPath(), "\\Software\\Velk\\Bancada");
  const std::pair<TKeySpecifier, const char*> cases[] = {
      {ksCompanyName, "\\SOFTWARE\\Velk"},
      {ksProductName, "\\SOFTWARE\\Velk\\Velk Eletrônica Pro"},
      {ksVersion, "\\SOFTWARE\\Velk\\Velk Eletrônica Pro\\2.0"},
  };
  for (const auto& [type, path] : cases) {
    reg->SetKeySpecifierType(type);
    EXPECT_EQ(reg->Key(), "");
    EXPECT_EQ(reg->RootKey, hkLocalMachine);
    reg->SetKey("\\ignored");
    EXPECT_EQ(reg->Key(), "");
    EXPECT_EQ(reg->GetKeyPath(), path);
  }
  // Without installation information, building a path and choosing a non-absolute type both throw;
  // ForgetInstallation puts the type back to absolute.
  info.reset();
  try {
    reg->GetKeyPath();
    ADD_FAILURE();
  } catch (const IEInstallRegistry& e) {
    EXPECT_STREQ(e.what(), "There is no TInstall component in your project");
  }
  EXPECT_THROW(reg->SetKeySpecifierType(ksProductName), IEInstallRegistry);
  reg->ForgetInstallation();
  EXPECT_EQ(reg->KeySpecifierType(), ksAbsolute);
}

TEST_F(RegistryEntries, SettingAValueSetsTheTypeButNotWhileLoading) {
  TInstallRegistry* reg = Make("Reg1");
  TRegistryEntry& e = reg->Entries().Add();
  e.SetInteger(5);
  EXPECT_EQ(e.EntryType, retInteger);
  e.SetBoolean(true);
  EXPECT_EQ(e.EntryType, retBoolean);
  // A path specifier makes the entry text "%p" and validates the specifier once.
  e.SetPathSpecifier(&programFolder);
  EXPECT_EQ(e.EntryType, retText);
  EXPECT_EQ(e.Text(), "%p");
  EXPECT_EQ(programFolder.validations, 1);

  // While loading, setters store what is read and leave EntryType as it was set.
  config.BeginLoading();
  auto* loading = config.Make<TInstallRegistry>();
  TRegistryEntry& l = loading->Entries().Add();
  l.EntryType = retBoolean;
  l.SetText("stored as read");
  l.SetInteger(1);
  EXPECT_EQ(l.EntryType, retBoolean);
  config.EndLoading();
  EXPECT_EQ(l.Owner(), loading);
  // An entry collection needs an owner; a null one throws.
  EXPECT_THROW(TRegistryEntries(nullptr), IERegistryEntries);
}

TEST_F(RegistryEntries, InstallWritesEachTypeAndExpandsPercentP) {
  TInstallRegistry* reg = Make("Reg1");
  reg->SetKey("\\Software\\Velk");
  TRegistryEntry& path = reg->Entries().Add();
  path.Ident = "Pasta";
  path.SetPathSpecifier(&programFolder);
  // Expansion of this text: "%p" gives the folder, whose trailing backslash and the "\\" after it
  // yield one separator, and "%%" gives "%", so the value ends in "Velk\s%".
  path.SetText("%p\\s%%");
  TRegistryEntry& number = reg->Entries().Add();
  number.Ident = "Vezes";
  number.SetInteger(-3);
  TRegistryEntry& flag = reg->Entries().Add();
  flag.Ident = "Ativo";
  flag.SetBoolean(true);
  TRegistryEntry& skipped = reg->Entries().Add();
  skipped.Ident = "Pulado";
  skipped.SetText("x");
  // The handler vetoes the entry named "Pulado", so it is neither written nor recorded.
  reg->OnBeforeWriteEntry = [](TCustomInstallRegistry&, TRegistryEntry& e, bool& write) { write = e.Ident != "Pulado"; };

  // Broadcasting kProcessRegistry from root installs each registry object under it.
  root->Broadcast(root, call::kProcessRegistry, nullptr);
  EXPECT_TRUE(reg->Done());
  const std::string key = "\\Software\\Velk";
  EXPECT_EQ(Stored(hkLocalMachine, key, "Pasta"), FakeRootedRegistry::Value("C:\\Arquivos de programas\\Velk\\s%"));
  EXPECT_EQ(Stored(hkLocalMachine, key, "Vezes"), FakeRootedRegistry::Value(-3));
  // A true boolean is written as the integer 1.
  EXPECT_EQ(Stored(hkLocalMachine, key, "Ativo"), FakeRootedRegistry::Value(1));
  EXPECT_EQ(Stored(hkLocalMachine, key, "Pulado"), FakeRootedRegistry::Value("<none>"));

  // The record lists what was written, the skipped value not.
  const std::string record = uninstallKey + "\\RegistryKeys\\RegistryKey1\\Entries";
  EXPECT_EQ(Stored(hkLocalMachine, record, "Pasta"), FakeRootedRegistry::Value("C:\\Arquivos de programas\\Velk\\s%"));
  EXPECT_EQ(Stored(hkLocalMachine, record, "Vezes"), FakeRootedRegistry::Value(""));  // an integer's Text
  EXPECT_EQ(Stored(hkLocalMachine, record, "Pulado"), FakeRootedRegistry::Value("<none>"));
}

TEST_F(RegistryEntries, TwoObjectsAreRecordedOneAfterTheOther) {
  // Two registry objects under root; the record count becomes 2 and each gets its own numbered key
  // holding its key path and root.
  registry.WriteString(hkLocalMachine, uninstallKey + "\\RegistryKeys", "Entries", "lixo");  // counts as 0
  TInstallRegistry* first = Make("Reg1");
  first->SetKey("\\Software\\Velk\\Um");
  TInstallRegistry* second = Make("Reg2");
  second->RootKey = hkCurrentUser;
  second->SetKey("\\Software\\Velk\\Dois");
  root->Broadcast(root, call::kProcessRegistry, nullptr);
  const std::string keys = uninstallKey + "\\RegistryKeys";
  EXPECT_EQ(Stored(hkLocalMachine, keys, "Entries"), FakeRootedRegistry::Value("2"));
  // Same-type helpers: the one added last comes first.
  EXPECT_EQ(Stored(hkLocalMachine, keys + "\\RegistryKey1", "Key"), FakeRootedRegistry::Value("\\Software\\Velk\\Dois"));
  EXPECT_EQ(Stored(hkLocalMachine, keys + "\\RegistryKey1", "Root"), FakeRootedRegistry::Value(int(hkCurrentUser)));
  EXPECT_EQ(Stored(hkLocalMachine, keys + "\\RegistryKey2", "Key"), FakeRootedRegistry::Value("\\Software\\Velk\\Um"));
  EXPECT_EQ(Stored(hkLocalMachine, keys + "\\RegistryKey2", "Root"), FakeRootedRegistry::Value(4));
}

// With key creation failing, Install throws IERegistryEntry whose text names the object and the
// key.
TEST_F(RegistryEntries, AKeyThatCannotBeCreatedRaisesWithTheObjectsName) {
  TInstallRegistry* reg = Make("Reg1");
  reg->SetKey("\\Software\\Trancada");
  reg->Entries().Add().SetText("x");
  registry.failCreate = true;
  try {
    reg->Install();
    ADD_FAILURE();
  } catch (const IERegistryEntry& e) {
    EXPECT_STREQ(e.what(), "Reg1 cannot create the key \\Software\\Trancada in the registry");
  }
}

}  // namespace
