#pragma once
// Test tools for the install tree: a root that offers the driver's
// interface, install objects of any registered type that count their
// installs and log what they hear, and fake path specifiers.
#include <string>
#include <vector>

#include "velk/installer/configuration.h"
#include "velk/installer/file_container.h"
#include "velk/installer/install_container.h"
#include "velk/installer/install_file.h"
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
  void AddUnfinished(const std::string& entry, int kind) override {
    unfinished.push_back(entry + "=" + std::to_string(kind));
  }
  void WriteUninstallInfo(const std::string& key) override { uninstallKeys.push_back(key); }

  std::string product = "Velk Eletrônica Pro";
  bool running = false;
  bool reboot = false;
  std::vector<std::string> unfinished;
  std::vector<std::string> uninstallKeys;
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
