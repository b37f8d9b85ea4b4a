/*
 * Builds the "Sobre..." tab's controls in code and fills them in three later steps. The
 * constructor creates every control with `form` and `pagina` and keeps pointers to them in the
 * class's members. Each value label starts as "n/a", the notices start empty and hidden, and the
 * count values start hidden. DefineAvisos and DefineVersoes write texts into the created labels.
 * MostraInformacoes writes the counts and shows what was hidden. All three dereference the
 * members, so the constructor must run first.
 */
#include "sobre/pagina_sobre.h"

#include <string>

#include "comum/versoes.h"
#include "link_label/link_label.h"
#include "velk/ui/image.h"

using namespace velk::ui;

namespace {

// The maker's addresses that the links open.
const char kEmailDoFabricante[] = "velk@velk.com.br";
const char kPaginaDoFabricante[] = "http://www.velk.com.br";

constexpr char kAviso[] =
    "Importante: Este programa procura fazer o melhor ao identificar semicondutores equivalentes. "
    "No entanto, em certas aplicações críticas, ou quando forem necessários dados detalhados sobre os "
    "componentes, o usuário deverá recorrer aos databooks e datasheets fornecidos pelos fabricantes.";

constexpr char kAviso2[] =
    "Nota: Marbeck/Velk Eletrônica não é representante autorizado de nenhum dos Fabricantes constantes "
    "deste software e não os representa (ou aos seus produtos) de qualquer forma, expressa ou implícita. "
    "Qualquer possível incorreção nas informações aqui contidas não é de responsabilidade dos Fabricantes "
    "e não criam quaisquer direitos de terceiros contra os mesmos.";

// The label keeps the width and height it reports after its caption is set, so the caption goes in
// before the bounds.
Label* NovoRotulo(Form& form, TabSheet& pagina, const char* nome, const char* texto, int x, int y) {
  auto* rotulo = new Label(&form, &pagina);
  rotulo->SetName(nome);
  rotulo->SetCaption(texto);
  rotulo->SetBounds(x, y, rotulo->Width(), rotulo->Height());
  return rotulo;
}

// Notices wrap at 720 wide from a one-line height of 13. They have no caption until DefineAvisos
// and stay hidden until MostraInformacoes.
Label* NovoAviso(Form& form, TabSheet& pagina, const char* nome, int y) {
  auto* aviso = new Label(&form, &pagina);
  aviso->SetName(nome);
  aviso->SetWordWrap(true);
  aviso->SetBounds(24, y, 720, 13);
  aviso->Hide();
  return aviso;
}

}  // namespace

PaginaSobre::PaginaSobre(Form& form, TabSheet& pagina) {
  NovoRotulo(form, pagina, "RotuloVersaoS", "Versão do Software:", 24, 24);
  VersaoS = NovoRotulo(form, pagina, "VersaoS", "n/a", 200, 24);
  NovoRotulo(form, pagina, "RotuloVersaoBD", "Versão do Banco de Dados:", 24, 44);
  VersaoBD = NovoRotulo(form, pagina, "VersaoBD", "n/a", 200, 44);

  // `destino` points at the member that keeps the row's value label, so one loop fills all four
  // members that MostraInformacoes writes to.
  struct Contagem {
    const char* rotulo;
    const char* texto;
    const char* nome;
    Label** destino;
  } contagens[] = {
      {"RotuloQtdeTR", "Total de transistores bipolares:", "QtdeTR", &QtdeTR},
      {"RotuloQtdeDR", "Total de diodos retificadores:", "QtdeDR", &QtdeDR},
      {"RotuloQtdeDZ", "Total de diodos Zener:", "QtdeDZ", &QtdeDZ},
      {"RotuloQtdeCI", "Total de circuitos integrados:", "QtdeCI", &QtdeCI},
  };
  // Rows fall at y = 80, 100, 120 and 140, with values in the same x = 200 column as the versions.
  int y = 80;
  for (const Contagem& c : contagens) {
    NovoRotulo(form, pagina, c.rotulo, c.texto, 24, y);
    *c.destino = NovoRotulo(form, pagina, c.nome, "n/a", 200, y);
    (*c.destino)->Hide();
    y += 20;
  }

  // Both notices sit below the last count row, at y = 140.
  Aviso = NovoAviso(form, pagina, "Aviso", 180);
  Aviso2 = NovoAviso(form, pagina, "Aviso2", 250);

  ImagemAbertura = new PictureBox(&form, &pagina);
  ImagemAbertura->SetName("ImagemAbertura");
  ImagemAbertura->SetBounds(480, 8, 400, 160);
  ImagemAbertura->SetStretch(true);

  LinkEmail = new TLinkLabel(&form, &pagina);
  LinkEmail->SetName("LinkEmail");
  LinkEmail->SetCaption(kEmailDoFabricante);
  // The caption shows the bare address, and the link opens it through the mailto: scheme.
  LinkEmail->SetLinkTo(std::string("mailto:") + kEmailDoFabricante);
  LinkEmail->SetBounds(24, 330, LinkEmail->Width(), LinkEmail->Height());
  LinkPagina = new TLinkLabel(&form, &pagina);
  LinkPagina->SetName("LinkPagina");
  LinkPagina->SetCaption(kPaginaDoFabricante);
  LinkPagina->SetLinkTo(kPaginaDoFabricante);
  LinkPagina->SetBounds(24, 350, LinkPagina->Width(), LinkPagina->Height());
}

void PaginaSobre::DefineAvisos() {
  Aviso->SetCaption(kAviso);
  Aviso2->SetCaption(kAviso2);
}

// The totals are the record counts of the tables just opened: left at
// "n/a", the four labels would show no total at all.
void PaginaSobre::MostraInformacoes(int transistores, int retificadores, int zener, int integrados) {
  QtdeTR->SetCaption(std::to_string(transistores));
  QtdeDR->SetCaption(std::to_string(retificadores));
  QtdeDZ->SetCaption(std::to_string(zener));
  QtdeCI->SetCaption(std::to_string(integrados));
  // The notices appear together with the counts. Called before DefineAvisos, they would show
  // empty.
  for (Label* rotulo : {QtdeTR, QtdeDR, QtdeDZ, QtdeCI, Aviso, Aviso2}) rotulo->Show();
}

void PaginaSobre::DefineVersoes() {
  VersaoS->SetCaption(VersaoDoPrograma());
  VersaoBD->SetCaption(VersaoDoBancoDeDados());
}
