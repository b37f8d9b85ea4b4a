#include "semicondutores/painel_de_busca.h"

#include "velk/app/equivalencias.h"

using namespace velk::ui;
using comum::NovoRotulo;

namespace semicondutores {

const char kPrimeiraFraseDaNota[] =
    "Os valores marcados com 0 ( zero ) ou com - ( traço ) indicam que não constam nas respectivas folhas de "
    "dados..";

Criterio NovoCriterio(Form& form, Control& pai, const char* caixa, const char* texto, const char* combo, int x,
                      int y) {
  Criterio c;
  c.caixa = comum::NovaCaixa(form, pai, caixa, texto, x, y + 2, 130, true);
  c.percentual = new ComboBox(&form, &pai, ComboStyle::DropDownList);
  c.percentual->SetName(combo);
  for (const std::string& item : velk::app::ItensPercentuais()) c.percentual->Items().Add(item);
  c.percentual->SetBounds(x + 134, y, 52, 21);
  NovoRotulo(form, pai, "% acima do original", x + 190, y + 4);
  return c;
}

Cabecalho NovoCabecalho(Form& form, Control& pai, const std::string& nota, const char* edit, const char* botao) {
  Cabecalho c;
  c.nota = new Label(&form, &pai);
  c.nota->SetWordWrap(true);
  c.nota->SetBounds(8, 4, 760, 13);
  c.nota->SetCaption(nota);
  NovoRotulo(form, pai, "Busca rápida:", 8, 48);
  c.buscaRapida = comum::NovoEdit(form, pai, edit, 80, 44, 150);
  c.buscar = comum::NovoBotao(form, pai, botao, "Buscar equivalências", 244, 42, 130);
  return c;
}

void NovosTitulosDasMetades(Form& form, Control& folha, const char* original, const char* equivalentes) {
  NovoRotulo(form, folha, original, 8, kTopoOriginal);
  NovoRotulo(form, folha, equivalentes, 8, kTopoEquivalente);
}

ParDeGrades NovoParDeGrades(Form& form, Control& folha, const char* nomeOriginal, const char* nomeEquivalente,
                            int x, const std::vector<comum::Coluna>& colunas) {
  // Each half: its caption line, then the column captions, then the grid.
  return ParDeGrades{
      comum::NovaGrade(form, folha, nomeOriginal, x, kTopoOriginal + 18, kAlturaDaGrade, colunas),
      comum::NovaGrade(form, folha, nomeEquivalente, x, kTopoEquivalente + 18, kAlturaDaGrade, colunas)};
}

}  // namespace semicondutores
