#pragma once
// TCaixaBackup: the dialog "Backup dos Bancos de Dados" that chooses the
// folder of the copies to restore from.
#include "velk/ui/ui.h"

class TCaixaBackup : public velk::ui::Form {
 public:
  explicit TCaixaBackup(velk::ui::Component* owner);
  ~TCaixaBackup() override;
  const char* ClassName() const override { return "TCaixaBackup"; }

  velk::ui::DirectoryListBox* DirectoryListBox1;
  velk::ui::Button* OK;
  velk::ui::Button* Cancelar;

  void FormCreate(velk::ui::Component* Sender);
  void OKClick(velk::ui::Component* Sender);
  void CancelarClick(velk::ui::Component* Sender);
};

extern const char kDiretorioDeDadosRecusado[];
