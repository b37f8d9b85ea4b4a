// The clipboard viewer chain. Windows sends the chain's messages to the first
// viewer only; each viewer passes them on to the next, so a viewer that
// keeps them breaks the chain for every program after it.
#include "editor/editor.h"
#include "formulario/formulario.h"

void TFormulario::EntraNaCadeiaDaAreaDeTransferencia() {
  if (naCadeia_) return;
  naCadeia_ = true;
  // Joining sends WM_DRAWCLIPBOARD at once, before the next viewer is known.
  ProximoVisualizador = SetClipboardViewer(Handle());
}

void TFormulario::SaiDaCadeiaDaAreaDeTransferencia() {
  if (!naCadeia_) return;
  naCadeia_ = false;
  ChangeClipboardChain(Handle(), ProximoVisualizador);
  ProximoVisualizador = nullptr;
}

bool TFormulario::MensagemDaCadeia(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHANGECBCHAIN:
      if (reinterpret_cast<HWND>(wParam) == ProximoVisualizador)
        ProximoVisualizador = reinterpret_cast<HWND>(lParam);
      else if (ProximoVisualizador)
        SendMessageA(ProximoVisualizador, message, wParam, lParam);
      return true;
    case WM_DRAWCLIPBOARD:
      if (ProximoVisualizador) SendMessageA(ProximoVisualizador, message, wParam, lParam);
      if (editor_) editor_->AtualizaColar();  // one made later asks when it is
      return true;
  }
  return false;
}

LRESULT TFormulario::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (MensagemDaCadeia(message, wParam, lParam)) return 0;
  return Form::WndProc(message, wParam, lParam);
}
