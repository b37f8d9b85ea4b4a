/*
 * Builds the controls of the main window's tabs. Each builder creates the control with the form as
 * owner and `pai` as parent, names it through Nomeado when a name is given, and places it. Most
 * builders give the bounds through a PlaceNextControl held in an inner block while the constructor
 * runs, and set the caption or state after that block ends. NovaGrade also lays caption labels
 * above a grid without titles and widens titled columns to fit their text. NomeDeFormulario picks
 * a form name that no existing form uses.
 */
#include "comum/controles.h"

#include <algorithm>
#include <cstring>

#include "velk/ui/db_controls.h"
#include "velk/ui/db_grid.h"
#include "velk/ui/font.h"
#include "velk/ui/image.h"

using namespace velk::ui;

namespace comum {

namespace {

template <class T>
T* Nomeado(T* controle, const char* nome) {
  // A null or empty name skips SetName, so the control keeps the name its constructor gave it.
  if (nome && *nome) controle->SetName(nome);
  return controle;
}

// Room for the two lines of captions above a grid without titles.
constexpr int kAlturaDasLegendas = 28;

}  // namespace

Label* NovoRotulo(Form& form, Control& pai, const char* texto, int x, int y, const char* nome) {
  return Nomeado(new Label(&form, &pai, texto, x, y), nome);
}

Edit* NovoEdit(Form& form, Control& pai, const char* nome, int x, int y, int largura, int maximo) {
  Edit* edit;
  {
    // The bounds are given through PlaceNextControl while the Edit is constructed; the block ends
    // that scope before SetMaxLength runs.
    const PlaceNextControl lugar(x, y, largura, 21);
    edit = Nomeado(new Edit(&form, &pai), nome);
  }
  // A zero or negative `maximo` leaves the length limit as the Edit was made.
  if (maximo > 0) edit->SetMaxLength(maximo);
  return edit;
}

Edit* NovoEditRotulado(Form& form, Control& pai, const char* rotulo, int xRotulo, const char* nome, int x, int y,
                       int largura, int maximo) {
  NovoRotulo(form, pai, rotulo, xRotulo, y + 4);
  return NovoEdit(form, pai, nome, x, y, largura, maximo);
}

Memo* NovoMemo(Form& form, Control& pai, const char* nome, int x, int y, int largura, int altura) {
  Memo* memo;
  {
    const PlaceNextControl lugar(x, y, largura, altura);
    memo = Nomeado(new Memo(&form, &pai), nome);
  }
  return memo;
}

Button* NovoBotao(Form& form, Control& pai, const char* nome, const char* texto, int x, int y, int largura) {
  Button* botao;
  {
    const PlaceNextControl lugar(x, y, largura, 25);
    botao = Nomeado(new Button(&form, &pai), nome);
  }
  botao->SetCaption(texto);
  return botao;
}

ToolBar* NovaBarra(Form& form, Control& pai, int x, int y, int botoes) {
  auto* barra = new ToolBar(&form, &pai);
  // The width is 8 pixels plus 23 per button, so three buttons give 77 by 29.
  barra->SetBounds(x, y, 8 + 23 * botoes, 29);
  return barra;
}

ToolButton* NovaFerramenta(ToolBar& barra, const char* nome, const char* dica, char glifo) {
  Font simbolos;
  simbolos.Name = "Wingdings";
  simbolos.Size = 12;
  // SYMBOL_CHARSET makes the font take `glifo` as a Wingdings glyph code, not as a text character.
  simbolos.Charset = SYMBOL_CHARSET;
  return barra.AddButton(nome, dica, barra.AddGlyph(simbolos, glifo));
}

ComandosDeEdicao NovosComandosDeEdicao(Form& form, Control& pai, const char* const (&nomes)[3], int x, int y) {
  ToolBar* barra = NovaBarra(form, pai, x, y, 3);
  // A floppy disk, a blank page, a cross.
  ToolButton* grava = NovaFerramenta(*barra, nomes[0], "Grava alterações", '\x3C');
  ToolButton* limpa = NovaFerramenta(*barra, nomes[1], "Limpa campo de edição", '\x32');
  ToolButton* apaga = NovaFerramenta(*barra, nomes[2], "Apagar", '\xFB');
  return {barra, grava, limpa, apaga};
}

ComboBox* NovoCombo(Form& form, Control& pai, const char* nome, ComboStyle estilo, int x, int y, int largura,
                    int altura, bool ordenado) {
  const PlaceNextControl lugar(x, y, largura, altura);
  return Nomeado(new ComboBox(&form, &pai, estilo, ordenado), nome);
}

CheckBox* NovaCaixa(Form& form, Control& pai, const char* nome, const char* texto, int x, int y, int largura,
                    bool marcada) {
  CheckBox* caixa;
  {
    const PlaceNextControl lugar(x, y, largura, 17);
    caixa = Nomeado(new CheckBox(&form, &pai), nome);
  }
  caixa->SetCaption(texto);
  caixa->SetChecked(marcada);
  return caixa;
}

PictureBox* NovaImagem(Form& form, Control& pai, const char* nome, int x, int y, int largura, int altura) {
  PictureBox* imagem;
  {
    const PlaceNextControl lugar(x, y, largura, altura);
    imagem = Nomeado(new PictureBox(&form, &pai), nome);
  }
  imagem->SetCenter(true);
  return imagem;
}

DBText* NovoTextoDeDados(Form& form, Control& pai, const char* nome, const char* campo, int x, int y) {
  auto* texto = Nomeado(new DBText(&form, &pai), nome);
  texto->SetDataField(campo);
  texto->SetBounds(x, y, texto->Width(), texto->Height());
  return texto;
}

Panel* NovoPainelNoTopo(Form& form, Control& pai, const char* nome, int altura) {
  auto* painel = Nomeado(new Panel(&form, &pai), nome);
  painel->SetBevelOuter(Bevel::None);
  painel->SetHeight(altura);
  painel->SetAlign(Align::Top);
  return painel;
}

int LarguraDaGrade(const std::vector<Coluna>& colunas) {
  // The width is 4 pixels of border plus the system's vertical scroll bar, plus each column.
  // Columns of 100 and 60 with a 17-pixel scroll bar give 181.
  int largura = 4 + GetSystemMetrics(SM_CXVSCROLL);
  for (const Coluna& c : colunas) largura += c.largura;
  return largura;
}

namespace {

// The width a grid's column title takes in `fonte`, with the room the
// header leaves around its text.
int LarguraDoTitulo(const Font& fonte, const char* titulo) {
  // The DC is made on the first call and never freed. Each call selects the font and then puts
  // back the previous object.
  static HDC dc = CreateCompatibleDC(nullptr);  // kept for the whole run
  HGDIOBJ antes = SelectObject(dc, fonte.Handle());
  SIZE tamanho{};
  GetTextExtentPoint32A(dc, titulo, static_cast<int>(std::strlen(titulo)), &tamanho);
  SelectObject(dc, antes);
  // The 16 pixels are the header's room around the text: a title 40 pixels wide asks for a column
  // of 56.
  return tamanho.cx + 16;
}

}  // namespace

DBGrid* NovaGrade(Form& form, Control& pai, const char* nome, int x, int y, int altura,
                  const std::vector<Coluna>& dadas, bool titulos) {
  // A copy, so titled columns can be widened below without touching the caller's list.
  std::vector<Coluna> colunas = dadas;
  int topo = y;
  if (!titulos) {
    int coluna = x + 2;
    for (const Coluna& c : colunas) {
      // Each column's captions start 2 pixels inside its left edge. A caption that begins with a
      // newline loses that character, drops 13 pixels and goes back to the edge.
      int cx = coluna, linha = y;
      for (const char* legenda : c.legendas) {
        std::string texto = legenda;
        if (!texto.empty() && texto[0] == '\n') {
          texto.erase(0, 1);
          cx = coluna;
          linha += 13;
        }
        Label* rotulo = NovoRotulo(form, pai, texto.c_str(), cx, linha);
        // The next caption on the same line starts 2 pixels after this label's width.
        cx += rotulo->Width() + 2;
      }
      coluna += c.largura;
    }
    // The grid starts below the two caption lines; with titles it starts at y.
    topo = y + kAlturaDasLegendas;
  }
  auto* grade = Nomeado(new DBGrid(&form, &pai, titulos), nome);
  // A title is never cut: its column is at least as wide as it.
  if (titulos)
    for (Coluna& c : colunas)
      if (!c.legendas.empty()) c.largura = std::max(c.largura, LarguraDoTitulo(grade->GetFont(), c.legendas[0]));
  // Columns are added between BeginUpdate and EndUpdate, and the bounds are computed from the
  // widened widths.
  grade->BeginUpdate();
  for (const Coluna& c : colunas) grade->AddColumn(c.campo, c.largura, c.legendas.empty() ? "" : c.legendas[0]);
  grade->SetBounds(x, topo, LarguraDaGrade(colunas), altura);
  grade->EndUpdate();
  return grade;
}

std::string NomeDeFormulario(const char* base) {
  const auto emUso = [](const std::string& nome) {
    for (Form* f : Form::Forms())
      if (f->Name() == nome) return true;
    return false;
  };
  std::string nome = base;
  // Suffixes count up from 1 until the name matches no form in Form::Forms(). With "Rel" and
  // "Rel_1" taken, this returns "Rel_2".
  for (int n = 1; emUso(nome); ++n) nome = std::string(base) + "_" + std::to_string(n);
  return nome;
}

}  // namespace comum
