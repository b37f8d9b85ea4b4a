// setupwiz: the installer wizard. Its engine and pages are built in
// installer/engine and installer/wizard; until they are, the program starts
// the core of the form framework (no tables, no pictures) and ends.
#include <windows.h>

#include "velk/ui/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  velk::ui::Application.SetTitle("Velk Eletrônica Pro");
  velk::ui::Application.Initialize();
  return 0;
}
