/*
 * Builds two color-code calculator tabs, one for resistors and one for capacitors. Each has an
 * image, pick-only color lists, an "=" button and result labels. Any change to a list, or to the
 * resistor type, resets that tab's results to "n/a". "=" passes the selected indices and the
 * regional decimal separator to CalculaResistor or CalculaCapacitor and shows the texts they
 * return, with unit labels placed right after the number. The lists start with no selection until
 * SelecionaPrimeirasCores selects the first item of each.
 */
#include "calculadoras/aba_calculadoras.h"

#include <string>

#include "velk/app/cores.h"
#include "velk/number_text.h"
#include "velk/ui/font.h"

using namespace velk::ui;

namespace {

// Captions of the seven resistor types; entry i labels Resistor[i].
const char* const kTipos[7] = {
    "1- Filme metálico, não inflamável", "2- Filme metálico, potência",   "3- Filme metálico, uso geral",
    "4- Filme metálico, uso geral",      "5- Filme metálico, uso geral", "6- Filme metálico, precisão",
    "7- Filme de carbono, precisão"};

// The results: bold, 19 pixels high.
Font FonteDeResultado() {
  Font f;
  f.Size = 14;
  f.Bold = true;
  return f;
}

Label* NovoResultado(Form& form, Control& pai, const char* nome, const char* texto, int x, int y) {
  Label* rotulo = comum::NovoRotulo(form, pai, texto, x, y, nome);
  rotulo->SetFont(FonteDeResultado());
  return rotulo;
}

// A pick-only list with its caption above.
template <size_t N>
ComboBox* NovaLista(Form& form, Control& pai, const char* nome, const char* rotulo, const char* const (&itens)[N],
                    int x, int y) {
  comum::NovoRotulo(form, pai, rotulo, x, y);
  // The list sits 16 pixels below its caption, at the same x.
  auto* lista = comum::NovoCombo(form, pai, nome, ComboStyle::DropDownList, x, y + 16, 120, 200);
  for (const char* item : itens) lista->Items().Add(item);
  return lista;
}

// A label placed with its left edge at `x`, shown.
void MostraEm(Label* rotulo, int x) {
  rotulo->SetLeft(x);
  rotulo->Show();
}

}  // namespace

AbaCalculadoras::AbaCalculadoras(Form& form, TabSheet& resistores, TabSheet& capacitores) {
  CriaResistores(form, resistores);
  CriaCapacitores(form, capacitores);
}

void AbaCalculadoras::CriaResistores(Form& form, TabSheet& aba) {
  ImagemResistor = comum::NovaImagem(form, aba, "ImagemResistor", 8, 8, 320, 160);
  // Buttons are stacked 22 pixels apart (y 8 to 140). Each captures i and passes i + 1, so
  // ResistorClick receives types 1 to 7.
  for (int i = 0; i < 7; ++i) {
    auto* botao = new RadioButton(&form, &aba);
    botao->SetName("Resistor" + std::to_string(i + 1));
    botao->SetCaption(kTipos[i]);
    botao->SetBounds(344, 8 + i * 22, 240, 17);
    botao->OnClick = [this, i](Component*) { ResistorClick(i + 1); };
    Resistor[i] = botao;
  }
  // Type 1 starts checked, which is why Cor3 starts disabled below.
  Resistor[0]->SetChecked(true);

  using namespace velk::app;
  Cor1 = NovaLista(form, aba, "Cor1", "a - 1o. algarismo", kAlgarismo1, 8, 180);
  Cor2 = NovaLista(form, aba, "Cor2", "b - 2o. algarismo", kAlgarismo, 136, 180);
  Cor3 = NovaLista(form, aba, "Cor3", "c - 3o. algarismo", kAlgarismo, 264, 180);
  Multiplicador = NovaLista(form, aba, "Multiplicador", "d - multiplicador", kMultiplicadorResistor, 392, 180);
  Tolerancia = NovaLista(form, aba, "Tolerancia", "e - tolerância", kToleranciaResistor, 520, 180);
  Cor3->SetEnabled(false);
  for (ComboBox* lista : {Cor1, Cor2, Cor3, Multiplicador, Tolerancia})
    lista->OnChange = [this](Component*) { Cor1Click(); };

  Button1 = comum::NovoBotao(form, aba, "Button1", "=", 8, 236, 40);
  Button1->OnClick = [this](Component*) { Button1Click(); };
  // Number and units all start at x 64; Button1Click moves the units to follow the number's width.
  Valor = NovoResultado(form, aba, "Valor", "n/a", 64, 236);
  Kilo = NovoResultado(form, aba, "Kilo", "K", 64, 236);
  Mega = NovoResultado(form, aba, "Mega", "M", 64, 236);
  Omega = NovoResultado(form, aba, "Omega", "W", 64, 236);
  // "W" of the symbol font is the ohm sign.
  Font simbolo = FonteDeResultado();
  simbolo.Name = "Symbol";
  simbolo.Charset = SYMBOL_CHARSET;
  Omega->SetFont(simbolo);
  for (Label* unidade : {Kilo, Mega, Omega}) unidade->Hide();
  comum::NovoRotulo(form, aba, "Tolerância:", 8, 272);
  ValorTolerancia = NovoResultado(form, aba, "ValorTolerancia", "n/a", 72, 268);
}

void AbaCalculadoras::CriaCapacitores(Form& form, TabSheet& aba) {
  ImagemCapacitor = comum::NovaImagem(form, aba, "ImagemCapacitor", 8, 8, 320, 160);
  using namespace velk::app;
  CorCapacitor1 = NovaLista(form, aba, "CorCapacitor1", "a - 1o. algarismo", kAlgarismo1, 8, 180);
  CorCapacitor2 = NovaLista(form, aba, "CorCapacitor2", "b - 2o. algarismo", kAlgarismo, 136, 180);
  // The capacitor multiplier offers the same items as the digit lists, and the voltage list reuses
  // kAlgarismo1.
  MultiplicadorCapacitor = NovaLista(form, aba, "MultiplicadorCapacitor", "c- multiplicador", kAlgarismo, 264, 180);
  ToleranciaCapacitor = NovaLista(form, aba, "ToleranciaCapacitor", "d - tolerância", kToleranciaCapacitor, 392, 180);
  TensaoCapacitor = NovaLista(form, aba, "TensaoCapacitor", "e - tensão nominal", kAlgarismo1, 520, 180);
  for (ComboBox* lista : {CorCapacitor1, CorCapacitor2, MultiplicadorCapacitor, ToleranciaCapacitor, TensaoCapacitor})
    lista->OnChange = [this](Component*) { CorCapacitor1Click(); };

  Button2 = comum::NovoBotao(form, aba, "Button2", "=", 8, 236, 40);
  Button2->OnClick = [this](Component*) { Button2Click(); };
  ValorCapacitancia = NovoResultado(form, aba, "ValorCapacitancia", "n/a", 64, 236);
  Capacitancia = NovoResultado(form, aba, "Capacitancia", "nF", 64, 236);
  // The "nF" unit stays hidden until Button2Click places it.
  Capacitancia->Hide();
  comum::NovoRotulo(form, aba, "Tolerância:", 8, 272);
  ValorToleranciaCapacitor = NovoResultado(form, aba, "ValorToleranciaCapacitor", "n/a", 72, 268);
  comum::NovoRotulo(form, aba, "Tensão:", 8, 300);
  ValorTensao = NovoResultado(form, aba, "ValorTensao", "n/a", 72, 296);
}

void AbaCalculadoras::SelecionaPrimeirasCores() {
  for (ComboBox* lista : {Cor1, Cor2, Cor3, Multiplicador, Tolerancia, CorCapacitor1, CorCapacitor2,
                          MultiplicadorCapacitor, ToleranciaCapacitor, TensaoCapacitor})
    lista->SetItemIndex(0);
}

void AbaCalculadoras::ResistorClick(int tipo) {
  // Unchecks every button except the clicked one, so exactly one type stays checked.
  for (int i = 0; i < 7; ++i)
    if (i != tipo - 1) Resistor[i]->SetChecked(false);
  // Only types 6 and 7 use a third digit, matching the Resistor[5] and Resistor[6] test in
  // Button1Click.
  Cor3->SetEnabled(tipo >= 6);
  LimpaResistor();
}

void AbaCalculadoras::Cor1Click() { LimpaResistor(); }

void AbaCalculadoras::LimpaResistor() {
  Valor->SetCaption("n/a");
  ValorTolerancia->SetCaption("n/a");
  for (Label* unidade : {Mega, Kilo, Omega}) unidade->Hide();
}

void AbaCalculadoras::Button1Click() {
  // When the type has no third digit, -1 is passed instead of Cor3's index.
  const bool tresAlgarismos = Resistor[5]->Checked() || Resistor[6]->Checked();
  const velk::app::ResultadoResistor r = velk::app::CalculaResistor(
      Cor1->ItemIndex(), Cor2->ItemIndex(), tresAlgarismos ? Cor3->ItemIndex() : -1, Multiplicador->ItemIndex(),
      Tolerancia->ItemIndex(), velk::RegionalSeparators().decimal);
  // The label fits itself to the number before the units are placed after it.
  Valor->SetCaption(r.valor);
  // Right edge of the number after the label has sized itself: left 64 and width 30 put a visible
  // prefix at 94 and the ohm sign after it.
  int direita = Valor->Left() + Valor->Width();
  Kilo->SetVisible(r.prefixo == velk::app::Prefixo::Kilo);
  Mega->SetVisible(r.prefixo == velk::app::Prefixo::Mega);
  for (Label* prefixo : {Kilo, Mega})
    if (prefixo->Visible()) {
      MostraEm(prefixo, direita);
      direita += prefixo->Width();
    }
  // The ohm sign is always shown, after the prefix when there is one, otherwise right after the
  // number.
  MostraEm(Omega, direita);
  ValorTolerancia->SetCaption(r.tolerancia);
}

void AbaCalculadoras::CorCapacitor1Click() { LimpaCapacitor(); }

void AbaCalculadoras::LimpaCapacitor() {
  ValorCapacitancia->SetCaption("n/a");
  ValorTensao->SetCaption("n/a");
  ValorToleranciaCapacitor->SetCaption("n/a");
  Capacitancia->Hide();
}

void AbaCalculadoras::Button2Click() {
  const velk::app::ResultadoCapacitor r = velk::app::CalculaCapacitor(
      CorCapacitor1->ItemIndex(), CorCapacitor2->ItemIndex(), MultiplicadorCapacitor->ItemIndex(),
      ToleranciaCapacitor->ItemIndex(), TensaoCapacitor->ItemIndex(), velk::RegionalSeparators().decimal);
  ValorCapacitancia->SetCaption(r.valor);
  // Places "nF" directly after the capacitance text, once the label has taken the new text's
  // width.
  MostraEm(Capacitancia, ValorCapacitancia->Left() + ValorCapacitancia->Width());
  ValorToleranciaCapacitor->SetCaption(r.tolerancia);
  ValorTensao->SetCaption(r.tensao);
}
