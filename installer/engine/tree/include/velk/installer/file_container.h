#pragma once
// TFileContainer: a container of install files (groups, directories and the
// driver itself). Here: its operation state and the information events that
// come up from its files while an operation runs.
//
// Information events reach a container only while it is busy
// (OperationState not idle): then it handles the event (status totals,
// disk requests, replacements, downloads) and passes it up to its own
// container with itself as the sender. An idle container drops the event.
#include <cstdint>
#include <functional>
#include <string>

#include "velk/installer/install_container.h"

namespace velk::installer {

class TCustomInstallFile;

enum class TOperationState : std::uint8_t { Idle = 0, Compressing = 1, Installing = 2, Copying = 3 };

class TFileContainer : public TInstallObject {
 public:
  using TInstallFileStatusEvent =
      std::function<void(TCustomInstallFile& file, std::uint32_t filePercent, std::uint32_t overallPercent)>;
  using TInstallFileNewDiskEvent = std::function<void(TCustomInstallFile& file, int diskNumber, std::string& path)>;
  using TInstallFileNotifyEvent = std::function<void(TCustomInstallFile& file)>;
  using TDataReceivedEvent = std::function<void(TInstallContainer& sender, const std::string& fileName,
                                                std::int32_t bytes, std::int32_t totalBytes,
                                                std::int32_t fileSize, const void* buffer)>;

  static constexpr const char* kClassName = "TFileContainer";
  static constexpr int kClassId = 1000;
  explicit TFileContainer(TConfiguration* owner);
  const char* ClassName() const override { return kClassName; }
  int RegisteredType() const override { return 1000; }

  TInstallFileStatusEvent OnStatus;
  TInstallFileNewDiskEvent OnNewDisk;
  TInstallFileNotifyEvent OnReplacing;
  TDataReceivedEvent OnDataReceived;

  TOperationState OperationState = TOperationState::Idle;
  std::int32_t SizeBase = 0;      // the bytes the overall percent is computed against
  std::int32_t RunningTotal = 0;  // bytes done in the current operation

  void DoInformationEventControl(TInstallContainer* sender, int code, TKitObject* po) override;

  void DoReplacing(TCustomInstallFile& file);
  void DoFileStatus(TCustomInstallFile& file, TFileStatusParameter& status);
  void DoNewDisk(TCustomInstallFile& file, TDiskParameter& disk);

 private:
  void HandleStatus(int code, TKitObject* po);
  void HandleNewDisk(TKitObject* po);
  void HandleDownload(TKitObject* po);
  void HandleNotInstalled(TKitObject* po);
};

}  // namespace velk::installer
