// The stock tab. NOT BUILT YET: ExibeEstoque, which the stock table's scroll
// handler calls, does nothing until the stock area comes (recording, adding
// and removing quantities); the grids and the start-up's filling are built.
#include "estoque/aba_estoque.h"

#include "dados/modulo_de_dados.h"
#include "comum/formatos.h"

using namespace velk::ui;
using comum::NovoRotulo;

AbaEstoque::AbaEstoque(Form& form, TabSheet& aba, TabSheet& editar) {
  Panel* grades = comum::NovoPainelNoTopo(form, aba, "PainelEst", 176);
  DBGridEst1 = comum::NovaGrade(form, *grades, "DBGridEst1", 8, 4, 112,
                                {{"Ordem", 70, {"Nr. Ordem"}},
                                 {"Codigo", 140, {"Código do Fabricante"}},
                                 {"Nome", 140, {"Nome do Item"}},
                                 {"Estoque", 88, {"Qtde. em estoque"}},
                                 {"Unidade", 40, {"Un."}},
                                 {"Venda", 80, {"Preço"}}});
  DBGridEst2 = comum::NovaGrade(form, *grades, "DBGridEst2", 8 + DBGridEst1->Width() + 16, 4, 112,
                                {{"Descricao", 300, {"Descrição"}}});

  const struct {
    Edit** edit;
    const char* nome;
    const char* rotulo;
    int x, y, largura, maximo;
  } edits[] = {
      {&EstOrdem1, "EstOrdem1", "Número de Ordem:", 140, 8, 30, 2},
      {&EstOrdem2, "EstOrdem2", nullptr, 182, 8, 60, 5},
      {&EstCodigo, "EstCodigo", "Código do Fabricante:", 140, 36, 160, 20},
      {&EstNome, "EstNome", "Nome do Item:", 140, 64, 160, 20},
      {&EstDescricao, "EstDescricao", "Descrição:", 140, 92, 440, 70},
      {&EstEstoque, "EstEstoque", "Quantidade em estoque:", 140, 148, 60, 6},
      {&EstVenda, "EstVenda", "Preço de venda:", 140, 176, 80, 10},
      {&EstCusto, "EstCusto", "Preço de custo:", 140, 204, 80, 10},
      {&EstAcrescentar, "EstAcrescentar", "Quantidade a acrescentar:", 440, 148, 60, 6},
      {&EstRetirar, "EstRetirar", "Quantidade a retirar:", 440, 176, 60, 6},
  };
  for (const auto& e : edits) {
    if (e.rotulo) NovoRotulo(form, editar, e.rotulo, e.x - 132, e.y + 4);
    *e.edit = comum::NovoEdit(form, editar, e.nome, e.x, e.y, e.largura, e.maximo);
  }
  NovoRotulo(form, editar, ".", 174, 12);
  NovoRotulo(form, editar, "Unidade:", 8, 124);
  EstUnidade = new ComboBox(&form, &editar, ComboStyle::DropDown);
  EstUnidade->SetName("EstUnidade");
  for (const char* unidade : {"Pç", "m", "m2", "l", "kg", "cx.", "cj.", "lata"}) EstUnidade->Items().Add(unidade);
  EstUnidade->SetBounds(140, 120, 60, 21);
  EstUnidade->SetText("Pç");
}

void AbaEstoque::LigaAosDados(TModuloDeDados& dados) {
  DBGridEst1->SetDataSource(dados.FonteDeDadosEstoque);
  DBGridEst2->SetDataSource(dados.FonteDeDadosEstoque);
}

void AbaEstoque::PreencheDoRegistroAtual(TModuloDeDados& dados) {
  velk::db::Table& t = dados.TabelaEstoque;
  EstOrdem1->SetText(t.FieldByName("Ordem1").AsString());
  EstOrdem2->SetText(t.FieldByName("Ordem2").AsString());
  EstCodigo->SetText(t.FieldByName("Codigo").AsString());
  EstNome->SetText(t.FieldByName("Nome").AsString());
  EstUnidade->SetText(t.FieldByName("Unidade").AsString());
  EstDescricao->SetText(t.FieldByName("Descricao").AsString());
  EstCusto->SetText(FormataDinheiro(t.FieldByName("Custo").AsFloat()));
  EstVenda->SetText(FormataDinheiro(t.FieldByName("Venda").AsFloat()));
  EstEstoque->SetText(std::to_string(t.FieldByName("Estoque").AsInteger()));
  EstRetirar->SetText("0");
  EstAcrescentar->SetText("0");
}

void AbaEstoque::ExibeEstoque() {}
