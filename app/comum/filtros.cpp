#include "comum/filtros.h"

#include <windows.h>

#include <utility>

#include "dados/programa.h"
#include "velk/ui/message_box.h"

using namespace velk::ui;
using velk::app::FiltroDeTecla;

namespace comum {

void FiltraTeclas(Edit& edit, FiltroDeTecla filtro, std::function<void()> teclaVista) {
  edit.OnKeyPress = [&edit, filtro, teclaVista = std::move(teclaVista)](Component*, char& tecla) {
    if (teclaVista && filtro != FiltroDeTecla::Dinheiro && filtro != FiltroDeTecla::Pesquisa) teclaVista();
    if (velk::app::TeclaAceita(filtro, tecla, edit.Text())) return;
    tecla = 0;
    MessageBeep(0);
  };
}

bool EstVendaExit(Edit& edit) {
  const velk::app::Verificacao v = velk::app::VerificaDinheiro(edit.Text(), velk::RegionalSeparators());
  // The value goes in first, so the box never shows over an invalid text.
  if (edit.Text() != v.texto) edit.SetText(v.texto);
  if (!v.valido) ShowMessageBox(kValorInvalido, MessageKind::Error);
  return v.valido;
}

bool EstAcrescentarExit(Edit& edit) {
  if (SistemaInicializando) return true;
  const velk::app::Verificacao v = velk::app::VerificaQuantidade(edit.Text());
  if (edit.Text() != v.texto) edit.SetText(v.texto);
  if (!v.valido) ShowMessageBox(kValorInvalido, MessageKind::Error);
  return v.valido;
}

void VerificaDinheiroAoSair(Edit& edit) {
  edit.OnExit = [&edit](Component*) { EstVendaExit(edit); };
}

void VerificaQuantidadeAoSair(Edit& edit) {
  edit.OnExit = [&edit](Component*) { EstAcrescentarExit(edit); };
}

}  // namespace comum
