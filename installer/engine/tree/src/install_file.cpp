#include "velk/installer/install_file.h"

#include "velk/installer/kit_registries.h"

namespace velk::installer {

TCustomInstallFile::TCustomInstallFile(TConfiguration* owner) : TInstallObject(owner) {
  Kit().installFiles.Add(this);
}

TCustomInstallFile::~TCustomInstallFile() {
  Kit().installFiles.Remove(this);
  Kit().retryFiles.Remove(this);
}

}  // namespace velk::installer
