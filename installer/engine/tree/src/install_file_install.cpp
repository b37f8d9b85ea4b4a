// The install-time work of an install file: the overwrite rule, the
// extraction beside the old copy, the move into place (now, or at the next
// start when the old copy is in use), the steps after it, the disk prompt,
// self-registration and the uninstall record.
#include <memory>

#include "install_file_parts.h"
#include "velk/installer/exceptions.h"
#include "velk/installer/file_container.h"
#include "velk/installer/format.h"
#include "velk/installer/install_file.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/routines_strings.h"
#include "velk/installer/translator.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"

namespace velk::installer {

namespace {

constexpr char kHelpKey[] = "\\SOFTWARE\\Microsoft\\Windows\\Help";
constexpr char kSharedDllsKey[] = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
// Uninstall records of one kind stop here: a registry that refuses every
// key would otherwise be tried forever.
constexpr int kMaxFilesKeys = 100;

// The files' facts as the overwrite rule reads them.
class TreeFileFacts : public FileFacts {
 public:
  std::string FileVersion(const std::string& file) override {
    return Services().fileVersion ? Services().fileVersion(file) : std::string();
  }
  std::optional<double> FileDate(const std::string& file) override { return Services().files->FileDate(file); }
  bool FileExists(const std::string& file) override { return Services().files->Exists(file); }
};

// The short form of an existing path for WININIT.INI and batch lines;
// without one, the long path in quotes.
std::string ShortOrQuoted(const std::string& path) {
  const std::string shortPath = Machine().ShortPath(path);
  return shortPath.empty() ? "\"" + path + "\"" : shortPath;
}

// Why a file could not be made, from the system's error code, as the
// user reads it.
std::string ReasonOf(std::uint32_t error) {
  switch (error) {
    case 5:    // access denied
    case 19:   // write-protected
    case 1920: // the file can't be accessed by the system
      return TranslateText(messages::kReasonAccessDenied);
    case 32:  // sharing violation
    case 33:  // lock violation
      return TranslateText(messages::kReasonInUse);
    case 39:   // handle disk full
    case 112:  // disk full
      return TranslateText(messages::kReasonNoSpace);
    case 2:
    case 3:  // the folder is missing: it could not be made
      return TranslateText(messages::kReasonFolderNotMade);
    default: return Format(TranslateText(messages::kReasonSystemError), {static_cast<int>(error)});
  }
}

}  // namespace

std::string FreeNumberedName(FileSystem& files, const std::string& folder, const std::string& name) {
  const std::string base = AddTrailingBackslash(folder);
  for (unsigned n = 1;; ++n) {
    std::string candidate = ChangeFileExtension(name, "." + std::to_string(n));
    if (!files.Exists(base + candidate)) return candidate;
  }
}

// ---- install ----------------------------------------------------------------------

void TCustomInstallFile::Install() {
  replacedInUse_ = false;
  waitingPath_.clear();
  try {
    SendToContainer(info::kFileInstalling, this);
    if (OnBeforeInstall) OnBeforeInstall(*this);
  } catch (const EAbort&) {
    SendToContainer(info::kBeforeInstallAborted, this);
    return;
  }
  if (Trim(GetDestDir()).empty()) throw IECustomInstallFile(messages::kDestinationDirBlank, {Name()});
  destinationExisted_ = Services().files->Exists(FullDestPath());
  installDecision_ = OverwriteRuleInstalls();
  if (installDecision_) {
    try {
      ReplaceFileInUse();
    } catch (const EAbort&) {
      installDecision_ = false;
    }
  }
  if (installDecision_) {
    Extract();
    return;
  }
  SendToContainer(info::kOverwriteSkipped, this);
  AfterInstallSteps();
  if (OnAfterInstall) OnAfterInstall(*this);
  SendToContainer(info::kFileInstalled, this);
  TInstallContainer::Install();
}

// The overwrite table, with the archive entry's version and date. A missing
// destination is always installed: no mode keeps a file that isn't there.
bool TCustomInstallFile::OverwriteRuleInstalls() {
  if (OverwriteMode == owAlways || !destinationExisted_) return true;
  if (OverwriteMode != owNever && !ArchiveInfoRead) ReadInfoFromArchive();
  TreeFileFacts facts;
  switch (CompareEntryForOverwrite(Version, Date, FullDestPath(), OverwriteMode, facts)) {
    case orTakeSource: return true;
    case orNoComparison: return OverwriteMode == owDate || OverwriteMode == owVersionDate;  // date unreadable
    default: return false;
  }
}

void TCustomInstallFile::ReplaceFileInUse() {
  if (OnReplacing) OnReplacing(*this);
  Broadcast(this, call::kReplacing, this);
  SendToContainer(info::kFileReplacing, this);
  installDecision_ = true;
}

void TCustomInstallFile::Extract() {
  // A Cancel on the copy form between two files: the next extraction would
  // clear the archive's flag before reading it.
  if (Kit().run.stopped) throw EAIUserAbort();
  std::string found;
  if (FindLocalFile(found)) LocalArchivePath = found;
  FetchNetArchive();
  const std::string dest = GetDestDir();
  FileSystem& files = *Services().files;
  LogInstallOrder(Format("CompName: %s, File: %s", {Name(), FileName}));
  state_ = ifsInstall;
  auto idle = OnScopeExit([this] { state_ = ifsNone; });
  const std::string archivePath = GetArchivePath();  // a net install's local copy from here on
  TQvrlCompress* used = Kit().archive.get();
  std::unique_ptr<TQvrlCompress> owned;
  files.ForceDirectories(dest);
  if (Trim(archivePath).empty()) throw IECustomInstallFile(messages::kArchiveFileBlank, {FileName});
  TQvrlCompress& archive = ArchiveFor(archivePath, owned);
  used = &archive;
  // The entry goes to "<name>.n" beside the old copy first; only a whole
  // file replaces it. Whatever stops the install removes the new file.
  const std::string temporaryPath = AddTrailingBackslash(dest) + FreeNumberedName(files, dest, TargetName());
  bool kept = false;
  auto cleanup = OnScopeExit([&] {
    if (!kept && files.Exists(temporaryPath)) files.Remove(temporaryPath);
  });
  try {
    archive.SetCompressedFile(archivePath);
    archive.ExtractDirectory = dest;
    archive.TargetName = FileNameOfPath(temporaryPath);
    archive.Overwrite = owAlways;  // decided above; the temporary name is new
    archive.SetFilesToProcess({SourcePath()});
    WithStatus(archive, [&] { archive.ExtractFiles(); });
    if (archive.Abort) throw EAIUserAbort();
    MoveIntoPlace(temporaryPath);
    kept = true;
    AfterInstallSteps();
    if (OnAfterInstall) OnAfterInstall(*this);
    SendToContainer(info::kFileInstalled, this);
    TInstallContainer::Install();
  } catch (...) {
    if (used->Abort && used != Kit().archive.get()) Kit().archive->Abort = true;
    EndStep(*used);
    // The user reads the real file and why, not the temporary name the
    // archive was writing.
    try {
      throw;
    } catch (const EqcAborted&) {
      throw;
    } catch (const EqcDiskFull&) {
      throw IECustomInstallFile(messages::kCannotWriteFile, {FullDestPath(), TranslateText(messages::kReasonNoSpace)});
    } catch (const EqcCannotCreate& e) {
      throw IECustomInstallFile(messages::kCannotWriteFile, {FullDestPath(), ReasonOf(e.SystemError())});
    }
  }
  if (used->Abort && used != Kit().archive.get()) Kit().archive->Abort = true;
  EndStep(*used);
}

void TCustomInstallFile::MoveIntoPlace(const std::string& temporary) {
  FileSystem& files = *Services().files;
  const std::string destination = FullDestPath();
  if (files.Replace(temporary, destination)) return;
  if (!files.Exists(destination))
    throw IECustomInstallFile(messages::kDestinationNotWritten, {destination});
  // The old copy is in use: the new one waits beside it for the next start.
  ScheduleRenameAtRestart(temporary);
  replacedInUse_ = true;
  waitingPath_ = temporary;
  // The resume checks that the waiting file took its place.
  if (MachineRegistry* registry = Services().registry; registry && !Kit().installRecordKey.empty()) {
    const std::string key = Kit().installRecordKey + "\\" + Name();
    registry->WriteString(key, kWaitingValue, temporary);
    registry->WriteString(key, kWaitingDestinationValue, destination);
  }
}

void TCustomInstallFile::ScheduleRenameAtRestart(const std::string& temporary) {
  InstallMachine& machine = Machine();
  InstallDriver* driver = CurrentDriver();
  const std::string destination = FullDestPath();
  if (machine.WindowsVersionKind() == 1) {
    if (!machine.WriteWininit("Rename", ShortOrQuoted(destination), ShortOrQuoted(temporary)))
      throw IECustomInstallFile(messages::kCannotRegisterMoveAfterReboot, {Name(), "WININIT.INI"});
    if (driver) driver->SetReboot(true);
    return;
  }
  if (driver) driver->SetReboot(true);
  if (machine.MoveAtRestart(temporary, destination)) return;
  // Neither way renames at restart: a batch run once at the next start does.
  const std::string batch = ChangeFileExtension(machine.NewTemporaryFile(), ".bat");
  const std::string text = "erase " + ShortOrQuoted(destination) + "\r\nmove " + ShortOrQuoted(temporary) + " " +
                           ShortOrQuoted(destination) + "\r\n";
  FileSystem& files = *Services().files;
  auto file = batch == ".bat" ? nullptr : files.Create(batch);
  if (!file || file->Write(text.data(), text.size()) != text.size())
    throw IECustomInstallFile(messages::kCannotRegisterMoveAfterReboot, {Name(), batch});
  file.reset();
  if (driver) driver->AddUnfinished(batch, 1);
  if (!machine.SetRunOnce("QuorvelBatFile", batch))
    throw IECustomInstallFile(messages::kCannotRegisterMoveAfterReboot, {Name(), batch});
}

// ---- after the file is in place (or kept) ------------------------------------------

void TCustomInstallFile::AfterInstallSteps() {
  MachineRegistry* registry = Services().registry;
  if (RegisterAsHelp && registry) registry->WriteString(kHelpKey, UpperCp1252(TargetName()), GetDestDir());
  if (UpdateDLLCounter && !IncrementSharedCount())
    throw IECustomInstallFile(messages::kCannotUpdateDllCount, {FileName});
  InstallDriver* driver = CurrentDriver();
  if (replacedInUse_ && driver) {
    driver->AddUnfinished(Name(), 0);
  } else if (ActiveX) {
    try {
      SelfRegister();
    } catch (const std::exception&) {
      if (Kit().raiseRegistrationErrors) throw;
      // During a run the driver tries the retry list again after the tree.
      Kit().retryFiles.Remove(this);
      Kit().retryFiles.Add(this);
    }
  }
}

bool TCustomInstallFile::IncrementSharedCount() {
  MachineRegistry* registry = Services().registry;
  if (!registry) return false;
  if (!registry->CreateKey(kSharedDllsKey))
    throw IECustomInstallFile(messages::kCannotOpenSharedDlls, {Name(), Machine().LastError()});
  const std::string destination = FullDestPath();
  const std::string shortName = Machine().ShortPath(destination);
  if (!shortName.empty())
    if (std::optional<std::uint32_t> count = registry->ReadDword(kSharedDllsKey, shortName))
      return registry->WriteDword(kSharedDllsKey, shortName, *count + 1);
  const std::uint32_t count = registry->ReadDword(kSharedDllsKey, destination).value_or(0);
  return registry->WriteDword(kSharedDllsKey, destination, count + 1);
}

// ---- self-registration ----------------------------------------------------------------

void TCustomInstallFile::FinishUnfinished() {
  if (ActiveX) SelfRegister();
}

void TCustomInstallFile::SelfRegister() {
  if (UpperAscii(FileExtensionOf(FileName)) == ".EXE")
    RegisterProgram();
  else
    RegisterLibrary();
}

template <class Body>
void TCustomInstallFile::InDestinationFolder(Body body) {
  const std::string destination = FullDestPath();
  if (Trim(GetDestDir()).empty() || !Services().files->Exists(destination))
    throw IECustomInstallFile(messages::kDestinationDirBlank, {Name()});
  InstallMachine& machine = Machine();
  const std::string previous = machine.CurrentDirectory();
  machine.ChangeDirectory(GetDestDir());
  auto back = OnScopeExit([&] { machine.ChangeDirectory(previous); });
  body(destination);
}

void TCustomInstallFile::RegisterLibrary() {
  InDestinationFolder([this](const std::string& path) {
    const InstallMachine::Registration r = Machine().RegisterLibrary(path);
    switch (r.outcome) {
      case InstallMachine::Registration::kDone: return;
      case InstallMachine::Registration::kNoEntry:
        throw IECustomInstallFile(messages::kDllRegisterServerNotFound, {path, Name(), r.lastError});
      case InstallMachine::Registration::kEntryFailed:
        throw IECustomInstallFile(messages::kDllRegisterServerFailed, {path, r.result, Name()});
      default:
        throw IECustomInstallFile(messages::kLoadLibraryFailed, {path, path, Name(), r.lastError});
    }
  });
}

void TCustomInstallFile::RegisterProgram() {
  InDestinationFolder([this](const std::string& path) {
    // Quoted: a path with blanks would start another program.
    const std::string command = "\"" + path + "\" /REGSERVER";
    const InstallMachine::Registration r = Machine().StartHidden(command);
    if (r.outcome != InstallMachine::Registration::kDone)
      throw IECustomInstallFile(messages::kWinExecFailed, {path, command, Name(), r.lastError});
  });
}

// ---- the next disk ------------------------------------------------------------------

std::string TCustomInstallFile::RequestNewDisk(int disk) {
  Tag = 0;
  TDiskParameter parameter;
  parameter.DiskNumber = disk;
  parameter.Path = FolderOfPath(GetArchivePath());
  TList list{this, &parameter};
  if (OnNewDisk) OnNewDisk(*this, disk, parameter.Path);
  Broadcast(this, call::kNewDisk, &list);
  SendToContainer(info::kNextDisk, &list);
  if (!OnNewDisk && Tag == 0) {
    const std::string text = Format(TranslateText("Please insert disk #%d"), {disk});
    if (!Machine().AskOkCancel(text) && activeArchive_) activeArchive_->Abort = true;
  }
  std::string path = RemoveTrailingBackslash(parameter.Path);
  if (Services().newDiskFolder) {
    try {
      Services().newDiskFolder(path);
    } catch (const std::exception&) {
      // Only a default for later disks: the archive has the folder already.
    }
  }
  return path;
}

void TCustomInstallFile::ListCreations(Creations& out) {
  out.files.push_back(FullDestPath());
  out.folders.push_back(GetDestDir());
}

// ---- uninstall record ------------------------------------------------------------------

void TCustomInstallFile::WriteUninstallInfo(const std::string& uninstallKey) {
  MachineRegistry* registry = Services().registry;
  if (!registry) return;
  const std::string destination = FullDestPath();
  auto next = [&](const std::string& key) {
    int entries = 0;
    if (!TryParseInt(Trim(registry->ReadString(key, "Entries").value_or("0")), entries)) entries = 0;
    return entries + 1;
  };
  // A reinstall of the product finds its files listed already; listing them
  // again would have the uninstaller meet each one twice.
  auto listed = [&](const std::string& key, const std::string& value) {
    const int entries = next(key) - 1;
    // Stops at the first missing value: a damaged count is not followed.
    for (int i = 1; i <= entries; ++i) {
      const std::optional<std::string> file = registry->ReadString(key, "File" + std::to_string(i));
      if (!file) return false;
      if (EqualNoCase(*file, value)) return true;
    }
    return false;
  };
  if (ActiveX) {
    const std::string key = uninstallKey + "\\ActiveX";
    const char* program = UpperAscii(FileExtensionOf(FileName)) == ".EXE" ? "1" : "0";
    if (listed(key, destination + ";" + program)) return;
    const int n = next(key);
    if (!registry->WriteString(key, "File" + std::to_string(n), destination + ";" + program) ||
        !registry->WriteString(key, "Entries", std::to_string(n)))
      throw IECustomInstallFile(messages::kCannotWriteUninstallRecord, {Name(), key});
    return;
  }
  auto filesKey = [&](int k) { return uninstallKey + "\\Files" + (k == 0 ? std::string() : std::to_string(k)); };
  for (int k = 0; k < kMaxFilesKeys; ++k)
    if (listed(filesKey(k), destination)) return;
  for (int k = 0; k < kMaxFilesKeys; ++k) {
    const std::string key = filesKey(k);
    const int n = next(key);
    if (registry->WriteString(key, "File" + std::to_string(n), destination) &&
        registry->WriteString(key, "Entries", std::to_string(n)))
      return;
  }
  throw IECustomInstallFile(messages::kCannotWriteUninstallRecord, {Name(), uninstallKey + "\\Files"});
}

}  // namespace velk::installer
