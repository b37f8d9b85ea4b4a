#pragma once
// Install groups (units of the product included or left out as a whole)
// and install directories (one destination folder each).
#include <memory>
#include <string>
#include <vector>

#include "velk/installer/file_container.h"

namespace velk::installer {

// How a group is offered for selection (stored; no page reads it yet).
struct TInstallGroupDialogOptions {
  bool AllowChangeDir = true;
  bool AllowExcludeInclude = true;
  std::vector<std::string> Description;
  bool DisplayDirectory = true;
  std::string SmallIcon;  // the icon's file, when one is set
};

class TCustomInstallGroup : public TFileContainer {
 public:
  static constexpr const char* kClassName = "TCustomInstallGroup";
  static constexpr int kClassId = 500;
  explicit TCustomInstallGroup(TConfiguration* owner) : TFileContainer(owner) {}
  const char* ClassName() const override { return kClassName; }
  int RegisteredType() const override { return 500; }
  // Only the driver (nullptr means the driver) or another group may hold a
  // group; any other container raises IEInstallGroup.
  void SetContainer(TInstallContainer* container) override;

  TInstallGroupDialogOptions DialogOptions;
};

class TInstallGroup : public TCustomInstallGroup {
 public:
  static constexpr const char* kClassName = "TInstallGroup";
  explicit TInstallGroup(TConfiguration* owner) : TCustomInstallGroup(owner) {}
  const char* ClassName() const override { return kClassName; }
};

class TInstallDirectory : public TFileContainer {
 public:
  static constexpr const char* kClassName = "TInstallDirectory";
  static constexpr int kClassId = 1001;
  explicit TInstallDirectory(TConfiguration* owner);
  const char* ClassName() const override { return kClassName; }
  void AfterConstruction() override;
  // Frees every file whose source no longer exists, last first.
  virtual void RemoveMissingFiles();
};

}  // namespace velk::installer
