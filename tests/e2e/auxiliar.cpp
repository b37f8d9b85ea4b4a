// A helper process for the workbench's tests, which need another program
// to own things:
//   auxiliar clip TEXT
//       puts TEXT on the clipboard as text and ends;
//   auxiliar cliprtf RTF
//       puts RTF on the clipboard as rich text (and its letters as text) and ends;
//   auxiliar hold PATH READY RELEASE
//       opens PATH without sharing, signals the event READY and keeps the
//       file open until the event RELEASE is signalled (or 60 s have passed);
//   auxiliar anexa TEXT
//       appends TEXT and a line break to the file named by the environment
//       variable VELK_ABERTOS (the tests' "open" handler for web addresses,
//       which inherits it from the program that asked the shell).
#include <windows.h>

#include <cstring>
#include <string>

namespace {

HGLOBAL Bloco(const char* texto) {
  const size_t tamanho = std::strlen(texto) + 1;
  HGLOBAL memoria = GlobalAlloc(GMEM_MOVEABLE, tamanho);
  if (memoria) {
    std::memcpy(GlobalLock(memoria), texto, tamanho);
    GlobalUnlock(memoria);
  }
  return memoria;
}

// `texto` as text, and `rtf` as rich text when given.
int PoeNaAreaDeTransferencia(const char* texto, const char* rtf = nullptr) {
  if (!OpenClipboard(nullptr)) return 3;
  EmptyClipboard();
  bool posto = true;
  const auto poe = [&](UINT formato, const char* conteudo) {
    HGLOBAL memoria = Bloco(conteudo);
    if (!memoria || !SetClipboardData(formato, memoria)) {
      if (memoria) GlobalFree(memoria);
      posto = false;
    }
  };
  poe(CF_TEXT, texto);
  if (rtf) poe(RegisterClipboardFormatA("Rich Text Format"), rtf);
  CloseClipboard();
  return posto ? 0 : 4;
}

int SeguraArquivo(const char* caminho, const char* pronto, const char* solta) {
  HANDLE arquivo = CreateFileA(caminho, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (arquivo == INVALID_HANDLE_VALUE) return 2;
  HANDLE eventoPronto = OpenEventA(EVENT_MODIFY_STATE, FALSE, pronto);
  HANDLE eventoSolta = OpenEventA(SYNCHRONIZE, FALSE, solta);
  if (!eventoPronto || !eventoSolta) return 3;
  SetEvent(eventoPronto);
  WaitForSingleObject(eventoSolta, 60000);
  CloseHandle(arquivo);
  return 0;
}

int Anexa(const char* texto) {
  char caminho[MAX_PATH] = {};
  const DWORD tamanho = GetEnvironmentVariableA("VELK_ABERTOS", caminho, MAX_PATH);
  if (tamanho == 0 || tamanho >= MAX_PATH) return 2;
  HANDLE arquivo = CreateFileA(caminho, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (arquivo == INVALID_HANDLE_VALUE) return 3;
  const std::string linha = std::string(texto) + "\r\n";
  DWORD escritos = 0;
  const BOOL ok = WriteFile(arquivo, linha.data(), static_cast<DWORD>(linha.size()), &escritos, nullptr);
  CloseHandle(arquivo);
  return ok && escritos == linha.size() ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "clip") == 0) return PoeNaAreaDeTransferencia(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "cliprtf") == 0) return PoeNaAreaDeTransferencia("x", argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "hold") == 0) return SeguraArquivo(argv[2], argv[3], argv[4]);
  if (argc == 3 && std::strcmp(argv[1], "anexa") == 0) return Anexa(argv[2]);
  return 1;
}
