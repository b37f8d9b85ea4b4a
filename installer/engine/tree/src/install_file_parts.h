#pragma once
// What the install file's two sources share.
#include <memory>
#include <string>

#include "velk/installer/qvrl_compress.h"

namespace velk::installer {

// The shared archive component when `path` is the driver's archive,
// else a private one over the same files (freed with `owned`).
TQvrlCompress& ArchiveFor(const std::string& path, std::unique_ptr<TQvrlCompress>& owned);

}  // namespace velk::installer
