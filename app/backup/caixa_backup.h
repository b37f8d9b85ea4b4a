#pragma once
// TCaixaBackup: the dialog "Backup dos Bancos de Dados" that chooses the
// folder of the copies to restore from, and restores the data module's
// tables from it.
#include "velk/ui/directory_list_box.h"
#include "velk/ui/form.h"
#include "velk/ui/std_controls.h"

class TModuloDeDados;

class TCaixaBackup : public velk::ui::Form {
 public:
  TCaixaBackup(velk::ui::Component* owner, TModuloDeDados& dados);
  ~TCaixaBackup() override;
  const char* ClassName() const override { return "TCaixaBackup"; }

  velk::ui::DirectoryListBox* DirectoryListBox1;
  velk::ui::Button* OK;
  velk::ui::Button* Cancelar;

  void FormCreate(velk::ui::Component* Sender);
  void OKClick(velk::ui::Component* Sender);
  void CancelarClick(velk::ui::Component* Sender);

 private:
  TModuloDeDados& dados_;
};
