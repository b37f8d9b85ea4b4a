// QuorvelLoadProgram: the setup loader that unpacks and starts the installer.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
