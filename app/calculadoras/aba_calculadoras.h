#pragma once
// The tab "Outros componentes": the colour-code calculators of resistors
// and polyester capacitors. The user picks one colour per band and presses
// "="; any change of a band or of the resistor's type clears the result.
// The numbers come from velk/app/cores.h; this module places them.
#include "comum/controles.h"
#include "velk/ui/form.h"
#include "velk/ui/image.h"
#include "velk/ui/page_control.h"
#include "velk/ui/radio_button.h"
#include "velk/ui/std_controls.h"

class AbaCalculadoras {
 public:
  AbaCalculadoras(velk::ui::Form& form, velk::ui::TabSheet& resistores, velk::ui::TabSheet& capacitores);

  // "Resistores"
  velk::ui::PictureBox* ImagemResistor;
  velk::ui::RadioButton* Resistor[7];  // Resistor1 ... Resistor7
  velk::ui::ComboBox* Cor1;
  velk::ui::ComboBox* Cor2;
  velk::ui::ComboBox* Cor3;
  velk::ui::ComboBox* Multiplicador;
  velk::ui::ComboBox* Tolerancia;
  velk::ui::Button* Button1;
  velk::ui::Label* Valor;
  velk::ui::Label* Omega;
  velk::ui::Label* Kilo;
  velk::ui::Label* Mega;
  velk::ui::Label* ValorTolerancia;

  // "Capacitores de poliéter"
  velk::ui::PictureBox* ImagemCapacitor;
  velk::ui::ComboBox* CorCapacitor1;
  velk::ui::ComboBox* CorCapacitor2;
  velk::ui::ComboBox* MultiplicadorCapacitor;
  velk::ui::ComboBox* ToleranciaCapacitor;
  velk::ui::ComboBox* TensaoCapacitor;
  velk::ui::Button* Button2;
  velk::ui::Label* ValorCapacitancia;
  velk::ui::Label* Capacitancia;
  velk::ui::Label* ValorToleranciaCapacitor;
  velk::ui::Label* ValorTensao;

  // Start-up: the first colour of every band list.
  void SelecionaPrimeirasCores();

  // Handlers.
  void ResistorClick(int tipo);  // 1 to 7; types 6 and 7 have a third digit band
  void Cor1Click();
  void Button1Click();
  void CorCapacitor1Click();
  void Button2Click();

 private:
  void CriaResistores(velk::ui::Form& form, velk::ui::TabSheet& aba);
  void CriaCapacitores(velk::ui::Form& form, velk::ui::TabSheet& aba);
  void LimpaResistor();
  void LimpaCapacitor();
};
