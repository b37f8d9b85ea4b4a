#pragma once
// The "Sobre..." tab: program and database versions (read by the update
// check), the table counts and the two notices, which stay hidden until the
// start-up has finished.
#include "velk/ui/ui.h"

class PaginaSobre {
 public:
  // The labels belong to `form` and are placed on `pagina`.
  PaginaSobre(velk::ui::Form& form, velk::ui::TabSheet& pagina);

  // Creation: the notices' texts.
  void DefineAvisos();
  // End of start-up: the counts and the notices appear.
  void MostraInformacoes();

  velk::ui::Label* VersaoS;
  velk::ui::Label* VersaoBD;
  velk::ui::Label* QtdeTR;
  velk::ui::Label* QtdeDR;
  velk::ui::Label* QtdeDZ;
  velk::ui::Label* QtdeCI;
  velk::ui::Label* Aviso;
  velk::ui::Label* Aviso2;
};
