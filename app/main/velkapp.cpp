// velkapp's start routine: the application, its title, the main window, the
// data module, then the message loop.
#include <windows.h>
#include <imm.h>

#include <exception>

#include "conexao/winsock.h"
#include "dados/modulo_de_dados.h"
#include "dados/programa.h"
#include "formulario/formulario.h"
#include "velk/ui/application.h"
#include "velk/ui/message_box.h"

using velk::ui::Application;

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    // No input method: the program's text is Portuguese, typed straight from
    // the keyboard. With one, the first window shown loads and starts COM
    // (three libraries and a thread apartment) for it.
    ImmDisableIME(static_cast<DWORD>(-1));
    Application.Initialize();
    IniciaWinsock();
    Application.SetTitle(kTituloDoPrograma);
    // Every path is built from the current folder: started from another one,
    // the program says so once and ends before it opens anything.
    if (const std::string pasta = DiretorioCorrente(); !PastaDoPrograma(pasta)) {
      velk::ui::ShowMessageBox(MensagemForaDaPastaDoPrograma(pasta), velk::ui::MessageKind::Error);
      return 1;
    }
    // FormCreate runs inside.
    Application.CreateForm(Formulario);
    // Owned by the application too, so the message loop's end frees it.
    ModuloDeDados = new TModuloDeDados(&Application);
    // The window's grids and bound controls were made first; they find their
    // data sources now, and the data sets get the window's scroll handlers.
    Formulario->LigaAosDados(*ModuloDeDados);
    Application.Run();
  } catch (const std::exception& error) {
    // Only a failure outside every window procedure reaches here (the main
    // window could not be made).
    Application.HandleException(error);
    return 1;
  }
  return 0;
}
