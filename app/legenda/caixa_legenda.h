#pragma once
// TCaixaLegenda: the legend of the symbols and abbreviations of the
// semiconductor tabs, from "legenda.rtf" in the program folder or, when that
// file is missing or nests its groups too deep to be read safely, the
// built-in legend.
#include <string>

#include "velk/ui/form.h"
#include "velk/ui/rich_edit.h"
#include "velk/ui/std_controls.h"

class TCaixaLegenda : public velk::ui::Form {
 public:
  explicit TCaixaLegenda(velk::ui::Component* owner);
  const char* ClassName() const override { return "TCaixaLegenda"; }

  velk::ui::Panel* Painel;
  velk::ui::RichEdit* ExibeLegenda;
  velk::ui::Button* OKButton;

  void FormCreate(velk::ui::Component* Sender);
  void OKButtonClick(velk::ui::Component* Sender);
  // FormCreate ran to its end (a file that can't be read stops it).
  bool Carregada() const { return carregada_; }

 protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool carregada_ = false;
};

// The built-in legend, its lines joined by CR LF.
std::string LegendaEmbutida();

// "&Legenda" (F2): a new legend dialog, shown modally; a dialog whose
// legend could not be loaded is not shown.
void Legenda1Click(velk::ui::Component* Sender);
