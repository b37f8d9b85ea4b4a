#pragma once
// What the three semiconductor tabs do alike: the equivalence search, built
// from the criteria table of its kind, and the quick search by
// identification.
#include <string>
#include <vector>

#include "semicondutores/vista.h"
#include "velk/app/equivalencias.h"
#include "velk/db/query.h"
#include "velk/db/table.h"
#include "velk/ui/form.h"
#include "velk/ui/std_controls.h"

namespace velk::ui {
class DBGrid;
class PictureBox;
}  // namespace velk::ui

class TModuloDeDados;

namespace semicondutores {

// One tab's parts: its table (the reference part is the current record),
// its query, what it shows of the search (its controls, or what they will
// show once made) and the query's grids made so far.
struct Pesquisa {
  TModuloDeDados* dados;
  velk::app::TipoBusca tipo;
  const char* nomeDaConsulta;  // "PesquisarTransistores", for the trace
  velk::db::Table* tabela;
  velk::db::Query* consulta;
  Vista* vista;
  bool* buscaRapidaAtiva;
  std::vector<velk::ui::DBGrid*> gradesEquivalentes;
};

// The equivalence search: outside start-up the reference part's
// identification goes into the quick search (without running it); then the
// SQL text from the ticked criteria reopens the query, or, when no
// criterion applies, a message is shown and the query keeps its result.
void BuscaEquivalentes(const Pesquisa& p);

// The quick search on a change of the edit's text (only while its flag is
// set): the table moves to the nearest identification at or after the text
// without its blanks, the new reference part's package shows, the
// equivalent's picture is cleared and the query closed. The edit keeps the
// text being typed.
void BuscaRapida(const Pesquisa& p);

// The table's scroll handler, outside start-up: the reference part's
// identification goes into the quick search without running it, unless the
// quick search itself moved the table (its flag clear): then the edit keeps
// the text being typed.
void MostraNaBuscaRapida(const Pesquisa& p);

}  // namespace semicondutores
