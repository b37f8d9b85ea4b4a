#pragma once
// The rich-text editor of the tab "Textos técnicos". The steps that the main
// window's creation and start-up run are here under their own names; they
// come with the editor itself.
class Editor {
 public:
  // Creation: document name "Sem nome", status panel "Editando: Sem nome".
  void DefineNomeDoDocumento();
  // Start-up, in order.
  void AtualizaPosicaoCursor();
  void TextoChange();
  void AtualizaColar();
  void PreparaRegua();
  void TextoSelectionChange();
  void DefineDiretorioDeAbertura(const char* pasta);  // the open dialog's first folder
  void PreparaPagina();                               // indents, margins, page size
  // The tab "Textos técnicos" became active: focus and modified indicator.
  void AbaAtivada();
  // The window was resized or painted: the text's formatting rectangle.
  void AjustaAreaDeEdicao();
};
