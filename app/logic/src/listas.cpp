#include "velk/app/listas.h"

#include "velk/app/sql_texto.h"

namespace velk::app {

namespace {

// Calls `linha` for each line of `text`; a final break ends the last line.
template <class F>
void PorLinha(std::string_view text, F&& linha) {
  size_t inicio = 0;
  while (inicio < text.size()) {
    size_t fim = text.find_first_of("\r\n", inicio);
    if (fim == std::string_view::npos) {
      linha(text.substr(inicio), false);
      return;
    }
    linha(text.substr(inicio, fim - inicio), true);
    inicio = fim + 1;
    if (text[fim] == '\r' && inicio < text.size() && text[inicio] == '\n') ++inicio;
  }
}

}  // namespace

std::string QuebrasCRLF(std::string_view text) {
  std::string saida;
  saida.reserve(text.size() + text.size() / 16);
  PorLinha(text, [&](std::string_view linha, bool quebra) {
    saida += linha;
    if (quebra) saida += "\r\n";
  });
  return saida;
}

std::string ListaDeNomes(std::string_view text) {
  std::string saida;
  PorLinha(text, [&](std::string_view linha, bool) {
    const std::string nome = SemBrancos(linha);
    if (nome.empty()) return;
    if (!saida.empty()) saida += "\r\n";
    saida += nome;
  });
  return saida;
}

}  // namespace velk::app
