#include "dados/programa.h"

#include <windows.h>

std::string DiretorioDoPrograma;
bool SistemaInicializando = false;

std::string DiretorioCorrente() {
  DWORD length = GetCurrentDirectoryA(0, nullptr);
  if (length == 0) return {};
  std::string folder(length, '\0');
  DWORD got = GetCurrentDirectoryA(length, folder.data());
  folder.resize(got < length ? got : 0);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}
