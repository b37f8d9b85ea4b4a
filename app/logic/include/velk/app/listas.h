#pragma once
// Texts of several lines as the multi-line edits and the tables hold them:
// lines end in CR LF, the way the Windows edit control wants them.
#include <string>
#include <string_view>

#include "velk/lines.h"

namespace velk::app {

// Every line break (CR LF, a lone LF or a lone CR) made CR LF.
inline std::string QuebrasCRLF(std::string_view text) { return CrLfLines(text); }

// A list of part names, one per line: each line without its surrounding
// blanks, empty lines dropped, joined by CR LF, no break after the last.
std::string ListaDeNomes(std::string_view text);

}  // namespace velk::app
