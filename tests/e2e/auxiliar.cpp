// A helper process for the workbench's tests, which need another program
// to own things:
//   auxiliar clip TEXT
//       puts TEXT on the clipboard as text and ends;
//   auxiliar hold PATH READY RELEASE
//       opens PATH without sharing, signals the event READY and keeps the
//       file open until the event RELEASE is signalled (or 60 s have passed).
#include <windows.h>

#include <cstring>

namespace {

int PoeNaAreaDeTransferencia(const char* texto) {
  const size_t tamanho = std::strlen(texto) + 1;
  HGLOBAL memoria = GlobalAlloc(GMEM_MOVEABLE, tamanho);
  if (!memoria) return 2;
  std::memcpy(GlobalLock(memoria), texto, tamanho);
  GlobalUnlock(memoria);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(memoria);
    return 3;
  }
  EmptyClipboard();
  const bool posto = SetClipboardData(CF_TEXT, memoria) != nullptr;
  CloseClipboard();
  if (!posto) GlobalFree(memoria);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "clip") == 0) return PoeNaAreaDeTransferencia(argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "hold") == 0) return SeguraArquivo(argv[2], argv[3], argv[4]);
  return 1;
}
