/*
 * Holds the settings, identity and compress/copy steps of install files. Construction claims the
 * first free unique-id slot, and LoadUniqueID swaps construction claims for the ids loaded with
 * the configuration. Outside loading, each property setter copies a Settings snapshot, changes one
 * field and hands it to ApplySettings. ApplySettings checks for duplicates and derives the target
 * name, ActiveX flag, file type, overwrite mode and destination, with applying_ routing nested
 * setter calls straight to the base. SetState runs one step while state_ names it. WithStatus ties
 * archive callbacks to the file only for the step body, and EndStep returns the file to idle.
 * ReadInfoFromArchive fills size, date and version from the archive entry tagged with UniqueID.
 */
#include "velk/installer/install_file.h"
#include "install_file_parts.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "velk/installer/configuration.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/file_container.h"
#include "velk/installer/format.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/qvrl_compress.h"
#include "velk/installer/routines_strings.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"

namespace velk::installer {

// Reuses the kit's shared archive when the path matches the root's archive path, compared
// case-insensitively. Otherwise it builds a fresh archive held in owned, which must outlive every
// use of the returned reference.
TQvrlCompress& ArchiveFor(const std::string& path, std::unique_ptr<TQvrlCompress>& owned) {
  InstallDriver* driver = CurrentDriver();
  auto* root = driver ? dynamic_cast<TFileRelated*>(&driver->Root()) : nullptr;
  if (root && EqualNoCaseAscii(root->GetArchivePath(), path)) return *Kit().archive;
  CompressServices services;
  services.files = Services().files;
  services.file_version = Services().fileVersion;
  owned = std::make_unique<TQvrlCompress>(services);
  return *owned;
}

// A snapshot of every input ApplySettings reconciles, so a single change can be judged against all
// the others.
struct TCustomInstallFile::Settings {
  TInstallContainer* container;
  std::string fileName, destName, includeFromDir, destDir;
  DestDirSpecifier* destDirType;
  TInstallFileType fileType;
  bool activeX;
};

TCustomInstallFile::TCustomInstallFile(TConfiguration* owner) : TFileRelated(owner) {
  // A new file starts as not net.
  SetNet(false);
  Kit().installFiles.Add(this);
  UniqueIdTable& ids = Kit().uniqueIds;
  // The first free slot becomes the id. If all kSlots slots are taken, neither UniqueID nor slot_
  // is set here.
  for (int i = 0; i < UniqueIdTable::kSlots; ++i) {
    if (ids.slots[static_cast<std::size_t>(i)]) continue;
    ids.slots[static_cast<std::size_t>(i)] = 1;
    UniqueID = i;
    slot_ = i;
    break;
  }
}

TCustomInstallFile::~TCustomInstallFile() {
  KitRegistries& kit = Kit();
  kit.installFiles.Remove(this);
  kit.retryFiles.Remove(this);
  // Releases the slot so a later file can claim that id.
  if (slot_ >= 0) kit.uniqueIds.slots[static_cast<std::size_t>(slot_)] = 0;
}

void TCustomInstallFile::LoadUniqueID(std::int32_t id) {
  UniqueIdTable& ids = Kit().uniqueIds;
  // The ids loaded with the configuration are the archive's: the slots the
  // construction took before are forgotten once per program run.
  if (!ids.loaded) {
    ids.slots.fill(0);
    ids.loaded = true;
  } else if (slot_ >= 0) {
    ids.slots[static_cast<std::size_t>(slot_)] = 0;
  }
  UniqueID = id;
  slot_ = -1;
  // An id outside [0, kSlots) is kept but claims no slot; slot_ stays -1, so the destructor frees
  // nothing.
  if (id >= 0 && id < UniqueIdTable::kSlots) {
    ids.slots[static_cast<std::size_t>(id)] = 1;
    slot_ = id;
  }
}

// ---- settings -------------------------------------------------------------------

TCustomInstallFile::Settings TCustomInstallFile::CurrentSettings() const {
  // The destination parts come from the container level, which is what ApplySettings compares
  // against.
  return {Container(), FileName, DestName, IncludeFromDir, TInstallContainer::DestDir(), DestDirType(), FileType,
          ActiveX};
}

void TCustomInstallFile::SetFileName(const std::string& name) {
  // While loading, the value is stored raw and none of the settings rules run.
  if (Loading()) {
    FileName = name;
    return;
  }
  Settings next = CurrentSettings();
  next.fileName = name;
  ApplySettings(next, false);
}

// The target name bypasses ApplySettings and changes nothing else.
void TCustomInstallFile::SetDestName(const std::string& name) { DestName = name; }

void TCustomInstallFile::SetIncludeFromDir(const std::string& folder) {
  if (Loading()) {
    IncludeFromDir = folder;
    return;
  }
  Settings next = CurrentSettings();
  next.includeFromDir = folder;
  ApplySettings(next, false);
}

void TCustomInstallFile::SetFileType(TInstallFileType type) {
  if (Loading()) {
    FileType = type;
    return;
  }
  Settings next = CurrentSettings();
  next.fileType = type;
  ApplySettings(next, false);
}

void TCustomInstallFile::SetActiveX(bool activeX) {
  if (Loading()) {
    ActiveX = activeX;
    return;
  }
  Settings next = CurrentSettings();
  next.activeX = activeX;
  ApplySettings(next, false);
}

void TCustomInstallFile::SetDestDir(const std::string& dir) {
  // When applying_ is set, the call comes from base-class code running inside ApplySettings (for
  // example a container change resetting the destination). It goes straight to the base to avoid
  // re-entering the rules.
  if (Loading() || applying_) return TFileRelated::SetDestDir(dir);
  Settings next = CurrentSettings();
  next.destDir = dir;
  ApplySettings(next, false);
}

void TCustomInstallFile::SetDestDirType(DestDirSpecifier* specifier) {
  if (Loading() || applying_) return TFileRelated::SetDestDirType(specifier);
  Settings next = CurrentSettings();
  next.destDirType = specifier;
  ApplySettings(next, false);
}

void TCustomInstallFile::SetContainer(TInstallContainer* container) {
  if (Loading() || applying_) return TFileRelated::SetContainer(container);
  Settings next = CurrentSettings();
  next.container = container;
  // Only a container change passes true. That demands a file container and adopts the new
  // container's destination defaults.
  ApplySettings(next, true);
}

// Splits the path. For example, "C:\Src\a.dll" gives includeFromDir "C:\Src" and fileName "a.dll".
void TCustomInstallFile::SetSourcePath(const std::string& path) {
  Settings next = CurrentSettings();
  next.includeFromDir = RemoveTrailingBackslash(FolderOfPath(path));
  next.fileName = FileNameOfPath(path);
  if (Loading()) {
    IncludeFromDir = next.includeFromDir;
    FileName = next.fileName;
    return;
  }
  ApplySettings(next, false);
}

bool TCustomInstallFile::IsSelfRegistering() { return Machine().IsSelfRegistering(SourcePath()); }

// The settings rule: one change of the source, destination, type or
// container brings the file's other settings into line with it.
void TCustomInstallFile::ApplySettings(Settings next, bool containerSet) {
  // With a container that is not a file container, fileContainer is null. It is rejected only when
  // the container itself is being set; otherwise the duplicate check is simply skipped.
  auto* fileContainer = dynamic_cast<TFileContainer*>(next.container);
  if (containerSet && next.container && !fileContainer)
    throw IECustomInstallFile(messages::kContainerNotFileContainer, {Name()});
  const bool containerChanged = next.container != Container();
  // The ActiveX and help rules below are re-derived only when the source changed.
  const bool sourceChanged = next.fileName != FileName || next.includeFromDir != IncludeFromDir;
  const std::string source = AddTrailingBackslash(next.includeFromDir) + next.fileName;
  // Files without a name yet (just made) can't clash.
  if ((containerChanged || !EqualNoCaseAscii(source, SourcePath())) && fileContainer &&
      !Trim(next.fileName).empty()) {
    // Another file in the same file container with this source path blocks the change, and nothing
    // is applied.
    TCustomInstallFile* other = FindFileBySource(*fileContainer, source);
    if (other && other != this) throw IEfcDuplicateFile(messages::kDuplicateFile, {source});
  }
  // A new non-blank name resets the target name. For example, renaming the source to b.dll makes
  // the target b.dll even if it was x.dll.
  if (next.fileName != FileName && !Trim(next.fileName).empty()) next.destName = next.fileName;
  const std::string ext = UpperAscii(FileExtensionOf(next.fileName));
  if (sourceChanged) {
    // .HLP and .CNT files are registered as help. A file counts as ActiveX when it is .OCX or
    // reports itself self-registering, and a failed check counts as no.
    RegisterAsHelp = ext == ".HLP" || ext == ".CNT";
    bool selfRegistering = false;
    try {
      selfRegistering = Machine().IsSelfRegistering(source);
    } catch (const std::exception&) {
      // A file whose resources can't be read does not register itself.
    }
    next.activeX = ext == ".OCX" || selfRegistering;
  }
  // Turning ActiveX on makes the file a system-wide DLL.
  if (next.activeX && !ActiveX) next.fileType = iftSystemWideDLL;
  // A new destination type changes .DLL/.OCX/.BLL/.EXE files: the Windows and BDE folders switch
  // to version-and-date overwrite, and the system folder makes the file a system-wide DLL.
  if (next.destDirType != DestDirType() && ext.size() == 4 &&
      (ext == ".DLL" || ext == ".OCX" || ext == ".BLL" || ext == ".EXE")) {
    const StandardDest standard = next.destDirType ? next.destDirType->Standard() : StandardDest::kNone;
    if (standard == StandardDest::kWindow || standard == StandardDest::kBDEDLL) OverwriteMode = owVersionDate;
    if (standard == StandardDest::kSystem) next.fileType = iftSystemWideDLL;
  }
  // A new file type sets version-and-date overwrite for every DLL type, and shared or system-wide
  // DLLs also count references. These assignments happen before the rest is applied.
  if (next.fileType != FileType) {
    switch (next.fileType) {
      case iftJustADLL:
      case iftApplicationSpecificDLL:
        OverwriteMode = owVersionDate;
        break;
      case iftVendorSharedDLL:
      case iftSystemWideDLL:
        UpdateDLLCounter = true;
        OverwriteMode = owVersionDate;
        break;
      case iftNormal:
        break;
    }
  }
  applying_ = true;
  // applying_ is cleared at scope exit, on throws as well.
  auto done = OnScopeExit([this] { applying_ = false; });
  // The container is changed first, so its destination defaults can be read back when the
  // container itself was set.
  if (containerChanged) {
    TFileRelated::SetContainer(next.container);
    // A new container brings its own destination defaults.
    if (containerSet) {
      next.destDirType = DestDirType();
      next.destDir = TInstallContainer::DestDir();
    }
  }
  StandardSpecifiers* specifiers = Owner() ? Owner()->Specifiers() : nullptr;
  // DLL types override the destination with a standard specifier, when the owner supplies one, and
  // a relative folder. For example, iftVendorSharedDLL gives the common-files specifier and
  // "\System".
  auto place = [&](StandardDest which, const char* dir) {
    DestDirSpecifier* standard = specifiers ? specifiers->StandardDestDir(which) : nullptr;
    if (standard) next.destDirType = standard;
    next.destDir = dir;
  };
  switch (next.fileType) {
    case iftApplicationSpecificDLL: place(StandardDest::kMainInstall, "\\System"); break;
    case iftVendorSharedDLL: place(StandardDest::kCommonFiles, "\\System"); break;
    case iftSystemWideDLL: place(StandardDest::kSystem, ""); break;
    default: break;
  }
  // The specifier is reassigned only when it changed, so an unchanged one is not re-validated.
  if (next.destDirType != DestDirType()) TFileRelated::SetDestDirType(next.destDirType);
  IncludeFromDir = next.includeFromDir;
  FileName = next.fileName;
  TFileRelated::SetDestDir(next.destDir);
  DestName = next.destName;
  FileType = next.fileType;
  ActiveX = next.activeX;
}

void TCustomInstallFile::SetState(TInstallFileState state) {
  // state_ names the running step and is reset to ifsNone on exit, throws included.
  auto idle = OnScopeExit([this] { state_ = ifsNone; });
  state_ = state;
  switch (state) {
    case ifsCompress: CompressFile(); break;
    case ifsInstall: Process(); break;
    case ifsCopying: CopyFile(); break;
    case ifsNone: break;
  }
}

std::string TCustomInstallFile::SourcePath() const { return AddTrailingBackslash(IncludeFromDir) + FileName; }

// The target name is appended to the resolved destination folder.
std::string TCustomInstallFile::FullDestPath() { return AddTrailingBackslash(GetDestDir()) + TargetName(); }

namespace {

// The driver's distribution types as GetDistributeType gives them.
constexpr int kTraditional = 0, kWeb = 1, kTraditionalNet = 2;

// The object's downloaded or recorded archive ("" when it has none).
std::string LocalCopyOf(TFileRelated& object) {
  // A local file that is found wins; otherwise the recorded LocalArchivePath is used, unless it is
  // blank.
  std::string path;
  if (object.FindLocalFile(path)) return path;
  return Trim(object.LocalArchivePath).empty() ? std::string() : object.LocalArchivePath;
}

}  // namespace

void TCustomInstallFile::FetchNetArchive() {
  const int distribution = GetDistributeType();
  // Nothing happens for a traditional kit, or for a non-net file in a mixed kit.
  if (distribution == kTraditional || !(Net() || distribution == kWeb)) return;
  // Files that keep their own archive download it. Others make sure their file container has a
  // local archive.
  if (KeepsOwnArchive()) {
    DownloadFromNet();
  } else if (auto* container = dynamic_cast<TFileContainer*>(Container()); container && !container->HasLocalArchive()) {
    container->DownloadFromNet();
  }
}

std::string TCustomInstallFile::GetArchivePath() {
  const int distribution = GetDistributeType();
  // Only while installing a net file or a web kit: the file's own local copy comes first (when it
  // keeps one), then its container's, and otherwise the base path.
  if (state_ == ifsInstall && distribution != kTraditional && (Net() || distribution == kWeb)) {
    std::string local = KeepsOwnArchive() ? LocalCopyOf(*this) : std::string();
    auto* container = dynamic_cast<TFileContainer*>(Container());
    if (local.empty() && container) local = LocalCopyOf(*container);
    if (!local.empty()) return local;
  }
  return TFileRelated::GetArchivePath();
}

bool TCustomInstallFile::KeepsOwnArchive() const {
  // A net location or any version or date overwrite mode means the file keeps its own archive.
  return NetLocation || OverwriteMode == owVersion || OverwriteMode == owDate || OverwriteMode == owVersionDate;
}

void TCustomInstallFile::SendToContainer(int code, TKitObject* po) {
  if (TInstallContainer* container = Container()) container->DoInformationEventControl(this, code, po);
}

// The OnStatus hook gets the percentages, the helpers get kFileStatus, and the container gets the
// step-specific info code with the list {file, status}.
void TCustomInstallFile::StatusHandler(TQvrlCompress&, TlzhFileStats& stats) {
  TFileStatusParameter status;
  status.Bytes = stats.FileDone;
  status.FilePercent = stats.FilePercent;
  status.FileName = FileName;
  status.Stats = stats;
  status.RunningTotal = stats.TotalDone;
  status.OverallPercent = stats.TotalPercent;
  TList list{this, &status};
  if (OnStatus) OnStatus(*this, status.FilePercent, status.OverallPercent);
  Broadcast(this, call::kFileStatus, &status);
  switch (state_) {
    case ifsCompress: SendToContainer(info::kCompressStatus, &list); break;
    case ifsInstall: SendToContainer(info::kInstallStatus, &list); break;
    case ifsCopying: SendToContainer(info::kCopyStatus, &list); break;
    case ifsNone: break;
  }
}

void TCustomInstallFile::WithStatus(TQvrlCompress& archive, const std::function<void()>& body) {
  // The callbacks capture this and are detached on exit, so the shared archive never calls a file
  // after its step. OnNewDisk records the archive asking, which RequestNewDisk then aborts when
  // the user cancels.
  archive.OnStatus = [this](TQvrlCompress& a, TlzhFileStats& stats) { StatusHandler(a, stats); };
  archive.OnAborted = [this](TQvrlCompress&) { DoAborted(); };
  archive.OnNewDisk = [this](TQvrlCompress& a, int disk, std::string& path) {
    activeArchive_ = &a;
    path = RequestNewDisk(disk);
  };
  activeArchive_ = &archive;
  auto detach = OnScopeExit([this, &archive] {
    archive.OnStatus = nullptr;
    archive.OnAborted = nullptr;
    archive.OnNewDisk = nullptr;
    activeArchive_ = nullptr;
  });
  body();
}

// Throwing from the archive's callback ends the archive's work with a user abort.
void TCustomInstallFile::DoAborted() { throw EAIUserAbort(); }

// Ends a compress, copy or install step: the file is idle again and its
// listeners hear that the step ended; when they raise, the archive stops.
void TCustomInstallFile::EndStep(TQvrlCompress& archive) {
  state_ = ifsNone;
  try {
    Broadcast(this, call::kStepEnded, nullptr);
  } catch (...) {
    // A listener's exception also stops the archive before it propagates.
    archive.Abort = true;
    throw;
  }
}

// The archive path must not be blank, even for an excluded file. An excluded file runs only the
// before-hook and the container message. A silent EAbort still reaches EndStep, while other errors
// reset the state and propagate without the kStepEnded broadcast.
void TCustomInstallFile::CompressFile() {
  TQvrlCompress& archive = *Kit().archive;
  try {
    state_ = ifsCompress;
    if (OnBeforeCompress) OnBeforeCompress(*this);
    SendToContainer(info::kFileCompressing, this);
    const std::string archivePath = GetArchivePath();
    if (Trim(archivePath).empty()) throw IECustomInstallFile(messages::kArchiveFileBlank, {FileName});
    if (Include) {
      const std::string folder = FolderOfPath(archivePath);
      if (!folder.empty()) Services().files->ForceDirectories(folder);
      archive.SetCompressedFile(archivePath);
      archive.SetFilesToProcess({SourcePath()});
      // The entry is tagged with UniqueID, which ReadInfoFromArchive later matches, and only-add
      // mode passes true.
      WithStatus(archive, [&] { archive.CompressFiles(AddToArchive == lzcOnlyAdd, UniqueID); });
      // The flag is checked after the call, because a Cancel at the disk prompt only sets it.
      if (archive.Abort) throw EAIUserAbort();
      LogCompressOrder(Format("CompName: %s, File: %s", {Name(), FileName}));
      CompressMarker = 2;
      CompressedFile = archive.CompressedFile();
      if (OnAfterCompress) OnAfterCompress(*this);
      SendToContainer(info::kFileCompressed, this);
    }
  } catch (const EAbort&) {
    // A handler's silent abort ends this file's step only.
  } catch (...) {
    state_ = ifsNone;
    throw;
  }
  EndStep(archive);
}

// Copies the source straight to the destination under the file's overwrite mode. Unlike
// compression, failures broadcast kStepEnded before they are rethrown.
void TCustomInstallFile::CopyFile() {
  TQvrlCompress& archive = *Kit().archive;
  try {
    state_ = ifsCopying;
    if (OnBeforeCopy) OnBeforeCopy(*this);
    SendToContainer(info::kFileCopying, this);
    if (Include) {
      const std::string dest = GetDestDir();
      if (Trim(dest).empty()) throw IECustomInstallFile(messages::kDestinationDirBlank, {Name()});
      Services().files->ForceDirectories(dest);
      archive.Overwrite = OverwriteMode;
      WithStatus(archive, [&] { archive.CopyOneFile(SourcePath(), FullDestPath()); });
      if (archive.Abort) throw EAIUserAbort();
      if (OnAfterCopy) OnAfterCopy(*this);
      SendToContainer(info::kFileCopied, this);
    }
  } catch (const EAbort&) {
  } catch (...) {
    state_ = ifsNone;
    Broadcast(this, call::kStepEnded, nullptr);
    throw;
  }
  EndStep(archive);
}

void TCustomInstallFile::ReadInfoFromArchive() {
  // During a run, info that was already read is not read again.
  if (IsInstallRunning() && ArchiveInfoRead) return;
  const int distribution = GetDistributeType();
  std::string archivePath;
  // Only the traditional kit and a mixed kit's local files carry their
  // data in the kit; on the web every archive is a download.
  if (distribution == kTraditional || (distribution == kTraditionalNet && !Net())) {
    archivePath = GetArchivePath();
  } else {
    // Net files are read from their downloaded archive, once there is one.
    if (KeepsOwnArchive()) archivePath = LocalCopyOf(*this);
    if (archivePath.empty()) {
      auto* container = dynamic_cast<TFileContainer*>(Container());
      if (!container) throw IECustomInstallFile(messages::kCannotReadInfoFromArchive, {Name()});
      archivePath = LocalCopyOf(*container);
      if (archivePath.empty()) return;
    }
  }
  if (Trim(archivePath).empty()) throw IECustomInstallFile(messages::kArchiveFileBlank, {FileName});
  std::unique_ptr<TQvrlCompress> owned;
  TQvrlCompress& archive = ArchiveFor(archivePath, owned);
  archive.SetCompressedFile(archivePath);
  const int count = archive.FileCount();
  // The first entry whose id matches wins. Without a match, nothing changes and ArchiveInfoRead
  // stays as it was.
  for (int i = 0; i < count; ++i) {
    const archive::HeaderRecord& header = archive.Headers().GetFileHeaders(i).Record;
    if (header.entry_id != UniqueID) continue;
    CompressedSize = static_cast<std::int32_t>(header.PackedSize());
    Date = header.file_date;
    Size = header.file_size;
    // The version is cut to 20 characters.
    Version = header.file_version.substr(0, 20);
    ArchiveInfoRead = true;
    return;
  }
}

void TCustomInstallFile::ReadSourceInfo() {
  FileSystem& files = *Services().files;
  auto source = files.OpenRead(SourcePath());
  const auto date = source ? files.FileDate(SourcePath()) : std::nullopt;
  // A source that cannot be opened, or whose date cannot be read, throws before anything is
  // stored.
  if (!source || !date) throw IECustomInstallFile(messages::kCannotReadSizeDateVersion, {SourcePath()});
  Date = *date;
  const std::int64_t size = source->Size();
  // The size is clamped: negative becomes 0, and anything above INT32_MAX stays at INT32_MAX. For
  // example, a 5 GiB file records 2147483647.
  Size = size < 0 ? 0 : static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX));
  Version = Services().fileVersion(SourcePath()).substr(0, 20);
}

}  // namespace velk::installer
