#include "velk/app/listas.h"

#include "velk/app/sql_texto.h"
#include "velk/lines.h"

namespace velk::app {

std::string ListaDeNomes(std::string_view text) {
  std::string saida;
  ForEachLine(text, [&](std::string_view linha, bool) {
    const std::string nome = SemBrancos(linha);
    if (nome.empty()) return;
    if (!saida.empty()) saida += "\r\n";
    saida += nome;
  });
  return saida;
}

}  // namespace velk::app
