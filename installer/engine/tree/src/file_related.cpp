/*
 * Implements the archive side of file-related install objects: where each object's archive lies,
 * as a specifier plus a file name; the specifier that points to the enclosing file-related
 * container's archive; the registry record of a downloaded archive; the download itself; and the
 * lookup of net locations. GetArchivePath joins the specifier's resolved path with the stored
 * name. The container-archive and main-archive kinds supply the whole path, so outside loading the
 * stored name is emptied. Objects placed in a file-related container default to that container's
 * archive. A download is recorded under the object's name, so FindLocalFile reuses it while the
 * file still exists.
 */
#include "velk/installer/file_related.h"

#include <stdexcept>

#include "velk/installer/configuration.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/file_container.h"
#include "velk/installer/install_file.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/qvrl_compress.h"
#include "velk/installer/routines_strings.h"

namespace velk::installer {

namespace {

bool SuppliesWholePath(const ArchiveSpecifier* specifier) {
  return specifier && (specifier->SpecifierKind() == ArchiveSpecifier::Kind::kContainerArchiveFile ||
                       specifier->SpecifierKind() == ArchiveSpecifier::Kind::kMainArchiveFile);
}

bool IsContainerArchive(const ArchiveSpecifier* specifier) {
  return specifier && specifier->SpecifierKind() == ArchiveSpecifier::Kind::kContainerArchiveFile;
}

ArchiveSpecifier* StandardArchive(const TInstallContainer& object) {
  StandardSpecifiers* specifiers = object.Owner() ? object.Owner()->Specifiers() : nullptr;
  ArchiveSpecifier* standard = specifiers ? specifiers->ContainerArchiveFile() : nullptr;
  // The configuration's own container-archive specifier when it has one, otherwise the
  // process-wide one.
  return standard ? standard : &StandardContainerArchiveSpecifier();
}

std::string LocalFileKey(const std::string& name) { return Kit().installRecordKey + "\\" + name; }

}  // namespace

// A dying specifier is cleared from every kit container that uses it, so none keeps a pointer to
// it.
ArchiveSpecifier::~ArchiveSpecifier() { ForgetArchiveSpecifierEverywhere(this); }

void ContainerArchiveSpecifier::Validate(TInstallContainer& object) {
  TInstallObject* asObject = object.AsInstallObject();
  TInstallContainer* container = asObject ? asObject->Container() : nullptr;
  // The object must sit in a container, and that container must be file-related.
  if (!container) throw IEPathSpecifier(messages::kContainerArchiveFileNeedsContainer, {object.Name()});
  if (!dynamic_cast<TFileRelated*>(container))
    throw IEPathSpecifier(messages::kContainerNotFileRelated, {object.Name()});
}

std::string ContainerArchiveSpecifier::Resolve(TInstallContainer& object) {
  Validate(object);
  // Validate has ensured the container exists and is file-related, so the cast is not null.
  return dynamic_cast<TFileRelated*>(object.AsInstallObject()->Container())->GetArchivePath();
}

ContainerArchiveSpecifier& StandardContainerArchiveSpecifier() {
  // A function-local static, made once on first use.
  static ContainerArchiveSpecifier standard;
  return standard;
}

// ---- TFileRelated -------------------------------------------------------------------

TFileRelated::TFileRelated(TConfiguration* owner) : TInstallObject(owner) {}

void TFileRelated::SetArchiveFile(const std::string& name) {
  // While loading, the name is kept as given; otherwise a whole-path specifier discards it.
  archiveFile_ = !Loading() && SuppliesWholePath(archiveFileType_) ? std::string() : name;
}

void TFileRelated::SetArchiveFileType(ArchiveSpecifier* specifier) {
  archiveFileTypeAssigned_ = true;
  // While loading there is no validation and no clearing, but the assignment is still noted for
  // Loaded.
  if (!Loading() && specifier) {
    specifier->Validate(*this);
    if (SuppliesWholePath(specifier)) archiveFile_.clear();
  }
  archiveFileType_ = specifier;
}

std::string TFileRelated::GetArchivePath() {
  // With no specifier the stored name alone is the path; either way a trailing backslash is
  // removed.
  return RemoveTrailingBackslash(archiveFileType_ ? archiveFileType_->Resolve(*this) + archiveFile_ : archiveFile_);
}

bool TFileRelated::FindLocalFile(std::string& path) {
  const std::string name = Trim(Name());
  MachineRegistry* registry = Services().registry;
  // Needs a non-blank name and a registry. The recorded path counts only when it is non-blank and
  // exists, and path is left untouched on false.
  if (name.empty() || !registry) return false;
  const auto value = registry->ReadString(LocalFileKey(name), "LocalFile");
  if (!value || Trim(*value).empty() || !Services().files->Exists(*value)) return false;
  path = *value;
  return true;
}

bool TFileRelated::HasLocalArchive() {
  std::string path;
  // A non-blank LocalArchivePath counts without any check that the file exists.
  return !Trim(LocalArchivePath).empty() || FindLocalFile(path);
}

void TFileRelated::StoreLocalFile(const std::string& path) {
  MachineRegistry* registry = Services().registry;
  if (Trim(Name()).empty() || Trim(path).empty() || !registry) return;
  registry->WriteString(LocalFileKey(Name()), "LocalFile", path);
}

void TFileRelated::DownloadFromNet() {
  std::string recorded;
  // A recorded archive that still exists is reused without downloading.
  if (FindLocalFile(recorded)) {
    LocalArchivePath = recorded;
    return;
  }
  NetInstallLocation* location = GetNetLocation(*this);
  if (!location) throw IEFileRel_NoNetLocation(messages::kNoNetLocation, {Name()});
  if (!location->LoginComplete())
    throw IEFileRelated(NetLocation ? messages::kNetLocationIncomplete : messages::kLoginInformationMissing, {Name()});
  if (!Services().tempFileName) throw std::logic_error("no temporary file names for downloads");
  // The temporary name, made unique on disk, with the archive's extension.
  const std::string temporary = Services().tempFileName();
  // The temporary file is made on disk and its name with ".1" becomes the target: "C:\T\abc.tmp"
  // becomes "C:\T\abc.1", and abc.tmp is removed when the two names differ.
  LocalArchivePath = ChangeFileExtension(temporary, ".1");
  if (LocalArchivePath != temporary) Services().files->Remove(temporary);
  // Removes the partial file, clears the path and yields the user-abort exception to throw.
  auto aborted = [this] {
    Services().files->Remove(LocalArchivePath);
    LocalArchivePath.clear();
    return EAIUserAbort();
  };
  try {
    location->Download(Name() + ".1", LocalArchivePath, [this](const DownloadProgress& p) { DoDownloadStatus(p); });
  } catch (...) {
    // Any error while the run is stopped becomes a user abort; any other error clears the path and
    // is raised again.
    if (Kit().run.stopped) throw aborted();
    LocalArchivePath.clear();
    throw;
  }
  // Download returns normally after a cancel, so the stop flag is checked again here.
  if (Kit().run.stopped) throw aborted();
  // The path is recorded in the registry only outside design.
  if (!IsDesigning(*this)) StoreLocalFile(LocalArchivePath);
}

void TFileRelated::DoDownloadStatus(const DownloadProgress& progress) {
  TDownloadStatusParameter status;
  status.Bytes = progress.bytes;
  status.FileName = progress.fileName;
  status.FileSize = progress.fileSize;
  status.TotalBytes = progress.totalBytes;
  // The percent is totalBytes against fileSize.
  status.Percent = Percent(progress.totalBytes, progress.fileSize);
  // Only a container fires its own OnDataReceived here. The status is then passed up as
  // kDownloadStatus, where the parent's HandleDownload reports it to that parent's handler.
  if (auto* container = dynamic_cast<TFileContainer*>(this); container && container->OnDataReceived)
    container->OnDataReceived(*this, progress.fileName, progress.bytes, progress.totalBytes, progress.fileSize, nullptr);
  Broadcast(this, call::kDownloadStatus, &status);
  if (TInstallContainer* up = Container()) up->DoInformationEventControl(this, info::kDownloadStatus, &status);
}

void TFileRelated::SetContainer(TInstallContainer* container) {
  TInstallObject::SetContainer(container);
  if (Loading()) return;
  // Outside loading, moving into a file-related container switches to the standard
  // container-archive specifier with an empty name. Moving anywhere else drops only a
  // container-archive specifier, whose Validate requires a file-related container, and keeps any
  // other specifier.
  if (container && dynamic_cast<TFileRelated*>(container)) {
    archiveFileType_ = StandardArchive(*this);
    archiveFile_.clear();
  } else if (IsContainerArchive(archiveFileType_)) {
    archiveFileType_ = nullptr;
  }
}

void TFileRelated::AfterConstruction() {
  TInstallObject::AfterConstruction();
  // Joined the driver at creation: packed into the driver's archive unless
  // the loaded configuration says otherwise.
  if (defaultDestDirTypePending_) {
    archiveFileType_ = StandardArchive(*this);
    archiveFile_.clear();
    defaultArchivePending_ = true;
  }
}

void TFileRelated::Loaded() {
  TInstallObject::Loaded();
  // If loading assigned no specifier, the default is removed; a specifier that was assigned stays.
  if (defaultArchivePending_ && !archiveFileTypeAssigned_) SetArchiveFileType(nullptr);
  defaultArchivePending_ = false;
}

void TFileRelated::ForgetArchiveSpecifier(ArchiveSpecifier* specifier) {
  if (archiveFileType_ == specifier) archiveFileType_ = nullptr;
}

void TFileRelated::RestoreArchiveSettings(const ArchiveSettings& s) {
  // Puts back the placement and Include exactly as given, with no validation.
  AddToArchive = s.addToArchive;
  archiveFile_ = s.archiveFile;
  archiveFileType_ = s.archiveFileType;
  Include = s.include;
}

void TFileRelated::PlaceArchive(TlzhCommand command, ArchiveSpecifier* type, const std::string& file) {
  // Assigns the placement directly, bypassing SetArchiveFileType's validation and clearing.
  AddToArchive = command;
  archiveFileType_ = type;
  archiveFile_ = file;
}

// ---- net locations ---------------------------------------------------------------------

NetInstallLocation* GetNetLocation(TFileRelated& object) {
  // Lookup order: the object's own location; a file then takes its container's location
  // recursively and never the default. Any other object takes the services' default, then the
  // driver root's location (possibly none) unless the object is the root itself.
  if (object.NetLocation) return object.NetLocation;
  if (object.AsInstallFile()) {
    auto* container = dynamic_cast<TFileContainer*>(object.Container());
    return container ? GetNetLocation(*container) : nullptr;
  }
  if (Services().defaultNetLocation) return Services().defaultNetLocation;
  // The driver's own location serves every container that names none.
  if (InstallDriver* driver = CurrentDriver())
    if (auto* root = dynamic_cast<TFileRelated*>(&driver->Root()); root && root != &object) return root->NetLocation;
  return nullptr;
}

std::string GetNetArchivePath(TFileRelated& object) {
  NetInstallLocation* location = GetNetLocation(object);
  if (!location) throw IEFileRel_NoNetLocation(messages::kNoNetLocation, {object.Name()});
  // Mirrors the location as local folders: the host, then each non-blank part of the directory
  // split on '/', with invalid characters stripped. Host "srv" and directory "pub/app" give
  // "srv\pub\app"; an empty directory over HTTP gives "srv\HTTP Root directory".
  std::string path = StripInvalidFileNameChars(location->Host());
  bool anyFolder = false;
  for (const std::string& part : SplitDelimitedText(location->Directory(), '/')) {
    const std::string folder = StripInvalidFileNameChars(part);
    if (Trim(folder).empty()) continue;
    path += "\\" + folder;
    anyFolder = true;
  }
  if (!anyFolder) path += location->Http() ? "\\HTTP Root directory" : "\\FTP Root directory";
  return path;
}

void ForgetArchiveSpecifierEverywhere(ArchiveSpecifier* specifier) {
  // Before the kit starts, no containers are searched.
  if (!KitStarted()) return;
  TInstallContainerList& containers = Kit().containers;
  for (int i = 0; i < containers.Count(); ++i)
    if (auto* related = dynamic_cast<TFileRelated*>(containers.Item(i))) related->ForgetArchiveSpecifier(specifier);
}

}  // namespace velk::installer
