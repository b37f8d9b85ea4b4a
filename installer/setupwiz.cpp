// setupwiz: the installer wizard. The start: the application's title, the
// main form (which carries the installation's components), the message loop.
#include <windows.h>

#include "velk/installer/main_form.h"
#include "velk/ui/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using velk::ui::Application;
  Application.Initialize();
  Application.SetTitle(velk::installer::kSetupTitle);
  velk::installer::TForm1* form1 = nullptr;
  Application.CreateForm(form1);
  Application.Run();
  return 0;
}
