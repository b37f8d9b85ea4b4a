/*
 * Builds and runs the service-order tab: the constructor lays out the controls of both inner tabs
 * and the viewer and wires every handler, and LigaAosDados must come before the handlers that
 * reach the order and stock tables through dados_. The order being edited lives in the edits plus
 * three hidden memos whose line k is item k. GeraHTMLOS turns those lists and the labour into the
 * sheet's lines, kept in CodigoFonteOS and shown in the viewer. OSGravada is cleared by any change
 * of the order's edits and set again after loading, clearing or recording, and ConfirmaDescarte
 * asks only while it is clear. GravaOS checks the edits, pads the number and writes through
 * comum::GravaRegistro, using carregada_ to replace the loaded record rather than add another.
 */
#include "os/aba_os.h"

#include "comum/copias.h"
#include "comum/filtros.h"
#include "comum/formatos.h"
#include "comum/gravacao.h"
#include "comum/impressao.h"
#include "comum/visualizador_html.h"
#include "dados/modulo_de_dados.h"
#include "dados/programa.h"
#include "velk/app/folha_os.h"
#include "velk/app/sql_texto.h"
#include "velk/lines.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"
#include "velk/trace.h"
#include "velk/ui/message_box.h"

using namespace velk::ui;
using comum::NovoRotulo;
using velk::app::FiltroDeTecla;
using velk::app::SemBrancos;

// Traces only real changes, so setting the same value again, as most loaders do, leaves no trace
// line.
void AbaOS::DefineOSGravada(bool gravada) {
  if (gravada != OSGravada) velk::Trace("os-gravada", gravada ? "1" : "0");
  OSGravada = gravada;
}

namespace {

// Messages of the checks below, each shown as an information box.
const char kSemComponente[] = "Selecione ou digite um componente a acrescentar à Ordem de Serviço.";
const char kSemValor[] = "Indique o valor unitário para o componente.";
const char kSemQuantidade[] = "Indique a quantidade para o componente.";
const char kSemSerieEditar[] = "Forneça o ano e o número da Ordem de Serviço a modificar.";
const char kNaoLocalizada[] = "Ordem de Serviço não localizada.";
const char kDataInvalida[] = "A data deve ter a forma dd/mm/aaaa.";
// Matches GravaOS's check: a year of exactly four digits and a number of one to five digits.
const char kSerieInvalida[] =
    "Para gravar a Ordem de Serviço, forneça o ano (4 algarismos) e o número (de 1 a 5 algarismos).";
const char kMaoDeObraGrande[] = "O valor da mão de obra é grande demais para ser gravado.";
const char kNadaAApagar[] = "Não há Ordem de Serviço a apagar.";

// The viewer's share of the tab: the inner tabs below keep room for the
// order's edits.
constexpr int kAlturaDaFolha = 220;

// True for an empty string, so callers that need a value check emptiness themselves (GravaOS tests
// numero.empty() and ano's size of 4).
bool SoDigitos(const std::string& texto) {
  for (char c : texto)
    if (c < '0' || c > '9') return false;
  return true;
}

// Left-pads with zeros to five characters; "37" gives "00037", while "123456" comes back
// unchanged.
std::string Completa5(const std::string& numero) {
  return numero.size() >= 5 ? numero : std::string(5 - numero.size(), '0') + numero;
}

// A stored Serie in the form GravaOS writes ("2024/3" -> "2024/00003").
std::string SerieCompleta(const std::string& serie) {
  // Without a slash the text is returned as is; otherwise only the part after the first slash is
  // padded.
  const size_t barra = serie.find('/');
  return barra == std::string::npos ? serie : serie.substr(0, barra + 1) + Completa5(serie.substr(barra + 1));
}

// The table's session, folder and name, the form the recording and deleting helpers take.
comum::ArquivoDeTabela Arquivo(velk::db::Table& tabela) {
  return {tabela.GetSession(), tabela.DatabaseFolder(), tabela.TableName()};
}

}  // namespace

// Builds every control before any handler is attached, so the SetText calls of the initial values
// fire no handlers of this tab.
AbaOS::AbaOS(Form& form, TabSheet& pesquisa, TabSheet& nova, PageControl& abas) : abas_(abas), pesquisa_(pesquisa) {
  // ---- "Pesquisa" ----
  DBGridOS1 = comum::NovaGrade(form, pesquisa, "DBGridOS1", 8, 8, 112,
                               {{"Serie", 90, {"Nr. de Série"}}, {"Cliente", 240, {"Cliente"}}, {"Data", 80, {"Data"}}},
                               true);
  // The search controls start 16 pixels right of the grid, which itself starts at x 8.
  const int x = 8 + DBGridOS1->Width() + 16;
  BuscaRapidaOS = comum::NovoEditRotulado(form, pesquisa, "Busca rápida:", x, "BuscaRapidaOS", x + 80, 8, 100, 10);
  BarraPesquisaOS = comum::NovaBarra(form, pesquisa, x, 40, 2);
  BApagarOS = comum::NovaFerramenta(*BarraPesquisaOS, "BApagarOS", "Apagar", '\xFB');
  ImprimeOrdemServico = comum::NovaFerramenta(*BarraPesquisaOS, "ImprimeOrdemServico", "Imprimir", '\x32');
  CopiasOS = comum::NovoEditRotulado(form, pesquisa, "Cópias", x + 70, "CopiasOS", x + 110, 44, 40);
  CopiasOS->SetText("1");
  comum::LigaEditDeCopias(*CopiasOS);

  // ---- "Nova OS" ----
  NovoRotulo(form, nova, "Número de série da OS:", 8, 8);
  // The maxima of year (4), number (5) and date (10) add up to the stored forms "2024/00003" and
  // "dd/mm/aaaa".
  AnoOS = comum::NovoEditRotulado(form, nova, "Ano:", 8, "AnoOS", 40, 24, 50, 4);
  // The same default year LimpaOS restores.
  AnoOS->SetText("2000");
  NumeroOS = comum::NovoEditRotulado(form, nova, "Número:", 100, "NumeroOS", 150, 24, 60, 5);
  DataOS = comum::NovoEditRotulado(form, nova, "Data:", 230, "DataOS", 264, 24, 80, 10);
  // The five free-text edits share label x 8, edit x 90 and width 250; their maxima equal the
  // field lengths of OS.db (Telefone 18, the others 35).
  const struct {
    Edit** edit;
    const char* nome;
    const char* rotulo;
    int y, maximo;
  } dados[] = {{&ClienteOS, "ClienteOS", "Cliente:", 52, 35},
               {&EnderecoOS, "EnderecoOS", "Endereço:", 78, 35},
               {&TelefoneOS, "TelefoneOS", "Telefone:", 104, 18},
               {&EquipamentoOS, "EquipamentoOS", "Equipamento:", 130, 35},
               {&DefeitoOS, "DefeitoOS", "Defeito:", 156, 35}};
  for (const auto& d : dados) *d.edit = comum::NovoEditRotulado(form, nova, d.rotulo, 8, d.nome, 90, d.y, 250, d.maximo);
  // Ten characters, the same limit GravaOS enforces on the formatted labour.
  MaoDeObraOS = comum::NovoEditRotulado(form, nova, "Mão de Obra:", 8, "MaoDeObraOS", 90, 182, 80, 10);
  MaoDeObraOS->SetText(DinheiroZero());
  InserirValorDaMaoDeObra =
      comum::NovoBotao(form, nova, "InserirValorDaMaoDeObra", "Inserir valor da Mão de Obra", 180, 180, 170);

  NovoRotulo(form, nova, "Componente:", 370, 12);
  CBComponenteOS = comum::NovoCombo(form, nova, "CBComponenteOS", ComboStyle::DropDown, 450, 8, 160, 21, true);
  PrecoOS = comum::NovoEditRotulado(form, nova, "Preço:", 370, "PrecoOS", 450, 36, 80, 10);
  PrecoOS->SetText(DinheiroZero());
  QuantidadeOS = comum::NovoEditRotulado(form, nova, "Quantidade:", 370, "QuantidadeOS", 450, 64, 80, 10);
  QuantidadeOS->SetText("0");
  BInserirOS = comum::NovoBotao(form, nova, "BInserirOS", "Inserir", 540, 62, 70);
  RetirarItemOS = comum::NovoEdit(form, nova, "RetirarItemOS", 450, 96, 80, 10);
  RetirarItemOS->SetText("0");
  BRetirarItemOS = comum::NovoBotao(form, nova, "BRetirarItemOS", "Retirar item", 540, 94, 90);
  EditarOS = comum::NovoBotao(form, nova, "EditarOS", "Editar Ordem de Serviço", 370, 130, 160);
  BarraNovaOS = comum::NovaBarra(form, nova, 540, 128, 2);
  BGravarOS = comum::NovaFerramenta(*BarraNovaOS, "BGravarOS", "Grava alterações", '\x3C');
  BLimparOS = comum::NovaFerramenta(*BarraNovaOS, "BLimparOS", "Limpa campo de edição", '\x32');

  // Hidden holders of the order's data; the user sees them only through the sheet.
  ComponentesOS = comum::NovoMemo(form, nova, "ComponentesOS", 8, 220, 120, 60);
  QuantidadesOS = comum::NovoMemo(form, nova, "QuantidadesOS", 136, 220, 60, 60);
  PrecosOS = comum::NovoMemo(form, nova, "PrecosOS", 204, 220, 80, 60);
  CodigoFonteOS = comum::NovoMemo(form, nova, "CodigoFonteOS", 292, 220, 80, 60);
  for (Memo* lista : {ComponentesOS, QuantidadesOS, PrecosOS, CodigoFonteOS}) lista->Hide();

  // ---- the sheet's viewer, on the tab above the inner tabs ----
  VisualizadorHTMLOS = comum::NovoVisualizador(form, *abas.Parent(), "VisualizadorHTMLOS");
  // The viewer sits on the page control's parent, aligned to the top, so it stays visible
  // whichever inner tab is shown.
  VisualizadorHTMLOS->SetHeight(kAlturaDaFolha);
  VisualizadorHTMLOS->SetAlign(Align::Top);
  // folha_ owns the default viewer; DefineVisualizador may point visualizador_ elsewhere while
  // folha_ keeps this one alive.
  folha_ = std::make_unique<comum::PaginaNoVisualizador>(*VisualizadorHTMLOS);
  visualizador_ = folha_.get();

  // ---- filters, checks and handlers ----
  for (Edit* e : {MaoDeObraOS, PrecoOS}) {
    comum::FiltraTeclas(*e, FiltroDeTecla::Dinheiro);
    comum::VerificaDinheiroAoSair(*e);
  }
  for (Edit* e : {AnoOS, NumeroOS, QuantidadeOS, RetirarItemOS}) comum::FiltraTeclas(*e, FiltroDeTecla::Digitos);
  for (Edit* e : {QuantidadeOS, RetirarItemOS}) comum::VerificaQuantidadeAoSair(*e);
  for (Edit* e : {DataOS, BuscaRapidaOS}) {
    // Digits, '/' and backspace pass; any other key is dropped by setting it to 0, with a beep,
    // since dates and series are both written with digits and slashes.
    e->OnKeyPress = [](Component*, char& tecla) {
      if ((tecla >= '0' && tecla <= '9') || tecla == '/' || tecla == velk::app::kBackspace) return;
      tecla = 0;
      MessageBeep(0);
    };
  }
  DataOS->OnExit = [this](Component*) { DataOSExit(); };
  // Only these nine edits mark the order unsaved; the part combo, price, quantity and item lists
  // do not. SistemaInicializando keeps the start-up fill from doing so.
  for (Edit* e : {MaoDeObraOS, EquipamentoOS, DefeitoOS, TelefoneOS, EnderecoOS, ClienteOS, AnoOS, NumeroOS, DataOS})
    e->OnChange = [this](Component*) {
      if (!SistemaInicializando) DefineOSGravada(false);
    };
  CBComponenteOS->OnChange = [this](Component*) { SelecionaComponenteOS(); };
  CBComponenteOS->OnKeyPress = [this](Component*, char& tecla) { CBComponenteOSKeyPress(tecla); };
  BInserirOS->OnClick = [this](Component*) { InsereItemOS(); };
  BRetirarItemOS->OnClick = [this](Component*) { RetiraItemOS(); };
  // Only rebuilds the sheet, which then takes the labour as typed.
  InserirValorDaMaoDeObra->OnClick = [this](Component*) { GeraHTMLOS(); };
  EditarOS->OnClick = [this](Component*) { EditaOS(); };
  BGravarOS->OnClick = [this](Component*) { GravaOS(); };
  // LimpaOS does not rebuild the sheet, so the viewer is refreshed here.
  BLimparOS->OnClick = [this](Component*) {
    LimpaOS();
    GeraHTMLOS();
  };
  BApagarOS->OnClick = [this](Component*) { ApagaOS(); };
  ImprimeOrdemServico->OnClick = [this](Component*) { ImprimeOrdemServicoClick(); };
  BuscaRapidaOS->OnChange = [this](Component*) { BuscaRapidaOSChange(); };
  abas.OnChanging = [this](Component*, bool& permite) { PageControl9Changing(permite); };
}

// When the data module is released dados_ becomes null; ExibeOS and the quick search test for that
// and do nothing.
void AbaOS::LigaAosDados(TModuloDeDados& dados) {
  dados_ = &dados;
  dados.Liberado.Assina([this] { dados_ = nullptr; });
  DBGridOS1->SetDataSource(dados.FonteDeDadosTabelaOS);
  dados.EstoqueGravado.Assina([this] { PreencheComponentes(); });
}

void AbaOS::PreencheComponentes() {
  // A table of its own reads the codes, so the stock table stays where it is.
  const velk::db::Table& tabela = dados_->TabelaEstoque;
  velk::db::Table estoque(tabela.GetSession());
  estoque.SetDatabaseFolder(tabela.DatabaseFolder());
  estoque.SetTableName(tabela.TableName());
  estoque.Open();
  std::vector<std::string> codigos;
  {
    const velk::db::ScopedRead leitura(estoque);  // one read of the file for the whole walk
    // Every code is taken as stored, empty ones and duplicates included; Assign then replaces the
    // combo's whole list.
    for (estoque.First(); !estoque.Eof(); estoque.Next()) codigos.push_back(estoque.FieldByName("Codigo").AsString());
  }
  CBComponenteOS->Items().Assign(codigos);
}

// The memo's text split into lines, one per item; DefineLista writes lines back joined.
std::vector<std::string> AbaOS::Lista(Memo& memo) const { return velk::SplitLines(memo.Text()); }

void AbaOS::DefineLista(Memo& memo, const std::vector<std::string>& linhas) { memo.SetText(velk::JoinLines(linhas)); }

// Moves the order table to its first record, then loads labour and item lists only, not the
// customer edits.
void AbaOS::CarregaPrimeiraOS() {
  dados_->TabelaOS.First();
  PreencheDaOSAtual();
}

// CrLfLines turns the stored bytes into the memo's line text; the same conversion is applied when
// writing.
void AbaOS::PreencheDaOSAtual() {
  velk::db::Table& os = dados_->TabelaOS;
  MaoDeObraOS->SetText(os.FieldByName("MaoDeObra").AsString());
  ComponentesOS->SetText(velk::CrLfLines(os.FieldByName("Peca").AsBytes()));
  QuantidadesOS->SetText(velk::CrLfLines(os.FieldByName("Quantidade").AsBytes()));
  PrecosOS->SetText(velk::CrLfLines(os.FieldByName("Valor").AsBytes()));
  // Written by the program, as during the start-up (a page made after it
  // would otherwise take the labour written here for a change of the user's).
  DefineOSGravada(true);
}

// The lines go into CodigoFonteOS even when no viewer is set.
void AbaOS::GeraHTMLOS() {
  const std::vector<std::string> linhas = velk::app::LinhasDaFolhaOS(
      {Lista(*ComponentesOS), Lista(*QuantidadesOS), Lista(*PrecosOS), MaoDeObraOS->Text()},
      velk::RegionalSeparators());
  CodigoFonteOS->SetText(velk::JoinLines(linhas));
  if (visualizador_) visualizador_->CarregaLinhas(linhas);
}

void AbaOS::ExibeOS() {
  // During start-up, without a data module, or with the table closed or empty, the edits keep what
  // they hold.
  if (SistemaInicializando || !dados_ || !dados_->TabelaOS.Active()) return;
  velk::db::Table& os = dados_->TabelaOS;
  if (os.RecordCount() == 0) return;
  for (Memo* lista : {ComponentesOS, QuantidadesOS, PrecosOS}) lista->SetText("");
  ClienteOS->SetText(os.FieldByName("Cliente").AsString());
  EnderecoOS->SetText(os.FieldByName("Endereco").AsString());
  TelefoneOS->SetText(os.FieldByName("Telefone").AsString());
  DataOS->SetText(os.FieldByName("Data").AsString());
  EquipamentoOS->SetText(os.FieldByName("Equipamento").AsString());
  DefeitoOS->SetText(os.FieldByName("Defeito").AsString());
  MaoDeObraOS->SetText(os.FieldByName("MaoDeObra").AsString());
  const std::string serie = os.FieldByName("Serie").AsString();
  // A stored Serie "2024/00003" gives year "2024" and number "00003" (five characters from index
  // 5); a Serie of five characters or fewer leaves the number empty.
  AnoOS->SetText(serie.substr(0, 4));
  NumeroOS->SetText(serie.size() > 5 ? serie.substr(5, 5) : "");
  ComponentesOS->SetText(velk::CrLfLines(os.FieldByName("Peca").AsBytes()));
  QuantidadesOS->SetText(velk::CrLfLines(os.FieldByName("Quantidade").AsBytes()));
  PrecosOS->SetText(velk::CrLfLines(os.FieldByName("Valor").AsBytes()));
  CBComponenteOS->SetText("");
  QuantidadeOS->SetText("0");
  PrecoOS->SetText(DinheiroZero());
  RetirarItemOS->SetText("0");
  // The record as read, so GravaOS can replace it even when its stored number was not padded.
  carregada_ = comum::LeRegistroAtual(os);
  // Must follow the SetText calls above, whose OnChange handlers cleared the flag.
  DefineOSGravada(true);
  GeraHTMLOS();
}

// Also drops carregada_, so the next GravaOS records a new order; callers rebuild the sheet
// afterwards.
void AbaOS::LimpaOS() {
  for (Memo* lista : {ComponentesOS, QuantidadesOS, PrecosOS}) lista->SetText("");
  for (Edit* e : {ClienteOS, EnderecoOS, TelefoneOS, DataOS, EquipamentoOS, DefeitoOS, NumeroOS}) e->SetText("");
  CBComponenteOS->SetText("");
  MaoDeObraOS->SetText(DinheiroZero());
  AnoOS->SetText("2000");
  QuantidadeOS->SetText("0");
  RetirarItemOS->SetText("0");
  carregada_.reset();
  DefineOSGravada(true);
}

void AbaOS::BuscaRapidaOSChange() {
  if (!BuscaRapidaOSAtiva || !dados_) return;
  // Nearest match on the order table's key, by the typed text without blanks, then shown in the
  // edits.
  dados_->TabelaOS.FindNearest({SemBrancos(BuscaRapidaOS->Text())});
  ExibeOS();
}

// Set in every branch, including "not found", so typing the year and number to look up never
// counts as an unsaved change.
void AbaOS::EditaOS() {
  const std::string ano = SemBrancos(AnoOS->Text()), numero = SemBrancos(NumeroOS->Text());
  if (ano.empty() || numero.empty()) {
    ShowMessageBox(kSemSerieEditar, MessageKind::Information);
  } else {
    velk::db::Table& os = dados_->TabelaOS;
    // As typed, then with the number padded as GravaOS stores it.
    if (os.FindKey({ano + "/" + numero}) || os.FindKey({ano + "/" + Completa5(numero)})) ExibeOS();
    else ShowMessageBox(kNaoLocalizada, MessageKind::Information);
  }
  DefineOSGravada(true);
}

void AbaOS::SelecionaComponenteOS() {
  // The lookup moves the stock table; the stock tab's edits stay as they are.
  const auto movendo = dados_->MovendoEstoquePorOutraArea();
  velk::db::Table& estoque = dados_->TabelaEstoque;
  const std::string codigo = SemBrancos(CBComponenteOS->Text());
  // An empty or unknown code gives a zero price; each selection also resets the quantity to 0.
  if (!codigo.empty() && estoque.Locate("Codigo", codigo))
    PrecoOS->SetText(FormataDinheiro(estoque.FieldByName("Venda").AsFloat()));
  else
    PrecoOS->SetText(DinheiroZero());
  QuantidadeOS->SetText("0");
}

void AbaOS::CBComponenteOSKeyPress(char& Key) {
  Key = static_cast<char>(velk::UpperCp1252(static_cast<unsigned char>(Key)));
  SelecionaComponenteOS();
}

void AbaOS::InsereItemOS() {
  // Rebuilds the sheet on every exit, refusals included.
  const auto folha = velk::OnScopeExit([this] { GeraHTMLOS(); });
  const std::string componente = SemBrancos(CBComponenteOS->Text());
  if (componente.empty()) {
    ShowMessageBox(kSemComponente, MessageKind::Information);
    return;
  }
  // A pasted price or quantity that is no number is refused.
  if (!comum::DinheiroDoComando(*PrecoOS)) return;
  const std::string preco = SemBrancos(PrecoOS->Text());
  // The price is compared as text with DinheiroZero(), after DinheiroDoComando has accepted it as
  // money.
  if (preco.empty() || preco == DinheiroZero()) {
    ShowMessageBox(kSemValor, MessageKind::Information);
    return;
  }
  if (!comum::QuantidadeDoComando(*QuantidadeOS)) return;
  const std::string quantidade = SemBrancos(QuantidadeOS->Text());
  if (quantidade.empty() || quantidade == "0") {
    ShowMessageBox(kSemQuantidade, MessageKind::Information);
    return;
  }
  std::vector<std::string> componentes = Lista(*ComponentesOS), quantidades = Lista(*QuantidadesOS),
                           precos = Lista(*PrecosOS);
  // Lists out of step (a damaged record) are evened first, so the new item
  // is the same line of all three.
  quantidades.resize(componentes.size(), "0");
  precos.resize(componentes.size(), DinheiroZero());
  componentes.push_back(componente);
  quantidades.push_back(quantidade);
  precos.push_back(preco);
  DefineLista(*ComponentesOS, componentes);
  DefineLista(*QuantidadesOS, quantidades);
  DefineLista(*PrecosOS, precos);
  CBComponenteOS->SetText("");
  QuantidadeOS->SetText("0");
  PrecoOS->SetText(DinheiroZero());
}

void AbaOS::RetiraItemOS() {
  // "0" means no item chosen; returns without a message.
  if (RetirarItemOS->Text() == "0") return;
  const std::optional<long> lido = comum::QuantidadeDoComando(*RetirarItemOS);
  if (!lido) return;
  const long item = *lido;
  std::vector<std::string> componentes = Lista(*ComponentesOS), quantidades = Lista(*QuantidadesOS),
                           precos = Lista(*PrecosOS);
  // Items count from 1 over the part list; with three parts, item 2 erases index 1 of each list,
  // and 4 is refused.
  if (item < 1 || item > static_cast<long>(componentes.size())) {
    ShowMessageBox("A Ordem de Serviço não tem o item " + std::to_string(item) + ".", MessageKind::Information);
    return;
  }
  // Evened before erasing, so the index is valid in all three lists.
  quantidades.resize(componentes.size(), "0");
  precos.resize(componentes.size(), DinheiroZero());
  for (auto* lista : {&componentes, &quantidades, &precos}) lista->erase(lista->begin() + (item - 1));
  DefineLista(*ComponentesOS, componentes);
  DefineLista(*QuantidadesOS, quantidades);
  DefineLista(*PrecosOS, precos);
  GeraHTMLOS();
}

// When AbreImpressao returns no output, nothing is printed or traced.
void AbaOS::ImprimeOrdemServicoClick() {
  int copias = comum::CopiasPedidas(*CopiasOS);
  const std::unique_ptr<comum::SaidaDePaginas> saida = comum::AbreImpressao(copias, "Velk - Ordem de Serviço");
  if (!saida) return;
  const int paginas = comum::ImprimeVisualizador(*VisualizadorHTMLOS, *saida, copias);
  velk::Trace("impressao", "Ordem de Serviço " + std::to_string(paginas) + " páginas, " + std::to_string(copias) +
                               " cópias");
}

void AbaOS::DataOSExit() {
  if (SistemaInicializando) return;
  // Only the length is checked: any text under ten non-blank characters, an empty date or
  // "1/2/2024" alike, is cleared with the message; ten characters of any digits and slashes pass.
  if (SemBrancos(DataOS->Text()).size() < 10) {
    ShowMessageBox(kDataInvalida, MessageKind::Information);
    DataOS->SetText("");
  }
}

// Runs before the page changes, so ActivePage is the page being left.
void AbaOS::PageControl9Changing(bool& AllowChange) {
  // Leaving "Pesquisa" opens a blank order and an empty sheet, with no question asked.
  if (abas_.ActivePage() == &pesquisa_) {
    LimpaOS();
    GeraHTMLOS();
    return;
  }
  // Leaving "Nova OS" with unsaved changes: refusing keeps the user there.
  if (!ConfirmaDescarte()) {
    AllowChange = false;
    return;
  }
  // Back on the search, the table is set on the quick-search text, when there is one, and its
  // order is shown.
  const std::string busca = SemBrancos(BuscaRapidaOS->Text());
  if (!busca.empty()) dados_->TabelaOS.FindNearest({busca});
  ExibeOS();
}

// True at once when nothing is unsaved; otherwise the shared question either records (counting
// only if GravaOS left OSGravada set) or drops the changes by marking them saved.
bool AbaOS::ConfirmaDescarte() {
  return OSGravada || comum::ConfirmaDescarte(
                          [this] {
                            GravaOS();
                            return OSGravada;
                          },
                          [this] { DefineOSGravada(true); });
}

void AbaOS::GravaOS() {
  const std::string ano = SemBrancos(AnoOS->Text()), numero = SemBrancos(NumeroOS->Text());
  // The year must be four digits and the number one to five digits; "2024" and "37" give the Serie
  // "2024/00037".
  if (ano.size() != 4 || !SoDigitos(ano) || numero.empty() || numero.size() > 5 || !SoDigitos(numero)) {
    ShowMessageBox(kSerieInvalida, MessageKind::Information);
    return;
  }
  const std::string serie = ano + "/" + Completa5(numero);
  const std::optional<double> valorDaMaoDeObra = comum::DinheiroDoComando(*MaoDeObraOS);
  if (!valorDaMaoDeObra) return;
  // Stored without grouping separators, in the field's ten characters.
  const std::string maoDeObra =
      velk::FormatDecimal(*valorDaMaoDeObra, 2, {velk::RegionalSeparators().decimal, '\0'});
  if (maoDeObra.size() > 10) {
    ShowMessageBox(kMaoDeObraGrande, MessageKind::Information);
    return;
  }
  velk::db::Table& tabela = dados_->TabelaOS;
  // The loaded order keeps its identity: it is found by its number as
  // stored, and written back with the number padded.
  const comum::RegistroLido* carregada =
      carregada_ && SerieCompleta(carregada_->chave.at(0)) == serie ? &*carregada_ : nullptr;
  const std::string pecas = velk::CrLfLines(ComponentesOS->Text()), quantidades = velk::CrLfLines(QuantidadesOS->Text()),
                    precos = velk::CrLfLines(PrecosOS->Text());
  const auto gravada = comum::GravaRegistro(
      Arquivo(tabela), carregada, {serie}, "A Ordem de Serviço " + serie + " já está gravada. Deseja substituí-la?",
      [&](velk::db::Table& t) {
    t.FieldByName("Serie").SetAsString(serie);
    t.FieldByName("Cliente").SetAsString(ClienteOS->Text());
    t.FieldByName("Endereco").SetAsString(EnderecoOS->Text());
    t.FieldByName("Telefone").SetAsString(TelefoneOS->Text());
    t.FieldByName("Equipamento").SetAsString(EquipamentoOS->Text());
    t.FieldByName("Defeito").SetAsString(DefeitoOS->Text());
    t.FieldByName("Maodeobra").SetAsString(maoDeObra);
    t.FieldByName("Data").SetAsString(DataOS->Text());
    t.FieldByName("Peca").SetBytes(pecas);
    t.FieldByName("Quantidade").SetBytes(quantidades);
    t.FieldByName("Valor").SetBytes(precos);
      }, [this](const std::vector<std::string>& gravada) { ExibeComoGravada(gravada); });
  if (!gravada) {
    velk::Trace("os", "recusada " + serie);
    return;
  }
  velk::Trace("os", "gravada " + serie);
  // The record as now written, so a second GravaOS replaces it again instead of asking.
  carregada_ = gravada;
  // Refresh picks up the write; FindKey then puts the grid on the recorded order.
  tabela.Refresh();
  tabela.FindKey({serie});
  DefineOSGravada(true);
}

// Found: ExibeOS reloads the edits from the stored order. Gone: the edits stay, marked unsaved,
// and carregada_ is dropped so the next write is a new order.
void AbaOS::ExibeComoGravada(const std::vector<std::string>& chave) {
  velk::db::Table& tabela = dados_->TabelaOS;
  tabela.Refresh();
  if (tabela.FindKey(chave)) {
    ExibeOS();
    return;
  }
  carregada_.reset();
  DefineOSGravada(false);
}

// Deletes the table's current order, the one the grid shows, not necessarily the one in the edits.
void AbaOS::ApagaOS() {
  velk::db::Table& tabela = dados_->TabelaOS;
  if (!tabela.Active() || tabela.RecordCount() == 0) {
    ShowMessageBox(kNadaAApagar, MessageKind::Information);
    return;
  }
  const std::string serie = tabela.FieldByName("Serie").AsString();
  // A result of 0 means nothing was deleted; the table and edits are left alone.
  if (comum::ApagaRegistro(Arquivo(tabela), {serie}, "A Ordem de Serviço " + serie + " não está gravada.",
                           "Apagar a Ordem de Serviço " + serie + "?") == 0)
    return;
  velk::Trace("os", "apagada " + serie);
  tabela.Refresh();
  // The nearest remaining order to the deleted Serie is shown; an emptied table leaves a blank
  // order and sheet.
  if (tabela.RecordCount() > 0) {
    tabela.FindNearest({serie});
    ExibeOS();
  } else {
    LimpaOS();
    GeraHTMLOS();
  }
}
