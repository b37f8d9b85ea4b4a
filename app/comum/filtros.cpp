#include "comum/filtros.h"

#include <windows.h>

#include <utility>

#include "dados/programa.h"
#include "velk/scope_guard.h"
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

namespace {

// Set while a command's "Valor inválido." is open: the box takes the focus
// from the edit, whose leaving check must not put zero over the text the
// user is to correct.
bool avisandoComando = false;

template <class Verificacao>
bool EscreveDeVolta(Edit& edit, const Verificacao& v) {
  // The value goes in first, so the box never shows over an invalid text.
  if (edit.Text() != v.texto) edit.SetText(v.texto);
  if (!v.valido) ShowMessageBox(kValorInvalido, MessageKind::Error);
  return v.valido;
}

template <class Verificacao>
bool AceitaNoComando(Edit& edit, const Verificacao& v) {
  if (!v.valido) {
    {
      const auto avisando = velk::Temporarily(avisandoComando, true);
      ShowMessageBox(kValorInvalido, MessageKind::Error);
    }
    if (edit.Showing()) edit.SetFocus();
    return false;
  }
  if (edit.Text() != v.texto) edit.SetText(v.texto);
  return true;
}

}  // namespace

bool EstVendaExit(Edit& edit) {
  if (avisandoComando) return true;
  return EscreveDeVolta(edit, velk::app::VerificaDinheiro(edit.Text(), velk::RegionalSeparators()));
}

bool EstAcrescentarExit(Edit& edit) {
  if (SistemaInicializando || avisandoComando) return true;
  return EscreveDeVolta(edit, velk::app::VerificaQuantidade(edit.Text()));
}

std::optional<double> DinheiroDoComando(Edit& edit) {
  const velk::app::VerificacaoDeDinheiro v = velk::app::VerificaDinheiro(edit.Text(), velk::RegionalSeparators());
  if (!AceitaNoComando(edit, v)) return std::nullopt;
  return v.valor;
}

std::optional<long> QuantidadeDoComando(Edit& edit) {
  const velk::app::VerificacaoDeQuantidade v = velk::app::VerificaQuantidade(edit.Text());
  if (!AceitaNoComando(edit, v)) return std::nullopt;
  return v.numero;
}

void VerificaDinheiroAoSair(Edit& edit) {
  edit.OnExit = [&edit](Component*) { EstVendaExit(edit); };
}

void VerificaQuantidadeAoSair(Edit& edit) {
  edit.OnExit = [&edit](Component*) { EstAcrescentarExit(edit); };
}

}  // namespace comum
