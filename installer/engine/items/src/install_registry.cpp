/*
 * Writes a registry object's entries under one key when the driver's registry pass broadcasts to
 * it, and then records in the uninstall key exactly the values that run wrote. Each entry holds
 * text, a number or a flag, and may hold a path specifier whose folder takes the place of "%p" in
 * its text. Setters change an entry's type only outside loading, and Loaded gives each entry its
 * owner. Every object joins a process-wide list when constructed and leaves it when destroyed.
 * Install must run before WriteUninstallInfo, because only the entries Install wrote are recorded.
 */
#include "velk/installer/install_registry.h"

#include <algorithm>
#include <stdexcept>

#include "velk/installer/configuration.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/routines_strings.h"

namespace velk::installer {

namespace {

std::vector<TCustomInstallRegistry*>& List() {
  static std::vector<TCustomInstallRegistry*> list;
  return list;
}

// Raises a logic error when no registry services were put in place, instead of following a null
// pointer.
RootedRegistry& Registry() {
  if (!Items().registry) throw std::logic_error("registry entries: no registry services");
  return *Items().registry;
}

// A missing information function and one that returns nothing both count as no installation, and
// both raise IEInstallRegistry.
InstallInformation Information() {
  std::optional<InstallInformation> info = Items().information ? Items().information() : std::nullopt;
  if (!info) throw IEInstallRegistry(messages::kNoInstallComponent);
  return *info;
}

}  // namespace

const std::vector<TCustomInstallRegistry*>& InstallRegistryList() { return List(); }

// ---- entries ---------------------------------------------------------------------------

bool TRegistryEntry::Loading() const { return collection_.Owner().Loading(); }

// Outside loading, each setter also switches the entry to its own type. While loading, EntryType
// is left as it is, whatever order the values are set in.
void TRegistryEntry::SetBoolean(bool value) {
  boolean_ = value;
  if (!Loading()) EntryType = retBoolean;
}

void TRegistryEntry::SetInteger(std::int32_t value) {
  integer_ = value;
  if (!Loading()) EntryType = retInteger;
}

void TRegistryEntry::SetText(const std::string& text) {
  text_ = text;
  if (!Loading()) EntryType = retText;
}

// While loading, only the pointer is stored. Otherwise the specifier is validated against the
// owner first, so a raise leaves the entry as it was, and the text becomes "%p" so that the whole
// value is the resolved folder.
void TRegistryEntry::SetPathSpecifier(DestDirSpecifier* specifier) {
  if (!Loading()) {
    EntryType = retText;
    if (specifier) {
      specifier->Validate(collection_.Owner());
      text_ = "%p";
    }
  }
  pathSpecifier_ = specifier;
}

// Copies every value but the collection and the owner, which stay this entry's own.
void TRegistryEntry::Assign(const TRegistryEntry& source) {
  boolean_ = source.boolean_;
  EntryType = source.EntryType;
  Ident = source.Ident;
  integer_ = source.integer_;
  pathSpecifier_ = source.pathSpecifier_;
  text_ = source.text_;
}

// A null owner raises inside the initializer, so no collection ever exists without an owner.
TRegistryEntries::TRegistryEntries(TCustomInstallRegistry* owner)
    : owner_(owner ? *owner : throw IERegistryEntries(messages::kNilOwner)) {}

// Entries are held through unique_ptr, so references and the pointers that Install keeps in
// written_ stay valid as more entries are added.
TRegistryEntry& TRegistryEntries::Add() {
  items_.push_back(std::make_unique<TRegistryEntry>(*this));
  return *items_.back();
}

// ---- the registry object ----------------------------------------------------------------

TCustomInstallRegistry::TCustomInstallRegistry(TConfiguration* owner) : TInstallObject(owner), entries_(this) {
  installWithContainer_ = false;  // the driver's pass 8500 processes it
  List().push_back(this);
}

TCustomInstallRegistry::~TCustomInstallRegistry() { std::erase(List(), this); }

void TCustomInstallRegistry::Loaded() {
  TInstallObject::Loaded();
  // Entries added before loading finished get their owner here.
  for (int i = 0; i < entries_.Count(); ++i) entries_.Items(i).owner_ = this;
}

void TCustomInstallRegistry::SetKey(const std::string& key) {
  // With a company, product or version specifier the key is built from the installation, so any
  // key set here is dropped.
  key_ = keySpecifier_ == ksAbsolute ? key : std::string();
}

void TCustomInstallRegistry::SetKeySpecifierType(TKeySpecifier type) {
  if (type != ksAbsolute) {
    // Outside loading, a built key needs an installation to exist. The key is cleared and the root
    // reset, so built keys always start under the local machine root.
    if (!Loading()) Information();  // raises without an installation
    key_.clear();
    RootKey = hkLocalMachine;
  }
  keySpecifier_ = type;
}

void TCustomInstallRegistry::ForgetInstallation() {
  if (keySpecifier_ != ksAbsolute) keySpecifier_ = ksAbsolute;
}

void TCustomInstallRegistry::ForgetEntrySpecifier(DestDirSpecifier* specifier) {
  for (int i = 0; i < entries_.Count(); ++i) entries_.Items(i).ForgetSpecifier(specifier);
}

std::string TCustomInstallRegistry::GetKeyPath() const {
  // Relies on the enum order. For company "Co", product "Prod" and version "1.0": ksCompanyName
  // gives "\SOFTWARE\Co", ksProductName gives "\SOFTWARE\Co\Prod", and ksVersion gives
  // "\SOFTWARE\Co\Prod\1.0". An absolute key loses its final backslash.
  if (keySpecifier_ == ksAbsolute) return RemoveTrailingBackslash(key_);
  const InstallInformation info = Information();
  std::string path = "\\SOFTWARE\\" + info.companyName;
  if (keySpecifier_ >= ksProductName) path += "\\" + info.productName;
  if (keySpecifier_ >= ksVersion) path += "\\" + info.version;
  return path;
}

// The specifier's folder (without a final "\") takes the place of "%p".
std::string TCustomInstallRegistry::EntryValueText(const TRegistryEntry& entry) {
  if (!entry.PathSpecifier()) return entry.Text();
  // Example: text "%p\bin" with a specifier that resolves to "C:\App\" gives "C:\App\bin".
  return ExpandPercentP(entry.Text(), RemoveTrailingBackslash(entry.PathSpecifier()->Resolve(*this)));
}

void TCustomInstallRegistry::HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) {
  TInstallObject::HandleBroadcast(sender, code, po);
  if (code == call::kProcessRegistry) Process();
}

void TCustomInstallRegistry::Install() {
  // Reset on each run, so the uninstall record shows only this run's values.
  written_.clear();
  const std::string keyPath = GetKeyPath();
  for (int i = 0; i < entries_.Count(); ++i) {
    TRegistryEntry& entry = entries_.Items(i);
    bool write = true;
    // The handler can set write to false; a skipped entry is neither written nor recorded.
    if (OnBeforeWriteEntry) OnBeforeWriteEntry(*this, entry, write);
    if (!write) continue;
    WriteEntry(entry, keyPath);
    written_.push_back(&entry);
  }
  TInstallObject::Install();
}

void TCustomInstallRegistry::WriteEntry(TRegistryEntry& entry, const std::string& keyPath) {
  RootedRegistry& registry = Registry();
  // The key is opened or created again for each entry. A failure raises with the object's name and
  // the key path.
  if (!registry.CreateKey(RootKey, keyPath)) throw IERegistryEntry(messages::kCannotCreateKey, {Name(), keyPath});
  switch (entry.EntryType) {
    case retText: registry.WriteString(RootKey, keyPath, entry.Ident, EntryValueText(entry)); break;
    case retInteger: registry.WriteInteger(RootKey, keyPath, entry.Ident, entry.Integer()); break;
    // A flag is stored as the integer 1 or 0.
    case retBoolean: registry.WriteInteger(RootKey, keyPath, entry.Ident, entry.Boolean() ? 1 : 0); break;
  }
}

void TCustomInstallRegistry::ListCreations(Creations& out) {
  // Only keys under the local machine root are listed as creations.
  if (RootKey == hkLocalMachine) out.keys.push_back(GetKeyPath());
}

// Only what the installation wrote is recorded, so the uninstaller never
// deletes a value that was there before.
void TCustomInstallRegistry::WriteUninstallInfo(const std::string& uninstallKey) {
  RootedRegistry& registry = Registry();
  const std::string keys = AddTrailingBackslash(uninstallKey) + "RegistryKeys";
  // The count is kept in Entries under RegistryKeys. With "2" stored, this object takes n = 3,
  // writes "3" back, and records itself under RegistryKey3.
  const int n = CounterValue(registry.ReadString(hkLocalMachine, keys, "Entries")) + 1;
  registry.WriteString(hkLocalMachine, keys, "Entries", std::to_string(n));
  // The record always goes under the local machine root, whatever RootKey is; the root itself is
  // kept as its number.
  const std::string record = keys + "\\RegistryKey" + std::to_string(n);
  registry.WriteString(hkLocalMachine, record, "Key", GetKeyPath());
  registry.WriteInteger(hkLocalMachine, record, "Root", static_cast<int>(RootKey));
  for (const TRegistryEntry* entry : written_)
    registry.WriteString(hkLocalMachine, record + "\\Entries", entry->Ident, EntryValueText(*entry));
}

}  // namespace velk::installer
