#include "integrados/aba_integrados.h"

#include "comum/ini.h"
#include "comum/visualizador_html.h"
#include "dados/modulo_de_dados.h"
#include "velk/app/integrados.h"
#include "velk/htmlview/html_display.h"
#include "velk/ui/shell.h"

using namespace velk::ui;

AbaIntegrados::~AbaIntegrados() = default;

AbaIntegrados::AbaIntegrados(Form& form, Control& aba) {
  Panel* topo = comum::NovoPainelNoTopo(form, aba, "PainelPesquisa", 56);
  Control& pai = *topo;
  RotuloPesquisa = comum::NovoRotulo(form, pai,
                                     "Digite abaixo sua pesquisa. Utilize apenas uma única palavra (p. ex. 741); "
                                     "não são permitidos caracteres curinga (p. ex. * e ?).",
                                     8, 8, "RotuloPesquisa");
  CIPesquisa = comum::NovoEdit(form, pai, "CIPesquisa", 8, 28, 200);
  Buscar = comum::NovoBotao(form, pai, "Buscar", "Buscar", 216, 26, 75);
  CodigoFonte = comum::NovoMemo(form, pai, "CodigoFonte", 300, 26, 80, 40);
  // A page of many hits is far beyond an edit's default 32 K.
  CodigoFonte->SetMaxLength(0x7FFFFFFE);
  CodigoFonte->Hide();
  Buscar->OnClick = [this](Component*) { BuscarClick(); };

  VisualizadorHTML = comum::NovoVisualizador(form, aba, "VisualizadorHTML");
  VisualizadorHTML->SetAlign(Align::Client);
  VisualizadorHTML->SetMarginWidth(5);
  VisualizadorHTML->OnHotSpotClick = &AbaIntegrados::VisualizadorHTMLHotSpotClick;
  pagina_ = std::make_unique<comum::PaginaNoVisualizador>(*VisualizadorHTML);
  visualizador_ = pagina_.get();
}

void AbaIntegrados::BuscarClick() { PesquisaIntegrados(); }

void AbaIntegrados::PesquisaIntegrados() {
  if (!dados_) return;
  velk::db::Table& tabela = dados_->TabelaIntegrados;
  tabela.First();
  const std::vector<std::string> linhas = velk::app::LinhasDaPesquisaDeIntegrados(
      CIPesquisa->Text(),
      [&](velk::app::Integrado& r) {
        if (tabela.Eof()) return false;
        r.identificacao = tabela.FieldByName("Identificacao").AsString();
        r.descricao = tabela.FieldByName("Descricao").AsString();
        r.fabricante = tabela.FieldByName("Fabricante").AsString();
        tabela.Next();
        return true;
      },
      [](const std::string& fabricante) {
        return velk::app::ModelosDeLink{comum::LeIni("Links", (fabricante + "1").c_str(), ""),
                                        comum::LeIni("Links", (fabricante + "2").c_str(), "")};
      });
  std::string texto;
  for (const std::string& linha : linhas) texto += linha + "\r\n";
  CodigoFonte->SetText(texto);
  if (visualizador_) visualizador_->CarregaLinhas(linhas);
}

void AbaIntegrados::VisualizadorHTMLHotSpotClick(Component*, const std::string& SRC, bool& Handled) {
  Handled = true;
  if (!velk::app::EnderecoAbrivel(SRC)) return;
  ShellRequest pedido;
  pedido.owner = GetDesktopWindow();
  pedido.verb = "open";
  pedido.file = SRC;
  pedido.show = SW_SHOWNORMAL;
  ShellOpen(pedido);
}
