/*
 * Fakes and helpers from which the install-tree tests build their trees. TestRoot is the top
 * container and the install driver at once, and it keeps what the tree reports to the driver.
 * Probes sit in containers, count their installs and log each broadcast through DescribeCall; a
 * Receiver is a probe its container does not install. BackslashFiles, FakeRegistry and FakeMachine
 * take the place of the file system, the machine's registry and the Windows calls. Each keeps its
 * requests in public fields that tests read, and takes its answers from fields that tests set. The
 * specifier fakes resolve to fixed folders, and MakeContainer wires a container the way
 * configurations do.
 */
#pragma once
// Test tools for the install tree: a root that offers the driver's
// interface, install objects of any registered type that count their
// installs and log what they hear, and fake path specifiers.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "velk/installer/configuration.h"
#include "velk/installer/file_container.h"
#include "velk/installer/file_related.h"
#include "velk/installer/install_container.h"
#include "velk/installer/install_file.h"
#include "velk/installer/archive_files.h"
#include "velk/installer/kit_registries.h"

namespace velk::installer::testing {

// The tree's root in place of the install driver: a file container that
// registers itself as the driver while it lives.
class TestRoot : public TFileContainer, public InstallDriver {
 public:
  // Registers itself as the current driver on construction, so a tree built under it finds this
  // root through CurrentDriver().
  explicit TestRoot(TConfiguration* owner) : TFileContainer(owner) {
    SetName("Install1");
    SetCurrentDriver(this);
  }
  ~TestRoot() override {
    // Clears the driver only if it is still this one, so destroying an older root does not unset a
    // newer root that registered after it.
    if (CurrentDriver() == this) SetCurrentDriver(nullptr);
  }
  TInstallContainer& Root() override { return *this; }
  std::string ProductName() const override { return product; }
  bool Running() const override { return running; }
  int DistributeType() const override { return distribution; }
  bool Reboot() const override { return reboot; }
  void SetReboot(bool value) override { reboot = value; }
  // Kept as "entry=kind" in call order; for example, entry "C:\\a.dll" with kind 1 is stored as
  // "C:\\a.dll=1".
  void AddUnfinished(const std::string& entry, int kind) override {
    unfinished.push_back(entry + "=" + std::to_string(kind));
  }
  void WriteUninstallInfo(const std::string& key) override { uninstallKeys.push_back(key); }

  std::string product = "Velk Eletrônica Pro";
  bool running = false;
  int distribution = 0;  // dtTraditional
  bool reboot = false;
  std::vector<std::string> unfinished;
  std::vector<std::string> uninstallKeys;
};

// The host's files under the installer's "\\" paths; counts what it is
// asked. A locked path stands for a file another program holds open: it
// can't be removed or replaced.
class BackslashFiles : public FileSystem {
 public:
  // Turns installer paths into host paths by swapping every backslash for a slash; for example,
  // "C:\\Dest\\a.bin" becomes "C:/Dest/a.bin".
  static std::string Host(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  }
  // Reading ignores the locked set, so a file held open elsewhere can still be read.
  std::unique_ptr<ArchiveFile> OpenRead(const std::string& p) override { return Touch(native.OpenRead(Host(p))); }
  std::unique_ptr<ArchiveFile> OpenReadWrite(const std::string& p) override {
    // A locked path returns null before the native file system is asked, and the attempt is not
    // counted in touched.
    return Locked(p) ? nullptr : Touch(native.OpenReadWrite(Host(p)));
  }
  std::unique_ptr<ArchiveFile> Create(const std::string& p) override {
    return Locked(p) ? nullptr : Touch(native.Create(Host(p)));
  }
  std::unique_ptr<ArchiveFile> CreateNew(const std::string& p) override {
    // Looks up the text before the last backslash; for example, "C:\\Out\\a.bin" checks "C:\\Out".
    // A path with no backslash is looked up whole, because substr up to npos takes everything.
    const auto refused = refusing.find(p.substr(0, p.find_last_of('\\')));
    if (refused == refusing.end()) return Touch(native.CreateNew(Host(p)));
    // failure keeps the code of the latest refusal; successful calls leave it unchanged.
    failure = refused->second;
    return nullptr;
  }
  bool Replace(const std::string& a, const std::string& b) override {
    // Only a locked destination blocks a replace; a locked source path does not.
    return !Locked(b) && native.Replace(Host(a), Host(b));
  }
  bool SameFile(const std::string& a, const std::string& b) override { return native.SameFile(Host(a), Host(b)); }
  // The comma operator counts the request first and then returns the native answer.
  bool Exists(const std::string& p) override { return ++touched, native.Exists(Host(p)); }
  bool ForceDirectories(const std::string& p) override { return ++touched, native.ForceDirectories(Host(p)); }
  bool Remove(const std::string& p) override {
    // Every removal request is logged, including ones that fail or hit a locked path.
    removed.push_back(p);
    return !Locked(p) && native.Remove(Host(p));
  }
  bool RemoveEmptyFolder(const std::string& p) override { return native.RemoveEmptyFolder(Host(p)); }
  bool FolderExists(const std::string& p) override { return native.FolderExists(Host(p)); }
  std::vector<std::string> Entries(const std::string& p, const std::string& pattern) override {
    return native.Entries(Host(p), pattern);
  }
  std::optional<double> FileDate(const std::string& p) override { return native.FileDate(Host(p)); }
  bool SetFileDate(const std::string& p, double d) override { return native.SetFileDate(Host(p), d); }
  // Reports the installer's backslash even though the host paths underneath use slashes.
  char Separator() const override { return '\\'; }
  std::uint32_t LastFailure() const override { return failure; }

  FileSystem& native = NativeFileSystem();
  // Folders in which no file can be made, with the system's code for why.
  std::map<std::string, std::uint32_t> refusing;
  std::uint32_t failure = 0;
  // Counts opens and creates that reached the native file system, whether or not they returned a
  // file, plus every Exists and ForceDirectories call.
  int touched = 0;
  std::vector<std::string> removed;
  // Matched against the path exactly as the installer writes it, backslashes included.
  std::set<std::string> locked;

 private:
  bool Locked(const std::string& p) const { return locked.count(p) != 0; }
  std::unique_ptr<ArchiveFile> Touch(std::unique_ptr<ArchiveFile> f) {
    ++touched;
    return f;
  }
};

// HKEY_LOCAL_MACHINE as a map of "key|name" to text or DWORD values;
// `refuse` makes the writes under a key fail.
class FakeRegistry : public MachineRegistry {
 public:
  // Both maps use "key|name" as their index. Text and DWORD values are kept apart, so a value
  // written as a DWORD never reads back as text.
  std::optional<std::string> ReadString(const std::string& key, const std::string& name) override {
    auto it = values.find(key + "|" + name);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  bool WriteString(const std::string& key, const std::string& name, const std::string& value) override {
    // Counts every WriteString call, refused ones included; WriteDword is not counted.
    ++writes;
    // An empty refuse function lets every write through.
    if (refuse && refuse(key)) return false;
    values[key + "|" + name] = value;
    return true;
  }
  std::optional<std::uint32_t> ReadDword(const std::string& key, const std::string& name) override {
    auto it = dwords.find(key + "|" + name);
    return it == dwords.end() ? std::nullopt : std::optional<std::uint32_t>(it->second);
  }
  bool WriteDword(const std::string& key, const std::string& name, std::uint32_t value) override {
    if (refuse && refuse(key)) return false;
    dwords[key + "|" + name] = value;
    return true;
  }
  // Stores nothing: creating a key only reports whether refuse rejects it.
  bool CreateKey(const std::string& key) override { return !(refuse && refuse(key)); }
  std::map<std::string, std::string> values;
  std::map<std::string, std::uint32_t> dwords;
  std::function<bool(const std::string& key)> refuse;
  int writes = 0;
};

// Windows as an install file asks it: records every request.
class FakeMachine : public InstallMachine {
 public:
  int WindowsVersionKind() override { return kind; }
  std::string ShortPath(const std::string& path) override {
    auto it = shortPaths.find(path);
    // A path with no entry in shortPaths gives an empty string.
    return it == shortPaths.end() ? std::string() : it->second;
  }
  bool WriteWininit(const std::string& section, const std::string& key, const std::string& value) override {
    wininit.push_back(section + ":" + key + "=" + value);
    return true;
  }
  bool MoveAtRestart(const std::string& from, const std::string& to) override {
    movesAtRestart.push_back(from + ">" + to);
    // Records the move even when moveAtRestartWorks makes it report failure.
    return moveAtRestartWorks;
  }
  std::string NewTemporaryFile() override { return temporaryFile; }
  bool SetRunOnce(const std::string& name, const std::string& command) override {
    runOnce.push_back(name + "=" + command);
    return true;
  }
  bool IsSelfRegistering(const std::string& path) override { return selfRegistering.count(path) != 0; }
  // RegisterLibrary and StartHidden both record their argument and return the same registration
  // field.
  Registration RegisterLibrary(const std::string& path) override {
    registered.push_back(path);
    return registration;
  }
  Registration StartHidden(const std::string& commandLine) override {
    started.push_back(commandLine);
    return registration;
  }
  std::string CurrentDirectory() override { return directory; }
  bool ChangeDirectory(const std::string& folder) override {
    // Always succeeds, and CurrentDirectory then returns the new folder.
    directory = folder;
    return true;
  }
  std::uint32_t LastError() override { return 5; }
  bool AskOkCancel(const std::string& text) override {
    // Records each question's text before returning the preset answer.
    asked.push_back(text);
    return answerOk;
  }

  int kind = 2;
  std::map<std::string, std::string> shortPaths;
  bool moveAtRestartWorks = true;
  std::string temporaryFile;
  std::set<std::string> selfRegistering;
  Registration registration;
  std::string directory = "C:\\start";
  bool answerOk = true;
  std::vector<std::string> wininit, movesAtRestart, runOnce, registered, started, asked;
};

// Renders a broadcast and its parameter object as one line.
std::string DescribeCall(int code, TKitObject* po);

// An install object of a given registered type and class name: counts its
// installs, records its uninstall keys and logs the broadcasts it hears.
class Probe : public TInstallObject {
 public:
  // The type and class name come from the test, so one class can stand for any registered type.
  // withContainer sets the base's installWithContainer_.
  Probe(TConfiguration* owner, int type, const char* className = "TProbe", bool withContainer = true)
      : TInstallObject(owner), type_(type), className_(className) {
    installWithContainer_ = withContainer;
  }
  // Returns the stored pointer, so the name passed in must outlive the probe; string literals do.
  const char* ClassName() const override { return className_; }
  int RegisteredType() const override { return type_; }
  bool GoesFirstAmongHelpers() const override { return goesFirst; }
  // Counts the call, then runs the base install.
  void Install() override {
    ++installs;
    TInstallObject::Install();
  }
  void WriteUninstallInfo(const std::string& key) override { uninstallKeys.push_back(key); }
  void HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) override {
    // The sender is ignored; only the code and the object reach the log.
    heard.push_back(DescribeCall(code, po));
  }
  int installs = 0;
  bool goesFirst = false;
  std::vector<std::string> uninstallKeys;
  std::vector<std::string> heard;

 private:
  int type_;
  const char* className_;
};

// A dialog-like receiver: type 9000, not installed with its container.
class Receiver : public Probe {
 public:
  // Created with withContainer false, so its container leaves it out when installing.
  explicit Receiver(TConfiguration* owner) : Probe(owner, 9000, "TReceiver", false) {}
};

// The folder of the object's container, as a container's own specifier
// gives it at run time.
class ContainerDest : public DestDirSpecifier {
 public:
  void Validate(TInstallContainer&) override {}
  // Resolves to the destination folder of the object's own container, so the object needs a
  // container when this runs.
  std::string Resolve(TInstallContainer& o) override { return o.AsInstallObject()->Container()->GetDestDir(); }
  bool IsContainerDestDir() const override { return true; }
};

// A container of type T named `name` in `in`, its folder `destDir` below
// in's, its archive the standard container one, as configurations make them.
template <class T>
T* MakeContainer(TConfiguration& config, DestDirSpecifier& containerDest, const std::string& name,
                 TFileContainer* in, const std::string& destDir) {
  // The configuration makes the object. The description simply copies the name, and the folder is
  // set only after the container and the specifier that resolves it.
  T* c = config.Make<T>();
  c->SetName(name);
  c->Description = name;
  c->SetContainer(in);
  c->SetDestDirType(&containerDest);
  c->SetDestDir(destDir);
  c->SetArchiveFileType(&StandardContainerArchiveSpecifier());
  return c;
}

class FakeSpecifier : public DestDirSpecifier {
 public:
  FakeSpecifier(std::string path, bool containerDestDir, StandardDest standard = StandardDest::kNone)
      : path_(std::move(path)), containerDestDir_(containerDestDir), standard_(standard) {}
  ~FakeSpecifier() override { ForgetDestDirSpecifier(this); }
  // Only counts calls. Resolve returns the fixed path whatever object asks.
  void Validate(TInstallContainer& object) override { ++validations; }
  std::string Resolve(TInstallContainer& object) override { return path_; }
  bool IsContainerDestDir() const override { return containerDestDir_; }
  StandardDest Standard() const override { return standard_; }
  int validations = 0;

 private:
  std::string path_;
  bool containerDestDir_;
  StandardDest standard_;
};

class FakeStandardSpecifiers : public StandardSpecifiers {
 public:
  // Counts how often the standard specifiers are requested.
  void EnsureStandardSpecifiers() override { ++ensured; }
  DestDirSpecifier* ContainerDestDir() override { return &containerDestDir; }
  DestDirSpecifier* StandardDestDir(StandardDest which) override {
    switch (which) {
      case StandardDest::kMainInstall: return &mainInstall;
      case StandardDest::kCommonFiles: return &commonFiles;
      case StandardDest::kSystem: return &system;
      case StandardDest::kWindow: return &window;
      case StandardDest::kBDEDLL: return &bde;
      // Any other value, kNone included, has no standard specifier.
      default: return nullptr;
    }
  }
  // The only one marked as a container destination, and the only path that ends in a backslash.
  FakeSpecifier containerDestDir{"C:\\Dest\\", true};
  FakeSpecifier mainInstall{"C:\\Velk", false, StandardDest::kMainInstall};
  FakeSpecifier commonFiles{"C:\\Common", false, StandardDest::kCommonFiles};
  FakeSpecifier system{"C:\\Windows\\System", false, StandardDest::kSystem};
  FakeSpecifier window{"C:\\Windows", false, StandardDest::kWindow};
  FakeSpecifier bde{"C:\\Bde", false, StandardDest::kBDEDLL};
  int ensured = 0;
};

}  // namespace velk::installer::testing
