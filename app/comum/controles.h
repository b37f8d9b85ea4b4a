#pragma once
// Small builders for the controls that every tab of the main window places:
// each makes the control owned by the form, on its parent, at its place.
#include <initializer_list>
#include <string>
#include <vector>

#include "velk/ui/form.h"
#include "velk/ui/std_controls.h"
#include "velk/ui/tool_bar.h"

// Made here but declared only: a tab that shows no grid, data text or
// picture does not compile against the data layer or the picture box.
namespace velk::ui {
class DBGrid;
class DBText;
class PictureBox;
}  // namespace velk::ui

namespace comum {

using velk::ui::Control;
using velk::ui::Form;

velk::ui::Label* NovoRotulo(Form& form, Control& pai, const char* texto, int x, int y, const char* nome = "");
velk::ui::Edit* NovoEdit(Form& form, Control& pai, const char* nome, int x, int y, int largura, int maximo = 0);
// An edit with its caption to the left: the caption starts at `xRotulo`,
// 4 pixels lower than the edit, so that their texts line up.
velk::ui::Edit* NovoEditRotulado(Form& form, Control& pai, const char* rotulo, int xRotulo, const char* nome, int x,
                                 int y, int largura, int maximo = 0);
velk::ui::Memo* NovoMemo(Form& form, Control& pai, const char* nome, int x, int y, int largura, int altura);
velk::ui::Button* NovoBotao(Form& form, Control& pai, const char* nome, const char* texto, int x, int y,
                            int largura);
// A combo box made at its place; `altura` is its closed box's, as SetBounds takes it.
velk::ui::ComboBox* NovoCombo(Form& form, Control& pai, const char* nome, velk::ui::ComboStyle estilo, int x, int y,
                              int largura, int altura = 21, bool ordenado = false);
velk::ui::CheckBox* NovaCaixa(Form& form, Control& pai, const char* nome, const char* texto, int x, int y,
                              int largura, bool marcada);
velk::ui::PictureBox* NovaImagem(Form& form, Control& pai, const char* nome, int x, int y, int largura,
                                 int altura);
velk::ui::DBText* NovoTextoDeDados(Form& form, Control& pai, const char* nome, const char* campo, int x, int y);
// The commands of an editing tab: the tool buttons "Grava alterações",
// "Limpa campo de edição" and "Apagar" (their hints), named by `nomes`, on
// a tool bar whose top left corner stands at (x, y).
struct ComandosDeEdicao {
  velk::ui::ToolBar* barra;
  velk::ui::ToolButton* grava;
  velk::ui::ToolButton* limpa;
  velk::ui::ToolButton* apaga;
};
ComandosDeEdicao NovosComandosDeEdicao(Form& form, Control& pai, const char* const (&nomes)[3], int x, int y);
// A tool bar at (x, y), `botoes` buttons wide; and a tool button on it with
// a picture drawn from a Wingdings glyph.
velk::ui::ToolBar* NovaBarra(Form& form, Control& pai, int x, int y, int botoes);
velk::ui::ToolButton* NovaFerramenta(velk::ui::ToolBar& barra, const char* nome, const char* dica, char glifo);
// The name for a new form of this class: `base`, or `base_1`, `base_2`...
// while an earlier form of the program holds it (each command that opens a
// dialog makes a new one, and the earlier ones stay until the program ends).
std::string NomeDeFormulario(const char* base);
// A panel without bevel that takes the top strip of `pai`.
velk::ui::Panel* NovoPainelNoTopo(Form& form, Control& pai, const char* nome, int altura);

// A grid column: the field, its width in pixels, and the captions that stand
// above it in labels, left to right ("\n" starts a second line).
struct Coluna {
  const char* campo;
  int largura;
  std::vector<const char*> legendas;
};

// A read-only grid with row selection. Without titles (the usual case) the
// captions stand in labels above the columns and the grid starts below them.
velk::ui::DBGrid* NovaGrade(Form& form, Control& pai, const char* nome, int x, int y, int altura,
                            const std::vector<Coluna>& colunas, bool titulos = false);
// The width a grid of these columns takes (with its borders).
int LarguraDaGrade(const std::vector<Coluna>& colunas);

}  // namespace comum
