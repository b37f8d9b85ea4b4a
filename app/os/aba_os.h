#pragma once
// The tab "Ordens de Serviço": the order table's grid and the quick search
// on "Pesquisa"; on "Nova OS" the order being edited: customer data, labour,
// the part entry and the three hidden lists of the order's items (parts,
// quantities, prices: line k of each is item k); the order sheet built from
// them, shown in the viewer above the inner tabs and printed as it shows it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comum/controles.h"
#include "comum/gravacao.h"
#include "comum/visualizador.h"
#include "velk/ui/db_grid.h"
#include "velk/ui/form.h"
#include "velk/ui/page_control.h"
#include "velk/ui/std_controls.h"
#include "velk/ui/tool_bar.h"

class TModuloDeDados;
namespace velk::htmlview {
class THtmlDisplay;
}

class AbaOS {
 public:
  AbaOS(velk::ui::Form& form, velk::ui::TabSheet& pesquisa, velk::ui::TabSheet& nova,
        velk::ui::PageControl& abas);
  // The data module this tab works on from now on: the grid takes its
  // source, and the part list follows every change of the stored stock.
  void LigaAosDados(TModuloDeDados& dados);
  // Start-up: from now on a change of BuscaRapidaOS runs the quick search.
  void AtivaBuscaRapida() { BuscaRapidaOSAtiva = true; }

  // "Pesquisa"
  velk::ui::DBGrid* DBGridOS1;
  velk::ui::Edit* BuscaRapidaOS;
  velk::ui::ToolBar* BarraPesquisaOS;
  velk::ui::ToolButton* BApagarOS;
  velk::ui::ToolButton* ImprimeOrdemServico;
  velk::ui::Edit* CopiasOS;
  // "Nova OS"
  velk::ui::Edit* AnoOS;
  velk::ui::Edit* NumeroOS;
  velk::ui::Edit* DataOS;
  velk::ui::Edit* ClienteOS;
  velk::ui::Edit* EnderecoOS;
  velk::ui::Edit* TelefoneOS;
  velk::ui::Edit* EquipamentoOS;
  velk::ui::Edit* DefeitoOS;
  velk::ui::Edit* MaoDeObraOS;
  velk::ui::ComboBox* CBComponenteOS;
  velk::ui::Edit* PrecoOS;
  velk::ui::Edit* QuantidadeOS;
  velk::ui::Edit* RetirarItemOS;
  velk::ui::Button* BInserirOS;
  velk::ui::Button* BRetirarItemOS;
  velk::ui::Button* InserirValorDaMaoDeObra;
  velk::ui::Button* EditarOS;
  velk::ui::ToolBar* BarraNovaOS;
  velk::ui::ToolButton* BGravarOS;
  velk::ui::ToolButton* BLimparOS;
  velk::ui::Memo* ComponentesOS;
  velk::ui::Memo* QuantidadesOS;
  velk::ui::Memo* PrecosOS;
  // The sheet's lines as last built (hidden).
  velk::ui::Memo* CodigoFonteOS;
  // On the tab above the inner tabs: the sheet as last built.
  velk::htmlview::THtmlDisplay* VisualizadorHTMLOS;

  // Where the sheet is shown (the tab's viewer unless replaced).
  void DefineVisualizador(VisualizadorDaFolha* visualizador) { visualizador_ = visualizador; }

  // Start-up and after every change of the stored stock: every stock code
  // into the part combo's list. The stock table does not move.
  void PreencheComponentes();
  // Start-up: the first order's labour and item lists.
  void CarregaPrimeiraOS();
  // The same from the order table's current record, which stays where it is.
  void PreencheDaOSAtual();
  // Builds the sheet from the item lists and the labour, keeps its lines in
  // CodigoFonteOS and hands them to the viewer.
  void GeraHTMLOS();
  // The order table's current order into the edits.
  void ExibeOS();
  void LimpaOS();
  void EditaOS();
  void SelecionaComponenteOS();
  // A key typed into the part combo: made upper case, then the part is looked
  // up by the text as it stands before the key goes in.
  void CBComponenteOSKeyPress(char& Key);
  void InsereItemOS();
  void RetiraItemOS();
  // Records the order of the edits (Serie = year "/" number padded to five
  // digits) in one post, after the checks. The order loaded into the edits
  // is replaced, whatever form its stored number had ("2024/3" becomes
  // "2024/00003", never a second order), and only while it is stored as it
  // was loaded; asks before replacing another stored order.
  void GravaOS();
  // Deletes the order table's current order once the user confirms.
  void ApagaOS();
  // Before an order not recorded is dropped (leaving "Nova OS", closing the
  // program): the tabs' question; true when it may go (recorded, or No).
  bool AlteracoesPendentes() const { return !OSGravada; }
  bool ConfirmaDescarte();

  // Prints the sheet as the viewer shows it, as many copies as CopiasOS
  // says (preset in the print dialog), each copy whole before the next.
  void ImprimeOrdemServicoClick();

  void BuscaRapidaOSChange();
  void PageControl9Changing(bool& AllowChange);
  void DataOSExit();

 private:
  // Sets OSGravada (and traces its changes for the tests).
  void DefineOSGravada(bool gravada);
  std::vector<std::string> Lista(velk::ui::Memo& memo) const;
  void DefineLista(velk::ui::Memo& memo, const std::vector<std::string>& linhas);

  TModuloDeDados* dados_ = nullptr;  // from LigaAosDados on
  // The quick search acts on a change of its edit only while this is set.
  bool BuscaRapidaOSAtiva = false;
  // True while the edits hold no unsaved change of the order: set by
  // clearing, loading, looking up and recording; cleared by any change of
  // the order's edits (not of the item lists).
  bool OSGravada = true;
  velk::ui::PageControl& abas_;
  velk::ui::TabSheet& pesquisa_;
  std::unique_ptr<VisualizadorDaFolha> folha_;
  VisualizadorDaFolha* visualizador_ = nullptr;
  // After a refused write: the order with `chave` as it is stored now; when
  // it is gone, the edits stay and record a new order.
  void ExibeComoGravada(const std::vector<std::string>& chave);

  // The order loaded into the edits; nothing for a new order.
  std::optional<comum::RegistroLido> carregada_;
};
