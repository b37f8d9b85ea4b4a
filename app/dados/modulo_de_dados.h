#pragma once
// TModuloDeDados: the data module. It owns the database session, every table
// and query of the workbench and the data sources that the main window's
// grids and bound controls show; it opens them at the first show of the
// main window and loads pictures from the picture table. It knows no window:
// the main window binds its controls and installs the scroll handlers that
// keep the pictures and quick-search edits in step with the records
// (TFormulario::LigaAosDados), so the module can be built and tested alone.
// What one area does to the data that another must follow is announced
// through the module's named events, to which each area subscribes when the
// main window joins it to the module; no area reaches another.
#include <array>
#include <cstddef>
#include <set>
#include <stdexcept>
#include <string>

#include "dados/evento.h"
#include "velk/db/query.h"
#include "velk/db/session.h"
#include "velk/db/table.h"
#include "velk/scope_guard.h"
#include "velk/ui/component.h"
#include "velk/ui/data_source.h"

namespace velk::ui {
class PictureBox;
}
namespace velk::imaging {
struct Image;
}

// What a picture box shows when the picture table has no row of that name,
// or its picture cannot be shown.
enum class SemImagem {
  Mantem,  // the fixed pictures keep what they showed
  Limpa,   // a package picture box is cleared, so it never shows another part's package
};

// A picture that cannot be shown: "Não foi possível exibir a figura "NOME": "
// and the reason.
class ErroDeFigura : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TModuloDeDados : public velk::ui::Component {
 public:
  explicit TModuloDeDados(velk::ui::Component* owner);
  ~TModuloDeDados() override;
  const char* ClassName() const override { return "TModuloDeDados"; }

  velk::db::Session Session1;
  velk::db::Table TabelaTransistores{Session1};
  velk::db::Table TabelaDiodosR{Session1};
  velk::db::Table TabelaDiodosZ{Session1};
  velk::db::Table TabelaIntegrados{Session1};
  velk::db::Table TabelaGraficos{Session1};
  velk::db::Table TabelaBDR{Session1};
  velk::db::Table TabelaEstoque{Session1};
  velk::db::Table TabelaOS{Session1};
  velk::db::Table TabelaBackup{Session1};
  velk::db::Table TabelaAtualiza{Session1};
  velk::db::Query PesquisarTransistores{Session1};
  velk::db::Query PesquisarDiodosR{Session1};
  velk::db::Query PesquisarDiodosZ{Session1};
  velk::db::Query PesquisarEstoque{Session1};
  velk::db::Query PesquisarDS{Session1};

  velk::ui::DataSource* FonteDeDadosTransistores;
  velk::ui::DataSource* FonteDeDadosDiodosR;
  velk::ui::DataSource* FonteDeDadosDiodosZ;
  velk::ui::DataSource* FonteDeDadosBDR;
  velk::ui::DataSource* FonteDeDadosEstoque;
  velk::ui::DataSource* FonteDeDadosTabelaOS;
  velk::ui::DataSource* FonteDeDadosPesquisarTransistores;
  velk::ui::DataSource* FonteDeDadosPesquisarDiodosR;
  velk::ui::DataSource* FonteDeDadosPesquisarDiodosZ;
  velk::ui::DataSource* FontedeDadosPesquisarEstoque;
  velk::ui::DataSource* FonteDeDadosPesquisarDS;

  // The session's private folder, then every table and query, in a fixed order.
  void AbreBancosDeDados();
  // The session's password request: adds the table password, asks one retry.
  void Session1Password(velk::db::Session& session, bool& retry);
  // Every data set closed in a fixed order; the session forgets its passwords.
  void FechaConjuntosDeDados();
  // The tables behind the grids that the user edits (repair cases, stock,
  // orders) read their file again when another program or workbench wrote
  // to it, so the grids show what the files hold; a table in the middle of
  // something is left for the next look (velk::db::Table::FollowFile). An
  // error is left for the user's next step on that table to tell.
  void SegueOsArquivos();
  // The key order of each table opened at the start, read ahead of the
  // user's first move or search past its first rows (which would otherwise
  // read it in one pause), up to `linhas` rows of one table a call, while
  // the program is idle (velk::db::Table::ReadOrderAhead): true while a
  // table has more to read. An error is left for the user's next step on
  // that table.
  bool AdiantaAsOrdens(std::size_t linhas);

  // Shows the picture named `nome` (the key of the picture table, exact).
  // A picture that cannot be shown (damaged, too large, no memory for it)
  // raises ErroDeFigura, except during the start-up: there each picture's
  // error is reported once, through the application's error handler, and
  // the start-up goes on.
  void ExibeImagem(const std::string& nome, velk::ui::PictureBox* imagem, SemImagem semImagem);
  // The same for a fixed picture whose box is not made yet: the picture
  // decoded into `imagem` (true), or nothing, its error told as above.
  bool LeImagem(const std::string& nome, velk::imaging::Image& imagem);
  // Rebuilds a table file without its deleted records.
  void PackParadox(velk::db::Table& tabela);

  // The folder of the tables: DiretorioDoPrograma + "\dados\".
  static std::string DiretorioDosDados();

  // ---- what happened to the data ----
  // "Stock written": the stored stock changed (an item recorded or deleted,
  // the stock merged by a restore).
  Evento<> EstoqueGravado;
  // Another area moves the stock table for its own use: true before the
  // move, false after it (MovendoEstoquePorOutraArea).
  Evento<bool> EstoqueMovidoPorOutraArea;
  // The cross-reference table is free again after a backup copied it or a
  // restore merged into it; its query stays closed until someone opens it.
  Evento<> ReferenciaCruzadaLiberada;
  // Asked before a backup or a restore: a subscriber whose edits hold
  // changes not yet recorded sets the flag.
  Evento<bool&> ConfereAlteracoesPendentes;
  // The module is being freed (at the end of the run it may go before the
  // main window): whoever keeps a reference to it drops it.
  Evento<> Liberado;

  // An area other than the stock tab moves the stock table while the guard
  // returned lives: EstoqueMovidoPorOutraArea is raised with true now and
  // with false when the guard goes, however its block is left.
  [[nodiscard]] auto MovendoEstoquePorOutraArea() {
    EstoqueMovidoPorOutraArea.Dispara(true);
    return velk::OnScopeExit([this] { EstoqueMovidoPorOutraArea.Dispara(false); });
  }
  // Every event forgets its subscribers (the areas are being freed).
  void EsqueceAssinantes();

 private:
  velk::ui::DataSource* NovaFonte(const char* nome, velk::db::DataSet& dados);
  struct TabelaDoModulo {
    velk::db::Table* tabela;
    const char* nome;
  };
  // The tables AbreBancosDeDados opens, in its order.
  std::array<TabelaDoModulo, 8> TabelasAbertasNoInicio();

  std::set<std::string> figurasInformadas_;       // pictures whose error the start-up reported
  std::set<const velk::db::Table*> ordemFalhou_;  // tables whose order could not be read ahead
};

extern TModuloDeDados* ModuloDeDados;
