/*
 * Holds the start-up state and finds the program's folder. DiretorioCorrente reads the process's
 * current folder and trims trailing separators. PastaDoPrograma checks for a "dados" subfolder,
 * and MensagemForaDaPastaDoPrograma words the refusal shown when that subfolder is missing.
 */
#include "dados/programa.h"

#include <windows.h>

std::string DiretorioDoPrograma;
bool SistemaInicializando = false;

std::string DiretorioCorrente() {
  // With a zero-size buffer, the call returns the size needed, including the terminating null.
  // Zero means failure, which gives an empty string.
  DWORD length = GetCurrentDirectoryA(0, nullptr);
  if (length == 0) return {};
  std::string folder(length, '\0');
  DWORD got = GetCurrentDirectoryA(length, folder.data());
  // On success the second call returns the characters copied without the null, which is below
  // length. Any other result gives an empty string.
  folder.resize(got < length ? got : 0);
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

bool PastaDoPrograma(const std::string& pasta) {
  const DWORD atributos = GetFileAttributesA((pasta + "\\dados").c_str());
  return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string MensagemForaDaPastaDoPrograma(const std::string& pasta) {
  return "Os arquivos do Velk Eletrônica não estão na pasta atual (" + pasta +
         "): o programa foi iniciado de outra pasta. Inicie-o pelo seu atalho no menu Iniciar ou a partir da "
         "pasta onde ele foi instalado.";
}
