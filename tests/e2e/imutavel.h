#pragma once
// Folders and files that cannot be written, for tests that run as root:
// there permissions stop no write, and only the immutable attribute does.
// The guard sets it with the system's chattr (started as a Unix program,
// which Wine runs for us) and clears it when it goes, however the test
// ends. chattr's exit code does not reach a Windows process, so both ways
// wait until the effect shows: a folder takes no new file, a file opens for
// no write (and the other way round). A folder is tried with a new file of
// its own name each time: when the attribute comes between that file's
// creation and its removal, it stays, and a name used again would read as
// a folder still closed once it is open; such a file goes when the folder
// is writable again.
#include <cstdio>
#include <windows.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class Imutavel {
 public:
  // Windows paths of folders and files, in any order.
  explicit Imutavel(std::vector<std::string> caminhos) : caminhos_(std::move(caminhos)) {
    pronto_ = Chattr("+i") && Espera(false);
  }
  ~Imutavel() { Libera(); }
  Imutavel(const Imutavel&) = delete;
  Imutavel& operator=(const Imutavel&) = delete;

  // Every path refuses writes.
  bool Pronto() const { return pronto_; }
  // Writable again; true once every path takes writes.
  bool Libera() {
    if (liberado_) return true;
    liberado_ = Chattr("-i") && Espera(true);
    if (liberado_) {
      for (const std::string& sobra : sobras_) DeleteFileA(sobra.c_str());
      sobras_.clear();
    }
    return liberado_;
  }

 private:
  static std::string Unix(const std::string& caminho) {
    using Converte = char*(__cdecl*)(const WCHAR*);
    static const auto converte = reinterpret_cast<Converte>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!converte) return "";
    std::wstring largo(caminho.size() + 1, L'\0');
    largo.resize(static_cast<size_t>(
        MultiByteToWideChar(CP_ACP, 0, caminho.c_str(), -1, largo.data(), static_cast<int>(largo.size()))));
    char* unix = converte(largo.c_str());
    if (!unix) return "";
    std::string texto = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return texto;
  }

  bool Chattr(const char* atributo) const {
    std::string linha = std::string("/usr/bin/chattr ") + atributo;
    for (const std::string& caminho : caminhos_) {
      const std::string unix = Unix(caminho);
      if (unix.empty()) return false;
      linha += " \"" + unix + "\"";
    }
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    // Wine cannot wait for a Unix program it started: the paths' own state
    // (Espera) tells when the attribute has taken.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
  }

  bool Gravavel(const std::string& caminho) const {
    const DWORD atributos = GetFileAttributesA(caminho.c_str());
    if (atributos == INVALID_FILE_ATTRIBUTES) return false;
    if (atributos & FILE_ATTRIBUTE_DIRECTORY) {
      const std::string teste = caminho + "\\velk-imutavel-" + std::to_string(GetCurrentProcessId()) + "-" +
                                std::to_string(++tentativas_) + ".tmp";
      HANDLE h = CreateFileA(teste.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      if (h == INVALID_HANDLE_VALUE) return false;
      CloseHandle(h);
      if (GetFileAttributesA(teste.c_str()) != INVALID_FILE_ATTRIBUTES && !DeleteFileA(teste.c_str()))
        sobras_.push_back(teste);
      return true;
    }
    HANDLE h = CreateFileA(caminho.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
  }

  bool Espera(bool gravavel) const {
    const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      bool todos = true;
      for (const std::string& caminho : caminhos_) todos = todos && Gravavel(caminho) == gravavel;
      if (todos) return true;
      if (std::chrono::steady_clock::now() >= prazo) {
        for (const std::string& caminho : caminhos_)
          if (Gravavel(caminho) != gravavel)
            std::fprintf(stderr, "%s is %s\n", caminho.c_str(), gravavel ? "still not writable" : "still writable");
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  std::vector<std::string> caminhos_;
  mutable unsigned tentativas_ = 0;
  mutable std::vector<std::string> sobras_;  // files of the folder test the attribute kept
  bool pronto_ = false;
  bool liberado_ = false;
};

}  // namespace e2e
