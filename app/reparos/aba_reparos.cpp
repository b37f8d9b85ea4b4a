/*
 * Builds the repair-case tab and keeps its plain edits in step with the data module's repair table
 * TabelaBDR. Reads copy the table's current record into the edits through CopiaRegistroAtual,
 * reached from the scroll handler, a grid click, the quick search and start-up. Writes go through
 * comum::GravaRegistro and comum::ApagaRegistro to the table's file, after which the table is
 * refreshed and repositioned. Three flags work together: ReparoGravado says whether the edits
 * match the stored case, acompanhaEdicoes_ mutes the change handler while the program fills the
 * edits, and BDRBuscaRapidaAtiva stops the quick search from reacting to the program's own writes
 * to its edit. lido_ keeps the case the edits came from, so a record can replace that case without
 * asking.
 */
#include "reparos/aba_reparos.h"

#include <vector>

#include "comum/gravacao.h"
#include "dados/modulo_de_dados.h"
#include "dados/programa.h"
#include "velk/app/listas.h"
#include "velk/app/sql_texto.h"
#include "velk/scope_guard.h"
#include "velk/trace.h"

using namespace velk::ui;
using comum::NovoRotulo;

void AbaReparos::DefineReparoGravado(bool gravado) {
  // Traces only real changes, so setting the same value twice leaves one trace line.
  if (gravado != ReparoGravado) velk::Trace("reparo-gravado", gravado ? "1" : "0");
  ReparoGravado = gravado;
}

namespace {

const char kChaveVaziaGravar[] =
    "Para gravar um reparo, preencha os campos Fabricante, Equipamento, Modelo e Defeito.";
const char kChaveVaziaApagar[] =
    "Para apagar um reparo, preencha os campos Fabricante, Equipamento, Modelo e Defeito.";

// Index i here is index i of every key array, both when reading the record and when writing it.
const char* const kCamposDaChave[4] = {"Fabricante", "Equipamento", "Modelo", "Defeito"};

std::vector<std::string> Valores(const std::array<std::string, 4>& chave) {
  // The comum functions take the key as a vector; this copies the four values in the same order.
  return std::vector<std::string>(chave.begin(), chave.end());
}

// "Genérico / Televisor / CRT 29 pol. / Não liga", as messages name a case.
std::string NomeDoReparo(const std::array<std::string, 4>& chave) {
  return "\"" + chave[0] + " / " + chave[1] + " / " + chave[2] + " / " + chave[3] + "\"";
}

// The repair table's file, written on its own.
comum::ArquivoDeTabela Arquivo(velk::db::Table& tabela) {
  // Session, folder and name all come from the bound table, so writes reach the same file the grid
  // shows.
  return {tabela.GetSession(), tabela.DatabaseFolder(), tabela.TableName()};
}

}  // namespace

AbaReparos::AbaReparos(Form& form, TabSheet& aba) {
  DBGridBDR1 = comum::NovaGrade(form, aba, "DBGridBDR1", 8, 8, 112,
                                {{"Fabricante", 110, {"Fabricante"}},
                                 {"Equipamento", 110, {"Equipamento"}},
                                 {"Modelo", 110, {"Modelo"}},
                                 {"Defeito", 360, {"Defeito"}}},
                                true);
  BDRBuscaRapida = comum::NovoEditRotulado(form, aba, "Busca rápida:", 8, "BDRBuscaRapida", 80, 128, 150);
  BDRFabricante = comum::NovoEditRotulado(form, aba, "Fabricante:", 8, "BDRFabricante", 80, 160, 150, 15);
  BDREquipamento = comum::NovoEditRotulado(form, aba, "Equipamento:", 250, "BDREquipamento", 322, 160, 150, 15);
  BDRModelo = comum::NovoEditRotulado(form, aba, "Modelo:", 492, "BDRModelo", 540, 160, 150, 15);
  BDRDefeito = comum::NovoEditRotulado(form, aba, "Defeito:", 8, "BDRDefeito", 80, 188, 610, 60);
  NovoRotulo(form, aba, "Solução:", 8, 220);
  BDRDescricao = comum::NovoMemo(form, aba, "BDRDescricao", 80, 216, 610, 200);

  const auto comandos =
      comum::NovosComandosDeEdicao(form, aba, {"GravaBDR", "LimpaBDR", "ApagaBDR"}, 710, 158);
  GravaBDR = comandos.grava;
  LimpaBDR = comandos.limpa;
  ApagaBDR = comandos.apaga;

  // Hidden: the program reads the current record's texts through them.
  struct {
    DBEdit** edit;
    const char* nome;
    const char* campo;
  } ocultos[] = {{&DBBDRFabricante, "DBBDRFabricante", "Fabricante"},
                 {&DBBDREquipamento, "DBBDREquipamento", "Equipamento"},
                 {&DBBDRModelo, "DBBDRModelo", "Modelo"},
                 {&DBBDRDefeito, "DBBDRDefeito", "Defeito"}};
  // The struct holds the address of each member pointer, so the loop assigns the members
  // themselves.
  for (const auto& o : ocultos) {
    *o.edit = new DBEdit(&form, &aba);
    (*o.edit)->SetName(o.nome);
    (*o.edit)->SetDataField(o.campo);
    (*o.edit)->Hide();
  }
  DBBDRDefeito->SetMaxLength(60);
  DBBDRDescricao = new DBMemo(&form, &aba);
  DBBDRDescricao->SetName("DBBDRDescricao");
  DBBDRDescricao->SetDataField("Descricao");
  DBBDRDescricao->Hide();

  BDRBuscaRapida->OnChange = [this](Component* sender) { BDRBuscaRapidaChange(sender); };
  // The memo is passed through an Edit pointer so all five share one change handler.
  for (Edit* edit : {BDRFabricante, BDREquipamento, BDRModelo, BDRDefeito, static_cast<Edit*>(BDRDescricao)})
    edit->OnChange = [this](Component* sender) { EdicaoChange(sender); };
  DBGridBDR1->OnCellClick = [this](Component* sender) { DBGridBDR1CellClick(sender); };
  GravaBDR->OnClick = [this](Component* sender) { GravaBDRClick(sender); };
  LimpaBDR->OnClick = [this](Component* sender) { LimpaBDRClick(sender); };
  ApagaBDR->OnClick = [this](Component* sender) { ApagaBDRClick(sender); };
}

void AbaReparos::LigaAosDados(TModuloDeDados& dados) {
  dados_ = &dados;
  dados.Liberado.Assina([this] { dados_ = nullptr; });
  // The backup and the restore ask before they copy or merge the tables.
  dados.ConfereAlteracoesPendentes.Assina([this](bool& pendentes) {
    // Only ever sets true, never false, so an answer already given by another subscriber stays.
    if (!ReparoGravado) pendentes = true;
  });
  DBGridBDR1->SetDataSource(dados.FonteDeDadosBDR);
  for (DBEdit* edit : {DBBDRFabricante, DBBDREquipamento, DBBDRModelo, DBBDRDefeito})
    edit->SetDataSource(dados.FonteDeDadosBDR);
  DBBDRDescricao->SetDataSource(dados.FonteDeDadosBDR);
}

std::array<std::string, 4> AbaReparos::ChaveDasEdicoes() const {
  return {velk::app::SemBrancos(BDRFabricante->Text()), velk::app::SemBrancos(BDREquipamento->Text()),
          velk::app::SemBrancos(BDRModelo->Text()), velk::app::SemBrancos(BDRDefeito->Text())};
}

void AbaReparos::EscreveEdicoes(const std::array<std::string, 4>& chave, const std::string& descricao) {
  // Temporarily restores the previous value when the scope ends; the five SetText calls below fire
  // OnChange, and EdicaoChange ignores them.
  const auto quieto = velk::Temporarily(acompanhaEdicoes_, false);
  BDRFabricante->SetText(chave[0]);
  BDREquipamento->SetText(chave[1]);
  BDRModelo->SetText(chave[2]);
  BDRDefeito->SetText(chave[3]);
  BDRDescricao->SetText(descricao);
}

void AbaReparos::CopiaRegistroAtual() {
  velk::db::Table& t = dados_->TabelaBDR;
  std::array<std::string, 4> chave;
  for (int i = 0; i < 4; ++i) chave[i] = t.FieldByName(kCamposDaChave[i]).AsString();
  // The description is read as bytes with its breaks made CRLF; GravaReparo stores the memo text
  // converted the same way.
  EscreveEdicoes(chave, velk::app::QuebrasCRLF(t.FieldByName("Descricao").AsBytes()));
  // Taken from the same record just copied, so lido_ and the edits describe one case.
  lido_ = comum::LeRegistroAtual(t);
}

void AbaReparos::EdicaoChange(Component*) {
  if (acompanhaEdicoes_) DefineReparoGravado(false);
}

void AbaReparos::PreencheDoRegistroAtual() {
  CopiaRegistroAtual();
  DefineReparoGravado(true);
  // The flag is set: the write runs the quick search.
  BDRBuscaRapida->SetText(dados_->TabelaBDR.FieldByName("Fabricante").AsString());
}

void AbaReparos::BuscaRapidaNaTabela(velk::db::Table& tabela, const std::string& texto) {
  tabela.FindNearest({velk::app::SemBrancos(texto)});
}

void AbaReparos::ExibeReparo() {
  // Does nothing during start-up, before binding, after release, or while the table is closed.
  if (SistemaInicializando || !dados_ || !dados_->TabelaBDR.Active()) return;
  CopiaRegistroAtual();
  // A clear flag means the quick search itself moved the table: its edit
  // keeps the text being typed.
  if (BDRBuscaRapidaAtiva) {
    // BDRBuscaRapidaChange returns at once for this write; the flag is back to true afterwards.
    const auto suspensa = velk::Temporarily(BDRBuscaRapidaAtiva, false);
    BDRBuscaRapida->SetText(dados_->TabelaBDR.FieldByName("Fabricante").AsString());
  }
  DefineReparoGravado(true);
}

void AbaReparos::BDRBuscaRapidaChange(Component*) {
  // Cleared while the program writes the edit itself, so those writes never search.
  if (!BDRBuscaRapidaAtiva) return;
  const std::string texto = BDRBuscaRapida->Text();
  velk::Trace("busca-rapida", "BDRBuscaRapida " + texto);
  {
    // The flag is clear during the move, so the scroll handler this move reaches keeps the typed
    // text in place; the copy after the move fills the edits whether or not the move reached that
    // handler.
    const auto suspensa = velk::Temporarily(BDRBuscaRapidaAtiva, false);
    BuscaRapidaNaTabela(dados_->TabelaBDR, texto);
  }
  CopiaRegistroAtual();
  DefineReparoGravado(true);
}

// With a single case the grid's selection never moves, so the scroll
// handler would not fill the edits.
void AbaReparos::DBGridBDR1CellClick(Component*) {
  velk::db::Table& t = dados_->TabelaBDR;
  // Only an open table with exactly one case; in every other case the scroll handler does the
  // filling.
  if (!t.Active() || t.RecordCount() != 1) return;
  t.First();
  CopiaRegistroAtual();
  DefineReparoGravado(true);
}

void AbaReparos::LimpaReparo() {
  // An empty array gives four empty strings.
  EscreveEdicoes({}, "");
  lido_.reset();
  // A cleared form counts as recorded, so closing or a backup does not ask about it.
  DefineReparoGravado(true);
}

void AbaReparos::GravaReparo() {
  const std::array<std::string, 4> chave = ChaveDasEdicoes();
  if (!comum::ChavePreenchida(Valores(chave), kChaveVaziaGravar)) return;
  const std::string descricao = velk::app::QuebrasCRLF(BDRDescricao->Text());
  velk::db::Table& tabela = dados_->TabelaBDR;
  const auto gravado = comum::GravaRegistro(
      Arquivo(tabela), comum::SeForOMesmo(lido_, Valores(chave)), Valores(chave),
      "O reparo " + NomeDoReparo(chave) + " já está gravado. Deseja substituí-lo?",
      [&](velk::db::Table& escrita) {
        for (int i = 0; i < 4; ++i) escrita.FieldByName(kCamposDaChave[i]).SetAsString(chave[i]);
        escrita.FieldByName("Descricao").SetBytes(descricao);
      },
      [this](const std::vector<std::string>& gravada) { ExibeComoGravado(gravada); });
  if (!gravado) return;
  velk::Trace("reparo", "gravado " + NomeDoReparo(chave));
  // The grid shows the table again, on the recorded case.
  tabela.Refresh();
  tabela.FindKey(Valores(chave));
  CopiaRegistroAtual();
  DefineReparoGravado(true);
}

void AbaReparos::ExibeComoGravado(const std::vector<std::string>& chave) {
  velk::db::Table& tabela = dados_->TabelaBDR;
  tabela.Refresh();
  if (tabela.FindKey(chave)) {
    CopiaRegistroAtual();
    DefineReparoGravado(true);
    return;
  }
  lido_.reset();
  // The edits now hold text that is not stored, so closing, a backup or a restore will ask about
  // it.
  DefineReparoGravado(false);
}

void AbaReparos::ApagaReparo() {
  const std::array<std::string, 4> chave = ChaveDasEdicoes();
  if (!comum::ChavePreenchida(Valores(chave), kChaveVaziaApagar)) return;
  velk::db::Table& tabela = dados_->TabelaBDR;
  const std::string nome = NomeDoReparo(chave);
  if (comum::ApagaRegistro(Arquivo(tabela), Valores(chave), "O reparo " + nome + " não está gravado.",
                           "Apagar o reparo " + nome + "?") == 0)
    return;
  velk::Trace("reparo", "apagado " + nome);
  // The grid shows the table again, on the case that followed the deleted one.
  tabela.Refresh();
  // With no case left, the form is cleared instead of positioned.
  if (tabela.RecordCount() == 0) {
    LimpaReparo();
    return;
  }
  // FindNearest on the deleted key lands on the case at or after it.
  tabela.FindNearest(Valores(chave));
  CopiaRegistroAtual();
  DefineReparoGravado(true);
}

bool AbaReparos::ConfirmaDescarte() {
  // When the form is recorded there is no question. Otherwise, the lambda the question may run
  // records the case and reports whether that left it recorded.
  return ReparoGravado || comum::ConfirmaDescarte([this] {
           GravaReparo();
           return ReparoGravado;
         });
}

void AbaReparos::GravaBDRClick(Component*) { GravaReparo(); }

void AbaReparos::LimpaBDRClick(Component*) { LimpaReparo(); }

void AbaReparos::ApagaBDRClick(Component*) { ApagaReparo(); }
