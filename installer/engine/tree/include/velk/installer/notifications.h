#pragma once
// Notifications over the install tree, and the objects they carry.
//
// Broadcasts (negative codes) go down from a container to its own helpers
// only; information events (1001-1016) go up from an install object to its
// container and on to the root. Either may carry one parameter object (the
// "PO"): the sender creates it for one notification and frees it after;
// receivers never keep it.
//
// A PO may be any of the objects below or an install object itself, so
// every one carries a tag that a receiver checks before it looks inside
// (PoAs / PoAsInstallFile / PoAsContainer).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "velk/installer/qvrl_compress.h"

namespace velk::installer {

// ---- broadcast codes --------------------------------------------------------------
namespace call {
inline constexpr int kProcessRegistry = -968;
inline constexpr int kProcessLinkGroup = -969;
inline constexpr int kProcessShellLink = -970;
inline constexpr int kEndStatusText = -973;
inline constexpr int kStatusText = -974;
inline constexpr int kRunStep2 = -975;
inline constexpr int kRunStep1 = -976;
inline constexpr int kShowReadme = -977;
inline constexpr int kAfterBadInstall = -978;
inline constexpr int kAfterGoodInstall = -979;
inline constexpr int kBeforeInstall = -980;
inline constexpr int kShowLicense = -981;
inline constexpr int kShowWelcome = -982;
inline constexpr int kArchiveInfoRead = -983;
inline constexpr int kArchiveInfoReading = -984;
inline constexpr int kRunStarted = -986;
inline constexpr int kRebootNeeded = -987;
inline constexpr int kDownloadStatus = -988;
inline constexpr int kProcessed = -989;
inline constexpr int kAboutToProcess = -990;
inline constexpr int kLinkGroupInstalling = -991;
inline constexpr int kFileContainerInstalling = -992;
inline constexpr int kNewDisk = -993;
inline constexpr int kBadInstall = -994;
inline constexpr int kGoodInstall = -995;
inline constexpr int kStepEnded = -996;
inline constexpr int kReplacing = -997;
inline constexpr int kFileStatus = -998;
inline constexpr int kIncluded = -999;
}  // namespace call

// ---- information event codes -----------------------------------------------------
namespace info {
inline constexpr int kFileInstalled = 1001;
inline constexpr int kFileInstalling = 1002;
inline constexpr int kFileReplacing = 1003;
inline constexpr int kFileCompressing = 1004;
inline constexpr int kFileCompressed = 1005;
inline constexpr int kFileCopying = 1006;
inline constexpr int kFileCopied = 1007;
inline constexpr int kInstallStatus = 1008;
inline constexpr int kCompressStatus = 1009;
inline constexpr int kCopyStatus = 1010;
inline constexpr int kNextDisk = 1011;
inline constexpr int kOperationStarts = 1012;
inline constexpr int kOperationEnds = 1013;
inline constexpr int kDownloadStatus = 1014;
inline constexpr int kBeforeInstallAborted = 1015;
inline constexpr int kOverwriteSkipped = 1016;
}  // namespace info

class TInstallContainer;
class TCustomInstallFile;

// The root of everything that travels as a PO.
class TKitObject {
 public:
  enum class Tag { Message, Disk, FileStatus, DownloadStatus, List, InstallObject };
  Tag ObjectTag() const { return tag_; }

 protected:
  explicit TKitObject(Tag tag) : tag_(tag) {}
  TKitObject(const TKitObject&) = default;
  TKitObject& operator=(const TKitObject&) = default;
  ~TKitObject() = default;

 private:
  Tag tag_;
};

class TMessageParameter : public TKitObject {
 public:
  static constexpr Tag kTag = Tag::Message;
  explicit TMessageParameter(std::string text = "") : TKitObject(kTag), Text(std::move(text)) {}
  std::string Text;
};

class TDiskParameter : public TKitObject {
 public:
  static constexpr Tag kTag = Tag::Disk;
  TDiskParameter() : TKitObject(kTag) {}
  std::int32_t DiskNumber = 0;
  std::string Path;  // where the next disk's archive is expected; a receiver may change it
};

class TFileStatusParameter : public TKitObject {
 public:
  static constexpr Tag kTag = Tag::FileStatus;
  TFileStatusParameter() : TKitObject(kTag) {}
  std::int32_t Bytes = 0;        // of the current file so far (its size when skipped)
  std::uint32_t FilePercent = 0;
  std::string FileName;
  TlzhFileStats Stats;           // the archive's record of this step (empty when skipped)
  std::int32_t RunningTotal = 0; // of the container's operation, this file included
  std::uint32_t OverallPercent = 0;
};

class TDownloadStatusParameter : public TKitObject {
 public:
  static constexpr Tag kTag = Tag::DownloadStatus;
  TDownloadStatusParameter() : TKitObject(kTag) {}
  std::int32_t Bytes = 0;  // of the last block
  std::string FileName;
  std::int32_t FileSize = 0;
  std::int32_t TotalBytes = 0;
  std::uint32_t Percent = 0;  // TotalBytes of FileSize (the archive's Percent rule)
};

// The two-entry PO of the new-disk and file-status events: [file, parameter].
class TList : public TKitObject {
 public:
  static constexpr Tag kTag = Tag::List;
  TList() : TKitObject(kTag) {}
  TList(std::initializer_list<TKitObject*> items) : TKitObject(kTag), Items(items) {}
  int Count() const { return static_cast<int>(Items.size()); }
  std::vector<TKitObject*> Items;  // not owned
};

// The parameter object of the class, or nullptr when `po` is another kind.
template <class T>
T* PoAs(TKitObject* po) {
  return po && po->ObjectTag() == T::kTag ? static_cast<T*>(po) : nullptr;
}
TInstallContainer* PoAsContainer(TKitObject* po);
TCustomInstallFile* PoAsInstallFile(TKitObject* po);

}  // namespace velk::installer
