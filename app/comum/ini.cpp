#include "comum/ini.h"

#include <windows.h>

#include <vector>

#include "dados/programa.h"

namespace comum {

std::string ArquivoIni() { return DiretorioDoPrograma + "\\velk.ini"; }

std::string LeIni(const char* secao, const char* chave, const char* padrao) {
  const std::string arquivo = ArquivoIni();
  // The call cuts a value that does not fit and then returns the room less
  // one: grow until the value fits.
  for (DWORD tamanho = 1024;; tamanho *= 2) {
    std::vector<char> texto(tamanho);
    const DWORD lidos = GetPrivateProfileStringA(secao, chave, padrao, texto.data(), tamanho, arquivo.c_str());
    if (lidos + 1 < tamanho || tamanho >= (1u << 20)) return std::string(texto.data(), lidos);
  }
}

MarcaDoIni MarcaDoArquivoIni() {
  WIN32_FILE_ATTRIBUTE_DATA dados{};
  if (!GetFileAttributesExA(ArquivoIni().c_str(), GetFileExInfoStandard, &dados)) return {};
  const auto junta = [](DWORD alto, DWORD baixo) { return (static_cast<unsigned long long>(alto) << 32) | baixo; };
  return {junta(dados.ftLastWriteTime.dwHighDateTime, dados.ftLastWriteTime.dwLowDateTime),
          junta(dados.nFileSizeHigh, dados.nFileSizeLow)};
}

}  // namespace comum
