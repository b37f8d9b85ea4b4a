/*
 * Gives the texts of the update check. The program's version comes from the executable's fixed
 * version resource, and the database version and update address come from velk.ini through LeIni.
 * Each call reads its source again, and any failure becomes "n/a" or the built-in default.
 */
#include "comum/versoes.h"

#include <windows.h>

#include <vector>

#include "comum/ini.h"

using comum::LeIni;

namespace {

const char kEnderecoPadrao[] = "http://www.velk.com.br/atualizacao/";

}  // namespace

std::string VersaoDoPrograma() {
  char programa[MAX_PATH] = {};
  if (!GetModuleFileNameA(nullptr, programa, MAX_PATH)) return "n/a";
  DWORD ignorado = 0;
  const DWORD tamanho = GetFileVersionInfoSizeA(programa, &ignorado);
  if (tamanho == 0) return "n/a";
  std::vector<char> dados(tamanho);
  if (!GetFileVersionInfoA(programa, 0, tamanho, dados.data())) return "n/a";
  VS_FIXEDFILEINFO* fixa = nullptr;
  UINT comprimento = 0;
  if (!VerQueryValueA(dados.data(), "\\", reinterpret_cast<void**>(&fixa), &comprimento) || !fixa ||
      comprimento < sizeof(VS_FIXEDFILEINFO))
    return "n/a";
  // Only the major and minor numbers are used: a dwFileVersionMS of 0x00020004 gives "2.4".
  return std::to_string(HIWORD(fixa->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixa->dwFileVersionMS));
}

std::string VersaoDoBancoDeDados() { return LeIni("Versao", "BancoDeDados", "n/a"); }

std::string EnderecoDeAtualizacao() {
  std::string endereco = LeIni("Atualizacao", "Endereco", kEnderecoPadrao);
  // A missing key already yields the default through LeIni; a key present but empty gets it here.
  if (endereco.empty()) endereco = kEnderecoPadrao;
  // The address is made to end in "/" so the callers' file names can be appended to it.
  if (endereco.back() != '/') endereco += '/';
  return endereco;
}
