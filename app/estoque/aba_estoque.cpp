/*
 * Stock tab: it builds the grids, the search controls and the item edits on three tab sheets, and
 * keeps the edits in step with the shared stock table. Any code that writes the edits or moves the
 * table sets EscrevendoEstoque for that time, so the order edits' change handler and ExibeEstoque
 * ignore that work. lido_ holds the record as it was read, and escritos_ holds the edits' texts as
 * they were last filled. Saving passes lido_ to the record writer, so the write happens only while
 * the stored item is still the one shown. After every save or delete, EstoqueMudou refreshes the
 * open search and the grids and fires the data module's EstoqueGravado event. LigaAosDados must
 * run before any handler that uses dados_.
 */
#include "estoque/aba_estoque.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "comum/consultas.h"
#include "comum/copias.h"
#include "comum/filtros.h"
#include "comum/formatos.h"
#include "comum/gravacao.h"
#include "comum/impressao.h"
#include "dados/modulo_de_dados.h"
#include "dados/programa.h"
#include "velk/app/sql_texto.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"
#include "velk/trace.h"
#include "velk/ui/message_box.h"

using namespace velk::ui;
using comum::NovoRotulo;
using velk::app::FiltroDeTecla;
using velk::app::SemBrancos;

namespace {

// Shown by both saving and deleting when OrdemDasEdicoes rejects the two order edits.
const char kOrdemInvalida[] =
    "O número de ordem deve ter duas letras e de 1 a 5 algarismos (por exemplo, AB.123).";
const char kSemEstoque[] = "A quantidade a retirar é maior que a quantidade em estoque.";
const char kSemValor[] = "Forneça um valor a pesquisar.";
const char kSemPesquisa[] = "Faça uma pesquisa antes de imprimir o seu resultado.";

// Prints `linhas` under the stock captions (the first `quantas` of them).
void Imprime(Edit& copiasEdit, const std::string& titulo, const std::vector<std::vector<std::string>>& linhas,
             size_t quantas) {
  // The captions are in the same order as the row cells built by the two print handlers; the
  // search printout takes only the first five.
  static const comum::ColunaImpressa kColunas[] = {{"Nr. Ordem", 9},  {"Código do Fabricante", 18},
                                                  {"Nome do Item", 18}, {"Qtde. em estoque", 10},
                                                  {"Un.", 5},           {"Preço", 10},
                                                  {"Descrição", 30}};
  // The copy count is read before the dialog opens, and AbreImpressao may change it; a null output
  // means nothing is printed.
  int copias = comum::CopiasPedidas(copiasEdit);
  std::unique_ptr<comum::SaidaDePaginas> saida = comum::AbreImpressao(copias, "Velk - Estoque");
  if (!saida) return;
  comum::ImprimeTabela(*saida, titulo, {kColunas, kColunas + quantas}, linhas, copias);
}

// Names the table's file by session, folder and table name, so the shared writer and deleter work
// on the same stored table.
comum::ArquivoDeTabela Arquivo(velk::db::Table& tabela) {
  return {tabela.GetSession(), tabela.DatabaseFolder(), tabela.TableName()};
}

bool Letra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Digito(char c) { return c >= '0' && c <= '9'; }

// The quantity of the search as the SQL carries it: digits with at most
// one comma between digits, the comma made a point; "" for anything else.
std::string QuantidadeSQL(const std::string& texto) {
  // Worked cases: "12,5" gives "12.5". ",5", "12," and "1,2,3" give "" because of the position and
  // single-comma checks. Signs, points and spaces also give "", so nothing but digits and one
  // point can reach the SQL text.
  std::string sql;
  bool virgula = false;
  for (size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (Digito(c)) sql += c;
    else if (c == ',' && !virgula && i > 0 && i + 1 < texto.size()) {
      virgula = true;
      sql += '.';
    } else
      return "";
  }
  return sql;
}

}  // namespace

AbaEstoque::AbaEstoque(Form& form, TabSheet& aba, TabSheet& visualizar, TabSheet& editar) {
  Panel* grades = comum::NovoPainelNoTopo(form, aba, "PainelEst", 176);
  DBGridEst1 = comum::NovaGrade(form, *grades, "DBGridEst1", 8, 4, 112,
                                {{"Ordem", 70, {"Nr. Ordem"}},
                                 {"Codigo", 140, {"Código do Fabricante"}},
                                 {"Nome", 140, {"Nome do Item"}},
                                 {"Estoque", 88, {"Qtde. em estoque"}},
                                 {"Unidade", 40, {"Un."}},
                                 {"Venda", 80, {"Preço"}}});
  // The description takes the rest of the row: its 70 characters fit there.
  const int xDescricao = 8 + DBGridEst1->Width() + 16;
  // The description grid starts 16 pixels right of the first grid and takes the panel's remaining
  // width, less what LarguraDaGrade gives for no columns. It is never narrower than 300 pixels,
  // even if it then runs past the panel.
  const int descricao = std::max(300, grades->ClientWidth() - xDescricao - 8 - comum::LarguraDaGrade({}));
  DBGridEst2 = comum::NovaGrade(form, *grades, "DBGridEst2", xDescricao, 4, 112, {{"Descricao", descricao, {"Descrição"}}});

  // ---- "Visualizar" ----
  DBGridEst3 = comum::NovaGrade(form, visualizar, "DBGridEst3", 8, 8, 112,
                                {{"Ordem", 70, {"Nr. Ordem"}},
                                 {"Codigo", 140, {"Código do Fabricante"}},
                                 {"Nome", 140, {"Nome do Item"}},
                                 {"Estoque", 88, {"Qtde. em estoque"}},
                                 {"Unidade", 40, {"Un."}}},
                                true);
  const int x = 8 + DBGridEst3->Width() + 16;
  // Item order matters: PesquisaEstoque maps indexes 0, 1 and 2 to the operators <, = and >.
  RGPesquisarEst = new RadioGroup(&form, &visualizar);
  RGPesquisarEst->SetName("RGPesquisarEst");
  RGPesquisarEst->SetCaption("Pesquisar para quantidade em estoque");
  for (const char* item : {"Menor que", "Igual a", "Maior que"}) RGPesquisarEst->Items().Add(item);
  RGPesquisarEst->SetBounds(x, 8, 210, 84);
  RGPesquisarEst->SetItemIndex(0);
  PesquisarQtdeEst = comum::NovoEdit(form, visualizar, "PesquisarQtdeEst", x, 98, 80);
  PesquisarQtdeEst->SetText("0");
  PesquisarEstoque = comum::NovoBotao(form, visualizar, "PesquisarEstoque", "Pesquisar", x + 90, 96, 100);
  // The quick-search edit is filtered as an order number (see FiltraTeclas below), and
  // BuscaRapidaEstoque searches with it by nearest key.
  PEstOrdem1 = comum::NovoEditRotulado(form, visualizar, "Busca rápida (Nr. de Ordem):", 8, "PEstOrdem1", 160, 130,
                                       80, 8);
  BuscaEst = comum::NovoBotao(form, visualizar, "BuscaEst", "Busca rápida", 250, 128, 100);
  ImprimePesquisaEst = comum::NovoBotao(form, visualizar, "ImprimePesquisaEst", "Imprimir pesquisa", x, 130, 120);
  BarraEstoque = comum::NovaBarra(form, visualizar, x, 160, 1);
  // A printer.
  ImprimirEstoque = comum::NovaFerramenta(*BarraEstoque, "ImprimirEstoque", "Imprime todo o banco de dados de estoque",
                                          '\x32');
  // LigaEditDeCopias ties the edit to the shared copy-count rules that CopiasPedidas reads when
  // printing.
  CopiasEstoque = comum::NovoEditRotulado(form, visualizar, "Cópias", x + 40, "CopiasEstoque", x + 80, 164, 40);
  CopiasEstoque->SetText("1");
  comum::LigaEditDeCopias(*CopiasEstoque);

  // ---- "Editar" ----
  const struct {
    // Each row below builds a label, when rotulo is set, and an edit of at most `maximo`
    // characters, stored through `edit` into the matching member.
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
    // The label sits 132 pixels left of its edit and 4 pixels lower, so it lines up with the
    // edit's text.
    if (e.rotulo) NovoRotulo(form, editar, e.rotulo, e.x - 132, e.y + 4);
    *e.edit = comum::NovoEdit(form, editar, e.nome, e.x, e.y, e.largura, e.maximo);
  }
  // The point drawn between the two order edits stands for the "." that OrdemDasEdicoes puts
  // between the letters and the number.
  NovoRotulo(form, editar, ".", 174, 12);
  NovoRotulo(form, editar, "Unidade:", 8, 124);
  EstUnidade = comum::NovoCombo(form, editar, "EstUnidade", ComboStyle::DropDown, 140, 120, 60);
  for (const char* unidade : {"Pç", "m", "m2", "l", "kg", "cx.", "cj.", "lata"}) EstUnidade->Items().Add(unidade);
  EstUnidade->SetText("Pç");
  const auto comandos =
      comum::NovosComandosDeEdicao(form, editar, {"GravarEstoque", "LimparEstoque", "ApagarEstoque"}, 440, 8);
  GravarEstoque = comandos.grava;
  LimparEstoque = comandos.limpa;
  ApagarEstoque = comandos.apaga;

  // ---- filters, checks and handlers ----
  const auto digitada = [this] { TeclaDigitada = true; };
  // Only the order edits and the quantity edits record typed keys in TeclaDigitada; the money and
  // search edits are filtered without it.
  comum::FiltraTeclas(*EstOrdem1, FiltroDeTecla::Letras, digitada);
  for (Edit* e : {EstOrdem2, EstEstoque, EstAcrescentar, EstRetirar})
    comum::FiltraTeclas(*e, FiltroDeTecla::Digitos, digitada);
  comum::FiltraTeclas(*PEstOrdem1, FiltroDeTecla::Ordem, digitada);
  for (Edit* e : {EstCusto, EstVenda}) {
    comum::FiltraTeclas(*e, FiltroDeTecla::Dinheiro);
    comum::VerificaDinheiroAoSair(*e);
  }
  comum::FiltraTeclas(*PesquisarQtdeEst, FiltroDeTecla::Pesquisa);
  for (Edit* e : {EstAcrescentar, EstRetirar}) comum::VerificaQuantidadeAoSair(*e);

  // Both halves of the order number look up the item, so a change in either one searches for the
  // combined key.
  for (Edit* e : {EstOrdem1, EstOrdem2}) e->OnChange = [this](Component*) { EstOrdem1Change(); };
  LimparEstoque->OnClick = [this](Component*) { LimpaEstoque(); };
  GravarEstoque->OnClick = [this](Component*) { GravaEstoque(); };
  ApagarEstoque->OnClick = [this](Component*) { ApagaEstoque(); };
  BuscaEst->OnClick = [this](Component*) { BuscaRapidaEstoque(); };
  PesquisarEstoque->OnClick = [this](Component*) { PesquisaEstoque(); };
  ImprimirEstoque->OnClick = [this](Component*) { ImprimirEstoqueClick(); };
  ImprimePesquisaEst->OnClick = [this](Component*) { ImprimePesquisaEstClick(); };
  // A new criterion empties the result until the next search.
  RGPesquisarEst->OnClick = [this](Component*) { dados_->PesquisarEstoque.Close(); };
  // This check is written out here: dados_ can still be null when the edit changes before
  // LigaAosDados, and after Liberado has fired.
  PesquisarQtdeEst->OnChange = [this](Component*) {
    if (dados_) dados_->PesquisarEstoque.Close();
  };
  // This first snapshot is taken of the blank edits, so an untouched new tab compares against its
  // start-up texts.
  escritos_ = TextosDasEdicoes();
}

void AbaEstoque::LigaAosDados(TModuloDeDados& dados) {
  dados_ = &dados;
  // Once the data module is released, dados_ becomes null; ExibeEstoque and EstOrdem1Change then
  // do nothing.
  dados.Liberado.Assina([this] { dados_ = nullptr; });
  // The moved table's scroll handler must not fill the edits meanwhile.
  dados.EstoqueMovidoPorOutraArea.Assina([this](bool movendo) {
    // The flag's earlier value is saved and restored rather than set to false, so an enclosing
    // write that had already set it stays guarded.
    if (movendo) escrevendoAntesDaOutraArea_ = std::exchange(EscrevendoEstoque, true);
    else EscrevendoEstoque = escrevendoAntesDaOutraArea_;
  });
  DBGridEst1->SetDataSource(dados.FonteDeDadosEstoque);
  DBGridEst2->SetDataSource(dados.FonteDeDadosEstoque);
  DBGridEst3->SetDataSource(dados.FontedeDadosPesquisarEstoque);
}

void AbaEstoque::PreencheDoRegistroAtual() {
  // Setting the order edits here would otherwise trigger EstOrdem1Change and a second lookup of
  // the same key.
  const auto escrevendo = velk::Temporarily(EscrevendoEstoque, true);
  velk::db::Table& t = dados_->TabelaEstoque;
  EstOrdem1->SetText(t.FieldByName("Ordem1").AsString());
  EstOrdem2->SetText(t.FieldByName("Ordem2").AsString());
  EstCodigo->SetText(t.FieldByName("Codigo").AsString());
  EstNome->SetText(t.FieldByName("Nome").AsString());
  EstUnidade->SetText(t.FieldByName("Unidade").AsString());
  EstDescricao->SetText(t.FieldByName("Descricao").AsString());
  EstCusto->SetText(FormataDinheiro(t.FieldByName("Custo").AsFloat()));
  EstVenda->SetText(FormataDinheiro(t.FieldByName("Venda").AsFloat()));
  // The change quantities go back to "0", so a later save starts from the stored stock alone.
  EstEstoque->SetText(std::to_string(t.FieldByName("Estoque").AsInteger()));
  EstRetirar->SetText("0");
  EstAcrescentar->SetText("0");
  // Both snapshots are retaken together: lido_ guards the next save against changes made
  // elsewhere, and escritos_ is the baseline for unsaved edits.
  lido_ = comum::LeRegistroAtual(t);
  escritos_ = TextosDasEdicoes();
}

void AbaEstoque::ExibeEstoque() {
  // The table must be active, because the fields are read by name from its current record.
  if (EscrevendoEstoque || SistemaInicializando || !dados_ || !dados_->TabelaEstoque.Active()) return;
  PreencheDoRegistroAtual();
}

void AbaEstoque::LimpaDados() {
  const auto escrevendo = velk::Temporarily(EscrevendoEstoque, true);
  for (Edit* e : {EstCodigo, EstNome, EstDescricao}) e->SetText("");
  EstUnidade->SetText("");
  EstCusto->SetText(DinheiroZero());
  EstVenda->SetText(DinheiroZero());
  for (Edit* e : {EstEstoque, EstRetirar, EstAcrescentar}) e->SetText("0");
  // With no record read, the next save writes a new item instead of checking that a stored one is
  // unchanged.
  lido_.reset();
  escritos_ = TextosDasEdicoes();
}

std::vector<std::string> AbaEstoque::TextosDasEdicoes() const {
  std::vector<std::string> textos;
  // There are eleven texts: ten edits in this fixed order, then the unit combo. Any comparison
  // with escritos_ depends on this order staying the same.
  for (const Edit* e : {EstOrdem1, EstOrdem2, EstCodigo, EstNome, EstDescricao, EstEstoque, EstVenda, EstCusto,
                        EstAcrescentar, EstRetirar})
    textos.push_back(e->Text());
  textos.push_back(EstUnidade->Text());
  return textos;
}

bool AbaEstoque::ConfirmaDescarte() {
  // When a save is chosen, it counts as done only if Modificado() is false afterwards; a rejected
  // or refused save keeps the text.
  return !Modificado() || comum::ConfirmaDescarte([this] {
           GravaEstoque();
           return !Modificado();
         });
}

void AbaEstoque::LimpaEstoque() {
  {
    const auto escrevendo = velk::Temporarily(EscrevendoEstoque, true);
    EstOrdem1->SetText("");
    EstOrdem2->SetText("");
  }
  LimpaDados();
}

// Runs on every change of the two order edits that the program did not
// write, typed or pasted; TeclaDigitada only records that a key came.
void AbaEstoque::EstOrdem1Change() {
  if (SistemaInicializando || EscrevendoEstoque || !dados_) return;
  // The flag is only reset here and never read; the lookup runs the same way whether the change
  // was typed or pasted.
  TeclaDigitada = false;
  velk::db::Table& t = dados_->TabelaEstoque;
  if (!t.Active()) return;
  // "ab" and "12" give the key "ab.12" as typed; the letters are not upper-cased here as they are
  // when saving.
  const std::string ordem = EstOrdem1->Text() + "." + EstOrdem2->Text();
  velk::Trace("estoque", "procura " + ordem);
  // A miss blanks the other fields but keeps the typed order halves, so a new item can be entered
  // under that number.
  if (t.FindKey({ordem})) ExibeEstoque();
  else LimpaDados();
}

void AbaEstoque::BuscaRapidaEstoque() {
  velk::db::Table& t = dados_->TabelaEstoque;
  // FindNearest places the table on the first key at or after the one typed, so a partial number
  // such as "AB" still lands on a record.
  t.FindNearest({SemBrancos(PEstOrdem1->Text())});
  if (!SistemaInicializando) ExibeEstoque();
}

void AbaEstoque::PesquisaEstoque() {
  const std::string texto = SemBrancos(PesquisarQtdeEst->Text());
  if (texto.empty()) {
    ShowMessageBox(kSemValor, MessageKind::Information);
    return;
  }
  // Only a number reaches the SQL.
  const std::string numero = QuantidadeSQL(texto);
  if (numero.empty()) {
    ShowMessageBox(comum::kValorInvalido, MessageKind::Error);
    return;
  }
  static const char* const kOperadores[3] = {" < ", " = ", " > "};
  // An unselected radio group (index -1) searches with "Menor que".
  const int item = RGPesquisarEst->ItemIndex() < 0 ? 0 : RGPesquisarEst->ItemIndex();
  velk::Trace("estoque", "pesquisa inicio");
  velk::db::Query& pesquisa = dados_->PesquisarEstoque;
  // The grid is listed so that ReabreConsulta can handle it while the query reopens with the new
  // SQL.
  comum::ReabreConsulta(pesquisa, "PesquisarEstoque",
                        std::string("select * from estoque.db where estoque") + kOperadores[item] + numero,
                        {DBGridEst3});
  velk::Trace("estoque", "pesquisa fim " + std::to_string(pesquisa.RecordCount()));
}

std::string AbaEstoque::OrdemDasEdicoes() const {
  // Worked case: " ab " and "123" give "AB.123". A number longer than five digits, one letter, or
  // any non-digit gives "", which callers treat as invalid.
  const std::string letras = SemBrancos(EstOrdem1->Text()), numero = SemBrancos(EstOrdem2->Text());
  if (letras.size() != 2 || !Letra(letras[0]) || !Letra(letras[1])) return "";
  if (numero.empty() || numero.size() > 5) return "";
  for (char c : numero)
    if (!Digito(c)) return "";
  return velk::UpperAscii(letras) + "." + numero;
}

void AbaEstoque::GravaEstoque() {
  const std::string ordem = OrdemDasEdicoes();
  if (ordem.empty()) {
    ShowMessageBox(kOrdemInvalida, MessageKind::Information);
    return;
  }
  // Every number is checked before anything is written (a click on a tool
  // button does not take the focus, so the edits may not have been left).
  const std::optional<double> custo = comum::DinheiroDoComando(*EstCusto);
  if (!custo) return;
  const std::optional<double> venda = comum::DinheiroDoComando(*EstVenda);
  if (!venda) return;
  // Slots 0, 1 and 2 hold the stored, added and removed quantities, read in the same order as the
  // edits below.
  long quantidades[3] = {};
  Edit* const edicoes[3] = {EstEstoque, EstAcrescentar, EstRetirar};
  for (int i = 0; i < 3; ++i) {
    const std::optional<long> q = comum::QuantidadeDoComando(*edicoes[i]);
    if (!q) return;
    quantidades[i] = *q;
  }
  // Worked case: 10 in stock, 5 added and 3 removed gives 12. With 2 in stock and 5 removed the
  // result is -3, so the message is shown and nothing is written.
  const long estoque = quantidades[0] + quantidades[1] - quantidades[2];
  if (estoque < 0) {
    ShowMessageBox(kSemEstoque, MessageKind::Information);
    return;
  }
  velk::db::Table& tabela = dados_->TabelaEstoque;
  // The quantity is the one shown plus the change: it is written only while
  // the stored item is still the one shown.
  const auto gravado = comum::GravaRegistro(
      Arquivo(tabela), comum::SeForOMesmo(lido_, {ordem}), {ordem},
      "O item " + ordem + " já está no estoque. Deseja substituí-lo?", [&](velk::db::Table& t) {
    // The split fields come from the combined key: "AB.123" gives Ordem1 "AB" (the first two
    // characters) and Ordem2 "123" (everything after the point).
    t.FieldByName("Ordem").SetAsString(ordem);
    t.FieldByName("Ordem1").SetAsString(ordem.substr(0, 2));
    t.FieldByName("Ordem2").SetAsString(ordem.substr(3));
    t.FieldByName("Codigo").SetAsString(SemBrancos(EstCodigo->Text()));
    t.FieldByName("Nome").SetAsString(SemBrancos(EstNome->Text()));
    t.FieldByName("Unidade").SetAsString(SemBrancos(EstUnidade->Text()));
    t.FieldByName("Descricao").SetAsString(SemBrancos(EstDescricao->Text()));
    t.FieldByName("Custo").SetAsFloat(*custo);
    t.FieldByName("Venda").SetAsFloat(*venda);
    // The cast to 32 bits follows the field's integer type; the six-digit limits on the quantity
    // edits keep the total in range.
    t.FieldByName("Estoque").SetAsInteger(static_cast<std::int32_t>(estoque));
      }, [&](const std::vector<std::string>& gravado) { ExibeComoGravado(gravado.at(0)); });
  // A refusal, a cancel or a conflict ends here. On a conflict, the last callback has already
  // shown the stored state.
  if (!gravado) {
    velk::Trace("estoque", "recusado " + ordem);
    return;
  }
  velk::Trace("estoque", "gravado " + ordem);
  {
    const auto escrevendo = velk::Temporarily(EscrevendoEstoque, true);
    // The refresh and the key search move the shared table, so they are guarded to keep its scroll
    // handler from filling the edits halfway.
    tabela.Refresh();
    tabela.FindKey({ordem});
  }
  EstoqueMudou();
  ExibeEstoque();
}

void AbaEstoque::ExibeComoGravado(const std::string& ordem) {
  velk::db::Table& tabela = dados_->TabelaEstoque;
  bool existe;
  {
    const auto escrevendo = velk::Temporarily(EscrevendoEstoque, true);
    tabela.Refresh();
    // After a conflict the item may have been deleted elsewhere; in that case the edits are
    // blanked instead of refilled.
    existe = tabela.FindKey({ordem});
  }
  EstoqueMudou();
  if (existe) ExibeEstoque();
  else LimpaDados();
}

void AbaEstoque::ApagaEstoque() {
  const std::string ordem = OrdemDasEdicoes();
  if (ordem.empty()) {
    ShowMessageBox(kOrdemInvalida, MessageKind::Information);
    return;
  }
  velk::db::Table& tabela = dados_->TabelaEstoque;
  const std::string nome = SemBrancos(EstNome->Text());
  const std::string item = nome.empty() ? ordem : ordem + " (" + nome + ")";
  // A result of 0 means nothing was deleted (the item was not found, or the question was
  // declined), so the table and edits are left as they are.
  if (comum::ApagaRegistro(Arquivo(tabela), {ordem}, "O item " + ordem + " não está no estoque.",
                           "Apagar o item " + item + " do estoque?") == 0)
    return;
  velk::Trace("estoque", "apagado " + ordem);
  {
    const auto escrevendo = velk::Temporarily(EscrevendoEstoque, true);
    tabela.Refresh();
    // The table moves to the key nearest the deleted one, which is usually the next item.
    if (tabela.RecordCount() > 0) tabela.FindNearest({ordem});
  }
  EstoqueMudou();
  // With the table empty, there is no record left to show, so every edit, the order halves
  // included, is cleared.
  if (tabela.RecordCount() == 0) LimpaEstoque();
  else ExibeEstoque();
}

void AbaEstoque::EstoqueMudou() {
  velk::db::Query& pesquisa = dados_->PesquisarEstoque;
  if (pesquisa.Active()) {
    // The query is rerun with its current SQL, so the open search shows the new quantities under
    // the same criterion; a closed search stays closed.
    const std::string sql = pesquisa.Sql();
    comum::ReabreConsulta(pesquisa, "PesquisarEstoque", sql, {DBGridEst3});
  }
  comum::RedimensionaGrades({DBGridEst1, DBGridEst2});
  dados_->EstoqueGravado.Dispara();
}

void AbaEstoque::ImprimirEstoqueClick() {
  // A table of its own reads the rows in key order; the grids stay put.
  velk::db::Table& estoque = dados_->TabelaEstoque;
  // The separate table shares the session and the file, so printing never moves the cursor that
  // the grids and edits follow.
  velk::db::Table leitura(estoque.GetSession());
  leitura.SetDatabaseFolder(estoque.DatabaseFolder());
  leitura.SetTableName(estoque.TableName());
  leitura.Open();
  std::vector<std::vector<std::string>> linhas;
  for (leitura.First(); !leitura.Eof(); leitura.Next()) {
    auto campo = [&](const char* nome) { return leitura.FieldByName(nome).AsString(); };
    linhas.push_back({campo("Ordem"), campo("Codigo"), campo("Nome"),
                      std::to_string(leitura.FieldByName("Estoque").AsInteger()), campo("Unidade"),
                      FormataDinheiro(leitura.FieldByName("Venda").AsFloat()), campo("Descricao")});
  }
  // All seven captions are used, matching the seven cells of each row above.
  Imprime(*CopiasEstoque, "Estoque", linhas, 7);
}

void AbaEstoque::ImprimePesquisaEstClick() {
  velk::db::Query& pesquisa = dados_->PesquisarEstoque;
  if (!pesquisa.Active()) {
    ShowMessageBox(kSemPesquisa, MessageKind::Information);
    return;
  }
  std::vector<size_t> campos;
  for (const char* nome : {"Ordem", "Codigo", "Nome", "Estoque", "Unidade"})
    campos.push_back(pesquisa.FieldByName(nome).Index());
  std::vector<std::vector<std::string>> linhas;
  // Records are numbered from 1 for ValueAt, and the cells follow the five field indexes looked up
  // above.
  for (int r = 1; r <= pesquisa.RecordCount(); ++r) {
    std::vector<std::string> linha;
    for (size_t c : campos) linha.push_back(pesquisa.ValueAt(r, c));
    linhas.push_back(std::move(linha));
  }
  Imprime(*CopiasEstoque, "Pesquisa de estoque", linhas, 5);
}
