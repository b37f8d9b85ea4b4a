/*
 * Restore dialog. The folder list starts at the program's Dados\Backup, or at the program folder
 * when that cannot be shown. OK refuses the live Dados folder itself, asks for confirmation and
 * passes the chosen folder to RecuperaBackupGeral; the dialog closes on Cancel, on a declined
 * confirmation or on a restore that reports full success.
 */
#include "backup/caixa_backup.h"

#include <windows.h>

#include "backup/backup.h"
#include "comum/controles.h"
#include "dados/programa.h"
#include "velk/text_case.h"
#include "velk/ui/message_box.h"

using namespace velk::ui;

namespace {

const char kDiretorioDeDadosRecusado[] =
    "O diretório selecionado é o próprio diretório de dados deste programa. Tente o subdiretório \"Backup\" "
    "(dentro do diretório \"Dados\") ou selecione um diretório externo a este programa, onde os arquivos de "
    "backup possam ser localizados.";

// Drops trailing backslashes but stops at three characters, so "D:\copias\\" becomes "D:\copias"
// while a drive root "C:\" stays whole.
std::string SemBarraFinal(std::string texto) {
  while (texto.size() > 3 && texto.back() == '\\') texto.pop_back();
  return texto;
}

}  // namespace

TCaixaBackup::TCaixaBackup(Component* owner, TModuloDeDados& dados) : Form(owner), dados_(dados) {
  SetName(comum::NomeDeFormulario("CaixaBackup"));
  SetCaption("Backup dos Bancos de Dados");
  SetWindowLongA(Handle(), GWL_STYLE,
                 GetWindowLongA(Handle(), GWL_STYLE) & ~(WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
  SetBounds((GetSystemMetrics(SM_CXSCREEN) - 330) / 2, (GetSystemMetrics(SM_CYSCREEN) - 300) / 2, 330, 300);
  comum::NovoRotulo(*this, *this, "Selecione o diretório onde localizar os arquivos de backup:", 8, 8);
  DirectoryListBox1 = new DirectoryListBox(this, this);
  DirectoryListBox1->SetName("DirectoryListBox1");
  DirectoryListBox1->SetBounds(8, 28, 306, 196);
  OK = comum::NovoBotao(*this, *this, "OK", "OK", 150, 234, 75);
  Cancelar = comum::NovoBotao(*this, *this, "Cancelar", "Cancelar", 239, 234, 75);
  OK->OnClick = [this](Component* s) { OKClick(s); };
  Cancelar->OnClick = [this](Component* s) { CancelarClick(s); };
  OnCreate = [this](Component* s) { FormCreate(s); };
}

TCaixaBackup::~TCaixaBackup() { DoDestroy(); }

void TCaixaBackup::FormCreate(Component*) {
  const std::string backup = DiretorioDoPrograma + "\\Dados\\Backup";
  // SetDirectory reporting false, for example when the backup folder does not exist, falls back to
  // the program folder.
  if (!DirectoryListBox1->SetDirectory(backup)) DirectoryListBox1->SetDirectory(DiretorioDoPrograma);
}

void TCaixaBackup::OKClick(Component*) {
  const std::string escolhido = DirectoryListBox1->Directory();
  // Both sides are trimmed and compared ignoring case, so "...\dados\" and "...\Dados" count as
  // the same folder.
  if (velk::EqualNoCase(SemBarraFinal(escolhido), SemBarraFinal(DiretorioDoPrograma + "\\Dados"))) {
    ShowMessageBox(kDiretorioDeDadosRecusado, MessageKind::Information);
    return;
  }
  // A restore told done closes the dialog; after a failure it stays, for
  // another folder.
  if (ShowMessageBox("Restaurar os arquivos de Backup?", MessageKind::Question, MessageButtons::OkCancel) !=
          MessageResult::Ok ||
      RecuperaBackupGeral(dados_, escolhido))
    Close();
}

void TCaixaBackup::CancelarClick(Component*) { Close(); }
