#pragma once
// TCustomInstallFile: one file of a file container: its source at build
// time, its archive entry and its destination, and what happens around its
// installation: the overwrite rule, the replacement of a file in use at the
// next start of Windows, self-registration, the shared-file count, the help
// file entry and the uninstall record.
//
// The fields FileName, DestName, IncludeFromDir, FileType and ActiveX are
// the stored values (what loading a configuration writes); the Set...
// methods apply the settings rule outside loading.
//
// Installing never loses the existing file: the entry is extracted to
// "<name>.n" in the destination folder and then moved over the old copy;
// when the old copy is in use, the temporary file is renamed into place at
// the next start. DestName never changes.
#include <cstdint>
#include <functional>
#include <string>

#include "velk/installer/file_related.h"
#include "velk/installer/version_compare.h"

namespace velk::installer {

// Under the install record's subkey of a file that waits for the restart:
// the waiting file and the file whose place it takes.
inline constexpr char kWaitingValue[] = "Waiting";
inline constexpr char kWaitingDestinationValue[] = "Destination";

class TQvrlCompress;
struct TlzhFileStats;

enum TInstallFileState { ifsNone, ifsCompress, ifsInstall, ifsCopying };
enum TInstallFileType { iftNormal, iftJustADLL, iftApplicationSpecificDLL, iftVendorSharedDLL, iftSystemWideDLL };

class TCustomInstallFile : public TFileRelated {
 public:
  using TInstallFileNotifyEvent = std::function<void(TCustomInstallFile& file)>;
  using TInstallFileStatusEvent =
      std::function<void(TCustomInstallFile& file, std::uint32_t filePercent, std::uint32_t totalPercent)>;
  using TInstallFileNewDiskEvent = std::function<void(TCustomInstallFile& file, int newDisk, std::string& path)>;

  static constexpr const char* kClassName = "TCustomInstallFile";
  static constexpr int kClassId = 2000;
  // Takes the first free unique id (0 when all are taken).
  explicit TCustomInstallFile(TConfiguration* owner);
  ~TCustomInstallFile() override;
  const char* ClassName() const override { return kClassName; }
  int RegisteredType() const override { return 2000; }
  TCustomInstallFile* AsInstallFile() override { return this; }

  std::string FileName;        // the source file's name
  std::string DestName;        // the name at the destination ("" : FileName)
  std::string IncludeFromDir;  // the source folder at build time
  TInstallFileType FileType = iftNormal;
  bool ActiveX = false;
  TOverwriteType OverwriteMode = owAlways;
  bool RegisterAsHelp = false;
  bool RunAfterInstall = false;
  bool UpdateDLLCounter = false;
  std::int32_t Size = 0;            // the uncompressed size in bytes
  std::int32_t CompressedSize = 0;  // from the archive entry
  double Date = 0;
  std::string Version;
  std::int32_t UniqueID = 0;
  int Tag = 0;
  // Set by the build: 2 once the file's own compress ran; net-packed when
  // it went into a net archive.
  std::uint8_t CompressMarker = 0;
  std::uint8_t NetPacked = 0;
  std::string CompressedFile;  // the archive the build packed it into

  TInstallFileNotifyEvent OnAfterCompress, OnAfterCopy, OnAfterInstall, OnBeforeCompress, OnBeforeCopy,
      OnBeforeInstall, OnReplacing;
  TInstallFileStatusEvent OnStatus;
  TInstallFileNewDiskEvent OnNewDisk;

  // ---- settings (the rule runs outside loading) ----
  void SetFileName(const std::string& name);
  void SetDestName(const std::string& name);
  void SetIncludeFromDir(const std::string& folder);
  void SetFileType(TInstallFileType type);
  void SetActiveX(bool activeX);
  void SetDestDir(const std::string& dir) override;
  void SetDestDirType(DestDirSpecifier* specifier) override;
  void SetContainer(TInstallContainer* container) override;
  // The source path's folder and name; then the container.
  void SetSourcePath(const std::string& path);
  // A loaded file's id: the first load of a program run clears the table.
  void LoadUniqueID(std::int32_t id);

  TInstallFileState State() const { return state_; }
  // Runs the state's operation and ends in ifsNone.
  void SetState(TInstallFileState state);

  std::string SourcePath() const;
  std::string FullDestPath();
  std::string TargetName() const { return DestName.empty() ? FileName : DestName; }
  // The file keeps an archive of its own (a net location, or an overwrite
  // rule that compares versions or dates).
  bool KeepsOwnArchive() const;
  // A net file of a net distribution: its own archive, else its container's
  // when that has none yet, is downloaded before extracting.
  void FetchNetArchive();

  // ---- what the last install found ----
  bool DestinationExisted() const { return destinationExisted_; }
  bool ReplacedInUse() const { return replacedInUse_; }
  bool InstallDecision() const { return installDecision_; }
  // Where the new copy waits for the next start ("" unless replaced in use).
  const std::string& WaitingPath() const { return waitingPath_; }

  virtual void CompressFile();
  virtual void CopyFile();
  virtual void ReadInfoFromArchive();
  virtual void ReadSourceInfo();
  virtual bool IsSelfRegistering();
  // Adds one to the file's SharedDLLs count.
  virtual bool IncrementSharedCount();
  virtual void RegisterLibrary();
  virtual void RegisterProgram();
  // While installing from a net or web distribution: the downloaded copy
  // of the file's own archive or of its container's, when there is one.
  std::string GetArchivePath() override;
  void Install() override;
  void FinishUnfinished() override;
  void WriteUninstallInfo(const std::string& uninstallKey) override;
  void ListCreations(Creations& out) override;

  // The archive component's callbacks.
  void DoAborted();
  std::string RequestNewDisk(int disk);

 protected:
  // Sends an information event to the container.
  void SendToContainer(int code, TKitObject* po);
  // The archive component's status, as the container's events.
  void StatusHandler(TQvrlCompress& archive, TlzhFileStats& stats);
  // Hooks the status handler to the archive for the length of one call.
  void WithStatus(TQvrlCompress& archive, const std::function<void()>& body);

 private:
  struct Settings;
  Settings CurrentSettings() const;
  void ApplySettings(Settings next, bool containerSet);
  bool OverwriteRuleInstalls();
  void ReplaceFileInUse();
  void Extract();
  void MoveIntoPlace(const std::string& temporary);
  void ScheduleRenameAtRestart(const std::string& temporary);
  void AfterInstallSteps();
  void SelfRegister();
  template <class Body>
  void InDestinationFolder(Body body);
  void EndStep(TQvrlCompress& archive);

  TInstallFileState state_ = ifsNone;
  bool destinationExisted_ = false;
  bool replacedInUse_ = false;
  bool installDecision_ = false;
  std::string waitingPath_;
  int slot_ = -1;  // the unique-id slot this file holds
  bool applying_ = false;
  TQvrlCompress* activeArchive_ = nullptr;
};

// The "<name>.n" beside `name` in `folder` for the first n = 1, 2, ... that
// does not exist.
std::string FreeNumberedName(FileSystem& files, const std::string& folder, const std::string& name);

}  // namespace velk::installer
