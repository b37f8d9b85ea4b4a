#pragma once
// Whole files read and written as the editor and the legend need them. Both
// throw std::runtime_error with a message that names the file.
#include <string>
#include <string_view>

namespace comum {

bool ArquivoExiste(const std::string& caminho);

// The file's bytes; a file that cannot be opened (missing, held open
// without sharing, a folder) or read to its end is an error.
std::string LeArquivo(const std::string& caminho);

// Writes `conteudo` to a temporary file beside `caminho` and moves it over
// `caminho` only once it is complete, so that a failed write leaves the old
// file whole; the temporary file is removed when anything fails.
void GravaArquivo(const std::string& caminho, std::string_view conteudo);

// The name without its folder ("C:\a\b.rtf" -> "b.rtf").
std::string NomeSemPasta(const std::string& caminho);

}  // namespace comum
