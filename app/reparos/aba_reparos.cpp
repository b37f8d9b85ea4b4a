#include "reparos/aba_reparos.h"

#include "dados/modulo_de_dados.h"
#include "main/globais.h"
#include "velk/trace.h"

using namespace velk::ui;
using comum::NovoRotulo;

AbaReparos::AbaReparos(Form& form, TabSheet& aba) {
  DBGridBDR1 = comum::NovaGrade(form, aba, "DBGridBDR1", 8, 8, 112,
                                {{"Fabricante", 110, {"Fabricante"}},
                                 {"Equipamento", 110, {"Equipamento"}},
                                 {"Modelo", 110, {"Modelo"}},
                                 {"Defeito", 360, {"Defeito"}}},
                                true);
  NovoRotulo(form, aba, "Busca rápida:", 8, 132);
  BDRBuscaRapida = comum::NovoEdit(form, aba, "BDRBuscaRapida", 80, 128, 150);
  NovoRotulo(form, aba, "Fabricante:", 8, 164);
  BDRFabricante = comum::NovoEdit(form, aba, "BDRFabricante", 80, 160, 150, 15);
  NovoRotulo(form, aba, "Equipamento:", 250, 164);
  BDREquipamento = comum::NovoEdit(form, aba, "BDREquipamento", 322, 160, 150, 15);
  NovoRotulo(form, aba, "Modelo:", 492, 164);
  BDRModelo = comum::NovoEdit(form, aba, "BDRModelo", 540, 160, 150, 15);
  NovoRotulo(form, aba, "Defeito:", 8, 192);
  BDRDefeito = comum::NovoEdit(form, aba, "BDRDefeito", 80, 188, 610, 60);
  NovoRotulo(form, aba, "Solução:", 8, 220);
  BDRDescricao = comum::NovoMemo(form, aba, "BDRDescricao", 80, 216, 610, 200);

  // Hidden: the program reads the current record's texts through them.
  struct {
    DBEdit** edit;
    const char* nome;
    const char* campo;
  } ocultos[] = {{&DBBDRFabricante, "DBBDRFabricante", "Fabricante"},
                 {&DBBDREquipamento, "DBBDREquipamento", "Equipamento"},
                 {&DBBDRModelo, "DBBDRModelo", "Modelo"},
                 {&DBBDRDefeito, "DBBDRDefeito", "Defeito"}};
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
}

void AbaReparos::LigaAosDados(TModuloDeDados& dados) {
  DBGridBDR1->SetDataSource(dados.FonteDeDadosBDR);
  for (DBEdit* edit : {DBBDRFabricante, DBBDREquipamento, DBBDRModelo, DBBDRDefeito})
    edit->SetDataSource(dados.FonteDeDadosBDR);
  DBBDRDescricao->SetDataSource(dados.FonteDeDadosBDR);
}

void AbaReparos::PreencheDoRegistroAtual(TModuloDeDados& dados) {
  velk::db::Table& t = dados.TabelaBDR;
  BDRFabricante->SetText(t.FieldByName("Fabricante").AsString());
  BDREquipamento->SetText(t.FieldByName("Equipamento").AsString());
  BDRModelo->SetText(t.FieldByName("Modelo").AsString());
  BDRDefeito->SetText(t.FieldByName("Defeito").AsString());
  BDRDescricao->SetText(t.FieldByName("Descricao").AsBytes());
  BDRBuscaRapida->SetText(t.FieldByName("Fabricante").AsString());
}

void AbaReparos::ExibeReparo() {}

void AbaReparos::BDRBuscaRapidaChange(Component*) {
  if (!BDRBuscaRapidaAtiva) return;
  velk::Trace("busca-rapida", "BDRBuscaRapida " + BDRBuscaRapida->Text());
  // The move to the nearest maker comes with the repair base.
}
