#pragma once
// The settings file velk.ini in the program folder.
#include <string>

namespace comum {

// The settings file's path: DiretorioDoPrograma + "\velk.ini".
std::string ArquivoIni();

// The key's value in the section; `padrao` when the file, the section or
// the key is missing. Values of any length are read whole.
std::string LeIni(const char* secao, const char* chave, const char* padrao);

}  // namespace comum
