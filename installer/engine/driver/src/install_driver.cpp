/*
 * Drives an install run as the container at the top of the tree. StartMode reads the command line
 * and picks one mode: a build from BUILD.INF, a transfer to floppies, the finish after a restart,
 * or a run that starts on the main form's first activation. Run finds or makes the install record
 * and takes back what a killed earlier run left. It notes what this run may create, processes the
 * tree and then the registered passes, and ends either with the record and cleanup batch removed
 * or with a RunOnce resume for files that wait for the restart. Errors reach HandleRunError, which
 * uses running_ and aborted_ to end the run once.
 */
#include "velk/installer/install_driver.h"

#include <algorithm>

#include "velk/installer/exceptions.h"
#include "velk/installer/format.h"
#include "velk/installer/install_file.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/messages.h"
#include "velk/installer/notifications.h"
#include "velk/installer/remote_file_list.h"
#include "velk/installer/routines_strings.h"
#include "velk/installer/setup_files.h"
#include "velk/installer/translator.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"

namespace velk::installer {

namespace {

// The build pass's options by distribution (bits as TFileContainer::Compress reads them).
int BuildOptions(TDistributeType type) {
  switch (type) {
    case dtWeb: return 54;
    case dtTraditionalNet: return 38;
    case dtTraditional: break;
  }
  // dtTraditional, and any value the switch does not name, builds with 46.
  return 46;
}

// Copies a whole file: written beside the target and moved into place.
bool CopyWholeFile(FileSystem& files, const std::string& from, const std::string& to) {
  auto in = files.OpenRead(from);
  if (!in) return false;
  // The size is taken and the source closed before the copy; a source that can't be opened fails
  // before anything is written.
  const std::int64_t size = in->Size();
  in.reset();
  // The copy goes to "<to>.part" first, so a short copy or a failed move never leaves a partial
  // file under `to`; the staged file is removed on failure.
  const std::string staged = to + ".part";
  const bool copied = CopyFileRange(files, from, 0, size, staged) == size;
  if (!copied || !files.Replace(staged, to)) {
    files.Remove(staged);
    return false;
  }
  return true;
}

}  // namespace

TCustomInstall::TCustomInstall(TConfiguration* owner, DriverHost& host) : TFileContainer(owner), host_(host) {
  // Only one driver may exist: a second one raises before it registers itself as the current
  // driver.
  if (CurrentDriver()) throw IEInstall(messages::kTwoInstallComponents);
  SetName("Install1");
  SetInstallTypes({itFull});
  SetDestDir("\\MyApplication");
  Description = "TInstall component";
  // The driver fires OnAfterInstallObjects itself, after its passes.
  FireAfterInstall = false;
  PlaceArchive(lzcOverwrite, &mainArchive_, "");
  SetCurrentDriver(this);
}

TCustomInstall::~TCustomInstall() {
  if (activateHooked_) host_.SetMainFormActivate(oldActivate_);
  // The global is cleared only if it still points here.
  if (CurrentDriver() == this) SetCurrentDriver(nullptr);
  // The cleanup batch is started only here, as the driver goes away; CleanupBatchLines makes it
  // wait for the installer's file to go.
  if (startBatch_) host_.StartHiddenBatch(cleanupBatch_);
}

// ---- properties ------------------------------------------------------------------------

void TCustomInstall::SetAutoMaximizeWindow(bool value) {
  autoMaximize_ = value;
  // AutoMaximize and HideMainForm exclude each other, except while properties load, where one
  // stored value would otherwise clear the other.
  if (value && !Loading()) hideMainForm_ = false;
}

void TCustomInstall::SetHideMainForm(bool value) {
  hideMainForm_ = value;
  if (value && !Loading()) autoMaximize_ = false;
}

void TCustomInstall::SetDistributeType(TDistributeType type) {
  // Allowed only at design time or while loading; any type but dtTraditional needs a NetLocation
  // first.
  if (!IsDesigning(*this) && !Loading()) throw IEInstall(messages::kDistributeTypeDesignTime);
  if (type != dtTraditional && !NetLocation) throw IEInstallNetLocNil(messages::kNetLocationNeeded);
  distributeType_ = type;
}

void TCustomInstall::SetNetLocation(NetInstallLocation* location) {
  NetLocation = location;
  // Clearing the location falls back to a traditional distribution, so a net type never stays
  // without one.
  if (!location) distributeType_ = dtTraditional;
}

void TCustomInstall::SetPresetupFiles(const std::vector<std::string>& lines) {
  presetupFiles_.clear();
  // Blank and all-space lines are dropped.
  for (const std::string& line : lines)
    if (!Trim(line).empty()) presetupFiles_.push_back(line);
}

void TCustomInstall::AddPresetupFile(const std::string& path) {
  const std::string name = FileNameOfPath(path);
  // Duplicates are judged by file name alone, without case: "C:\a\X.DLL" and "D:\b\x.dll" are one
  // entry, and the first one stays.
  for (const std::string& entry : presetupFiles_)
    if (EqualNoCaseAscii(FileNameOfPath(entry), name)) return;
  if (!Trim(path).empty()) presetupFiles_.push_back(path);
}

void TCustomInstall::SetUseLoadingProgram(bool value) {
  useLoadingProgram_ = value;
  if (value) PlaceArchive(lzcOverwrite, &mainArchive_, "");
}

std::string TCustomInstall::InstallerFolder() { return FolderOfPath(host_.Program().path); }

std::string TCustomInstall::MainArchivePath() {
  if (switches_.Has(Switch::SelfExtract)) {
    const std::string name = Trim(switches_.Text(Switch::SelfExtract));
    if (name.empty()) throw IEInstall(messages::kSelfExtractorNameMissing);
    // A drive path ("C:...") or a UNC path ("\\server...") is used as it is; any other name is
    // joined to the loader folder: "setup.exe" with loader "C:\Temp\qv1" gives
    // "C:\Temp\qv1\setup.exe".
    const bool absolute = name.size() > 1 && (name[1] == ':' || (name[0] == '\\' && name[1] == '\\'));
    return absolute ? name : AddTrailingBackslash(loaderFolder_) + name;
  }
  // Without the self-extract switch the main archive is "files.1" in the loader folder.
  return AddTrailingBackslash(loaderFolder_) + "files.1";
}

void TCustomInstall::AddUnfinished(const std::string& entry, int kind) { AddUnfinishedEntry(entry, kind); }

// ---- the start ---------------------------------------------------------------------------

void TCustomInstall::Loaded() { TFileContainer::Loaded(); }

void TCustomInstall::ParseCommandLineOnce() {
  if (parsed_) return;
  switches_ = ParseCommandLine(host_.CommandLine());
  parsed_ = true;
  // The folder comes from the switch text without a trailing backslash, else from the installer
  // program's own folder.
  loaderFolder_ = switches_.Has(Switch::LoaderFolder) ? RemoveTrailingBackslash(switches_.Text(Switch::LoaderFolder))
                                                      : InstallerFolder();
}

void TCustomInstall::ChooseInstallType() {
  const TInstallTypeSet types = InstallTypes();
  // itDefault is preferred, then itCompact, then itFull when neither is in the set.
  SetChosenInstallType(types.Contains(itDefault) ? itDefault : types.Contains(itCompact) ? itCompact : itFull);
}

void TCustomInstall::StartMode() {
  try {
    ParseCommandLineOnce();
    if (switches_.Has(Switch::Debug) && Trim(switches_.Text(Switch::LoaderFolder)).empty())
      throw IEInstall(messages::kBuildDirectoryMissing);
    // The record is only looked up here, so a start that fails never creates one.
    FindInstallRecord(false);
    if (HasLocalArchive()) localArchive_ = LocalArchivePath;
    if (!host_.HasMainForm() && RunAutomatic) throw IEInstall(messages::kMainFormUndefined);
    ChooseInstallType();
  } catch (const std::exception& e) {
    // A start that can't even be read ends after its message.
    HandleRunError(e);
    // Only errors from reading the start end here; a mode below raises into its own handling.
    host_.Terminate(exitCode_ = 1);
    return;
  }
  // Only the first matching mode runs; the others, and the form hook, are skipped.
  if (switches_.Has(Switch::Build)) return BuildFromInfFile();
  if (switches_.Has(Switch::Floppies)) return TransferToFloppies("a:");
  if (switches_.Has(Switch::AfterReboot)) return FinishUnfinished();
  if (host_.HasMainForm()) {
    // The old handler is kept so MainFormActivate can call it and the destructor can put it back.
    oldActivate_ = host_.SetMainFormActivate([this] { MainFormActivate(); });
    activateHooked_ = true;
    if (hideMainForm_) host_.MoveMainFormOffScreen();
  }
}

void TCustomInstall::MainFormActivate() {
  // started_ makes later activations pass straight on; the old handler runs before the run starts.
  if (started_) return;
  if (oldActivate_) oldActivate_();
  started_ = true;
  if (autoMaximize_) host_.MaximizeMainForm();
  if (!RunAutomatic) return;
  // The form gets its own handler back when the driver ends: replacing the
  // handler now would free the one that is running.
  RunGuarded();
}

void TCustomInstall::RunGuarded() {
  try {
    Run();
  } catch (const std::exception& e) {
    HandleRunError(e);
  }
}

void TCustomInstall::Run() {
  // Every per-run value is reset, so a second Run on the same driver starts clean.
  aborted_ = false;
  startTime_ = host_.Now();
  Kit().retryFiles.Clear();
  unfinishedCount_ = 0;
  cleanupBatch_.clear();
  startBatch_ = false;
  running_ = true;
  Kit().run = {};
  Kit().raiseRegistrationErrors = false;
  ParseCommandLineOnce();
  // A run through the loading program needs the loader folder switch, both to find archives and to
  // resume.
  if (useLoadingProgram_ && !switches_.Has(Switch::LoaderFolder)) throw IEInstall(messages::kLoadingProgramPathMissing);
  journal_.reset();
  Kit().archive->Abort = false;
  // A second run of this installation while one is alive would take the
  // first one's note for a killed run's and take back its files: it ends
  // here, its own unpacked folder removed, the record left to the first.
  if (!host_.LockRun(Information.ProductName)) {
    running_ = false;
    exitCode_ = 1;
    host_.ShowError(TranslateText(messages::kOtherRunAlive));
    WriteCleanupBatch();
    ShutDownInstaller();
    return;
  }
  // The order matters: the record is created first, the earlier run's note is undone before this
  // run writes its own, and the old unfinished list is cleared before the tree adds new entries.
  FindInstallRecord(true);
  UndoEarlierRun();
  ClearUnfinishedList(host_.Registry(), Kit().installRecordKey);
  // A self-extracting main archive is read from the offset that its tail gives.
  if (switches_.Has(Switch::SelfExtract)) UseMainArchiveOffset();
  ReadArchiveInfo();
  if (OnAfterInitialized) OnAfterInitialized(*this);
  for (int code : {call::kRunStarted, call::kRunStep1, call::kRunStep2, call::kShowWelcome, call::kShowLicense,
                   call::kShowReadme, call::kBeforeInstall})
    Broadcast(this, code, nullptr);
  try {
    InstallTreeAndPasses();
  } catch (...) {
    // The handler learns of the failure through the abort flag before the error goes on to
    // HandleRunError.
    if (OnAfterInstallObjects) OnAfterInstallObjects(*this, Kit().archive->Abort);
    throw;
  }
  if (OnAfterInstallObjects) OnAfterInstallObjects(*this, Kit().archive->Abort);
  // A window's error may have ended this run already (the application's
  // handler runs inside the copy's message loop): it has one ending only.
  if (aborted_) {
    UndoThisRun();
    return;
  }
  // The note is dropped only after a whole run, so a kill at any earlier point leaves it for the
  // next start.
  DropRunJournal(host_.Registry(), Kit().installRecordKey);
  journal_.reset();
  // The resume is registered before the reboot question, so it stays even if the machine is
  // restarted some other way.
  if (unfinishedCount_ > 0 || RebootFlag) RegisterRebootResume();
  const bool rebootWanted = RebootFlag;
  if (RebootFlag) {
    Broadcast(this, call::kRebootNeeded, nullptr);
    // RebootFlag may be cleared by a broadcast receiver, by the user's answer, or by
    // OnBeforeReboot; any one of them skips the restart.
    if (RebootFlag && !host_.ConfirmReboot()) RebootFlag = false;
    if (RebootFlag && OnBeforeReboot) OnBeforeReboot(*this, RebootFlag);
  }
  if (RebootFlag) {
    SaveLanguage();
    RebootWindows();
    running_ = false;
    host_.Terminate(exitCode_);
    return;
  }
  // A declined restart still ends here, without the good-install notice, keeping the record and
  // resume for the next start.
  if (rebootWanted) {
    running_ = false;
    host_.Terminate(exitCode_);
    return;
  }
  NotifyGoodInstall();
  // Files that wait for the restart need the record and the installer's
  // folder for the resume: neither goes now.
  if (unfinishedCount_ == 0) {
    WriteCleanupBatch();
    RemoveInstallRecords();
  }
  if (RunAutomatic) ShutDownInstaller();
  RunAfterInstallFiles();
  running_ = false;
}

void TCustomInstall::InstallTreeAndPasses() {
  if (aborted_) return;
  // The note is taken before Process, so it lists only what is missing before anything is made.
  NoteThisRun();
  TFileContainer::Process();
  // A cancel on the copy form after the last block has nothing left to
  // stop: it still ends the run as cancelled.
  if (Kit().run.stopped) throw EAIUserAbort();
  // Each pass processes the containers whose RegisteredType equals the number. The passes run in
  // this listed order, not in numeric order: 4000 comes after 8000.
  RunPass(2750, "Installing ODBC drivers...");
  RunPass(2875, "Installing ODBC sources...");
  RunPass(3000, "Installing Borland Database Engine aliases...");
  RunPass(7000, "Installing shell links...");
  RunPass(8000, "Installing shell links...");
  RunPass(4000, "Installing INI files...");
  RunPass(8500, "Installing registry keys...");
  RunPass(8700, "");
}

void TCustomInstall::UseMainArchiveOffset() {
  const archive::SelfExtractTail tail = ReadSelfExtractTail(host_.Files(), MainArchivePath());
  Kit().archive->Offset = tail.main_first;
}

void TCustomInstall::RunPass(int pass, const std::string& text) {
  bool pushed = false;
  // The status text is pushed only for a pass that has a matching container and non-blank text,
  // and it is popped on every exit, including a throw.
  auto pop = OnScopeExit([&] {
    if (pushed) EndStatusText();
  });
  TInstallContainerList& list = Kit().containers;
  for (int i = 0; i < list.Count(); ++i) {
    TInstallContainer* container = list.Item(i);
    if (container == this || container->RegisteredType() != pass) continue;
    if (!pushed && !Trim(text).empty()) {
      SendStatusText(TranslateText(text));
      pushed = true;
    }
    container->Process();
  }
}

void TCustomInstall::ReadArchiveInfo() {
  // The archive info is read once per driver, however many runs or passes ask for it.
  if (archiveInfoRead_) return;
  archiveInfoRead_ = true;
  if (OnBeforeReadArchiveInfo) OnBeforeReadArchiveInfo(*this);
  Broadcast(this, call::kArchiveInfoReading, nullptr);
  {
    host_.SetBusy(true);
    SendStatusText(TranslateText(messages::kReadingFileInformation));
    // The busy state and the status text are restored even when the read throws.
    auto restore = OnScopeExit([this] {
      EndStatusText();
      host_.SetBusy(false);
    });
    TFileContainer::ReadArchiveInfo();
    // A web distribution's archives sit on the server: their sizes, dates
    // and versions come from the list published beside them.
    if (distributeType_ != dtTraditional) {
      NetInstallLocation* location = GetNetLocation(*this);
      // A net distribution without a location raises, naming this component.
      if (!location) throw IEFileRel_NoNetLocation(messages::kNoNetLocation, {Name()});
      ReadRemoteFileList(*location);
    }
  }
  if (OnAfterReadArchiveInfo) OnAfterReadArchiveInfo(*this);
  Broadcast(this, call::kArchiveInfoRead, nullptr);
}

void TCustomInstall::NotifyGoodInstall() {
  if (OnBeforeNotifyGoodInstall) OnBeforeNotifyGoodInstall(*this);
  Broadcast(this, call::kGoodInstall, nullptr);
  Broadcast(this, call::kAfterGoodInstall, nullptr);
  if (OnAfterNotifyGoodInstall) OnAfterNotifyGoodInstall(*this);
}

void TCustomInstall::NotifyBadInstall() {
  if (OnBeforeNotifyBadInstall) OnBeforeNotifyBadInstall(*this);
  Broadcast(this, call::kBadInstall, nullptr);
  Broadcast(this, call::kAfterBadInstall, nullptr);
  if (OnAfterNotifyBadInstall) OnAfterNotifyBadInstall(*this);
}

void TCustomInstall::RunAfterInstallFiles() {
  TCustomInstallFileList& files = Kit().installFiles;
  for (int i = 0; i < files.Count(); ++i) {
    TCustomInstallFile* file = files.Item(i);
    if (!file->RunAfterInstall) continue;
    // OnBeforeRunFile may clear defaultAction to stop the program from being started.
    bool defaultAction = true;
    const std::string path = file->FullDestPath();
    if (OnBeforeRunFile) OnBeforeRunFile(*this, path, defaultAction);
    if (defaultAction) host_.StartProgram(path);
  }
}

void TCustomInstall::ShutDownInstaller() {
  bool quit = true;
  if (OnBeforeShutdown) OnBeforeShutdown(*this, quit);
  // OnBeforeShutdown may keep the installer open by clearing quit.
  if (quit) host_.Terminate(exitCode_);
}

bool TCustomInstall::ConfirmCancel() {
  bool quit = true;
  if (OnUserAbort) OnUserAbort(*this, quit);
  return quit;
}

void TCustomInstall::UndoEarlierRun() {
  RecordRegistry& registry = host_.Registry();
  // A note still in the record means an earlier run never reached its end, so its creations are
  // taken back first.
  if (std::optional<RunJournal> earlier = LoadRunJournal(registry, Kit().installRecordKey)) {
    UndoRun(*earlier, host_.Files(), registry);
    // What the loader unpacked for it, unless this run started from there.
    const std::string& unpacked = earlier->unpackFolder;
    // Only the files directly in the folder are removed, then the folder if it is empty; a folder
    // equal to this program's own folder stays.
    if (!unpacked.empty() && !EqualNoCaseAscii(unpacked, RemoveTrailingBackslash(InstallerFolder()))) {
      FileSystem& files = host_.Files();
      for (const std::string& name : files.Entries(unpacked, "*")) files.Remove(AddTrailingBackslash(unpacked) + name);
      files.RemoveEmptyFolder(unpacked);
    }
    DropRunJournal(registry, Kit().installRecordKey);
  }
}

void TCustomInstall::NoteThisRun() {
  std::vector<std::string> files, folders, keys;
  // The product's uninstall key is always a candidate, whatever the containers list.
  keys.push_back(std::string(kUninstallKeyBase) + Information.ProductName);
  TInstallContainerList& list = Kit().containers;
  for (int i = 0; i < list.Count(); ++i) {
    Creations found;
    try {
      list.Item(i)->ListCreations(found);
    } catch (const std::exception&) {
      // Its candidates are left out of the note, so nothing of it is ever undone.
      continue;  // an object that can't say where it goes makes nothing either
    }
    files.insert(files.end(), found.files.begin(), found.files.end());
    folders.insert(folders.end(), found.folders.begin(), found.folders.end());
    keys.insert(keys.end(), found.keys.begin(), found.keys.end());
  }
  journal_ = NoteMissing(files, folders, keys, host_.Files(), host_.Registry());
  journal_->unpackFolder = OwnUnpackFolder(host_.Program().path, host_.TempFolder());
  // The note is saved into the record before the tree runs, so that it survives a kill.
  SaveRunJournal(host_.Registry(), Kit().installRecordKey, *journal_);
}

void TCustomInstall::UndoThisRun() {
  // Without a note (the run failed before NoteThisRun) nothing is undone.
  if (!journal_) return;
  UndoRun(*journal_, host_.Files(), host_.Registry());
}

void TCustomInstall::CleanUpAfterBadRun() {
  UndoThisRun();
  DropRunJournal(host_.Registry(), Kit().installRecordKey);
  // The note is dropped before the resume, so the restart never undoes what the run already
  // installed.
  if (unfinishedCount_ > 0) {
    // Files already wait for the restart: their record and resume must stay.
    RegisterRebootResume();
    return;
  }
  WriteCleanupBatch();
  RemoveInstallRecords();
}

void TCustomInstall::HandleRunError(const std::exception& error) noexcept {
  try {
    // A second report for a run that has already ended only takes back what the engine wrote since
    // then.
    if (aborted_ && !running_) {
      // This run's end was handled already, from a window inside the
      // copy; what the engine wrote until it stopped goes too.
      UndoThisRun();
      return;
    }
    // Outside a run (a start or a resume read) only the message is shown, with exit code 1.
    if (!running_) {
      host_.ShowError(UserText(error));
      exitCode_ = 1;
      return;
    }
    running_ = false;
    aborted_ = true;
    // Reached from a window while the engine copies: it stops at its next
    // block, and the tree at its next file.
    CancelRun();
    const bool cancelled = dynamic_cast<const EAIUserAbort*>(&error) != nullptr;
    // A user cancel ends with 2 and shows no message; any other error ends with 1 after its text.
    exitCode_ = cancelled ? 2 : 1;
    // The cause first, then the failure page: the user reads why before "Terminar".
    if (!cancelled) host_.ShowError(UserText(error));
    NotifyBadInstall();
    CleanUpAfterBadRun();
    // A cancelled run that is not automatic leaves the installer open on its failure page.
    if (RunAutomatic || !cancelled) ShutDownInstaller();
  } catch (...) {
    // Nothing escapes this function; an automatic run still ends, with exit code 1 when none was
    // set.
    if (RunAutomatic) host_.Terminate(exitCode_ ? exitCode_ : 1);
  }
}

std::string TCustomInstall::UserText(const std::exception& error) {
  // The translated exceptions are Portuguese already; the archive's and the
  // network's carry their English text, translated here when listed.
  if (dynamic_cast<const IException*>(&error)) return error.what();
  return TranslateMessage(error.what());
}

// ---- the install record ----------------------------------------------------------------------

void TCustomInstall::FindInstallRecord(bool create) {
  const std::string selfExtract =
      switches_.Has(Switch::SelfExtract) ? AddTrailingBackslash(loaderFolder_) + switches_.Text(Switch::SelfExtract) : "";
  Kit().installRecordKey =
      installer::FindInstallRecord(host_.Registry(), host_.Program(), create, startTime_, selfExtract);
}

void TCustomInstall::RemoveInstallRecords() {
  installer::RemoveInstallRecords(host_.Registry(), host_.Files(), Kit().installRecordKey);
  Kit().installRecordKey.clear();
}

void TCustomInstall::AddUnfinishedEntry(const std::string& name, int kind) {
  installer::AddUnfinishedEntry(host_.Registry(), Kit().installRecordKey, name, kind);
  // The count decides at the end whether the run keeps its record and registers a resume.
  ++unfinishedCount_;
}

void TCustomInstall::RegisterRebootResume() {
  const bool selfExtract = switches_.Has(Switch::SelfExtract);
  // Without -e the resume needs the folder that holds setup.1 and files.1:
  // the loader folder itself.
  const std::string command = ResumeCommand(host_.Program().path, selfExtract, selfExtract ? MainArchivePath() : "",
                                            loaderFolder_, switches_.Has(Switch::Cleanup));
  // A resume that can't be registered raises, so the files waiting for the restart are never left
  // without one.
  if (!RegisterRunOnce(host_.Registry(), command)) throw IEInstall(messages::kCannotRegisterRunOnce);
}

void TCustomInstall::FinishUnfinished() {
  running_ = true;
  try {
    FindInstallRecord(false);
    if (Translator* translator = Translator::Global())
      translator->SetTranslateIntoLanguage(static_cast<TQvrlLanguage>(LoadLanguage()));
    const std::vector<std::string> lines = ReadUnfinishedList(host_.Registry(), Kit().installRecordKey);
    // The list is cleared after it is read; entries that are still waiting are added back below,
    // so no entry is lost.
    ClearUnfinishedList(host_.Registry(), Kit().installRecordKey);
    std::vector<std::string> notInPlace;
    for (const std::string& line : lines) {
      const UnfinishedEntry entry = ParseUnfinishedEntry(line);
      // A component's waiting file that can't take its place yet is kept back, and its component
      // is not finished.
      if (entry.kind == UnfinishedEntry::kFinishComponent && !WaitingFileInPlace(entry.name)) {
        notInPlace.push_back(entry.name);
        continue;
      }
      if (entry.kind == UnfinishedEntry::kFinishComponent) {
        TInstallContainerList& list = Kit().containers;
        for (int i = 0; i < list.Count(); ++i)
          if (EqualNoCaseAscii(list.Item(i)->Name(), entry.name)) list.Item(i)->FinishUnfinished();
      } else if (entry.kind == UnfinishedEntry::kDeleteFile) {
        host_.Files().Remove(entry.name);
      }
    }
    if (!notInPlace.empty()) {
      // Not a good install: the user is told which file still waits, and
      // the record and the resume stay for a later restart to finish.
      for (const std::string& name : notInPlace) AddUnfinishedEntry(name, UnfinishedEntry::kFinishComponent);
      RegisterRebootResume();
      running_ = false;
      exitCode_ = 1;
      for (const std::string& name : notInPlace) host_.ShowError(WaitingFileText(name));
      if (RunAutomatic) ShutDownInstaller();
      return;
    }
    NotifyGoodInstall();
    WriteCleanupBatch();
    RemoveInstallRecords();
    if (RunAutomatic) ShutDownInstaller();
    RunAfterInstallFiles();
    running_ = false;
  } catch (const std::exception& e) {
    HandleRunError(e);
  }
}

bool TCustomInstall::WaitingFileInPlace(const std::string& component) {
  RecordRegistry& registry = host_.Registry();
  const std::string key = Kit().installRecordKey + "\\" + component;
  const std::optional<std::string> waiting = registry.ReadString(key, kWaitingValue);
  const std::optional<std::string> destination = registry.ReadString(key, kWaitingDestinationValue);
  // A file with no waiting values, or one already gone, counts as in place.
  if (!waiting || !destination || !host_.Files().Exists(*waiting)) return true;
  // The restart did not move it (a failed rename, or the old file still
  // held): it takes its place now when the old file is free.
  return host_.Files().Replace(*waiting, *destination);
}

std::string TCustomInstall::WaitingFileText(const std::string& component) {
  RecordRegistry& registry = host_.Registry();
  const std::string key = Kit().installRecordKey + "\\" + component;
  // A missing value is replaced by the component's name in the message.
  return Format(TranslateText(messages::kWaitingFileNotInPlace),
                {registry.ReadString(key, kWaitingValue).value_or(component),
                 registry.ReadString(key, kWaitingDestinationValue).value_or(component)});
}

void TCustomInstall::SaveLanguage() {
  Translator* translator = Translator::Global();
  // Without a translator or a record nothing is saved, so LoadLanguage falls back to the current
  // language.
  if (translator && !Kit().installRecordKey.empty())
    host_.Registry().WriteInteger(Kit().installRecordKey, "Language", translator->TranslateIntoLanguage());
}

int TCustomInstall::LoadLanguage() {
  Translator* translator = Translator::Global();
  const int current = translator ? translator->TranslateIntoLanguage() : qlUser;
  if (Kit().installRecordKey.empty()) return current;
  return host_.Registry().ReadInteger(Kit().installRecordKey, "Language").value_or(current);
}

void TCustomInstall::RebootWindows() {
  if (host_.RestartWindows(host_.WindowsVersionKind())) return;
  if (OnFailedReboot)
    OnFailedReboot(*this);
  else
    host_.ShowMessage(TranslateText(messages::kCouldNotReboot));
}

void TCustomInstall::WriteCleanupBatch() {
  // The batch is made only for a loader run with the cleanup switch, outside debug and design.
  if (!useLoadingProgram_ || switches_.Has(Switch::Debug) || !switches_.Has(Switch::Cleanup) || IsDesigning(*this))
    return;
  bool go = true;
  if (OnBeforeCleanup) OnBeforeCleanup(*this, go);
  if (!go) return;
  FileSystem& files = host_.Files();
  for (const std::string& entry : presetupFiles_)
    files.Remove(AddTrailingBackslash(InstallerFolder()) + FileNameOfPath(entry));
  const std::string batch = ChangeFileExtension(host_.NewTempFileName("bat"), ".bat");
  std::string text;
  for (const std::string& line :
       CleanupBatchLines(host_.Program().path, host_.TempFolder(), batch, host_.WindowsVersionKind()))
    text += line + "\r\n";
  auto out = files.Create(batch);
  // A batch that can't be written whole is never started.
  if (!out || out->Write(text.data(), text.size()) != text.size()) return;
  cleanupBatch_ = batch;
  startBatch_ = true;
}

// ---- the build and the floppies ------------------------------------------------------------------

void TCustomInstall::BuildFromInfFile() {
  exitCode_ = 0;
  std::string buildFolder;
  try {
    const std::string inf = AddTrailingBackslash(InstallerFolder()) + "BUILD.INF";
    auto file = host_.Files().OpenRead(inf);
    if (!file) throw IEInstall(messages::kNeedBuildInf);
    // At most 64 KiB is read; only the first line counts, so "D:\Out\" followed by more lines
    // gives the build folder "D:\Out".
    std::string text(static_cast<std::size_t>(std::max<std::int64_t>(0, std::min<std::int64_t>(file->Size(), 65536))),
                     '\0');
    text.resize(file->Read(text.data(), text.size()));
    const std::string first = Trim(text.substr(0, text.find_first_of("\r\n")));
    if (first.empty()) throw IEInstall(messages::kOneLineInBuildInf);
    buildFolder = RemoveTrailingBackslash(first);
    BuildSetupFiles(host_.Program().path, buildFolder, true);
  } catch (const std::exception& e) {
    // A build that failed leaves no distribution file that looks whole.
    if (!buildFolder.empty())
      for (const char* name : {"setup.exe", "setup.1", "files.1"})
        host_.Files().Remove(AddTrailingBackslash(buildFolder) + name);
    host_.ShowMessage(e.what());
    exitCode_ = 1;
  }
  host_.Terminate(exitCode_);
}

void TCustomInstall::BuildSetupFiles(const std::string& exeName, const std::string& buildFolder,
                                     bool makeSelfExtracting) {
  // A self-extracting build needs the loading program, and the presetup count is limited to
  // kMaxPresetupFiles.
  if (makeSelfExtracting && !useLoadingProgram_) throw IEInstall(messages::kStandAloneNeedsLoader);
  if (static_cast<int>(presetupFiles_.size()) > kMaxPresetupFiles)
    throw IEInstall(messages::kTooManyPresetupFiles, {static_cast<int>(presetupFiles_.size())});
  CopyLoaderProgram(buildFolder, exeName);
  {
    // The main archive becomes the build's files.1 for the pass, and is
    // given back also after an error.
    const ArchiveSettings saved = SaveArchiveSettings();
    // The saved settings are given back when the block ends, even after a throw from Compress.
    auto restore = OnScopeExit([this, saved] { RestoreArchiveSettings(saved); });
    PlaceArchive(lzcOverwrite, nullptr, AddTrailingBackslash(buildFolder) + "files.1");
    Compress(BuildOptions(distributeType_));
    // A non-traditional build also publishes its file list beside the archives.
    if (distributeType_ != dtTraditional) WriteFileList();
  }
  if (makeSelfExtracting) {
    const std::string folder = AddTrailingBackslash(buildFolder);
    JoinSelfExtracting(host_.Files(), folder + "setup.exe", folder + "setup.1", folder + "files.1");
  }
}

void TCustomInstall::CopyLoaderProgram(const std::string& buildFolder, const std::string& exeName) {
  FileSystem& files = host_.Files();
  const std::string folder = AddTrailingBackslash(buildFolder);
  if (!useLoadingProgram_) {
    // Without a loading program, setup.exe is not made: the installer itself is copied into the
    // build folder under its own name.
    files.ForceDirectories(RemoveTrailingBackslash(buildFolder));
    const std::string target = folder + FileNameOfPath(exeName);
    if (!CopyWholeFile(files, exeName, target))
      throw IEInstall(messages::kCannotCopyInstallApplication, {exeName, target});
    return;
  }
  try {
    CreateSetupArchive(buildFolder, exeName);
  } catch (const EqcDiskFull&) {
    // A full disk is reported with the driver's own message.
    throw IEInstall(messages::kDiskTooFullOrCorrupt);
  }
  const std::string loader = AddTrailingBackslash(host_.KitFolder()) + kLoaderProgramName;
  if (!files.Exists(loader)) throw IEInstall(messages::kLoaderProgramNotFound, {loader});
  if (!CopyWholeFile(files, loader, folder + "setup.exe"))
    throw IEInstall(messages::kCannotCopyLoadingProgram, {loader, folder + "setup.exe"});
}

void TCustomInstall::CreateSetupArchive(const std::string& buildFolder, const std::string& exeName) {
  if (Trim(exeName).empty()) throw IEInstall(messages::kExecutableBlank);
  if (!host_.Files().Exists(exeName)) throw IEInstall(messages::kCannotFindExecutable, {exeName});
  const std::string archivePath = AddTrailingBackslash(buildFolder) + "setup.1";
  // Each file is packed into setup.1: the executable overwrites its entry, and a presetup file is
  // only added.
  auto pack = [&](const std::string& path, TlzhCommand command) {
    TCustomInstallFile file(nullptr);
    file.FileName = FileNameOfPath(path);
    file.IncludeFromDir = FolderOfPath(path);
    file.AddToArchive = command;
    file.SetArchiveFile(archivePath);
    file.CompressFile();
  };
  pack(exeName, lzcOverwrite);
  for (const std::string& entry : presetupFiles_) pack(entry, lzcOnlyAdd);
}

void TCustomInstall::WriteFileList() {
  const std::string folder = FolderOfPath(GetArchivePath()) + "\\" + GetNetArchivePath(*this);
  FileSystem& files = host_.Files();
  files.ForceDirectories(folder);
  std::vector<FileListRecord> records;
  std::vector<std::string> sources;
  TCustomInstallFileList& list = Kit().installFiles;
  for (int i = 0; i < list.Count(); ++i) {
    TCustomInstallFile* file = list.Item(i);
    if (file->CompressMarker != 2) continue;
    records.push_back({file->Size, file->Date, file->Name(), file->Version});
    sources.push_back(file->SourcePath());
  }
  const auto bytes = EncodeFileList(records, [&](const FileListRecord& r) {
    // The record's place in `records` gives the index of its source; the vector is not changed
    // after it is filled.
    return sources[static_cast<std::size_t>(&r - records.data())];
  });
  auto out = files.Create(folder + "\\filelist.lst");
  if (!out || out->Write(bytes.data(), bytes.size()) != bytes.size())
    throw IEInstall(messages::kCannotReadRemoteList, {folder + "\\filelist.lst"});
}

void TCustomInstall::TransferToFloppies(const std::string& drive) {
  exitCode_ = 0;
  host_.SetBusy(true);
  host_.ProcessMessages();
  TQvrlCompress& archive = *Kit().archive;
  try {
    if (!switches_.Has(Switch::SelfExtract)) throw IEInstall(messages::kTransferOnlyThroughSelfExtractor);
    const std::string loader = MainArchivePath();
    const archive::SelfExtractTail tail = ReadSelfExtractTail(host_.Files(), loader);
    SendStatusText(TranslateText(messages::kTransferringToFloppies));
    auto pop = OnScopeExit([this] { EndStatusText(); });
    FileSystem& files = host_.Files();
    const std::string target = AddTrailingBackslash(drive);
    // A copy that does not fit leaves nothing half written on the disk.
    if (CopyFileRange(files, loader, 0, tail.loader_first, target + "setup.exe") != tail.loader_first) {
      files.Remove(target + "setup.exe");
      throw IEInstall(messages::kCannotCreateSetupExeOnA);
    }
    // The tail's offsets are inclusive: first 20000 and last 29999 make 10000 bytes.
    const std::int64_t loaderSize = std::int64_t{tail.loader_last} - tail.loader_first + 1;
    if (CopyFileRange(files, loader, tail.loader_first, loaderSize, target + "setup.1",
                      [this] { host_.ProcessMessages(); }) != loaderSize) {
      files.Remove(target + "setup.1");
      throw IEInstall(messages::kCannotCreateSetup1OnA);
    }
    if (tail.HasMain()) {
      // Each new disk waits for the user; a Cancel raises an abort, which ends the transfer with
      // exit code 1.
      archive.OnNewDisk = [this](TQvrlCompress&, int disk, std::string&) {
        host_.SetBusy(false);
        if (!host_.ConfirmOkCancel(Format(TranslateText(messages::kPleaseInsertDisk), {disk})))
          throw IEInstall(messages::kAbortedByUser);
        host_.SetBusy(true);
      };
      archive.OnStatus = [this](TQvrlCompress&, TlzhFileStats&) { host_.ProcessMessages(); };
      // The handlers that hold `this` are cleared when the block ends, even after a throw.
      auto clear = OnScopeExit([&archive] {
        archive.OnNewDisk = nullptr;
        archive.OnStatus = nullptr;
      });
      archive.Offset = tail.main_first;
      archive.SetCompressedFile(loader);
      archive.CopyToDisks(target, "files.1");
    }
  } catch (const std::exception& e) {
    // The error's text is shown without the busy state, then the transfer ends with code 1.
    host_.SetBusy(false);
    host_.ShowMessage(e.what());
    exitCode_ = 1;
  }
  host_.SetBusy(false);
  host_.ProcessMessages();
  host_.Terminate(exitCode_);
}

}  // namespace velk::installer
