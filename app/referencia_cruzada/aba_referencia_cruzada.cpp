/*
 * Builds the cross-reference tab's controls in code, wires their events, and runs the search,
 * record and delete commands against the table "ds.db". Reads go through the data module's query
 * PesquisarDS, which is reopened with a new SELECT each time. Writes go to the table file itself
 * through comum::GravaRegistro and comum::ApagaRegistro. After each write the query is reopened on
 * every entry and moved to the affected row. lido_ holds the entry the edits were last filled from
 * or recorded, so a later record can tell replacing that entry apart from overwriting another one.
 * LigaAosDados must run before any handler that reaches dados_.
 */
#include "referencia_cruzada/aba_referencia_cruzada.h"

#include <algorithm>
#include <utility>

#include "comum/consultas.h"
#include "comum/gravacao.h"
#include "dados/modulo_de_dados.h"
#include "velk/app/listas.h"
#include "velk/app/sql_texto.h"
#include "velk/model/tables.h"
#include "velk/trace.h"
#include "velk/ui/message_box.h"

using namespace velk::ui;
using comum::NovoRotulo;

namespace {

// Shown instead of running a query when the search text is empty once its blanks are removed.
const char kDigiteUmItem[] = "Type an item to be search.";

const char kTabela[] = "ds.db";
// Reopened by ExibeTodosXRef: after a record, after a delete, on every inner-tab change and when
// the module gives the table back.
const char kTodos[] = "select * from ds.db";

const char kChaveVaziaGravar[] = "Para gravar um componente, preencha os campos Original e Fabricante.";
const char kChaveVaziaApagar[] = "Para apagar um componente, preencha os campos Original e Fabricante.";

// "BC547 (Philips)", as messages name an entry.
std::string NomeDoComponente(const std::string& original, const std::string& fabricante) {
  return "\"" + original + "\" (" + fabricante + ")";
}

}  // namespace

AbaReferenciaCruzada::AbaReferenciaCruzada(Form& form, TabSheet& aba, PageControl& abas, TabSheet& busca,
                                           TabSheet& editar) {
  // The inner tabs take the top; the grid and the lists stay under them.
  abas.SetAlign(Align::Top);
  abas.SetHeight(184);
  Panel* baixo = new Panel(&form, &aba);
  baixo->SetName("PainelXR");
  baixo->SetBevelOuter(Bevel::None);
  baixo->SetAlign(Align::Client);

  NovoRotulo(form, busca, "Componente:", 8, 20);
  PesquisarXR = comum::NovoEdit(form, busca, "PesquisarXR", 80, 16, 180, 25);
  PesquisarXRef = comum::NovoBotao(form, busca, "PesquisarXRef", "Pesquisar Referência Cruzada", 8, 52, 180);
  AbrirXR = comum::NovoBotao(form, busca, "AbrirXR", "Exibir todos os componentes", 196, 52, 180);

  OriginalXR = comum::NovoEditRotulado(form, editar, "Original:", 8, "OriginalXR", 80, 8, 180);
  FabricanteXR = comum::NovoEditRotulado(form, editar, "Fabricante:", 8, "FabricanteXR", 80, 36, 150);
  DescricaoXR = comum::NovoEditRotulado(form, editar, "Descrição:", 8, "DescricaoXR", 80, 64, 340);
  NovoRotulo(form, editar, "Similares:", 440, 8);
  SimilarXR = comum::NovoMemo(form, editar, "SimilarXR", 440, 24, 180, 96);
  NovoRotulo(form, editar, "Equivalentes:", 632, 8);
  EquivalenteXR = comum::NovoMemo(form, editar, "EquivalenteXR", 632, 24, 180, 96);
  // Each takes no more than its field holds (the lists 240 characters, line
  // breaks included), so a text too long stops as it is typed.
  const velk::db::TableDef& campos = velk::model::FindTableLayout(kTabela)->def;
  // Each pair names a control and the "ds.db" field whose definition LimitToField applies to it;
  // the layout of "ds.db" is taken as present, since its result is dereferenced directly.
  for (auto [edit, campo] : {std::pair<Edit*, const char*>{OriginalXR, "Original"},
                             {FabricanteXR, "Fabricante"},
                             {DescricaoXR, "Descricao"},
                             {SimilarXR, "Similar"},
                             {EquivalenteXR, "Equivalente"}})
    LimitToField(*edit, campos, campo);
  // The three names are given in the order grava, limpa, apaga, matching the three fields read
  // from the result below.
  const auto comandos = comum::NovosComandosDeEdicao(form, editar, {"GravarXR", "LimparXR", "ApagarXR"}, 8, 100);
  GravarXR = comandos.grava;
  LimparXR = comandos.limpa;
  ApagarXR = comandos.apaga;

  DBGridXR1 = comum::NovaGrade(form, *baixo, "DBGridXR1", 8, 8, 112,
                               {{"Original", 130, {"Original"}},
                                {"Fabricante", 130, {"Fabricante"}},
                                {"Descricao", 356, {"Descrição"}}},
                               true);
  // The grid's left edge 8, plus its width, plus a 16-pixel gap, so the memos follow the grid
  // whatever width its three columns give it; the second memo sits 176 further on, its own 160
  // width plus 16.
  const int x = 8 + DBGridXR1->Width() + 16;
  NovoRotulo(form, *baixo, "Equivalentes:", x, 8);
  DBMemoXREquivalente = new DBMemo(&form, baixo);
  DBMemoXREquivalente->SetName("DBMemoXREquivalente");
  // Only the field is named here; the source comes in LigaAosDados, so the memo stays empty until
  // the data module is bound.
  DBMemoXREquivalente->SetDataField("Equivalente");
  DBMemoXREquivalente->SetBounds(x, 24, 160, 96);
  NovoRotulo(form, *baixo, "Similares:", x + 176, 8);
  DBMemoXRSimilar = new DBMemo(&form, baixo);
  DBMemoXRSimilar->SetName("DBMemoXRSimilar");
  DBMemoXRSimilar->SetDataField("Similar");
  DBMemoXRSimilar->SetBounds(x + 176, 24, 160, 96);

  PesquisarXRef->OnClick = [this](Component* sender) { PesquisarXRefClick(sender); };
  AbrirXR->OnClick = [this](Component* sender) { AbrirXRClick(sender); };
  // The inner-tab switch is always allowed and reshows every entry.
  abas.OnChanging = [this](Component* sender, bool& allow) { PageControl10Changing(sender, allow); };
  GravarXR->OnClick = [this](Component* sender) { GravarXRClick(sender); };
  LimparXR->OnClick = [this](Component* sender) { LimparXRClick(sender); };
  ApagarXR->OnClick = [this](Component* sender) { ApagarXRClick(sender); };
}

void AbaReferenciaCruzada::LigaAosDados(TModuloDeDados& dados) {
  dados_ = &dados;
  // After the module's release dados_ is null, and the handlers below dereference it without a
  // test, so none may run from then on.
  dados.Liberado.Assina([this] { dados_ = nullptr; });
  // A backup or restore leaves the query closed: it shows every entry again.
  dados.ReferenciaCruzadaLiberada.Assina([this] { ExibeTodosXRef(); });
  // All three share one source, so both memos follow whatever row is current in the grid.
  DBGridXR1->SetDataSource(dados.FonteDeDadosPesquisarDS);
  DBMemoXREquivalente->SetDataSource(dados.FonteDeDadosPesquisarDS);
  DBMemoXRSimilar->SetDataSource(dados.FonteDeDadosPesquisarDS);
}

void AbaReferenciaCruzada::ReabreComSQL(const std::string& sql) {
  comum::ReabreConsulta(dados_->PesquisarDS, "PesquisarDS", sql, {DBGridXR1});
}

void AbaReferenciaCruzada::PesquisaXRef() {
  // Surrounding blanks are removed first, so a text of only spaces counts as empty.
  const std::string texto = velk::app::SemBrancos(PesquisarXR->Text());
  if (texto.empty()) {
    ShowMessageBox(kDigiteUmItem, MessageKind::Information);
    return;
  }
  // Matches on Original alone, whatever the maker; the text passes through TextoSQL before it is
  // joined into the statement.
  ReabreComSQL("select * from ds.db where original = " + velk::app::TextoSQL(texto));
}

void AbaReferenciaCruzada::ExibeTodosXRef() { ReabreComSQL(kTodos); }

void AbaReferenciaCruzada::LimpaXRef() {
  for (Edit* edit : {OriginalXR, FabricanteXR, DescricaoXR}) edit->SetText("");
  SimilarXR->SetText("");
  EquivalenteXR->SetText("");
  // With lido_ empty, the next record treats its key as an entry the edits never showed.
  lido_.reset();
}

bool AbaReferenciaCruzada::PosicionaEm(const std::string& original, const std::string& fabricante) {
  velk::db::Query& ds = dados_->PesquisarDS;
  const size_t campoOriginal = ds.FieldByName("Original").Index();
  const size_t campoFabricante = ds.FieldByName("Fabricante").Index();
  // Rows are 1-based up to RecordCount, and the first row whose two key fields both match wins;
  // when none matches, the current row is left where it was.
  for (int r = 1; r <= ds.RecordCount(); ++r) {
    if (ds.ValueAt(r, campoOriginal) == original && ds.ValueAt(r, campoFabricante) == fabricante) {
      ds.MoveTo(r);
      return true;
    }
  }
  return false;
}

void AbaReferenciaCruzada::PosicionaNaLinha(int linha) {
  velk::db::Query& ds = dados_->PesquisarDS;
  // Keeps the row inside the query: with 5 rows, 7 becomes 5 and 0 becomes 1. The empty test comes
  // first because std::clamp needs a lower bound no greater than the upper one.
  if (ds.RecordCount() > 0) ds.MoveTo(std::clamp(linha, 1, ds.RecordCount()));
}

comum::ArquivoDeTabela AbaReferenciaCruzada::Arquivo() const {
  // The data module reads the table only through its query.
  return {dados_->Session1, dados_->PesquisarDS.DatabaseFolder(), kTabela};
}

void AbaReferenciaCruzada::GravaXRef() {
  const std::string original = velk::app::SemBrancos(OriginalXR->Text());
  const std::string fabricante = velk::app::SemBrancos(FabricanteXR->Text());
  // Both trimmed key fields are checked with the record-specific message; on false nothing is
  // written.
  if (!comum::ChavePreenchida({original, fabricante}, kChaveVaziaGravar)) return;
  const std::string descricao = velk::app::SemBrancos(DescricaoXR->Text());
  // Both lists are stored exactly as ListaDeNomes returns them, and the edits are later rewritten
  // with the same strings.
  const std::string similar = velk::app::ListaDeNomes(SimilarXR->Text());
  const std::string equivalente = velk::app::ListaDeNomes(EquivalenteXR->Text());
  // The arguments are the file, the last-read entry when it has this same key, the key, the
  // question asked when the key names another stored entry, the field writer, and the handler used
  // when the write is refused.
  const auto gravado = comum::GravaRegistro(
      Arquivo(), comum::SeForOMesmo(lido_, {original, fabricante}), {original, fabricante},
      "O componente " + NomeDoComponente(original, fabricante) + " já consta da referência cruzada. Deseja substituí-lo?",
      [&](velk::db::Table& escrita) {
        escrita.FieldByName("Original").SetAsString(original);
        escrita.FieldByName("Fabricante").SetAsString(fabricante);
        escrita.FieldByName("Descricao").SetAsString(descricao);
        escrita.FieldByName("Similar").SetAsString(similar);
        escrita.FieldByName("Equivalente").SetAsString(equivalente);
      },
      [this](const std::vector<std::string>& gravado) { ExibeComoGravado(gravado); });
  if (!gravado) return;
  // From here the edits stand for the stored entry, so recording again with the same key replaces
  // it.
  lido_ = gravado;
  velk::Trace("referencia-cruzada", "gravado " + NomeDoComponente(original, fabricante));
  // The edits hold what was stored.
  OriginalXR->SetText(original);
  FabricanteXR->SetText(fabricante);
  DescricaoXR->SetText(descricao);
  SimilarXR->SetText(similar);
  EquivalenteXR->SetText(equivalente);
  // Any search filter is dropped; then the recorded key is made current in the full list.
  ExibeTodosXRef();
  PosicionaEm(original, fabricante);
}

void AbaReferenciaCruzada::EscreveEdicoes(velk::db::Table& registro) {
  OriginalXR->SetText(registro.FieldByName("Original").AsString());
  FabricanteXR->SetText(registro.FieldByName("Fabricante").AsString());
  DescricaoXR->SetText(registro.FieldByName("Descricao").AsString());
  SimilarXR->SetText(registro.FieldByName("Similar").AsString());
  EquivalenteXR->SetText(registro.FieldByName("Equivalente").AsString());
}

void AbaReferenciaCruzada::ExibeComoGravado(const std::vector<std::string>& chave) {
  velk::db::Table leitura(dados_->Session1);
  comum::AbreArquivo(leitura, Arquivo());
  // Found: the edits and lido_ take the stored version. Gone: lido_ is cleared and the edits keep
  // the user's text, so the next record appends it as a new entry.
  if (leitura.FindKey(chave)) {
    EscreveEdicoes(leitura);
    lido_ = comum::LeRegistroAtual(leitura);
  } else {
    lido_.reset();
  }
  ExibeTodosXRef();
  // chave.at(0) and chave.at(1) are Original and Fabricante, in the order the key was handed to
  // GravaRegistro.
  if (lido_) PosicionaEm(lido_->chave.at(0), lido_->chave.at(1));
}

void AbaReferenciaCruzada::ApagaXRef() {
  const std::string original = velk::app::SemBrancos(OriginalXR->Text());
  const std::string fabricante = velk::app::SemBrancos(FabricanteXR->Text());
  if (!comum::ChavePreenchida({original, fabricante}, kChaveVaziaApagar)) return;
  const std::string nome = NomeDoComponente(original, fabricante);
  // Returns 0 when nothing was deleted, either because the key is not stored or the user declined;
  // otherwise it returns a row number used below.
  const int linha = comum::ApagaRegistro(Arquivo(), {original, fabricante},
                                         "O componente " + nome + " não consta da referência cruzada.",
                                         "Apagar da referência cruzada o componente " + nome + "?");
  if (linha == 0) return;
  velk::Trace("referencia-cruzada", "apagado " + nome);
  // Every entry again, on the one that followed the deleted entry.
  ExibeTodosXRef();
  // PosicionaNaLinha clamps the row, so deleting the last entry lands on the new last one.
  PosicionaNaLinha(linha);
}

void AbaReferenciaCruzada::PesquisarXRefClick(Component*) { PesquisaXRef(); }

void AbaReferenciaCruzada::AbrirXRClick(Component*) { ExibeTodosXRef(); }

void AbaReferenciaCruzada::PageControl10Changing(Component*, bool& AllowChange) {
  // The change is never refused.
  AllowChange = true;
  ExibeTodosXRef();
}

void AbaReferenciaCruzada::GravarXRClick(Component*) { GravaXRef(); }

void AbaReferenciaCruzada::LimparXRClick(Component*) { LimpaXRef(); }

void AbaReferenciaCruzada::ApagarXRClick(Component*) { ApagaXRef(); }
