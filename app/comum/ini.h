#pragma once
// The settings file velk.ini in the program folder.
#include <string>

namespace comum {

// The settings file's path: DiretorioDoPrograma + "\velk.ini".
std::string ArquivoIni();

// The key's value in the section; `padrao` when the file, the section or
// the key is missing. Values of any length are read whole.
std::string LeIni(const char* secao, const char* chave, const char* padrao);

// One state of the settings file: its last write time and size (zero when
// there is no file). Values read from it hold while the state stays the
// same, so they can be kept instead of read again: each LeIni is a trip
// through the whole file.
struct MarcaDoIni {
  unsigned long long escrito = 0;
  unsigned long long tamanho = 0;
  bool operator==(const MarcaDoIni&) const = default;
};
MarcaDoIni MarcaDoArquivoIni();

}  // namespace comum
