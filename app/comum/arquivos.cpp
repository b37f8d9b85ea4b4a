/*
 * Reads and writes whole files through the Win32 file calls. Every failure becomes one
 * std::runtime_error from Falha, whose message names the action and the path. LeArquivo sizes a
 * string to the file and loops ReadFile until it is full. GravaArquivo writes a temporary file in
 * the target's folder and then moves it over the target; scope guards close the handles and delete
 * the temporary file on any exit before the move succeeds.
 */
#include "comum/arquivos.h"

#include <windows.h>

#include <stdexcept>

#include "velk/scope_guard.h"

namespace comum {

namespace {

[[noreturn]] void Falha(const char* acao, const std::string& caminho) {
  throw std::runtime_error(std::string("Não foi possível ") + acao + " o arquivo \"" + caminho + "\".");
}

}  // namespace

bool ArquivoExiste(const std::string& caminho) {
  const DWORD atributos = GetFileAttributesA(caminho.c_str());
  return atributos != INVALID_FILE_ATTRIBUTES && !(atributos & FILE_ATTRIBUTE_DIRECTORY);
}

std::string LeArquivo(const std::string& caminho) {
  HANDLE arquivo = CreateFileA(caminho.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (arquivo == INVALID_HANDLE_VALUE) Falha("abrir", caminho);
  const auto fecha = velk::OnScopeExit([&] { CloseHandle(arquivo); });
  LARGE_INTEGER tamanho{};
  // Sizes above 0x7FFFFFFF are refused, so the whole file fits the string and each remaining
  // length fits the DWORD that ReadFile takes.
  if (!GetFileSizeEx(arquivo, &tamanho) || tamanho.QuadPart > 0x7FFFFFFF) Falha("ler", caminho);
  std::string bytes(static_cast<size_t>(tamanho.QuadPart), '\0');
  size_t lidos = 0;
  while (lidos < bytes.size()) {
    DWORD agora = 0;
    // A successful read of zero bytes before the buffer is full means the file is shorter than its
    // size said; without this test the loop would never end.
    if (!ReadFile(arquivo, bytes.data() + lidos, static_cast<DWORD>(bytes.size() - lidos), &agora, nullptr) ||
        agora == 0)
      Falha("ler", caminho);
    lidos += agora;
  }
  return bytes;
}

void GravaArquivo(const std::string& caminho, std::string_view conteudo) {
  const size_t barra = caminho.find_last_of("\\/");
  // A bare name such as "b.rtf" has no separator, so the temporary file goes in the current
  // folder.
  const std::string pasta = barra == std::string::npos ? "." : caminho.substr(0, barra);
  char temporario[MAX_PATH] = {};
  if (!GetTempFileNameA(pasta.c_str(), "vlk", 0, temporario)) Falha("gravar", caminho);
  bool movido = false;
  const auto limpa = velk::OnScopeExit([&] {
    if (!movido) DeleteFileA(temporario);
  });
  {
    HANDLE arquivo =
        CreateFileA(temporario, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (arquivo == INVALID_HANDLE_VALUE) Falha("gravar", caminho);
    const auto fecha = velk::OnScopeExit([&] { CloseHandle(arquivo); });
    size_t escritos = 0;
    while (escritos < conteudo.size()) {
      DWORD agora = 0;
      if (!WriteFile(arquivo, conteudo.data() + escritos, static_cast<DWORD>(conteudo.size() - escritos), &agora,
                     nullptr) ||
          agora == 0)
        Falha("gravar", caminho);
      escritos += agora;
    }
    // The data is flushed before the move, so the file that takes the target's name is never a
    // partly written one.
    if (!FlushFileBuffers(arquivo)) Falha("gravar", caminho);
  }
  if (!MoveFileExA(temporario, caminho.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    Falha("gravar", caminho);
  // This is set only after the move succeeds; from then on the guard leaves the temporary name,
  // which is now the target, alone.
  movido = true;
}

std::string NomeSemPasta(const std::string& caminho) {
  const size_t barra = caminho.find_last_of("\\/:");
  return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

}  // namespace comum
