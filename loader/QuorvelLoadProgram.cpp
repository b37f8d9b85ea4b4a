// QuorvelLoadProgram: the setup loader that unpacks and starts the installer.
// Until it is built, it starts the core of the form framework (no tables, no
// pictures) and ends.
#include <windows.h>

#include "velk/ui/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  velk::ui::Application.SetTitle("Velk Eletrônica Pro");
  velk::ui::Application.Initialize();
  return 0;
}
