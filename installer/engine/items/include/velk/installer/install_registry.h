#pragma once
// TInstallRegistry: an install object that writes one registry key with a
// list of values in the driver's pass 8500, and records what it wrote for
// the uninstaller under <uninstall key>\RegistryKeys:
//   Entries                       how many keys are recorded ("1", "2" ...)
//   RegistryKey<n>\Key, \Root     the key written and its root's number
//   RegistryKey<n>\Entries\<name> each value written, with its text
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "velk/installer/install_container.h"
#include "velk/installer/item_services.h"

namespace velk::installer {

enum TKeySpecifier { ksAbsolute, ksCompanyName, ksProductName, ksVersion };
enum TRegistryEntryType { retText, retInteger, retBoolean };

class TCustomInstallRegistry;
class TRegistryEntries;

class TRegistryEntry {
 public:
  explicit TRegistryEntry(TRegistryEntries& collection) : collection_(collection) {}

  // Setting a value makes the entry of its type (but while the owner loads).
  bool Boolean() const { return boolean_; }
  void SetBoolean(bool value);
  TRegistryEntryType EntryType = retText;
  std::string Ident;
  std::int32_t Integer() const { return integer_; }
  void SetInteger(std::int32_t value);
  // A specifier makes a text entry "%p" (validated against the owner first).
  DestDirSpecifier* PathSpecifier() const { return pathSpecifier_; }
  void SetPathSpecifier(DestDirSpecifier* specifier);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  void Assign(const TRegistryEntry& source);

  // Set when the owner finishes loading.
  TCustomInstallRegistry* Owner() const { return owner_; }
  // A path specifier that is being freed; the type stays.
  void ForgetSpecifier(DestDirSpecifier* specifier) {
    if (pathSpecifier_ == specifier) pathSpecifier_ = nullptr;
  }

 private:
  friend class TCustomInstallRegistry;
  bool Loading() const;
  TRegistryEntries& collection_;
  TCustomInstallRegistry* owner_ = nullptr;
  bool boolean_ = false;
  std::int32_t integer_ = 0;
  DestDirSpecifier* pathSpecifier_ = nullptr;
  std::string text_;
};

class TRegistryEntries {
 public:
  // Raises IERegistryEntries without an owner.
  explicit TRegistryEntries(TCustomInstallRegistry* owner);
  TRegistryEntry& Add();
  int Count() const { return static_cast<int>(items_.size()); }
  TRegistryEntry& Items(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
  TCustomInstallRegistry& Owner() const { return owner_; }

 private:
  TCustomInstallRegistry& owner_;
  std::vector<std::unique_ptr<TRegistryEntry>> items_;
};

class TCustomInstallRegistry : public TInstallObject {
 public:
  using TBeforeWriteEntryEvent =
      std::function<void(TCustomInstallRegistry& registry, TRegistryEntry& entry, bool& write)>;
  static constexpr const char* kClassName = "TCustomInstallRegistry";
  static constexpr int kClassId = 8500;
  explicit TCustomInstallRegistry(TConfiguration* owner);
  ~TCustomInstallRegistry() override;
  const char* ClassName() const override { return kClassName; }
  int RegisteredType() const override { return 8500; }

  TRegistryEntries& Entries() { return entries_; }
  const std::string& Key() const { return key_; }
  void SetKey(const std::string& key);
  TKeySpecifier KeySpecifierType() const { return keySpecifier_; }
  void SetKeySpecifierType(TKeySpecifier type);
  TRootKeys RootKey = hkLocalMachine;
  TBeforeWriteEntryEvent OnBeforeWriteEntry;

  // The key written: absolute, or built from the installation's names.
  std::string GetKeyPath() const;
  std::string EntryValueText(const TRegistryEntry& entry);
  // The installation went away: company, product and version keys fall
  // back to an absolute key.
  void ForgetInstallation();
  // A path specifier that is being freed.
  void ForgetEntrySpecifier(DestDirSpecifier* specifier);

  void HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) override;
  void Install() override;
  void WriteUninstallInfo(const std::string& uninstallKey) override;
  void ListCreations(Creations& out) override;
  void Loaded() override;

 private:
  void WriteEntry(TRegistryEntry& entry, const std::string& keyPath);
  TRegistryEntries entries_;
  std::string key_ = "\\SOFTWARE\\MyStuff";
  TKeySpecifier keySpecifier_ = ksAbsolute;
  // The entries the last install wrote: only they go into the record.
  std::vector<const TRegistryEntry*> written_;
};

class TInstallRegistry : public TCustomInstallRegistry {
 public:
  static constexpr const char* kClassName = "TInstallRegistry";
  using TCustomInstallRegistry::TCustomInstallRegistry;
  const char* ClassName() const override { return kClassName; }
};

// Every registry object while it exists.
const std::vector<TCustomInstallRegistry*>& InstallRegistryList();

}  // namespace velk::installer
