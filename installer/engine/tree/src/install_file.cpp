#include "velk/installer/install_file.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "velk/installer/exceptions.h"
#include "velk/installer/file_container.h"
#include "velk/installer/format.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/qvrl_compress.h"
#include "velk/installer/routines_strings.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"

namespace velk::installer {

namespace {

// The shared archive component when `path` is the driver's archive,
// else a private one over the same files (freed with `owned`).
TQvrlCompress& ArchiveFor(const std::string& path, std::unique_ptr<TQvrlCompress>& owned) {
  InstallDriver* driver = CurrentDriver();
  auto* root = driver ? dynamic_cast<TFileRelated*>(&driver->Root()) : nullptr;
  if (root && EqualNoCaseAscii(root->GetArchivePath(), path)) return *Kit().archive;
  CompressServices services;
  services.files = Services().files;
  owned = std::make_unique<TQvrlCompress>(services);
  return *owned;
}

}  // namespace

TCustomInstallFile::TCustomInstallFile(TConfiguration* owner) : TFileRelated(owner) {
  SetNet(false);
  Kit().installFiles.Add(this);
}

TCustomInstallFile::~TCustomInstallFile() {
  Kit().installFiles.Remove(this);
  Kit().retryFiles.Remove(this);
}

void TCustomInstallFile::SetState(TInstallFileState state) {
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

std::string TCustomInstallFile::FullDestPath() { return AddTrailingBackslash(GetDestDir()) + TargetName(); }

bool TCustomInstallFile::KeepsOwnArchive() const {
  return NetLocation || OverwriteMode == owVersion || OverwriteMode == owDate || OverwriteMode == owVersionDate;
}

void TCustomInstallFile::SendToContainer(int code, TKitObject* po) {
  if (TInstallContainer* container = Container()) container->DoInformationEventControl(this, code, po);
}

void TCustomInstallFile::StatusHandler(TQvrlCompress&, TlzhFileStats& stats) {
  TFileStatusParameter status;
  status.Bytes = stats.FileDone;
  status.FilePercent = stats.FilePercent;
  status.FileName = FileName;
  status.Stats = stats;
  TList list{this, &status};
  Broadcast(this, call::kFileStatus, &status);
  switch (state_) {
    case ifsCompress: SendToContainer(info::kCompressStatus, &list); break;
    case ifsInstall: SendToContainer(info::kInstallStatus, &list); break;
    case ifsCopying: SendToContainer(info::kCopyStatus, &list); break;
    case ifsNone: break;
  }
}

template <class Body>
void TCustomInstallFile::WithStatus(TQvrlCompress& archive, Body body) {
  archive.OnStatus = [this](TQvrlCompress& a, TlzhFileStats& stats) { StatusHandler(a, stats); };
  auto detach = OnScopeExit([&archive] { archive.OnStatus = nullptr; });
  body();
}

void TCustomInstallFile::CompressFile() {
  const TInstallFileState before = state_;
  auto end = OnScopeExit([this, before] {
    state_ = before == ifsCompress ? ifsNone : before;
  });
  try {
    state_ = ifsCompress;
    SendToContainer(info::kFileCompressing, this);
    const std::string archivePath = GetArchivePath();
    if (Trim(archivePath).empty()) throw IECustomInstallFile(messages::kArchiveFileBlank, {FileName});
    if (!Include) return;
    TQvrlCompress& archive = *Kit().archive;
    const std::string folder = FolderOfPath(archivePath);
    if (!folder.empty()) Services().files->ForceDirectories(folder);
    archive.SetCompressedFile(archivePath);
    archive.SetFilesToProcess({SourcePath()});
    WithStatus(archive, [&] { archive.CompressFiles(AddToArchive == lzcOnlyAdd, UniqueID); });
    if (archive.Abort) throw EAIUserAbort();
    LogCompressOrder(Format("CompName: %s, File: %s", {Name(), FileName}));
    CompressMarker = 2;
    CompressedFile = archive.CompressedFile();
    SendToContainer(info::kFileCompressed, this);
  } catch (const EAbort&) {
    // A handler's silent abort ends this file's step only.
  }
  Broadcast(this, call::kStepEnded, nullptr);
}

void TCustomInstallFile::CopyFile() {
  auto end = OnScopeExit([this] { Broadcast(this, call::kStepEnded, nullptr); });
  try {
    state_ = ifsCopying;
    SendToContainer(info::kFileCopying, this);
    if (!Include) return;
    const std::string dest = GetDestDir();
    if (Trim(dest).empty()) throw IECustomInstallFile(messages::kDestinationDirBlank, {Name()});
    Services().files->ForceDirectories(dest);
    TQvrlCompress& archive = *Kit().archive;
    archive.Overwrite = OverwriteMode;
    WithStatus(archive, [&] { archive.CopyOneFile(SourcePath(), FullDestPath()); });
    if (archive.Abort) throw EAIUserAbort();
    SendToContainer(info::kFileCopied, this);
  } catch (const EAbort&) {
  }
}

void TCustomInstallFile::Install() {
  try {
    SendToContainer(info::kFileInstalling, this);
  } catch (const EAbort&) {
    SendToContainer(info::kBeforeInstallAborted, this);
    return;
  }
  const std::string dest = GetDestDir();
  if (Trim(dest).empty()) throw IECustomInstallFile(messages::kDestinationDirBlank, {Name()});
  std::string found;
  if (FindLocalFile(found)) LocalArchivePath = found;
  const std::string archivePath = GetArchivePath();
  LogInstallOrder(Format("CompName: %s, File: %s", {Name(), FileName}));
  const TInstallFileState before = state_;
  state_ = ifsInstall;
  auto end = OnScopeExit([this, before] { state_ = before == ifsInstall ? ifsNone : before; });
  Services().files->ForceDirectories(dest);
  if (Trim(archivePath).empty()) throw IECustomInstallFile(messages::kArchiveFileBlank, {FileName});
  std::unique_ptr<TQvrlCompress> owned;
  TQvrlCompress& archive = ArchiveFor(archivePath, owned);
  archive.SetCompressedFile(archivePath);
  archive.ExtractDirectory = dest;
  archive.TargetName = TargetName();
  archive.Overwrite = OverwriteMode;
  archive.SetFilesToProcess({SourcePath()});
  WithStatus(archive, [&] { archive.ExtractFiles(); });
  if (archive.Abort) {
    Kit().archive->Abort = true;
    throw EAIUserAbort();
  }
  SendToContainer(info::kFileInstalled, this);
  TInstallContainer::Install();
  Broadcast(this, call::kStepEnded, nullptr);
}

void TCustomInstallFile::ReadInfoFromArchive() {
  if (IsInstallRunning() && ArchiveInfoRead) return;
  const std::string archivePath = GetArchivePath();
  if (Trim(archivePath).empty()) throw IECustomInstallFile(messages::kArchiveFileBlank, {FileName});
  std::unique_ptr<TQvrlCompress> owned;
  TQvrlCompress& archive = ArchiveFor(archivePath, owned);
  archive.SetCompressedFile(archivePath);
  const int count = archive.FileCount();
  for (int i = 0; i < count; ++i) {
    const archive::HeaderRecord& header = archive.Headers().GetFileHeaders(i).Record;
    if (header.entry_id != UniqueID) continue;
    CompressedSize = static_cast<std::int32_t>(header.PackedSize());
    Date = header.file_date;
    Size = header.file_size;
    Version = header.file_version.substr(0, 20);
    ArchiveInfoRead = true;
    return;
  }
}

void TCustomInstallFile::ReadSourceInfo() {
  FileSystem& files = *Services().files;
  auto source = files.OpenRead(SourcePath());
  const auto date = source ? files.FileDate(SourcePath()) : std::nullopt;
  if (!source || !date) throw IECustomInstallFile(messages::kCannotReadSizeDateVersion, {SourcePath()});
  Date = *date;
  const std::int64_t size = source->Size();
  Size = size < 0 ? 0 : static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX));
  Version = NativeFileVersion()(SourcePath()).substr(0, 20);
}

}  // namespace velk::installer
