#pragma once
// The "Sobre..." tab: the opening picture, program and database versions
// (the ones the update check compares), the table counts and the two notices, which
// stay hidden until the start-up has finished, and the maker's addresses.
#include "velk/ui/form.h"
#include "velk/ui/page_control.h"
#include "velk/ui/std_controls.h"

namespace velk::ui {
class PictureBox;
}

class TLinkLabel;

class PaginaSobre {
 public:
  // The labels belong to `form` and are placed on `pagina`.
  PaginaSobre(velk::ui::Form& form, velk::ui::TabSheet& pagina);

  // Creation: the notices' texts.
  void DefineAvisos();
  // Creation: the program's version (its version resource) and the tables'
  // (velk.ini), from the routines the update check reads them with.
  void DefineVersoes();
  // End of start-up: the counts (records of the transistor, rectifier,
  // Zener and IC tables) and the notices appear.
  void MostraInformacoes(int transistores, int retificadores, int zener, int integrados);

  velk::ui::Label* VersaoS;
  velk::ui::Label* VersaoBD;
  velk::ui::Label* QtdeTR;
  velk::ui::Label* QtdeDR;
  velk::ui::Label* QtdeDZ;
  velk::ui::Label* QtdeCI;
  velk::ui::Label* Aviso;
  velk::ui::Label* Aviso2;
  velk::ui::PictureBox* ImagemAbertura;
  TLinkLabel* LinkEmail;
  TLinkLabel* LinkPagina;
};
