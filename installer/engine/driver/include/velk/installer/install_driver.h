#pragma once
// TCustomInstall: the one driver of an installation. It is the root of the
// install tree (a file container), reads the command line once the form is
// whole, picks the mode of this start and runs the installation in a fixed
// order of broadcasts and passes. What it needs of Windows and of the
// program around it comes through DriverHost, so the rules run natively.
//
// Modes of a start (decided by StartMode, after the form has loaded):
//
//   -b ──> BuildFromInfFile ──> ends
//   -f ──> TransferToFloppies ──> ends
//   -r ──> FinishUnfinished (at once, never waits for the form) ──> ends
//   otherwise ──> waits for the main form's first activation ──> Run
//
// States of a run:
//
//   idle ──Run──> running ──good──> good end: NotifyGoodInstall, cleanup
//                    │                batch, record removed, shut down,
//                    │                files started after the install
//                    ├──reboot──> resume registered, record kept, Windows
//                    │            restarted (or the run ends at once)
//                    └──error──> HandleRunError: aborted, bad notification;
//                                a cancel ends quietly, any other error is
//                                shown; both clean up (record removed,
//                                cleanup batch) unless files wait for the
//                                restart, which keeps the record and the
//                                resume; then the installer shuts down
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "velk/installer/command_line.h"
#include "velk/installer/file_container.h"
#include "velk/installer/install_record.h"
#include "velk/installer/run_journal.h"

namespace velk::installer {

enum TDistributeType { dtTraditional, dtWeb, dtTraditionalNet };

struct TInstallInformation {
  std::string CompanyName = "My Company";
  std::string ProductName = "My product";
  std::string Version = "1.0";
};

struct TBuildInfo {
  bool AddUninstallOnCreate = true;
  std::string AppName, AppURL;
  std::string BuildDirectory = "c:\\build";
  std::string CredentialsFile;
  std::string OCXName = "qwsetup";
  std::string PrivateKeyFile;
  bool SignCode = false;
  std::string URLPath;
};

inline constexpr char kLoaderProgramName[] = "QuorvelLoadProgram.exe";
inline constexpr int kMaxPresetupFiles = 49;  // the loader takes 50 entries, the installer one of them

// What the driver needs of the machine and of the program around it.
class DriverHost {
 public:
  virtual ~DriverHost() = default;
  virtual std::string CommandLine() = 0;  // the whole text, the program first
  virtual ProgramFile Program() = 0;      // the installer's own file
  virtual RecordRegistry& Registry() = 0;
  virtual FileSystem& Files() = 0;
  virtual double Now() = 0;  // days since 1899-12-30
  virtual std::string TempFolder() = 0;
  // A new, unused file name in the temporary folder (the file not kept).
  virtual std::string NewTempFileName(const std::string& prefix) = 0;
  virtual int WindowsVersionKind() = 0;  // 1 Windows 95/98, 2 NT, 3 NT 3.5x
  // The kit folder (raises when it can't be found).
  virtual std::string KitFolder() = 0;

  // The main form (none: HasMainForm false).
  virtual bool HasMainForm() = 0;
  // Sets the form's activation handler; returns the one in place before.
  virtual std::function<void()> SetMainFormActivate(std::function<void()> handler) = 0;
  virtual void MaximizeMainForm() = 0;
  virtual void MoveMainFormOffScreen() = 0;
  virtual void SetBusy(bool busy) = 0;
  virtual void ProcessMessages() = 0;

  virtual void ShowError(const std::string& text) = 0;    // the standard error box
  virtual void ShowMessage(const std::string& text) = 0;  // a plain box
  virtual bool ConfirmOkCancel(const std::string& text) = 0;
  // Stands in for the reboot page: whether Windows is restarted now.
  virtual bool ConfirmReboot() = 0;
  // Ends the program once the current work returns (objects still freed).
  virtual void Terminate(int exitCode) = 0;
  virtual bool StartProgram(const std::string& path) = 0;  // shown, not waited for
  // Restarts Windows as the version kind allows; false when it could not.
  virtual bool RestartWindows(int versionKind) = 0;
  virtual void StartHiddenBatch(const std::string& path) = 0;
  // Takes, for the rest of the process, the lock that one run of the named
  // installation holds; false while another live process holds it.
  virtual bool LockRun(const std::string& name) = 0;
};

class TCustomInstall : public TFileContainer, public InstallDriver {
 public:
  using InstallEvent = std::function<void(TCustomInstall& install)>;
  using InstallFlagEvent = std::function<void(TCustomInstall& install, bool& flag)>;
  using RunFileEvent = std::function<void(TCustomInstall& install, const std::string& fileToRun, bool& defaultAction)>;

  static constexpr const char* kClassName = "TCustomInstall";
  // A second driver in one process raises IEInstall.
  TCustomInstall(TConfiguration* owner, DriverHost& host);
  ~TCustomInstall() override;
  const char* ClassName() const override { return kClassName; }
  bool OwnsPathSpecifier() const override { return false; }

  // ---- properties ----
  bool AutoMaximizeWindow() const { return autoMaximize_; }
  void SetAutoMaximizeWindow(bool value);
  bool HideMainForm() const { return hideMainForm_; }
  void SetHideMainForm(bool value);
  TDistributeType GetDistributeType() const { return distributeType_; }
  // Design time only; other than dtTraditional only with a net location.
  void SetDistributeType(TDistributeType type);
  void SetNetLocation(NetInstallLocation* location);
  const std::vector<std::string>& PresetupFiles() const { return presetupFiles_; }
  // Lines blank after trimming are dropped.
  void SetPresetupFiles(const std::vector<std::string>& lines);
  // Adds the path unless an entry has the same file name (letter case aside).
  void AddPresetupFile(const std::string& path);
  bool UseLoadingProgram() const { return useLoadingProgram_; }
  void SetUseLoadingProgram(bool value);
  TBuildInfo BuildInfo;
  TInstallInformation Information;
  bool RebootFlag = false;
  bool RunAutomatic = true;

  InstallEvent OnAfterInitialized, OnAfterNotifyBadInstall, OnAfterNotifyGoodInstall, OnAfterReadArchiveInfo,
      OnBeforeReadArchiveInfo, OnBeforeNotifyBadInstall, OnBeforeNotifyGoodInstall, OnFailedReboot;
  InstallFlagEvent OnBeforeReboot, OnBeforeShutdown, OnBeforeCleanup, OnUserAbort;
  RunFileEvent OnBeforeRunFile;

  // ---- state ----
  const CommandSwitches& Switches() const { return switches_; }
  const std::string& LoaderFolder() const { return loaderFolder_; }
  bool Started() const { return started_; }
  bool Aborted() const { return aborted_; }
  int UnfinishedCount() const { return unfinishedCount_; }
  const std::string& CleanupBatchFile() const { return cleanupBatch_; }
  int ExitCode() const { return exitCode_; }
  // The installer program's folder.
  std::string InstallerFolder();
  // The main archive: the self-extracting file named by -e in the loader
  // folder, else "files.1" there.
  std::string MainArchivePath();

  // ---- InstallDriver ----
  TInstallContainer& Root() override { return *this; }
  std::string ProductName() const override { return Information.ProductName; }
  bool Running() const override { return running_; }
  int DistributeType() const override { return distributeType_; }
  bool Reboot() const override { return RebootFlag; }
  void SetReboot(bool reboot) override { RebootFlag = reboot; }
  // "name;kind" (split at the last ";"); a line without one is a file to
  // delete after the restart.
  void AddUnfinished(const std::string& entry, int kind) override;
  void UninstallerRemoved() override { BuildInfo.AddUninstallOnCreate = false; }

  // ---- the start ----
  void Loaded() override;
  // Reads the command line and starts this start's mode; errors are shown
  // and end the program. Call once the form has loaded.
  void StartMode();
  void MainFormActivate();
  void Process() override { Run(); }
  // Run with every error handed to HandleRunError.
  void RunGuarded();
  void Run();
  void RunPass(int pass, const std::string& text);
  void ReadArchiveInfo() override;
  void NotifyGoodInstall();
  void NotifyBadInstall();
  void RunAfterInstallFiles();
  void ShutDownInstaller();
  bool ConfirmCancel();
  void HandleRunError(const std::exception& error) noexcept;

  // ---- the install record ----
  void FindInstallRecord(bool create);
  void RemoveInstallRecords();
  void AddUnfinishedEntry(const std::string& name, int kind);
  void RegisterRebootResume();
  void FinishUnfinished();
  void SaveLanguage();
  // The record's "Language", else the translator's current target.
  int LoadLanguage();
  void RebootWindows();
  void WriteCleanupBatch();

  // ---- the build and the floppies ----
  void BuildFromInfFile();
  void BuildSetupFiles(const std::string& exeName, const std::string& buildFolder, bool makeSelfExtracting);
  void CopyLoaderProgram(const std::string& buildFolder, const std::string& exeName);
  void CreateSetupArchive(const std::string& buildFolder, const std::string& exeName);
  void WriteFileList();
  void TransferToFloppies(const std::string& drive);

 private:
  class MainArchive : public ArchiveSpecifier {
   public:
    explicit MainArchive(TCustomInstall& install) : install_(install) {}
    Kind SpecifierKind() const override { return Kind::kMainArchiveFile; }
    void Validate(TInstallContainer&) override {}
    std::string Resolve(TInstallContainer&) override { return install_.MainArchivePath(); }

   private:
    TCustomInstall& install_;
  };

  void ParseCommandLineOnce();
  void UseMainArchiveOffset();
  void InstallTreeAndPasses();
  void CleanUpAfterBadRun();
  // Takes back what a run killed before its end made (its note in the
  // record), and notes what this run may make that is missing now.
  void UndoEarlierRun();
  void NoteThisRun();
  void UndoThisRun();
  // Whether the file a component left waiting for the restart is in its
  // place (moved now when the restart did not); the text naming it.
  bool WaitingFileInPlace(const std::string& component);
  std::string WaitingFileText(const std::string& component);
  // The text the user reads for an error: Portuguese where the translator
  // knows the message.
  std::string UserText(const std::exception& error);
  void ChooseInstallType();
  DriverHost& host_;
  MainArchive mainArchive_{*this};
  CommandSwitches switches_;
  bool parsed_ = false;
  std::string loaderFolder_;
  bool autoMaximize_ = true, hideMainForm_ = false, useLoadingProgram_ = true;
  TDistributeType distributeType_ = dtTraditional;
  std::vector<std::string> presetupFiles_;
  std::function<void()> oldActivate_;
  bool activateHooked_ = false;
  bool started_ = false, running_ = false, aborted_ = false, archiveInfoRead_ = false;
  int unfinishedCount_ = 0;
  std::string cleanupBatch_;
  bool startBatch_ = false;
  double startTime_ = 0;
  int exitCode_ = 0;
  std::string localArchive_;
  std::optional<RunJournal> journal_;
};

class TInstall : public TCustomInstall {
 public:
  static constexpr const char* kClassName = "TInstall";
  using TCustomInstall::TCustomInstall;
  const char* ClassName() const override { return kClassName; }
};

}  // namespace velk::installer
