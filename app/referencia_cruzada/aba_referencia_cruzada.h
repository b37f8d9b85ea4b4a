#pragma once
// The tab "Referência cruzada": looking a part up in the cross-reference
// table through the data module's query, showing every entry, and, on the
// inner tab "Editar banco de dados", recording and deleting entries. The
// grid and the two lists of the current entry stand under both inner tabs.
#include <optional>
#include <string>
#include <vector>

#include "comum/controles.h"
#include "comum/gravacao.h"
#include "velk/ui/db_controls.h"
#include "velk/ui/db_grid.h"
#include "velk/ui/form.h"
#include "velk/ui/page_control.h"
#include "velk/ui/std_controls.h"
#include "velk/ui/tool_bar.h"

class TModuloDeDados;

class AbaReferenciaCruzada {
 public:
  // `aba` is the tab, `abas` its inner page control with the sheets
  // `busca` and `editar`.
  AbaReferenciaCruzada(velk::ui::Form& form, velk::ui::TabSheet& aba, velk::ui::PageControl& abas,
                       velk::ui::TabSheet& busca, velk::ui::TabSheet& editar);
  // The data module this tab works on from now on: the grid and the lists
  // take the query's source, and every entry is shown again once a backup
  // or restore gives the table back.
  void LigaAosDados(TModuloDeDados& dados);

  // "Busca de Equivalentes/Similares"
  velk::ui::Edit* PesquisarXR;
  velk::ui::Button* PesquisarXRef;
  velk::ui::Button* AbrirXR;
  // "Editar banco de dados"
  velk::ui::Edit* OriginalXR;
  velk::ui::Edit* FabricanteXR;
  velk::ui::Edit* DescricaoXR;
  velk::ui::Memo* SimilarXR;
  velk::ui::Memo* EquivalenteXR;
  velk::ui::ToolButton* GravarXR;
  velk::ui::ToolButton* LimparXR;
  velk::ui::ToolButton* ApagarXR;
  // Under both inner tabs.
  velk::ui::DBGrid* DBGridXR1;
  velk::ui::DBMemo* DBMemoXREquivalente;
  velk::ui::DBMemo* DBMemoXRSimilar;

  // The entries whose Original is the search text without its blanks.
  void PesquisaXRef();
  // Every entry.
  void ExibeTodosXRef();
  void LimpaXRef();
  // Records the entry of the five edits: the entry with the same Original
  // and Fabricante is replaced (the one the edits hold only while it is
  // stored as they last showed it), or a new one appended; then every entry
  // is shown, the recorded one current.
  void GravaXRef();
  // Deletes the entry named by Original and Fabricante after the user
  // confirms; then every entry is shown.
  void ApagaXRef();

  void PesquisarXRefClick(velk::ui::Component* Sender);
  void AbrirXRClick(velk::ui::Component* Sender);
  void PageControl10Changing(velk::ui::Component* Sender, bool& AllowChange);
  void GravarXRClick(velk::ui::Component* Sender);
  void LimparXRClick(velk::ui::Component* Sender);
  void ApagarXRClick(velk::ui::Component* Sender);

 private:
  // "ds.db", written on its own by the two commands.
  comum::ArquivoDeTabela Arquivo() const;
  void ReabreComSQL(const std::string& sql);
  // Makes the entry with this key the query's current row; false if the
  // query has no such row.
  bool PosicionaEm(const std::string& original, const std::string& fabricante);
  // Makes row `linha` (1-based, kept within the rows) the current one.
  void PosicionaNaLinha(int linha);
  // The entry current in `registro` into the five edits.
  void EscreveEdicoes(velk::db::Table& registro);
  // After a refused write: the entry with `chave` as it is stored now; when
  // it is gone, the edits stay and record a new entry.
  void ExibeComoGravado(const std::vector<std::string>& chave);

  // The entry the edits hold as last recorded or shown; nothing after a
  // clear.
  std::optional<comum::RegistroLido> lido_;
  TModuloDeDados* dados_ = nullptr;  // from LigaAosDados on
};
