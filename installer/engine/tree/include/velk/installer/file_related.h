#pragma once
// TFileRelated: the archive side of an install object (file containers and
// install files): which archive it is packed into, whether it comes from a
// net location, and where a local copy of its archive lies.
//
// The archive path is ArchiveFileType's path for the object followed by
// ArchiveFile. The container's-archive and main-archive specifiers supply
// the whole path, so with them ArchiveFile stays empty.
#include <string>

#include "velk/installer/install_container.h"
#include "velk/installer/tree_services.h"

namespace velk::installer {

enum TlzhCommand { lzcOverwrite = 0, lzcOnlyAdd };

// What an object needs of the path specifier in its ArchiveFileType.
class ArchiveSpecifier {
 public:
  enum class Kind { kContainerArchiveFile, kMainArchiveFile, kInstallSource, kOther };
  virtual ~ArchiveSpecifier();
  virtual Kind SpecifierKind() const = 0;
  // Raises (IEPathSpecifier) when the specifier can't serve the object.
  virtual void Validate(TInstallContainer& object) = 0;
  virtual std::string Resolve(TInstallContainer& object) = 0;
};

// The standard container's-archive specifier: the container's archive path.
class ContainerArchiveSpecifier : public ArchiveSpecifier {
 public:
  Kind SpecifierKind() const override { return Kind::kContainerArchiveFile; }
  void Validate(TInstallContainer& object) override;
  std::string Resolve(TInstallContainer& object) override;
};
// The one the tree uses when the configuration's specifiers offer none.
ContainerArchiveSpecifier& StandardContainerArchiveSpecifier();

class TFileRelated : public TInstallObject {
 public:
  static constexpr const char* kClassName = "TFileRelated";
  static constexpr int kClassId = 3;
  explicit TFileRelated(TConfiguration* owner);
  const char* ClassName() const override { return kClassName; }

  TlzhCommand AddToArchive = lzcOverwrite;
  const std::string& ArchiveFile() const { return archiveFile_; }
  virtual void SetArchiveFile(const std::string& name);
  ArchiveSpecifier* ArchiveFileType() const { return archiveFileType_; }
  virtual void SetArchiveFileType(ArchiveSpecifier* specifier);
  bool Net() const { return net_; }
  virtual void SetNet(bool net) { net_ = net; }
  // The object's own net location (not owned); none falls back to its
  // container's or the installation's.
  NetInstallLocation* NetLocation = nullptr;
  // Where a downloaded or recorded copy of the archive lies.
  std::string LocalArchivePath;
  bool ArchiveInfoRead = false;

  virtual std::string GetArchivePath();
  // The "LocalFile" recorded for this object, when that file exists.
  bool FindLocalFile(std::string& path);
  bool HasLocalArchive();
  // Records the path as this object's "LocalFile"; a failing write is ignored.
  void StoreLocalFile(const std::string& path);
  // Fetches the object's archive ("<Name>.1") from its net location into a
  // new temporary file, unless a recorded local copy exists; either way
  // LocalArchivePath names it afterwards. A cancel deletes the fetched file
  // and raises EAIUserAbort.
  virtual void DownloadFromNet();
  // One chunk arrived: OnDataReceived (file containers), the -988
  // broadcast and the 1014 event to the container, with one parameter.
  virtual void DoDownloadStatus(const DownloadProgress& progress);

  void SetContainer(TInstallContainer* container) override;
  void AfterConstruction() override;
  void Loaded() override;
  // An archive specifier that is being freed.
  void ForgetArchiveSpecifier(ArchiveSpecifier* specifier);

 protected:
  // Moves the four properties the build changes for a while.
  struct ArchiveSettings {
    TlzhCommand addToArchive;
    std::string archiveFile;
    ArchiveSpecifier* archiveFileType;
    bool include;
  };
  ArchiveSettings SaveArchiveSettings() const { return {AddToArchive, archiveFile_, archiveFileType_, Include}; }
  void RestoreArchiveSettings(const ArchiveSettings& s);
  // Sets both without the setters' rules (the build's own placement).
  void PlaceArchive(TlzhCommand command, ArchiveSpecifier* type, const std::string& file);
  friend class TFileContainer;

 private:
  bool archiveFileTypeAssigned_ = false;
  bool defaultArchivePending_ = false;
  std::string archiveFile_;
  ArchiveSpecifier* archiveFileType_ = nullptr;
  bool net_ = true;
};

// The net location that serves the object: its own, else for an install
// file in a file container that container's, else (not an install file)
// the installation's default (the services' one, else the driver's own);
// nullptr when none.
NetInstallLocation* GetNetLocation(TFileRelated& object);
// The remote folder of the object's net location as a relative folder
// path (host, then the folders of its directory); none raises
// IEFileRel_NoNetLocation.
std::string GetNetArchivePath(TFileRelated& object);
// An archive specifier that is being freed: no object keeps it.
void ForgetArchiveSpecifierEverywhere(ArchiveSpecifier* specifier);

}  // namespace velk::installer
