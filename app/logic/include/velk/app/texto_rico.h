#pragma once
// Checks on a rich-text file before the system's rich edit reads it. The
// control's reader keeps the groups it is inside on a stack of its own, and
// a file nested deeper than that stack (damaged or hostile) brings the
// program down inside the control; real documents nest about a dozen.
#include <cstddef>
#include <string>
#include <string_view>

namespace velk::app {

// The deepest group nesting a rich-text file may have: as deep as the
// control reads safely (under Wine one group more faults in it).
inline constexpr std::size_t kProfundidadeMaximaDeGrupos = 32;

// The deepest nesting of groups in `rtf`: unescaped "{" opens one, "}"
// closes one. A backslash escapes the character after it ("\{", "\}",
// "\\"), and the bytes of binary data ("\binN" and its N bytes) are skipped
// so that a brace among them counts for nothing. Closing braces without an
// open group are ignored; groups left open still count.
std::size_t ProfundidadeDeGrupos(std::string_view rtf);

// Whether `rtf` nests its groups no deeper than the limit above.
bool ProfundidadeAceitavel(std::string_view rtf);

// The message that refuses `arquivo` for its nesting (says what to do).
std::string MensagemDeGruposDemais(const std::string& arquivo);
// The same refusal of the clipboard's rich text at a paste.
std::string MensagemDeGruposDemaisAoColar();

}  // namespace velk::app
