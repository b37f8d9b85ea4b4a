#pragma once
// The key filters and leaving checks of the numeric and order-number edits,
// shared by the stock and service-order tabs: a refused key beeps and is
// dropped; a money or quantity edit left holding an invalid text says
// "Valor inválido." and gets zero.
#include <functional>
#include <optional>

#include "velk/app/campos.h"
#include "velk/ui/std_controls.h"

namespace comum {

// Installs the filter as the edit's key handler (EstOrdem1KeyPress,
// EstEstoqueKeyPress, PEstOrdem1KeyPress, EstCustoKeyPress,
// PesquisarQtdeEstKeyPress by kind). The letters, digits and order filters
// call `teclaVista` for every key they see, accepted or not (the money and
// search filters never do).
void FiltraTeclas(velk::ui::Edit& edit, velk::app::FiltroDeTecla filtro, std::function<void()> teclaVista = {});

// The leaving checks as the edit's exit handler: money (EstVendaExit) and
// quantities (EstAcrescentarExit, idle during start-up).
void VerificaDinheiroAoSair(velk::ui::Edit& edit);
void VerificaQuantidadeAoSair(velk::ui::Edit& edit);

// The leaving checks themselves: an invalid text says "Valor inválido." and
// becomes zero. True when the edit held a valid value (it holds its
// written-back form now).
bool EstVendaExit(velk::ui::Edit& edit);
bool EstAcrescentarExit(velk::ui::Edit& edit);

// What a command reads from a numeric edit (a click on a tool button does
// not take the focus, so the edit may not have been left): the value, with
// the edit's text written back in the program's form. An invalid text says
// "Valor inválido.", stays as typed for the user to correct and gives
// nothing: a refused value never turns into a zero that the next press
// would record. Checked also during start-up.
std::optional<double> DinheiroDoComando(velk::ui::Edit& edit);
std::optional<long> QuantidadeDoComando(velk::ui::Edit& edit);

inline constexpr char kValorInvalido[] = "Valor inválido.";

}  // namespace comum
