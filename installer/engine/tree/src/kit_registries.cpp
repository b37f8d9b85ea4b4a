/*
 * Keeps the kit's shared registries alive while any KitModule exists, and holds the checked lists
 * of containers and install files. Kit() gives access to the registries and throws before the
 * first module is made or after the last one ends. CancelRun flags a stop to the running install
 * and the archive.
 */
#include "velk/installer/kit_registries.h"

#include <algorithm>
#include <stdexcept>

#include "velk/installer/exceptions.h"
#include "velk/installer/qvrl_compress.h"

namespace velk::installer {

namespace {

// The number of live KitModules. The registries exist only while it is above zero.
int startCount = 0;
KitRegistries* registries = nullptr;

template <class T>
void EraseAll(std::vector<T*>& items, const T* item) {
  // Erase-remove drops every copy of the pointer, not just the first, and an absent pointer is a
  // no-op.
  items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

}  // namespace

void TInstallContainerList::Add(TInstallContainer* container) {
  if (!container) throw IEContainerList(messages::kBlankContainer);
  items_.push_back(container);
}

void TInstallContainerList::Remove(TInstallContainer* container) { EraseAll(items_, container); }

bool TInstallContainerList::Contains(const TInstallContainer* container) const {
  return std::find(items_.begin(), items_.end(), container) != items_.end();
}

void TCustomInstallFileList::Add(TCustomInstallFile* file) {
  if (!file) throw IECustomInstallFileList(messages::kBlankInstallFile);
  items_.push_back(file);
}

void TCustomInstallFileList::Remove(TCustomInstallFile* file) { EraseAll(items_, file); }

KitRegistries& Kit() {
  if (!registries) throw std::logic_error("the installer kit has not been started");
  return *registries;
}

bool KitStarted() { return registries != nullptr; }

void CancelRun() {
  // Before the kit starts this does nothing. After that it marks the run stopped and asks the
  // archive to abort.
  if (!registries) return;
  registries->run.stopped = true;
  registries->archive->Abort = true;
}

KitModule::KitModule() {
  // Only the first module creates the registries, and only the last one to end frees them, so
  // modules may nest.
  if (startCount++ == 0) registries = new KitRegistries();
}

KitModule::~KitModule() {
  if (--startCount == 0) {
    delete registries;
    registries = nullptr;
  }
}

}  // namespace velk::installer
