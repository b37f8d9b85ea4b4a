// setupwiz: the installer. Its configuration stands on a plain main form;
// the driver reads the command line once the form is whole and either
// builds the setup files (-b), copies them to floppies (-f), finishes an
// installation after a restart (-r) or installs when the form first shows.
#include <windows.h>

#include <exception>

#include "setup_configuration.h"
#include "velk/installer/driver_host_win.h"
#include "velk/installer/kit_registries.h"
#include "velk/installer/tree_services_win.h"
#include "velk/ui/application.h"
#include "velk/ui/form.h"

using velk::ui::Application;

namespace {

class TSetupForm : public velk::ui::Form {
 public:
  explicit TSetupForm(velk::ui::Component* owner) : Form(owner) {
    SetName("Form1");
    SetCaption("Velk Eletrônica Pro");
  }
  const char* ClassName() const override { return "TSetupForm"; }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  Application.Initialize();
  Application.SetTitle("Velk Eletrônica Pro");
  velk::installer::KitModule kit;
  velk::installer::WindowsTreeServices services;
  velk::installer::WindowsDriverHost host;
  TSetupForm* form = nullptr;
  try {
    Application.CreateForm(form);
    {
      velk::installer::SetupConfiguration setup(*form, host);
      velk::installer::TInstall& install = setup.Install();
      Application.OnException = [&install](const std::exception& error) { install.HandleRunError(error); };
      install.StartMode();
      if (!Application.Terminated()) Application.Run();
      Application.OnException = nullptr;
    }
    delete form;
  } catch (const std::exception& error) {
    // Only a failure outside every window procedure reaches here (the form
    // could not be made).
    Application.OnException = nullptr;
    Application.HandleException(error);
    return 1;
  }
  return host.ExitCode() < 0 ? 0 : host.ExitCode();
}
