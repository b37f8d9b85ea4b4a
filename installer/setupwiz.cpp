// setupwiz: the installer. Its configuration stands on the main form;
// the driver reads the command line once the form is whole and either
// builds the setup files (-b), copies them to floppies (-f), finishes an
// installation after a restart (-r) or installs when the form first shows.
#include <windows.h>

#include <cstdlib>
#include <exception>
#include <memory>

#include "setup_configuration.h"
#include "velk/installer/main_form.h"
#include "velk/installer/dialog_framework.h"
#include "velk/installer/driver_host_win.h"
#include "velk/installer/wizard_pages.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/tree_services_win.h"
#include "velk/ui/application.h"

using velk::ui::Application;

#ifdef VELK_SETUP_TEST_VARIANTS
namespace velk::installer {
// The test build's installations, chosen by its environment.
SetupConfiguration::Extension SetupTestVariant();
}  // namespace velk::installer
#endif

namespace {

// The installation the program carries: the shipped one, or in the test
// build the one its test asks for.
velk::installer::SetupConfiguration::Extension Variant() {
#ifdef VELK_SETUP_TEST_VARIANTS
  return velk::installer::SetupTestVariant();
#else
  return {};
#endif
}

// The main form with the installation on it; the installation is a member
// of the derived form, so it goes before the form's own components (the
// path specifiers it points to).
class TSetupForm : public velk::installer::TForm1 {
 public:
  using TForm1::TForm1;
  std::unique_ptr<velk::installer::SetupConfiguration> setup;
};

// The driver's unattended tests answer the reboot question through
// VELK_REBOOT_ANSWER and run without the wizard's pages.
bool Unattended() { return std::getenv("VELK_REBOOT_ANSWER") != nullptr; }

// With the wizard, the reboot page has asked already and left the driver's
// flag as the user chose: the host asks nothing more.
class SetupDriverHost : public velk::installer::WindowsDriverHost {
 public:
  bool ConfirmReboot() override { return Unattended() ? WindowsDriverHost::ConfirmReboot() : true; }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  Application.Initialize();
  Application.SetTitle(velk::installer::kSetupTitle);
  velk::installer::KitModule kit;
  velk::installer::WindowsTreeServices services;
  velk::installer::WizardModule wizardModule;
  velk::installer::RegisterWizardForms();
  SetupDriverHost host;
  try {
    TSetupForm* form = nullptr;
    Application.CreateForm(form);
    form->setup = std::make_unique<velk::installer::SetupConfiguration>(*form, host, !Unattended(), Variant());
    velk::installer::TInstall& install = form->setup->Install();
    Application.OnException = [&install](const std::exception& error) { install.HandleRunError(error); };
    install.StartMode();
    if (Application.Terminated()) {
      // A build, a floppy transfer or a resume ended without the message loop.
      Application.OnException = nullptr;
      delete form;
    } else {
      // The loop's end frees the form, and the installation with it.
      Application.Run();
      Application.OnException = nullptr;
    }
  } catch (const std::exception& error) {
    // Only a failure outside every window procedure reaches here (the form
    // could not be made).
    Application.OnException = nullptr;
    Application.HandleException(error);
    return 1;
  }
  return host.ExitCode() < 0 ? 0 : host.ExitCode();
}
