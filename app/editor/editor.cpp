// NOT BUILT YET: the rich-text editor of "Textos técnicos". The main
// window's creation and start-up call these steps under their final names;
// until the editor exists each one does nothing, so the start-up runs
// through them unchanged.
#include "editor/editor.h"

void Editor::DefineNomeDoDocumento() {}
void Editor::AtualizaPosicaoCursor() {}
void Editor::TextoChange() {}
void Editor::AtualizaColar() {}
void Editor::PreparaRegua() {}
void Editor::TextoSelectionChange() {}
void Editor::DefineDiretorioDeAbertura(const char*) {}
void Editor::PreparaPagina() {}
void Editor::AbaAtivada() {}
void Editor::AjustaAreaDeEdicao() {}
