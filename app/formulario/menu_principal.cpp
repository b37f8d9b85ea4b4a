// The main menu: "&Opções" and "&Ajuda". Items whose area is not built yet
// have no handler (an empty event does nothing).
#include "formulario/formulario.h"
#include "legenda/caixa_legenda.h"

#include "atualizacao/caixa_atualiza.h"
#include "backup/backup.h"
#include "backup/caixa_backup.h"
#include "velk/ui/application.h"
#include "velk/ui/modal.h"

using namespace velk::ui;

void TFormulario::CriaMenuPrincipal() {
  MainMenu1 = new MainMenu(this);
  MainMenu1->SetName("MainMenu1");
  MainMenu& m = *MainMenu1;

  Opcoes1 = m.Add(nullptr, "Opcoes1", "&Opções");
  Legenda1 = m.Add(Opcoes1, "Legenda1", "&Legenda", TextToShortCut("F2"), &Legenda1Click);
  m.Add(Opcoes1, "N1", "-");
  FazerBackupdosBancosdeDados1 =
      m.Add(Opcoes1, "FazerBackupdosBancosdeDados1", "&Fazer Backup dos Bancos de Dados", TextToShortCut("F4"));
  RecuperarBackupdosBancosdeDados1 = m.Add(Opcoes1, "RecuperarBackupdosBancosdeDados1",
                                           "&Recuperar Backup dos Bancos de Dados", TextToShortCut("F5"));
  m.Add(Opcoes1, "N2", "-");
  FazerBackupdosBancosdeDados1->OnClick = [this](Component* sender) { FazerBackupdosBancosdeDados1Click(sender); };
  RecuperarBackupdosBancosdeDados1->OnClick = [this](Component* sender) {
    RecuperarBackupdosBancosdeDados1Click(sender);
  };
  Verificaratualizacoes1 = m.Add(Opcoes1, "Verificaratualizacoes1", "&Verificar atualizações", TextToShortCut("F3"),
                                 [this](Component* sender) { Verificaratualizacoes1Click(sender); });
  m.Add(Opcoes1, "N3", "-");
  Encerrar1 = m.Add(Opcoes1, "Encerrar1", "&Encerrar", TextToShortCut("Alt+F4"),
                    [this](Component* sender) { Encerrar1Click(sender); });

  Ajuda1 = m.Add(nullptr, "Ajuda1", "&Ajuda");
  Conteudo1 = m.Add(Ajuda1, "Conteudo1", "&Conteúdo", TextToShortCut("F1"),
                    [this](Component* sender) { Conteudo1Click(sender); });
  m.Add(Ajuda1, "N4", "-");
  Sobre1 = m.Add(Ajuda1, "Sobre1", "&Sobre...", 0, [this](Component* sender) { Sobre1Click(sender); });

  SetMenu(MainMenu1);
}

void TFormulario::Verificaratualizacoes1Click(Component*) {
  auto* caixa = NewForm<TCaixaAtualiza>(&Application);
  ShowModal(*caixa);
}

void TFormulario::FazerBackupdosBancosdeDados1Click(Component*) {
  if (dados_) BackupGeral(*dados_);
}

void TFormulario::RecuperarBackupdosBancosdeDados1Click(Component*) {
  if (!dados_) return;
  auto* caixa = NewForm<TCaixaBackup>(&Application, *dados_);
  ShowModal(*caixa);
  // Closed, it is done with: the next F5 makes a new one.
  delete caixa;
}
