#pragma once
// The rich-text editor of the tab "Textos técnicos": a rich edit with its
// tool bar, a ruler with three indent markers and a three-panel status bar.
// It opens and saves plain-text and rich-text files, formats characters
// and paragraphs, and prints.
#include <string>

#include "velk/ui/form.h"
#include "velk/ui/page_control.h"
#include "velk/ui/rich_edit.h"
#include "velk/ui/ruler.h"
#include "velk/ui/status_bar.h"
#include "velk/ui/std_controls.h"
#include "velk/ui/tool_bar.h"

class Editor {
 public:
  Editor(velk::ui::Form& form, velk::ui::TabSheet& aba);
  // The controls belong to the form and outlive the editor: their handlers
  // into it are taken off first.
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // ---- components ----
  velk::ui::ToolBar* BarraDeFerramentas;
  velk::ui::ToolButton* Abrir;
  velk::ui::ToolButton* Gravar;
  velk::ui::ToolButton* Limpar;
  velk::ui::ToolButton* Desfazer;
  velk::ui::ToolButton* Recortar;
  velk::ui::ToolButton* Copiar;
  velk::ui::ToolButton* Colar;
  velk::ui::ToolButton* Fontes;
  velk::ui::ToolButton* Negrito;
  velk::ui::ToolButton* Italico;
  velk::ui::ToolButton* Sublinhado;
  velk::ui::ToolButton* AlinharAEsquerda;
  velk::ui::ToolButton* Centralizar;
  velk::ui::ToolButton* AlinharADireita;
  velk::ui::ToolButton* Numeracao;
  velk::ui::ToolButton* ImprimeTexto;
  velk::ui::Edit* CopiasTexto;
  velk::ui::Ruler* Ruler;
  velk::ui::Panel* RulerLine;
  velk::ui::RulerMarker* FirstInd;
  velk::ui::RulerMarker* LeftInd;
  velk::ui::RulerMarker* RightInd;
  velk::ui::RichEdit* Texto;
  velk::ui::StatusBar* StatusBar;

  // ---- state ----
  bool TextoGravado = true;
  std::string ArquivoCorrente = "Sem nome";
  bool AtualizandoControles = false;
  bool ArrastandoMarcador = false;
  int MeiaLarguraMarcador = 0;
  int PosicaoOriginalMarcador = 0;

  // ---- steps the main window's creation and start-up run ----
  void DefineNomeDoDocumento();  // "Sem nome", "Editando: Sem nome"
  void AtualizaPosicaoCursor();
  void TextoChange();
  void AtualizaColar();
  void PreparaRegua();
  void TextoSelectionChange();
  void DefineDiretorioDeAbertura(const char* pasta);
  void PreparaPagina();
  void AbaAtivada();          // the tab became active: focus, modified indicator
  void AjustaAreaDeEdicao();  // the text's formatting rectangle

  // ---- commands ----
  void MarcaModificado(bool modificado);
  void LimparClick();
  void LimparTexto();
  // Saves the text; true when it was written (TextoGravado is then true).
  bool GravarClick();
  // The question before a text not saved is dropped (clearing, opening,
  // closing the program): Yes saves, No goes on (marking the text
  // unmodified at once when `marcaGravado`), Cancel stops. False when the
  // user cancelled or the save failed.
  bool ConfirmaDescarte(bool marcaGravado);
  void AbrirClick();
  // Opening's steps after the dialog: the file loaded in its own format,
  // the markers placed from its first paragraph.
  void AbreArquivo(const std::string& caminho);
  void FontesClick();
  void ImprimeTextoClick();
  void AlignButtonClick(velk::ui::ToolButton& botao);
  void RestauraFormatoPadrao();

  // ---- the ruler ----
  void RulerResize();
  void RulerItemMouseDown(velk::ui::RulerMarker& marcador, int x);
  void RulerItemMouseMove(velk::ui::RulerMarker& marcador, int x);
  void FirstIndMouseUp();
  void LeftIndMouseUp();
  void RightIndMouseUp();

 private:
  // The left indent's drop: after the left marker's own drag (`arrastado`)
  // or following a first-line drop.
  void SoltaRecuoEsquerdo(bool arrastado);
  void CriaBarra(velk::ui::Form& form, velk::ui::TabSheet& aba);
  void CriaRegua(velk::ui::Form& form, velk::ui::TabSheet& aba);
  // Places the markers from a paragraph's indents: the first and left ones
  // never left of `minimo`, the right one never right of `maximo`.
  void PosicionaMarcadores(const velk::ui::ParaAttributes& p, int minimo, int maximo);
  void MostraArquivo(const std::string& caminho);

  velk::ui::Form& form_;
  std::string pastaDeAbertura_;
  std::string caminhoCorrente_;  // full path of ArquivoCorrente; "" for "Sem nome"
  velk::ui::TextFormat formatoCorrente_ = velk::ui::TextFormat::Rtf;
  bool primeiraVisita_ = true;   // the tab's first activation shows the text unmodified
};
