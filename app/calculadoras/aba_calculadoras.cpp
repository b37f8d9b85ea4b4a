#include "calculadoras/aba_calculadoras.h"

using namespace velk::ui;

AbaCalculadoras::AbaCalculadoras(Form& form, TabSheet& resistores, TabSheet& capacitores) {
  ImagemResistor = comum::NovaImagem(form, resistores, "ImagemResistor", 8, 8, 320, 160);
  ImagemCapacitor = comum::NovaImagem(form, capacitores, "ImagemCapacitor", 8, 8, 320, 160);
}

void AbaCalculadoras::SelecionaPrimeirasCores() {}
