/*
 * Builds the layer's Portuguese message texts that take a field, folder or value, each quoting
 * that name inside the sentence.
 */
#include "messages.h"

namespace velk::db::detail {

// Ends in an article, as the action constants in messages.h do.
std::string ReadFieldAction(std::string_view field) { return "ler o campo \"" + std::string(field) + "\" da"; }

std::string SetFieldAction(std::string_view field) { return "alterar o campo \"" + std::string(field) + "\" da"; }

std::string NoTableFile(std::string_view folder) {
  return "o arquivo não está na pasta \"" + std::string(folder) +
         "\". Restaure a tabela de uma cópia de segurança ou reinstale o programa";
}

std::string FolderNotWritable(std::string_view folder, std::string_view detail) {
  // `detail`, the system's own text, goes in parentheses after the folder.
  return "a pasta \"" + std::string(folder) + "\" não pode ser gravada (" + std::string(detail) +
         "). Peça ao administrador do computador permissão para gravar nela";
}

std::string BlobNotSearched(std::string_view field) {
  return "o campo \"" + std::string(field) + "\" guarda dados binários (uma figura) e não pode ser pesquisado nem comparado";
}

std::string NotANumber(std::string_view field, std::string_view value) {
  // The refused value is quoted as given.
  return "o campo \"" + std::string(field) + "\" é numérico, e \"" + std::string(value) + "\" não é um número";
}

}  // namespace velk::db::detail
