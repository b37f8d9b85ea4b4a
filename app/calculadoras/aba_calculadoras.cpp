// The colour-code calculators' tab. NOT BUILT YET: the calculators
// themselves; SelecionaPrimeirasCores, which the start-up calls, does nothing
// until they come. The two pictures are built and filled at start-up.
#include "calculadoras/aba_calculadoras.h"

using namespace velk::ui;

AbaCalculadoras::AbaCalculadoras(Form& form, TabSheet& resistores, TabSheet& capacitores) {
  ImagemResistor = comum::NovaImagem(form, resistores, "ImagemResistor", 8, 8, 320, 160);
  ImagemCapacitor = comum::NovaImagem(form, capacitores, "ImagemCapacitor", 8, 8, 320, 160);
}

void AbaCalculadoras::SelecionaPrimeirasCores() {}
