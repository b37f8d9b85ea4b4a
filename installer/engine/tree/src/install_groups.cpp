/*
 * Install groups and directories as containers in the install tree. A group may sit only under the
 * driver's root or under another group. A directory installs with its container by default, takes
 * a numbered description when made at design time, and can drop files whose source is gone.
 */
#include "velk/installer/install_groups.h"

#include "velk/installer/exceptions.h"
#include "velk/installer/install_file.h"
#include "velk/installer/kit_registries.h"

namespace velk::installer {

void TCustomInstallGroup::SetContainer(TInstallContainer* container) {
  InstallDriver* driver = CurrentDriver();
  TInstallContainer* root = driver ? &driver->Root() : nullptr;
  TInstallContainer* target = container ? container : root;
  // A null container falls back to the driver's root. Any target other than the root must itself
  // be a group, so groups nest only in groups.
  if (target && target != root && !dynamic_cast<TCustomInstallGroup*>(target))
    throw IEInstallGroup(messages::kGroupContainer);
  TFileContainer::SetContainer(target);
}

TInstallDirectory::TInstallDirectory(TConfiguration* owner) : TFileContainer(owner) {
  installWithContainer_ = true;
  Include = true;
}

void TInstallDirectory::AfterConstruction() {
  TFileContainer::AfterConstruction();
  if (!IsDesigning(*this)) return;
  int containers = 0;
  TInstallContainerList& list = Kit().containers;
  // Counts only the file containers in the kit's list at this moment. With two already listed, the
  // description becomes "Install Directory 2".
  for (int i = 0; i < list.Count(); ++i) containers += dynamic_cast<TFileContainer*>(list.Item(i)) ? 1 : 0;
  Description = "Install Directory " + std::to_string(containers);
}

void TInstallDirectory::RemoveMissingFiles() {
  FileSystem& files = *Services().files;
  for (int i = FileCount() - 1; i >= 0; --i) {
    // Walks backwards so that freeing a file doesn't shift the files still to visit. This check
    // skips an index the list has shrunk below since the last free.
    if (i >= FileCount()) continue;
    TCustomInstallFile* file = Files(i);
    if (files.Exists(file->SourcePath())) continue;
    if (file->Owner())
      file->Owner()->Free(file);
    else
      delete file;
  }
}

}  // namespace velk::installer
