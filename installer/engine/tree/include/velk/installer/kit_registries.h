#pragma once
// The kit's global registries. They exist while at least one KitModule
// lives (a start counter: the first start creates them, the last end frees
// them); they are created in the fixed order of KitRegistries' members and
// freed in reverse, never by static initialisers.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "velk/installer/qvrl_compress.h"
#include "velk/installer/tree_services.h"

namespace velk::installer {

class TInstallContainer;
class TCustomInstallFile;
class InstallDriver;

class TInstallContainerList {
 public:
  // nullptr raises IEContainerList.
  void Add(TInstallContainer* container);
  void Remove(TInstallContainer* container);
  int Count() const { return static_cast<int>(items_.size()); }
  TInstallContainer* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
  bool Contains(const TInstallContainer* container) const;

 private:
  std::vector<TInstallContainer*> items_;
};

class TCustomInstallFileList {
 public:
  // nullptr raises IECustomInstallFileList.
  void Add(TCustomInstallFile* file);
  void Remove(TCustomInstallFile* file);
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  TCustomInstallFile* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }

 private:
  std::vector<TCustomInstallFile*> items_;
};

// A kit form (the wizard's page forms) as the registries see it.
class KitForm {
 public:
  virtual ~KitForm() = default;
  virtual void LanguageChanged() = 0;
};

// Install files' unique ids: 2000 one-byte slots, free at start.
struct UniqueIdTable {
  static constexpr int kSlots = 2000;
  std::array<std::uint8_t, kSlots> slots{};
  bool loaded = false;
};

struct KitRegistries {
  TInstallContainerList containers;
  TCustomInstallFileList installFiles;
  TCustomInstallFileList retryFiles;  // failed self-registration, retried after the tree
  std::vector<KitForm*> forms;
  std::unique_ptr<TQvrlCompress> archive = std::make_unique<TQvrlCompress>();  // the main archive
  UniqueIdTable uniqueIds;
  bool raiseRegistrationErrors = true;  // the driver clears it when a run starts
  std::string installRecordKey;
  InstallDriver* driver = nullptr;
  TreeServices services;
  // What belongs to the install run under way: the driver starts every run
  // with a fresh one, so a cancel ends only the run it was meant for.
  struct Run {
    // The run is to stop: the user's Cancel on the copy form, or an error
    // that ended the run from a window. A download stops after its current
    // chunk, the tree at its next file. The archive's Abort is no such sign,
    // as a failed extraction sets it too.
    bool stopped = false;
  } run;
};

// The registries; raises std::logic_error when no KitModule lives.
KitRegistries& Kit();
bool KitStarted();

// The user's Cancel during the copy: the archive stops at its next block,
// a download after its current chunk and the run at its next file.
void CancelRun();

class KitModule {
 public:
  KitModule();
  ~KitModule();
  KitModule(const KitModule&) = delete;
  KitModule& operator=(const KitModule&) = delete;
};

}  // namespace velk::installer
