#pragma once
// The tab "Outros componentes": the colour-code calculators. Only their
// pictures, which the start-up fills from the picture table, are here yet.
#include "comum/controles.h"

class AbaCalculadoras {
 public:
  AbaCalculadoras(velk::ui::Form& form, velk::ui::TabSheet& resistores, velk::ui::TabSheet& capacitores);

  velk::ui::PictureBox* ImagemResistor;
  velk::ui::PictureBox* ImagemCapacitor;

  // Start-up: the first colour of every band list. Comes with the calculators.
  void SelecionaPrimeirasCores();
};
