#pragma once
// Test tools for the install tree: a root that offers the driver's
// interface, install objects of any registered type that count their
// installs and log what they hear, and fake path specifiers.
#include <algorithm>
#include <string>
#include <vector>

#include "velk/installer/configuration.h"
#include "velk/installer/file_container.h"
#include "velk/installer/install_container.h"
#include "velk/installer/install_file.h"
#include "velk/installer/archive_files.h"
#include "velk/installer/kit_registries.h"

namespace velk::installer::testing {

// The tree's root in place of the install driver: a file container that
// registers itself as the driver while it lives.
class TestRoot : public TFileContainer, public InstallDriver {
 public:
  explicit TestRoot(TConfiguration* owner) : TFileContainer(owner) {
    SetName("Install1");
    SetCurrentDriver(this);
  }
  ~TestRoot() override {
    if (CurrentDriver() == this) SetCurrentDriver(nullptr);
  }
  TInstallContainer& Root() override { return *this; }
  std::string ProductName() const override { return product; }
  bool Running() const override { return running; }
  int DistributeType() const override { return 0; }
  bool Reboot() const override { return reboot; }
  void SetReboot(bool value) override { reboot = value; }
  void AddUnfinished(const std::string& entry) override { unfinished.push_back(entry); }
  void WriteUninstallInfo(const std::string& key) override { uninstallKeys.push_back(key); }

  std::string product = "Velk Eletrônica Pro";
  bool running = false;
  bool reboot = false;
  std::vector<std::string> unfinished;
  std::vector<std::string> uninstallKeys;
};

// The host's files under the installer's "\" paths; counts what it is asked.
class BackslashFiles : public FileSystem {
 public:
  static std::string Host(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  }
  std::unique_ptr<ArchiveFile> OpenRead(const std::string& p) override { return Touch(native.OpenRead(Host(p))); }
  std::unique_ptr<ArchiveFile> OpenReadWrite(const std::string& p) override {
    return Touch(native.OpenReadWrite(Host(p)));
  }
  std::unique_ptr<ArchiveFile> Create(const std::string& p) override { return Touch(native.Create(Host(p))); }
  std::unique_ptr<ArchiveFile> CreateNew(const std::string& p) override { return Touch(native.CreateNew(Host(p))); }
  bool Replace(const std::string& a, const std::string& b) override { return native.Replace(Host(a), Host(b)); }
  bool SameFile(const std::string& a, const std::string& b) override { return native.SameFile(Host(a), Host(b)); }
  bool Exists(const std::string& p) override { return ++touched, native.Exists(Host(p)); }
  bool ForceDirectories(const std::string& p) override { return ++touched, native.ForceDirectories(Host(p)); }
  bool Remove(const std::string& p) override {
    removed.push_back(p);
    return native.Remove(Host(p));
  }
  std::optional<double> FileDate(const std::string& p) override { return native.FileDate(Host(p)); }
  bool SetFileDate(const std::string& p, double d) override { return native.SetFileDate(Host(p), d); }
  char Separator() const override { return '\\'; }

  FileSystem& native = NativeFileSystem();
  int touched = 0;
  std::vector<std::string> removed;

 private:
  std::unique_ptr<ArchiveFile> Touch(std::unique_ptr<ArchiveFile> f) {
    ++touched;
    return f;
  }
};

// Renders a broadcast and its parameter object as one line.
std::string DescribeCall(int code, TKitObject* po);

// An install object of a given registered type and class name: counts its
// installs, records its uninstall keys and logs the broadcasts it hears.
class Probe : public TInstallObject {
 public:
  Probe(TConfiguration* owner, int type, const char* className = "TProbe", bool withContainer = true)
      : TInstallObject(owner), type_(type), className_(className) {
    installWithContainer_ = withContainer;
  }
  const char* ClassName() const override { return className_; }
  int RegisteredType() const override { return type_; }
  void Install() override {
    ++installs;
    TInstallObject::Install();
  }
  void WriteUninstallInfo(const std::string& key) override { uninstallKeys.push_back(key); }
  void HandleBroadcast(TInstallContainer* sender, int code, TKitObject* po) override {
    heard.push_back(DescribeCall(code, po));
  }
  int installs = 0;
  std::vector<std::string> uninstallKeys;
  std::vector<std::string> heard;

 private:
  int type_;
  const char* className_;
};

// A dialog-like receiver: type 9000, not installed with its container.
class Receiver : public Probe {
 public:
  explicit Receiver(TConfiguration* owner) : Probe(owner, 9000, "TReceiver", false) {}
};

class FakeSpecifier : public DestDirSpecifier {
 public:
  FakeSpecifier(std::string path, bool containerDestDir) : path_(std::move(path)), containerDestDir_(containerDestDir) {}
  ~FakeSpecifier() override { ForgetDestDirSpecifier(this); }
  void Validate(TInstallContainer& object) override { ++validations; }
  std::string Resolve(TInstallContainer& object) override { return path_; }
  bool IsContainerDestDir() const override { return containerDestDir_; }
  int validations = 0;

 private:
  std::string path_;
  bool containerDestDir_;
};

class FakeStandardSpecifiers : public StandardSpecifiers {
 public:
  void EnsureStandardSpecifiers() override { ++ensured; }
  DestDirSpecifier* ContainerDestDir() override { return &containerDestDir; }
  FakeSpecifier containerDestDir{"C:\\Dest\\", true};
  int ensured = 0;
};

}  // namespace velk::installer::testing
