#pragma once
// TFileContainer: a container of install files and of other file containers
// (groups, directories and the driver itself). It runs the tree's three
// operations over its files — Compress (the build), Copy (uncompressed) and
// Install (extraction) — and reports sizes and progress.
//
// Information events reach a container only while it is busy
// (OperationState not idle): then it handles the event (status totals,
// disk requests, replacements, downloads) and passes it up to its own
// container with itself as the sender. An idle container drops the event.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "velk/installer/configuration.h"
#include "velk/installer/file_related.h"

namespace velk::installer {

class TCustomInstallFile;
class TFileContainer;

enum class TOperationState : std::uint8_t { Idle = 0, Compressing = 1, Installing = 2, Copying = 3 };

// The options of Compress (a set of bits; 4 has no meaning).
namespace compress_option {
inline constexpr int kIntoContainerArchive = 1;  // non-net files join their container's archive
inline constexpr int kExtendArchives = 2;
inline constexpr int kForceNetFilesLocal = 8;
inline constexpr int kForceFilesNet = 16;
inline constexpr int kAllFiles = 32;  // included or not
}  // namespace compress_option

// The path specifier of a file container: the container's destination
// folder, for objects outside it that install there.
class TpsFileContainer : public DestDirSpecifier, public FormComponent {
 public:
  TpsFileContainer(TConfiguration* owner, TFileContainer* container);
  ~TpsFileContainer() override;
  TpsFileContainer(const TpsFileContainer&) = delete;
  TpsFileContainer& operator=(const TpsFileContainer&) = delete;

  const std::string& ComponentName() const override { return name_; }
  TFileContainer* FileContainer() const { return container_; }
  void ForgetFileContainer() { container_ = nullptr; }

  // A file container, group or install file can't use it.
  void Validate(TInstallContainer& object) override;
  std::string Resolve(TInstallContainer& object) override;
  bool IsContainerDestDir() const override { return false; }
  std::string Description() const;
  std::string DisplayText() const;

 private:
  TConfiguration* owner_;
  TFileContainer* container_;
  std::string name_;
};

class TFileContainer : public TFileRelated {
 public:
  using TInstallFileStatusEvent =
      std::function<void(TCustomInstallFile& file, std::uint32_t filePercent, std::uint32_t overallPercent)>;
  using TInstallFileNewDiskEvent = std::function<void(TCustomInstallFile& file, int diskNumber, std::string& path)>;
  using TInstallFileNotifyEvent = std::function<void(TCustomInstallFile& file)>;
  using TDataReceivedEvent = std::function<void(TInstallContainer& sender, const std::string& fileName,
                                                std::int32_t bytes, std::int32_t totalBytes,
                                                std::int32_t fileSize, const void* buffer)>;
  using TAfterInstallObjectsEvent = std::function<void(TFileContainer& container, bool wasAborted)>;
  using TInstallContainerNotifyEvent = std::function<void(TFileContainer& container)>;

  static constexpr const char* kClassName = "TFileContainer";
  static constexpr int kClassId = 1000;
  explicit TFileContainer(TConfiguration* owner);
  ~TFileContainer() override;
  const char* ClassName() const override { return kClassName; }
  int RegisteredType() const override { return 1000; }

  std::string Description;
  TInstallFileStatusEvent OnStatus;
  TInstallFileNewDiskEvent OnNewDisk;
  TInstallFileNotifyEvent OnReplacing;
  TDataReceivedEvent OnDataReceived;
  TAfterInstallObjectsEvent OnAfterInstallObjects;
  TInstallContainerNotifyEvent OnBeforeInstallObjects;
  bool FireAfterInstall = true;

  TOperationState OperationState = TOperationState::Idle;
  std::int32_t SizeBase = 0;      // the bytes the overall percent is computed against
  std::int32_t RunningTotal = 0;  // bytes done in the current operation
  // Where the build packs this container's net files ("" without a net location).
  std::string NetArchivePath;

  // ---- files and sizes ----
  int FileCount() const;
  TCustomInstallFile* Files(int index) const;
  // Frees every install file among the helpers.
  void ClearFiles();
  // The install files (all, or the included ones), with sub-containers
  // the totals of the file containers among the helpers that pass the same test.
  virtual std::int32_t GetSize(bool all, bool withSubContainers) const;
  std::int32_t GetOwnSize(bool all) const { return GetSize(all, false); }
  std::int32_t GetTotalSize(bool all) const { return GetSize(all, true); }
  // The files' compressed sizes, sub-containers always included.
  virtual std::int32_t GetArchiveSize(bool all) const;
  virtual bool HasNetFiles() const;
  // The recorded local copy of the archive; none raises IEFileContainer.
  virtual std::string GetLocalArchivePath();
  // The own path specifier (nullptr when the container does not own one).
  TpsFileContainer* PathSpecifier() const { return pathSpecifier_.get(); }
  virtual bool OwnsPathSpecifier() const { return true; }

  // ---- operations ----
  // 1 Compress (no options), 2 Process, 3 Copy; idle again afterwards.
  virtual void RunOperation(int kind);
  void Install() override;
  virtual void Copy();
  virtual void Compress(int options);
  virtual void ReadArchiveInfo();
  virtual void ReadSourceInfo();

  void DoInformationEventControl(TInstallContainer* sender, int code, TKitObject* po) override;
  void AfterConstruction() override;

  virtual void DoReplacing(TCustomInstallFile& file);
  virtual void DoFileStatus(TCustomInstallFile& file, TFileStatusParameter& status);
  virtual void DoNewDisk(TCustomInstallFile& file, TDiskParameter& disk);

 protected:
  // Sends an information event to this container's container.
  void SendUp(int code, TKitObject* po);

 private:
  void HandleStatus(int code, TKitObject* po);
  void HandleNewDisk(TKitObject* po);
  void HandleDownload(TKitObject* po);
  void HandleNotInstalled(TKitObject* po);
  void CompressHelpers(int options);
  void PlaceForBuild(TFileRelated& helper, int options, const std::string& containerArchive);

  std::unique_ptr<TpsFileContainer> pathSpecifier_;
};

// The install file of the container whose source path (IncludeFromDir,
// "\", FileName) is `path`, letter case aside; nullptr when none.
TCustomInstallFile* FindFileBySource(const TFileContainer& container, const std::string& path);

}  // namespace velk::installer
