#include "comum/controles.h"

using namespace velk::ui;

namespace comum {

namespace {

template <class T>
T* Nomeado(T* controle, const char* nome) {
  if (nome && *nome) controle->SetName(nome);
  return controle;
}

// Room for the two lines of captions above a grid without titles.
constexpr int kAlturaDasLegendas = 28;

}  // namespace

Label* NovoRotulo(Form& form, Control& pai, const char* texto, int x, int y, const char* nome) {
  auto* rotulo = Nomeado(new Label(&form, &pai), nome);
  rotulo->SetCaption(texto);
  rotulo->SetBounds(x, y, rotulo->Width(), rotulo->Height());
  return rotulo;
}

Edit* NovoEdit(Form& form, Control& pai, const char* nome, int x, int y, int largura, int maximo) {
  auto* edit = Nomeado(new Edit(&form, &pai), nome);
  edit->SetBounds(x, y, largura, 21);
  if (maximo > 0) edit->SetMaxLength(maximo);
  return edit;
}

Edit* NovoEditRotulado(Form& form, Control& pai, const char* rotulo, int xRotulo, const char* nome, int x, int y,
                       int largura, int maximo) {
  NovoRotulo(form, pai, rotulo, xRotulo, y + 4);
  return NovoEdit(form, pai, nome, x, y, largura, maximo);
}

Memo* NovoMemo(Form& form, Control& pai, const char* nome, int x, int y, int largura, int altura) {
  auto* memo = Nomeado(new Memo(&form, &pai), nome);
  memo->SetBounds(x, y, largura, altura);
  return memo;
}

Button* NovoBotao(Form& form, Control& pai, const char* nome, const char* texto, int x, int y, int largura) {
  auto* botao = Nomeado(new Button(&form, &pai), nome);
  botao->SetCaption(texto);
  botao->SetBounds(x, y, largura, 25);
  return botao;
}

ComandosDeEdicao NovosComandosDeEdicao(Form& form, Control& pai, const char* const (&nomes)[3], int x, int y,
                                       int largura, POINT passo) {
  const char* const textos[3] = {"Grava alterações", "Limpa campo de edição", "Apagar"};
  Button* botoes[3];
  for (int i = 0; i < 3; ++i)
    botoes[i] = NovoBotao(form, pai, nomes[i], textos[i], x + i * passo.x, y + i * passo.y, largura);
  return {botoes[0], botoes[1], botoes[2]};
}

CheckBox* NovaCaixa(Form& form, Control& pai, const char* nome, const char* texto, int x, int y, int largura,
                    bool marcada) {
  auto* caixa = Nomeado(new CheckBox(&form, &pai), nome);
  caixa->SetCaption(texto);
  caixa->SetBounds(x, y, largura, 17);
  caixa->SetChecked(marcada);
  return caixa;
}

PictureBox* NovaImagem(Form& form, Control& pai, const char* nome, int x, int y, int largura, int altura) {
  auto* imagem = Nomeado(new PictureBox(&form, &pai), nome);
  imagem->SetBounds(x, y, largura, altura);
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
  int largura = 4 + GetSystemMetrics(SM_CXVSCROLL);
  for (const Coluna& c : colunas) largura += c.largura;
  return largura;
}

DBGrid* NovaGrade(Form& form, Control& pai, const char* nome, int x, int y, int altura,
                  const std::vector<Coluna>& colunas, bool titulos) {
  int topo = y;
  if (!titulos) {
    int coluna = x + 2;
    for (const Coluna& c : colunas) {
      int cx = coluna, linha = y;
      for (const char* legenda : c.legendas) {
        std::string texto = legenda;
        if (!texto.empty() && texto[0] == '\n') {
          texto.erase(0, 1);
          cx = coluna;
          linha += 13;
        }
        Label* rotulo = NovoRotulo(form, pai, texto.c_str(), cx, linha);
        cx += rotulo->Width() + 2;
      }
      coluna += c.largura;
    }
    topo = y + kAlturaDasLegendas;
  }
  auto* grade = Nomeado(new DBGrid(&form, &pai, titulos), nome);
  for (const Coluna& c : colunas) grade->AddColumn(c.campo, c.largura, c.legendas.empty() ? "" : c.legendas[0]);
  grade->SetBounds(x, topo, LarguraDaGrade(colunas), altura);
  return grade;
}

std::string NomeDeFormulario(const char* base) {
  const auto emUso = [](const std::string& nome) {
    for (Form* f : Form::Forms())
      if (f->Name() == nome) return true;
    return false;
  };
  std::string nome = base;
  for (int n = 1; emUso(nome); ++n) nome = std::string(base) + "_" + std::to_string(n);
  return nome;
}

}  // namespace comum
