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
