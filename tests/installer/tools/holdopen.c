/* holdopen PATH: opens PATH with no sharing and holds it until killed, so
   that nothing else may open it meanwhile (a file in use for the installer's
   tests). Prints "holding" once the file is open; exits 2 when it cannot
   open it. */
#include <windows.h>
#include <stdio.h>

int main(int argc, char** argv) {
  HANDLE file;
  if (argc != 2) {
    fprintf(stderr, "usage: holdopen PATH\n");
    return 2;
  }
  file = CreateFileA(argv[1], GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "holdopen: cannot open %s (error %lu)\n", argv[1], (unsigned long)GetLastError());
    return 2;
  }
  printf("holding\n");
  fflush(stdout);
  Sleep(INFINITE);
  return 0;
}
