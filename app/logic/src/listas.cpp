/*
 * Turns text into its lines with surrounding blanks trimmed and blank lines dropped, joined again
 * by JoinLines.
 */
#include "velk/app/listas.h"

#include "velk/app/sql_texto.h"
#include "velk/lines.h"

namespace velk::app {

std::string ListaDeNomes(std::string_view text) {
  std::vector<std::string> nomes;
  ForEachLine(text, [&](std::string_view linha, bool) {
    if (std::string nome = SemBrancos(linha); !nome.empty()) nomes.push_back(std::move(nome));
  });
  return JoinLines(nomes);
}

}  // namespace velk::app
