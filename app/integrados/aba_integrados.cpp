#include "integrados/aba_integrados.h"

#include <algorithm>
#include <utility>

#include "comum/ini.h"
#include "comum/visualizador_html.h"
#include "dados/modulo_de_dados.h"
#include "velk/app/integrados.h"
#include "velk/htmlview/html_display.h"
#include "velk/trace.h"
#include "velk/ui/message_box.h"
#include "velk/ui/shell.h"

using namespace velk::ui;

namespace {

// Where a maker's datasheet address is set, for a link that has none.
std::string SemEnderecoDeFolhaDeDados(const std::string* fabricante) {
  const std::string ini = "\"" + comum::ArquivoIni() + "\"";
  if (!fabricante)
    return "Não há endereço de folha de dados configurado para o fabricante desta peça. Para configurá-lo, "
           "edite o arquivo " + ini + ": na seção [Links], o nome do fabricante seguido de 1 é a chave do início "
           "do endereço (até o nome da peça), e seguido de 2 a do que vem depois dele.";
  return "Não há endereço de folha de dados configurado para o fabricante \"" + *fabricante +
         "\". Para configurá-lo, edite o arquivo " + ini + ": na seção [Links], a chave \"" + *fabricante +
         "1\" guarda o início do endereço (até o nome da peça), e a chave \"" + *fabricante +
         "2\" o que vem depois dele.";
}

}  // namespace

AbaIntegrados::~AbaIntegrados() = default;

void AbaIntegrados::LigaAosDados(TModuloDeDados& dados) {
  dados_ = &dados;
  dados.Liberado.Assina([this] { dados_ = nullptr; });
}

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
  VisualizadorHTML->OnHotSpotClick = [this](Component* sender, const std::string& src, bool& handled) {
    VisualizadorHTMLHotSpotClick(sender, src, handled);
  };
  pagina_ = std::make_unique<comum::PaginaNoVisualizador>(*VisualizadorHTML);
  visualizador_ = pagina_.get();
}

// The trace's lines time the search for measurements: from the click, the
// page's lines built (table scan included), the memo filled, and the page
// laid out in the viewer, with the page's line count.
void AbaIntegrados::BuscarClick() {
  velk::Trace("integrados", "pesquisa inicio");
  const size_t linhas = PesquisaIntegrados();
  velk::Trace("integrados", "pesquisa fim " + std::to_string(linhas));
}

size_t AbaIntegrados::PesquisaIntegrados() {
  if (!dados_) return 0;
  velk::db::Table& tabela = dados_->TabelaIntegrados;
  fabricanteSemEndereco_.clear();
  if (const comum::MarcaDoIni ini = comum::MarcaDoArquivoIni(); !(ini == iniDosModelos_)) {
    modelos_.clear();
    iniDosModelos_ = ini;
  }
  // The table's engine goes through every record and stops only at those
  // whose identification holds the text: of a large table only the hits are
  // read, into a list whose room the next search uses again. The table is
  // left after its last record.
  std::size_t acertos = 0;
  {
    // The file's lock taken once for the whole search, not once per record.
    const velk::db::ScopedRead leitura(tabela);
    // The fields are the table's for as long as it is open: found once.
    const velk::db::Field& identificacao = tabela.FieldByName("Identificacao");
    const velk::db::Field& descricao = tabela.FieldByName("Descricao");
    const velk::db::Field& fabricante = tabela.FieldByName("Fabricante");
    tabela.ScanForText(identificacao, velk::app::TextoDaPesquisa(CIPesquisa->Text()), [&] {
      if (acertos == acertos_.size()) acertos_.emplace_back();
      velk::app::Integrado& r = acertos_[acertos++];
      identificacao.AsString(r.identificacao);
      descricao.AsString(r.descricao);
      fabricante.AsString(r.fabricante);
    });
  }
  std::size_t lidos = 0;
  const std::size_t linhas = velk::app::TextoDaPesquisaDeIntegrados(
      CIPesquisa->Text(),
      [&](velk::app::Integrado& r) {
        if (lidos == acertos) return false;
        std::swap(r, acertos_[lidos++]);  // both keep their room
        return true;
      },
      [this](const std::string& fabricante) {
        auto modelo = modelos_.find(fabricante);
        if (modelo == modelos_.end())
          modelo = modelos_
                      .emplace(fabricante,
                               velk::app::ModelosDeLink{comum::LeIni("Links", (fabricante + "1").c_str(), ""),
                                                        comum::LeIni("Links", (fabricante + "2").c_str(), "")})
                      .first;
        return modelo->second;
      },
      textoDaPagina_,
      [this](const std::string& endereco, const std::string& fabricante) {
        fabricanteSemEndereco_.emplace_back(endereco, fabricante);
      });
  velk::Trace("integrados", "pesquisa linhas");
  // The page moves into the hidden memo, which keeps it: held once, not
  // also here; its former text's room comes back for the next page.
  CodigoFonte->SwapText(textoDaPagina_);
  velk::Trace("integrados", "pesquisa memo");
  if (visualizador_)
    visualizador_->CarregaTexto(CodigoFonte->Visible() ? std::string_view(CodigoFonte->Text())
                                                       : CodigoFonte->HeldText());
  return linhas;
}

void AbaIntegrados::VisualizadorHTMLHotSpotClick(Component*, const std::string& SRC, bool& Handled) {
  Handled = true;
  if (!velk::app::EnderecoAbrivel(SRC)) {
    // A bare part name never reaches the shell: it would take it for a program.
    const auto achado = std::find_if(fabricanteSemEndereco_.begin(), fabricanteSemEndereco_.end(),
                                     [&](const auto& link) { return link.first == SRC; });
    ShowMessageBox(SemEnderecoDeFolhaDeDados(achado == fabricanteSemEndereco_.end() ? nullptr : &achado->second),
                   MessageKind::Information);
    return;
  }
  ShellOpenLink(SRC);
}
