#include "velk/installer/file_container.h"

#include "velk/installer/exceptions.h"
#include "velk/installer/install_file.h"

namespace velk::installer {

TFileContainer::TFileContainer(TConfiguration* owner) : TInstallObject(owner) {}

void TFileContainer::DoInformationEventControl(TInstallContainer* sender, int code, TKitObject* po) {
  if (OperationState == TOperationState::Idle) return;
  switch (code) {
    case info::kFileReplacing: {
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
  if (TInstallContainer* up = Container()) up->DoInformationEventControl(this, code, po);
}

namespace {

// The [file, parameter] list of the status and disk events.
TList& TwoEntryList(const std::string& name, TKitObject* po) {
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
  status->RunningTotal = RunningTotal + status->Bytes;
  status->OverallPercent = Percent(status->RunningTotal, SizeBase);
  DoFileStatus(*file, *status);
  if (status->Stats.Finished && OperationState != TOperationState::Idle) RunningTotal += status->Stats.UnpackedSize;
  (void)code;
}

void TFileContainer::HandleNewDisk(TKitObject* po) {
  TList& list = TwoEntryList(Name(), po);
  TCustomInstallFile* file = PoAsInstallFile(list.Items[0]);
  if (!file) throw IEFileContainer(messages::kBadInformationParameter, {1});
  TDiskParameter* disk = PoAs<TDiskParameter>(list.Items[1]);
  if (!disk) throw IEFileContainer(messages::kBadInformationParameter, {2});
  DoNewDisk(*file, *disk);
  Broadcast(this, call::kNewDisk, &list);
}

void TFileContainer::HandleDownload(TKitObject* po) {
  if (!po) throw IEFileContainer(messages::kNilParameter, {Name()});
  TDownloadStatusParameter* download = PoAs<TDownloadStatusParameter>(po);
  if (!download)
    throw IEFileContainer(messages::kNotDownloadStatusParameter, {Name()});
  if (OnDataReceived)
    OnDataReceived(*this, download->FileName, download->Bytes, download->TotalBytes, download->FileSize, nullptr);
  Broadcast(this, call::kDownloadStatus, download);
}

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
  if (!OnNewDisk) return;
  std::string path = disk.Path;
  OnNewDisk(file, disk.DiskNumber, path);
  file.Tag = 1;  // answered here: the file shows no prompt of its own
  disk.Path = path;
}

}  // namespace velk::installer
