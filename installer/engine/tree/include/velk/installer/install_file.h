#pragma once
// TCustomInstallFile: one file of a file container: its source at build
// time, its archive entry and its destination. Here the calls its container
// makes (compress, copy, install, the archive and source information) with
// their plain form: the entry is packed, copied or extracted through the
// archive component and its progress reported to the container.
#include <cstdint>
#include <string>

#include "velk/installer/file_related.h"
#include "velk/installer/version_compare.h"

namespace velk::installer {

class TQvrlCompress;
struct TlzhFileStats;

enum TInstallFileState { ifsNone, ifsCompress, ifsInstall, ifsCopying };
enum TInstallFileType { iftNormal, iftJustADLL, iftApplicationSpecificDLL, iftVendorSharedDLL, iftSystemWideDLL };

class TCustomInstallFile : public TFileRelated {
 public:
  static constexpr const char* kClassName = "TCustomInstallFile";
  static constexpr int kClassId = 2000;
  explicit TCustomInstallFile(TConfiguration* owner);
  ~TCustomInstallFile() override;
  const char* ClassName() const override { return kClassName; }
  int RegisteredType() const override { return 2000; }
  TCustomInstallFile* AsInstallFile() override { return this; }

  std::string FileName;        // the source file's name
  std::string DestName;        // the name at the destination ("" : FileName)
  std::string IncludeFromDir;  // the source folder at build time
  TInstallFileType FileType = iftNormal;
  TOverwriteType OverwriteMode = owAlways;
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

  TInstallFileState State() const { return state_; }
  // Runs the state's operation and ends in ifsNone.
  void SetState(TInstallFileState state);

  std::string SourcePath() const;
  std::string FullDestPath();
  std::string TargetName() const { return DestName.empty() ? FileName : DestName; }
  // The file keeps an archive of its own (a net location, or an overwrite
  // rule that compares versions or dates).
  bool KeepsOwnArchive() const;

  virtual void CompressFile();
  virtual void CopyFile();
  virtual void ReadInfoFromArchive();
  virtual void ReadSourceInfo();
  void Install() override;

 protected:
  // Sends an information event to the container.
  void SendToContainer(int code, TKitObject* po);
  // The archive component's status, as the container's events.
  void StatusHandler(TQvrlCompress& archive, TlzhFileStats& stats);
  // Hooks the status handler to the archive for the length of one call.
  template <class Body>
  void WithStatus(TQvrlCompress& archive, Body body);

 private:
  TInstallFileState state_ = ifsNone;
};

}  // namespace velk::installer
