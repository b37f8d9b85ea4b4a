#pragma once
// TCustomInstallFile: one file of a file container. Here only what the
// notifications carry of it: its name, its size and its Tag (1 once a
// container's disk handler has answered for it).
#include <cstdint>
#include <string>

#include "velk/installer/install_container.h"

namespace velk::installer {

class TCustomInstallFile : public TInstallObject {
 public:
  static constexpr const char* kClassName = "TCustomInstallFile";
  static constexpr int kClassId = 2000;
  explicit TCustomInstallFile(TConfiguration* owner);
  ~TCustomInstallFile() override;
  const char* ClassName() const override { return kClassName; }
  int RegisteredType() const override { return 2000; }
  TCustomInstallFile* AsInstallFile() override { return this; }

  std::string FileName;
  std::int32_t Size = 0;  // the file's size in bytes
  int Tag = 0;
};

}  // namespace velk::installer
