#pragma once
// Globals of the workbench that every area reads.
#include <string>

// The program folder: the current folder at start (not the program file's
// folder). Paths are built by appending a part that begins with a backslash,
// such as "\dados\" or "\Help".
extern std::string DiretorioDoPrograma;

// True from the main window's creation until the one-time initialisation has
// finished; handlers that must not run during start-up test it.
extern bool SistemaInicializando;

// One per quick-search edit: its change handler acts only while the flag is
// set; code that writes the edit's text itself clears the flag around it.
extern bool TBBuscaRapidaAtiva;
extern bool DRBuscaRapidaAtiva;
extern bool DZBuscaRapidaAtiva;
extern bool BDRBuscaRapidaAtiva;
extern bool BuscaRapidaOSAtiva;

// The current folder of the current drive, without a final backslash (so that
// appending "\dados" to "C:\" gives "C:\dados", not "C:\\dados").
std::string DiretorioCorrente();
