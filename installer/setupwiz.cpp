// setupwiz: the installer wizard. Its engine and pages are built in
// installer/engine and installer/wizard.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
