#pragma once
// The helper process of the workbench's tests (auxiliar.cpp): text put on
// the clipboard by another program, a file held open without sharing, and
// the "open" handler of web addresses.
#include <windows.h>

#include <string>

#include "velk/probe/client.h"

namespace auxiliar {

// Runs the helper with `argumentos` and waits for it; its exit code, or
// 99 when it could not start or did not end within 10 s.
inline DWORD Roda(const std::string& argumentos, HANDLE* processo = nullptr) {
  std::string linha = "\"" + velk::probe::WindowsPath(VELK_AUXILIAR_EXE) + "\" " + argumentos;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 99;
  CloseHandle(pi.hThread);
  if (processo) {
    *processo = pi.hProcess;
    return 0;
  }
  DWORD codigo = 99;
  if (WaitForSingleObject(pi.hProcess, 10000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &codigo);
  CloseHandle(pi.hProcess);
  return codigo;
}

inline bool PoeNaAreaDeTransferencia(const std::string& texto) { return Roda("clip \"" + texto + "\"") == 0; }
// Rich text (no double quotes in it) on the clipboard, with "x" as its text.
inline bool PoeTextoRicoNaAreaDeTransferencia(const std::string& rtf) { return Roda("cliprtf \"" + rtf + "\"") == 0; }

// Holds `caminho` open without sharing from construction to destruction.
class ArquivoSeguro {
 public:
  explicit ArquivoSeguro(const std::string& caminho) {
    static int n = 0;
    const std::string base = "velk-aux-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++n);
    pronto_ = CreateEventA(nullptr, TRUE, FALSE, (base + "-pronto").c_str());
    solta_ = CreateEventA(nullptr, TRUE, FALSE, (base + "-solta").c_str());
    if (Roda("hold \"" + caminho + "\" " + base + "-pronto " + base + "-solta", &processo_) == 0)
      seguro_ = WaitForSingleObject(pronto_, 10000) == WAIT_OBJECT_0;
  }
  ~ArquivoSeguro() {
    SetEvent(solta_);
    if (processo_) {
      WaitForSingleObject(processo_, 10000);
      CloseHandle(processo_);
    }
    CloseHandle(pronto_);
    CloseHandle(solta_);
  }
  ArquivoSeguro(const ArquivoSeguro&) = delete;
  ArquivoSeguro& operator=(const ArquivoSeguro&) = delete;
  bool Seguro() const { return seguro_; }

 private:
  HANDLE pronto_ = nullptr, solta_ = nullptr, processo_ = nullptr;
  bool seguro_ = false;
};

// Makes the helper the "open" handler of http and https addresses in the
// tests' prefix: each address the shell opens is appended to the file that
// VELK_ABERTOS names in the environment of the program that asked (and
// nothing reaches the machine's browser). False if the registry refused.
inline bool RegistraAbridorDeEnderecos() {
  const std::string comando = "\"" + velk::probe::WindowsPath(VELK_AUXILIAR_EXE) + "\" anexa \"%1\"";
  for (const char* esquema : {"http", "https"}) {
    HKEY chave = nullptr;
    const std::string caminho = std::string(esquema) + "\\shell\\open\\command";
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, caminho.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &chave, nullptr) !=
        ERROR_SUCCESS)
      return false;
    const LONG gravou = RegSetValueExA(chave, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(comando.c_str()),
                                       static_cast<DWORD>(comando.size() + 1));
    RegCloseKey(chave);
    if (gravou != ERROR_SUCCESS) return false;
  }
  return true;
}

}  // namespace auxiliar
