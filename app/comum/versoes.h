#pragma once
// Where the update check's texts come from: the program's version (its
// version resource), the tables' version and the update address (velk.ini
// in the program folder).
#include <string>

// "2.4": the major and minor numbers of velkapp's file version; "n/a" when
// the program carries none.
std::string VersaoDoPrograma();
// velk.ini, section "Versao", key "BancoDeDados"; "n/a" when missing.
std::string VersaoDoBancoDeDados();
// velk.ini, section "Atualizacao", key "Endereco": the folder (URL) of
// "versao2p.txt" and "download.html", ending in "/".
std::string EnderecoDeAtualizacao();
