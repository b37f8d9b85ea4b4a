/*
 * Implements the file container, an install object whose helpers are install files and nested
 * containers; it installs, copies or compresses them, and the per-file information events pass up
 * through it. Each operation sets OperationState, reports its start and end to its own container
 * through SendUp, resets RunningTotal against a SizeBase from GetTotalSize, and broadcasts
 * kStepEnded at the end. Events that arrive while the state is Idle are dropped. Status events
 * turn file progress into an overall percent. Compressing places each helper into an archive
 * according to the options and restores the helper's archive settings afterwards. TpsFileContainer
 * is a path specifier that resolves to its container's destination folder.
 */
#include "velk/installer/file_container.h"

#include "velk/installer/exceptions.h"
#include "velk/installer/format.h"
#include "velk/installer/install_file.h"
#include "velk/installer/install_groups.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/routines_strings.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"

namespace velk::installer {

namespace {

// True for a TFileContainer or any class derived from it.
bool IsFileContainer(const TInstallContainer* object) { return dynamic_cast<const TFileContainer*>(object); }

// The busy cursor for the length of a scope.
auto BusyCursor() {
  // The cursor is shown only when a busyCursor callback is set; the returned guard takes it back
  // when the scope ends, also when an exception passes through.
  if (Services().busyCursor) Services().busyCursor(true);
  return OnScopeExit([] {
    if (Services().busyCursor) Services().busyCursor(false);
  });
}

std::string JoinPath(const std::string& folder, const std::string& rest) {
  // An empty folder leaves the rest unchanged, so no leading "\" appears: ("", "a.1") gives "a.1".
  return folder.empty() ? rest : AddTrailingBackslash(folder) + rest;
}

void RemoveArchive(const TFileContainer& container, const std::string& path) {
  FileSystem& files = *Services().files;
  // An empty path or a missing file is not an error; only a failed removal of an existing file
  // raises.
  if (path.empty() || !files.Exists(path)) return;
  if (!files.Remove(path)) throw IEFileContainer(messages::kCannotDeleteArchive, {container.Name(), path});
}

}  // namespace

// ---- TpsFileContainer -----------------------------------------------------------------

TpsFileContainer::TpsFileContainer(TConfiguration* owner, TFileContainer* container)
    : owner_(owner), container_(container) {
  // With an owner, the name is made unique among the configuration's objects and components, and
  // the specifier registers itself as a component; the destructor removes it again.
  if (owner_) {
    name_ = owner_->UniqueName("psFileContainer");
    owner_->AddComponent(this);
  } else {
    name_ = "psFileContainer";
  }
}

TpsFileContainer::~TpsFileContainer() {
  if (owner_) owner_->RemoveComponent(this);
  ForgetDestDirSpecifier(this);
}

void TpsFileContainer::Validate(TInstallContainer& object) {
  // File containers and install files may not use this specifier; any other object may.
  if (dynamic_cast<TFileContainer*>(&object) || object.AsInstallFile())
    throw IEPathSpecifier(messages::kFileContainerReference);
}

std::string TpsFileContainer::Resolve(TInstallContainer& object) {
  Validate(object);
  // Once the container is forgotten, the path resolves to "".
  return container_ ? container_->GetDestDir() : std::string();
}

std::string TpsFileContainer::Description() const {
  return container_ ? "Path into which " + container_->Description + " will be installed"
                    : "Path specifier for unknown file container";
}

std::string TpsFileContainer::DisplayText() const {
  return container_ ? "<" + container_->Description + ">" : "Path specifier for unknown file container";
}

// ---- TFileContainer: life --------------------------------------------------------------

TFileContainer::TFileContainer(TConfiguration* owner) : TFileRelated(owner) {}

void TFileContainer::AfterConstruction() {
  TFileRelated::AfterConstruction();
  // The specifier is made only when OwnsPathSpecifier says so, and only after the base class's
  // AfterConstruction.
  if (OwnsPathSpecifier()) pathSpecifier_ = std::make_unique<TpsFileContainer>(Owner(), this);
}

TFileContainer::~TFileContainer() {
  ClearFiles();
  // Files are freed first; the specifier is told the container is gone before it is destroyed, so
  // its texts and Resolve no longer reach the container.
  if (pathSpecifier_) pathSpecifier_->ForgetFileContainer();
  pathSpecifier_.reset();
}

// ---- files and sizes ------------------------------------------------------------------

int TFileContainer::FileCount() const { return CompCount(InstallClassOf<TCustomInstallFile>()); }

TCustomInstallFile* TFileContainer::Files(int index) const { return Comp<TCustomInstallFile>(index); }

void TFileContainer::ClearFiles() { FreeHelpersOfClass(InstallClassOf<TCustomInstallFile>()); }

// Adds up each file's Size and, with withSubContainers, each sub-container's GetTotalSize; when
// all is false, helpers that are not included are skipped. The sum is kept in 64 bits and capped
// at INT32_MAX, so three files of 1073741824 bytes each report 2147483647.
std::int32_t TFileContainer::GetSize(bool all, bool withSubContainers) const {
  std::int64_t size = 0;
  for (int i = 0; i < HelperCount(); ++i) {
    TInstallContainer* helper = Helpers(i);
    if (!all && !helper->IsIncluded()) continue;
    if (TCustomInstallFile* file = helper->AsInstallFile())
      size += file->Size;
    else if (withSubContainers && IsFileContainer(helper))
      size += static_cast<TFileContainer*>(helper)->GetTotalSize(all);
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX));
}

// Unlike GetSize, this always descends into sub-containers, and it counts compressed sizes.
std::int32_t TFileContainer::GetArchiveSize(bool all) const {
  std::int64_t size = 0;
  for (int i = 0; i < HelperCount(); ++i) {
    TInstallContainer* helper = Helpers(i);
    if (!all && !helper->IsIncluded()) continue;
    if (TCustomInstallFile* file = helper->AsInstallFile())
      size += file->CompressedSize;
    else if (IsFileContainer(helper))
      size += static_cast<TFileContainer*>(helper)->GetArchiveSize(all);
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX));
}

bool TFileContainer::HasNetFiles() const {
  // A distribute type of 0 never has net files; otherwise the result is true when some included
  // file is net and has no NetLocation of its own.
  if (GetDistributeType() == 0) return false;  // dtTraditional
  for (int i = 0; i < FileCount(); ++i) {
    TCustomInstallFile* file = Files(i);
    if (file->Net() && file->Include && !file->NetLocation) return true;
  }
  return false;
}

std::string TFileContainer::GetLocalArchivePath() {
  std::string path;
  // Only a registry-recorded archive that still exists on disk counts; otherwise
  // kArchiveNotDownloaded is raised.
  if (FindLocalFile(path)) return path;
  throw IEFileContainer(messages::kArchiveNotDownloaded, {Name()});
}

TCustomInstallFile* FindFileBySource(const TFileContainer& container, const std::string& path) {
  for (int i = 0; i < container.FileCount(); ++i) {
    TCustomInstallFile* file = container.Files(i);
    // Only this container's own files are searched. The full source path is compared
    // case-insensitively, the first match wins, and nullptr means no match.
    if (EqualNoCaseAscii(file->SourcePath(), path)) return file;
  }
  return nullptr;
}

// ---- operations --------------------------------------------------------------------------

void TFileContainer::SendUp(int code, TKitObject* po) {
  // Without a parent container, the event goes nowhere.
  if (TInstallContainer* up = Container()) up->DoInformationEventControl(this, code, po);
}

void TFileContainer::RunOperation(int kind) {
  // Idle is restored however the operation ends, including by exception; an unknown kind does
  // nothing.
  auto idle = OnScopeExit([this] { OperationState = TOperationState::Idle; });
  switch (kind) {
    case 1: Compress(0); break;
    case 2: Process(); break;
    case 3: Copy(); break;
    default: break;
  }
}

void TFileContainer::Install() {
  LogInstallOrder("FILECONTAINER: " + Description);
  OperationState = TOperationState::Installing;
  {
    auto cursor = BusyCursor();
    std::string found;
    // A recorded local archive, if one exists, replaces LocalArchivePath before the archive
    // information is read.
    if (FindLocalFile(found)) LocalArchivePath = found;
    ReadArchiveInfo();
    Broadcast(this, call::kFileContainerInstalling, nullptr);
    SendUp(info::kOperationStarts, this);
    // SizeBase counts included files only, so the overall percent matches what is actually
    // installed.
    SizeBase = GetTotalSize(false);
    RunningTotal = 0;
    if (OnBeforeInstallObjects) OnBeforeInstallObjects(*this);
    TInstallContainer::Install();
    SendUp(info::kOperationEnds, this);
  }
  // Abort is read after the busy cursor is taken back and before the step-end broadcast.
  const bool aborted = Kit().archive->Abort;
  {
    // Idle is set even if a kStepEnded handler raises; the after-install handler runs only after
    // that, and only when FireAfterInstall is set.
    auto idle = OnScopeExit([this] { OperationState = TOperationState::Idle; });
    Broadcast(this, call::kStepEnded, nullptr);
  }
  if (FireAfterInstall && OnAfterInstallObjects) OnAfterInstallObjects(*this, aborted);
}

void TFileContainer::Copy() {
  OperationState = TOperationState::Copying;
  // Idle and the step-end broadcast happen on every exit, including the early return for an
  // excluded container.
  auto end = OnScopeExit([this] {
    OperationState = TOperationState::Idle;
    Broadcast(this, call::kStepEnded, nullptr);
  });
  // OnBeforeProcess runs before Include is tested, so a change it makes to Include takes effect.
  if (OnBeforeProcess) OnBeforeProcess(*this);
  if (!Include) return;
  SendUp(info::kOperationStarts, this);
  ReadSourceInfo();
  SizeBase = GetTotalSize(false);
  RunningTotal = 0;
  // Files are only put into the ifsCopying state; sub-containers then copy recursively, each
  // reporting its own start and end.
  for (int i = 0; i < FileCount(); ++i) Files(i)->SetState(ifsCopying);
  for (int i = 0; i < FileContainerCount(); ++i) FileContainers(i)->Copy();
  if (OnAfterProcess) OnAfterProcess(*this);
  SendUp(info::kOperationEnds, this);
}

void TFileContainer::ReadArchiveInfo() {
  auto cursor = BusyCursor();
  for (int i = 0; i < FileCount(); ++i) Files(i)->ReadInfoFromArchive();
  for (int i = 0; i < FileContainerCount(); ++i) FileContainers(i)->ReadArchiveInfo();
  ArchiveInfoRead = true;
}

void TFileContainer::ReadSourceInfo() {
  auto cursor = BusyCursor();
  for (int i = 0; i < FileCount(); ++i) Files(i)->ReadSourceInfo();
  for (int i = 0; i < FileContainerCount(); ++i) FileContainers(i)->ReadSourceInfo();
}

void TFileContainer::Compress(int options) {
  using namespace compress_option;
  LogCompressOrder("FILECONTAINER: " + Description);
  // The two force options exclude each other.
  if ((options & kForceNetFilesLocal) && (options & kForceFilesNet))
    throw IEFileContainer(messages::kBothForceOptions);
  // Declared before the idle guard, so on exit Idle is set first and kStepEnded is broadcast
  // second.
  auto end = OnScopeExit([this] { Broadcast(this, call::kStepEnded, nullptr); });
  OperationState = TOperationState::Compressing;
  auto idle = OnScopeExit([this] { OperationState = TOperationState::Idle; });
  if (OnBeforeProcess) OnBeforeProcess(*this);
  if (!Include) return;
  SendUp(info::kOperationStarts, this);
  ReadSourceInfo();
  SizeBase = GetTotalSize((options & kAllFiles) != 0);
  RunningTotal = 0;

  const std::string archivePath = GetArchivePath();
  NetArchivePath.clear();
  try {
    // Archive "D:\out\main.1", host "srv", directory "pub/app" and name "C1" give
    // "D:\out\srv\pub\app\C1.1". A missing net location is tolerated only under
    // kForceNetFilesLocal, and NetArchivePath then stays empty.
    NetArchivePath = JoinPath(FolderOfPath(archivePath), GetNetArchivePath(*this) + "\\" + Name() + ".1");
  } catch (const IEFileRel_NoNetLocation&) {
    if (!(options & kForceNetFilesLocal)) throw;
  }
  // Overwrite mode deletes the old archive with the ".1" extension. When any file has its own
  // NetLocation, or files are forced net and there is at least one file, it also deletes the old
  // net archive, before the helpers add to either.
  if (AddToArchive == lzcOverwrite) {
    RemoveArchive(*this, ChangeFileExtension(archivePath, ".1"));
    bool ownLocation = false;
    for (int i = 0; i < FileCount(); ++i) ownLocation = ownLocation || Files(i)->NetLocation;
    if (ownLocation || ((options & kForceFilesNet) && FileCount() > 0)) RemoveArchive(*this, NetArchivePath);
  }
  CompressHelpers(options);
  if (OnAfterProcess) OnAfterProcess(*this);
  SendUp(info::kOperationEnds, this);
}

void TFileContainer::CompressHelpers(int options) {
  const std::string containerArchive = GetArchivePath();
  // By index: a helper's compress may not change the list, but a handler might.
  for (int i = 0; i < HelperCount(); ++i) {
    auto* helper = dynamic_cast<TFileRelated*>(Helpers(i));
    if (!helper) continue;
    // Each helper's archive settings are saved and restored at the end of its own iteration, after
    // its nested compress or state change. The Include that kAllFiles sets and the placement
    // chosen below therefore last only for this build.
    const ArchiveSettings saved = helper->SaveArchiveSettings();
    auto restore = OnScopeExit([helper, &saved] { helper->RestoreArchiveSettings(saved); });
    if (options & compress_option::kAllFiles) helper->Include = true;
    PlaceForBuild(*helper, options, containerArchive);
    if (auto* container = dynamic_cast<TFileContainer*>(helper))
      container->Compress(options);
    else if (TCustomInstallFile* file = helper->AsInstallFile())
      file->SetState(ifsCompress);
  }
}

void TFileContainer::PlaceForBuild(TFileRelated& helper, int options, const std::string& containerArchive) {
  using namespace compress_option;
  using Kind = ArchiveSpecifier::Kind;
  TCustomInstallFile* file = helper.AsInstallFile();
  // Only files can be net. kForceNetFilesLocal always wins; otherwise Net() or kForceFilesNet
  // makes the file net.
  const bool netFile = file && !(options & kForceNetFilesLocal) && (helper.Net() || (options & kForceFilesNet));
  const std::string archiveFolder = FolderOfPath(containerArchive);
  auto ownNetArchive = [&] {
    return JoinPath(archiveFolder, GetNetArchivePath(helper) + "\\" + helper.Name() + ".1");
  };
  const Kind kind = helper.ArchiveFileType() ? helper.ArchiveFileType()->SpecifierKind() : Kind::kOther;
  const bool typed = helper.ArchiveFileType() != nullptr;
  // A file with its own NetLocation gets a fresh archive of its own under the net folder tree. Any
  // other net file is added to the container's net archive, unless it keeps its own archive.
  // Either way it is marked NetPacked.
  if (netFile) {
    if (helper.NetLocation)
      helper.PlaceArchive(lzcOverwrite, nullptr, ownNetArchive());
    else
      helper.PlaceArchive(lzcOnlyAdd, nullptr, file->KeepsOwnArchive() ? ownNetArchive() : NetArchivePath);
    file->NetPacked = 1;
    return;
  }
  // Non-net helpers are checked in this order: kIntoContainerArchive for files; a
  // container-archive specifier keeps its path and only switches to adding; an install-source
  // specifier overwrites an archive named by ArchiveFile in the folder of the driver root's
  // archive (or this container's); kExtendArchives keeps the archive's file name but moves it into
  // the container archive's folder. Otherwise the helper is left as it is.
  if ((options & kIntoContainerArchive) && file) {
    // Into the container's archive, under no name of its own.
    helper.PlaceArchive(lzcOnlyAdd, nullptr, containerArchive);
  } else if (typed && kind == Kind::kContainerArchiveFile) {
    helper.AddToArchive = lzcOnlyAdd;
  } else if (typed && kind == Kind::kInstallSource) {
    InstallDriver* driver = CurrentDriver();
    auto* root = driver ? dynamic_cast<TFileRelated*>(&driver->Root()) : nullptr;
    const std::string folder = FolderOfPath(root ? root->GetArchivePath() : containerArchive);
    helper.PlaceArchive(lzcOverwrite, nullptr, JoinPath(folder, helper.ArchiveFile()));
  } else if (options & kExtendArchives) {
    helper.PlaceArchive(lzcOverwrite, nullptr, JoinPath(archiveFolder, FileNameOfPath(helper.GetArchivePath())));
  }
}

// ---- information events ------------------------------------------------------------------

void TFileContainer::DoInformationEventControl(TInstallContainer* sender, int code, TKitObject* po) {
  // While Idle, the event is neither handled here nor passed up.
  if (OperationState == TOperationState::Idle) return;
  switch (code) {
    case info::kFileReplacing: {
      // kFileReplacing needs an install file as its parameter.
      if (!po) throw IEFileContainer(messages::kNilParameter, {Name()});
      TCustomInstallFile* file = PoAsInstallFile(po);
      if (!file) throw IEFileContainer(messages::kInformationNotInstallFile);
      DoReplacing(*file);
      break;
    }
    case info::kInstallStatus:
    case info::kCompressStatus:
    case info::kCopyStatus:
      HandleStatus(code, po);
      break;
    case info::kNextDisk:
      HandleNewDisk(po);
      break;
    case info::kDownloadStatus:
      HandleDownload(po);
      break;
    case info::kBeforeInstallAborted:
    case info::kOverwriteSkipped:
      HandleNotInstalled(po);
      break;
    default:
      break;
  }
  // After this container's own handling, every event, unknown codes included, goes on to the
  // parent. The parent's HandleStatus then overwrites the status parameter's RunningTotal and
  // OverallPercent with its own figures.
  if (TInstallContainer* up = Container()) up->DoInformationEventControl(this, code, po);
}

namespace {

// The [file, parameter] list of the status and disk events.
TList& TwoEntryList(const std::string& name, TKitObject* po) {
  // The parameter must be a TList with at least two entries; any further entries are ignored.
  if (!po) throw IEFileContainer(messages::kNilParameter, {name});
  TList* list = PoAs<TList>(po);
  if (!list) throw IEFileContainer(messages::kInformationNotList);
  if (list->Count() < 2) throw IEFileContainer(messages::kInformationTooFewEntries);
  return *list;
}

}  // namespace

void TFileContainer::HandleStatus(int code, TKitObject* po) {
  TList& list = TwoEntryList(Name(), po);
  TCustomInstallFile* file = PoAsInstallFile(list.Items[0]);
  if (!file) throw IEFileContainer(messages::kInformationBadFirst);
  TFileStatusParameter* status = PoAs<TFileStatusParameter>(list.Items[1]);
  if (!status) throw IEFileContainer(messages::kInformationBadSecond);
  // The bytes of the file in progress are added to the total so far: RunningTotal 3000 and Bytes
  // 500 give 3500, and the percent is taken of 3500 against SizeBase.
  status->RunningTotal = RunningTotal + status->Bytes;
  status->OverallPercent = Percent(status->RunningTotal, SizeBase);
  DoFileStatus(*file, *status);
  // A finished file adds its unpacked size once. The state is tested again because OnStatus and
  // the broadcast run in between.
  if (status->Stats.Finished && OperationState != TOperationState::Idle) RunningTotal += status->Stats.UnpackedSize;
  (void)code;
}

void TFileContainer::HandleNewDisk(TKitObject* po) {
  TList& list = TwoEntryList(Name(), po);
  TCustomInstallFile* file = PoAsInstallFile(list.Items[0]);
  // A bad entry is reported by its position, 1 or 2.
  if (!file) throw IEFileContainer(messages::kBadInformationParameter, {1});
  TDiskParameter* disk = PoAs<TDiskParameter>(list.Items[1]);
  if (!disk) throw IEFileContainer(messages::kBadInformationParameter, {2});
  DoNewDisk(*file, *disk);
  // The list is broadcast after the handler, so listeners see any disk path the handler changed.
  Broadcast(this, call::kNewDisk, &list);
}

void TFileContainer::HandleDownload(TKitObject* po) {
  if (!po) throw IEFileContainer(messages::kNilParameter, {Name()});
  TDownloadStatusParameter* download = PoAs<TDownloadStatusParameter>(po);
  if (!download)
    throw IEFileContainer(messages::kNotDownloadStatusParameter, {Name()});
  // The handler gets the download figures one by one; the broadcast passes the parameter itself.
  if (OnDataReceived)
    OnDataReceived(*this, download->FileName, download->Bytes, download->TotalBytes, download->FileSize, nullptr);
  Broadcast(this, call::kDownloadStatus, download);
}

// A file that was skipped, or whose install was aborted beforehand, still counts as done: its full
// Size is reported at 100% and added to RunningTotal, so the overall percent can still reach the
// end.
void TFileContainer::HandleNotInstalled(TKitObject* po) {
  if (!po) throw IEFileContainer(messages::kNilParameter, {Name()});
  TCustomInstallFile* file = PoAsInstallFile(po);
  if (!file) throw IEFileContainer(messages::kInformationBadFirst);
  TFileStatusParameter status;
  status.Bytes = file->Size;
  status.FilePercent = 100;
  status.FileName = file->FileName;
  status.RunningTotal = RunningTotal + file->Size;
  status.OverallPercent = Percent(status.RunningTotal, SizeBase);
  DoFileStatus(*file, status);
  RunningTotal += file->Size;
}

void TFileContainer::DoReplacing(TCustomInstallFile& file) {
  if (OnReplacing) OnReplacing(file);
  Broadcast(this, call::kReplacing, &file);
}

void TFileContainer::DoFileStatus(TCustomInstallFile& file, TFileStatusParameter& status) {
  if (OnStatus) OnStatus(file, status.FilePercent, status.OverallPercent);
  Broadcast(this, call::kFileStatus, &status);
}

void TFileContainer::DoNewDisk(TCustomInstallFile& file, TDiskParameter& disk) {
  // Without an OnNewDisk handler the file keeps its Tag, and the parameter's path is left
  // unchanged.
  if (!OnNewDisk) return;
  std::string path = disk.Path;
  OnNewDisk(file, disk.DiskNumber, path);
  file.Tag = 1;  // answered here: the file shows no prompt of its own
  // The handler edits a copy of the path, which is then written back into the parameter.
  disk.Path = path;
}

}  // namespace velk::installer
