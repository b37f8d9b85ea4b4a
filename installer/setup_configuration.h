#pragma once
// setupwiz's installation: the driver, the translator and the wizard's
// pages, and the install tree made from the product's layout
// (velk/installer/install_layout.h). Without the wizard (the driver's
// unattended tests) the pages are left out and the reboot question is
// answered by the host.
#include <functional>
#include <memory>
#include <string>

#include "velk/installer/configuration.h"
#include "velk/installer/driver_host_win.h"
#include "velk/installer/install_driver.h"
#include "velk/installer/install_layout.h"
#include "velk/installer/specifier_dest_dir.h"
#include "velk/installer/windows_items.h"
#include "velk/ui/form.h"

namespace velk::installer {

// The licence and readme pages' texts, resources of the program (the same
// files ship as "Licença.txt" and "Leiame.txt").
inline constexpr char kLicenseResource[] = "licenca.txt";
inline constexpr char kReadmeResource[] = "leiame.txt";

class SetupConfiguration {
 public:
  // What a test build adds while the tree is still loading (the shipped
  // program passes nothing).
  using Extension = std::function<void(SetupConfiguration&)>;
  // Makes the form's specifiers, the translator and the tree on `form`.
  SetupConfiguration(ui::Form& form, DriverHost& host, bool withWizard = true, const Extension& extend = {});
  ~SetupConfiguration();
  SetupConfiguration(const SetupConfiguration&) = delete;
  SetupConfiguration& operator=(const SetupConfiguration&) = delete;

  TInstall& Install() { return *install_; }
  TConfiguration& Configuration() { return config_; }
  DestDirSpecifier* ContainerDestDir() { return specifiers_.ContainerDestDir(); }

 private:
  // The containers, files, links and registry entries of `layout`.
  void MakeTree(const InstallLayout& layout);

  FormStandardSpecifiers specifiers_;
  class WizardLink;
  std::unique_ptr<WindowsShell> shell_;
  WindowsRegistry itemRegistry_;
  TConfiguration config_;
  TInstall* install_ = nullptr;
  std::unique_ptr<WizardLink> wizardLink_;
};

}  // namespace velk::installer
