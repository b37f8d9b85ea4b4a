#pragma once
// The program's own state from start-up, which the main window sets and the
// data module and every area read.
#include <string>

// The program folder: the current folder at start (not the program file's
// folder). Paths are built by appending a part that begins with a backslash,
// such as "\dados\" or "\Help".
extern std::string DiretorioDoPrograma;

// True from the main window's creation until the one-time initialisation has
// finished; handlers that must not run during start-up test it.
extern bool SistemaInicializando;

// The current folder of the current drive, without a final backslash (so that
// appending "\dados" to "C:\" gives "C:\dados", not "C:\\dados").
std::string DiretorioCorrente();

// Whether `pasta` holds the program's files: its tables' folder "dados".
// Started with another current folder (a link whose working folder is not
// the program's), the program finds none of them there.
bool PastaDoPrograma(const std::string& pasta);

// The message of a start from a folder without the program's files.
std::string MensagemForaDaPastaDoPrograma(const std::string& pasta);
