/*
 * Builds and runs the update-check dialog. The constructor lays out the controls from top to
 * bottom, placing each block under the measured height of the one above, and wires the buttons and
 * the close handler. A click on "Verificar atualizações" sets the HTTP client's URL and proxy,
 * swaps in "Cancelar" and runs the request, while Sockets.Aguarda pumps window messages and
 * returns false once cancelado_ is set. The click handler, CancelarClick and OnClose share
 * verificando_, cancelado_ and fecharAoTerminar_, so a close during a check waits for the request
 * to return. Received text goes to MostraVeredito; a client error becomes a message in Portuguese.
 */
#include "atualizacao/caixa_atualiza.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "comum/controles.h"
#include "comum/versoes.h"
#include "velk/app/atualizacao.h"
#include "velk/lines.h"
#include "velk/scope_guard.h"
#include "velk/trace.h"
#include "velk/ui/application.h"
#include "velk/ui/font.h"
#include "velk/ui/message_box.h"
#include "velk/ui/shell.h"

using namespace velk::ui;
using comum::NovoRotulo;

namespace {

// A bold value label, right-aligned at `direita`.
Label* NovoValor(Form& form, Control& pai, const char* nome, int direita, int y, bool vermelho) {
  Label* valor = NovoRotulo(form, pai, "0", 0, y, nome);
  Font fonte = valor->GetFont();
  fonte.Bold = true;
  if (vermelho) fonte.FontColor = RGB(255, 0, 0);
  valor->SetFont(fonte);
  // Auto-size is turned off so the fixed 60-pixel box set next is kept whatever number the caption
  // holds.
  valor->SetAutoSize(false);
  // The box ends at `direita`: with 327, as the version rows pass, it spans x 267 to 327.
  valor->SetBounds(direita - 60, y, 60, 13);
  // Alignment is part of a static control's type bits, so they are cleared before SS_RIGHT is
  // added; otherwise SS_RIGHT could combine with another type.
  SetWindowLongA(valor->Handle(), GWL_STYLE, (GetWindowLongA(valor->Handle(), GWL_STYLE) & ~SS_TYPEMASK) | SS_RIGHT);
  return valor;
}

// What the user reads when the check fails: what happened and what to do, in
// Portuguese; the client's own words (the protocol's, in English) after it.
std::string MensagemDeFalha(const velk::http::ETcpIpError& erro, const velk::http::T_HTTP& cliente) {
  const std::string texto = erro.what();
  const std::string servidor = cliente.Host + ":" + std::to_string(cliente.Port);
  const char kConfira[] = " Verifique a conexão com a Internet e, se usar um proxy, o endereço dele.";
  // A socket error means no connection was made, so the message names host:port and appends the
  // socket's error code.
  if (const auto* socket = dynamic_cast<const velk::http::ESocketError*>(&erro))
    return "Não foi possível conectar ao servidor de atualizações (" + servidor + ")." + kConfira + " (" + texto +
           ", código " + std::to_string(socket->ErrorCode()) + ")";
  // A protocol error means the server answered but refused, shown with the protocol name and its
  // status code.
  if (const auto* protocolo = dynamic_cast<const velk::http::EProtocolError*>(&erro))
    return "O servidor de atualizações recusou o pedido (" + protocolo->Protocol() + " " +
           std::to_string(protocolo->ErrorCode()) + "). Tente de novo mais tarde. (" + texto + ")";
  // rfind at position 0 is a starts-with test, so only a resolver message that begins with this
  // text is treated as an unknown host.
  if (texto.rfind("Couldn't resolve hostname", 0) == 0)
    return "O servidor de atualizações (" + cliente.Host + ") não foi encontrado." + kConfira + " (" + texto + ")";
  return texto;  // our own, already in Portuguese
}

}  // namespace

// The length that GetEnvironmentVariableA returns is the copied length, or the size needed when
// the buffer is too small. So 16 or more rejects a value that does not fit, and 0 means unset.
// Text that is not a positive number ("abc", "0", "-5") also falls back to 60000, while "2500"
// gives 2500.
int PrazoDaVerificacaoMs() {
  char valor[16] = {};
  const DWORD n = GetEnvironmentVariableA("VELK_PRAZO_ATUALIZACAO", valor, sizeof valor);
  const int ms = n > 0 && n < sizeof valor ? std::atoi(valor) : 0;
  return ms > 0 ? ms : 60000;
}

TCaixaAtualiza::TCaixaAtualiza(Component* owner) : Form(owner) {
  SetName(comum::NomeDeFormulario("CaixaAtualiza"));
  SetCaption("Verificar atualizações");
  // A fixed-size dialog in the middle of the screen.
  SetWindowLongA(Handle(), GWL_STYLE, GetWindowLongA(Handle(), GWL_STYLE) & ~(WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
  // Centers the 359 by 268 window on the primary screen.
  SetBounds((GetSystemMetrics(SM_CXSCREEN) - 359) / 2, (GetSystemMetrics(SM_CYSCREEN) - 268) / 2, 359, 268);

  // The notice wraps to as many lines as its font needs (the label's height
  // follows them); its panel holds them all and everything below starts
  // under it.
  auto* aviso = new Panel(this, this);
  aviso->SetName("PainelAviso");
  aviso->SetBounds(8, 8, 335, 40);
  auto* textoDoAviso = NovoRotulo(*this, *aviso,
                                  "Certifique-se de que se você tem uma conexão ativa para a Internet e em seguida "
                                  "pressione o botão 'Verificar atualizações' abaixo.",
                                  6, 4, "Aviso");
  textoDoAviso->SetWordWrap(true);
  textoDoAviso->SetBounds(6, 4, 323, 32);
  // The panel wraps the label plus a 4-pixel margin, but is never shorter than 40: a label at 4
  // with height 45 makes it 53.
  aviso->SetBounds(8, 8, 335, std::max(40, textoDoAviso->Top() + textoDoAviso->Height() + 4));
  // With the minimum panel this is 8 + 40 + 6 = 54, the top of the server row.
  const int topo = aviso->Top() + aviso->Height() + 6;

  NovoRotulo(*this, *this, "Servidor:", 8, topo + 4);
  Servidor = new ComboBox(this, this, ComboStyle::DropDown);
  Servidor->SetName("Servidor");
  // Only index 0 leads to an address, in both VerificarAtualizacoesClick and IrAoSiteDaWebClick.
  Servidor->Items().Add("Internacional (1)");
  Servidor->SetBounds(60, topo, 150, 21);
  UsarProxy = comum::NovaCaixa(*this, *this, "UsarProxy", "Usar proxy", 8, topo + 28, 80, false);
  Proxy = comum::NovoEdit(*this, *this, "Proxy", 92, topo + 26, 150);
  CacheProxy = comum::NovaCaixa(*this, *this, "CacheProxy", "Utilizar o cache do proxy", 8, topo + 50, 200, false);
  Dados = comum::NovoMemo(*this, *this, "Dados", 250, topo, 90, 40);
  // The memo stays hidden and only holds the last received text, which MostraVeredito writes.
  Dados->Hide();

  auto* versoes = new Panel(this, this);
  versoes->SetName("PainelVersoes");
  versoes->SetBounds(8, topo + 72, 335, 72);
  // Binds each caption to the member that receives its value label, so one loop fills all four
  // version fields.
  const struct {
    const char* legenda;
    Label** valor;
    const char* nome;
    bool vermelho;
  } linhas[] = {
      {"Versão corrente do software:", &VersaoCorrente, "VersaoCorrente", false},
      {"Versão disponível do software no Website:", &VersaoDisponivel, "VersaoDisponivel", true},
      {"Versão corrente do Banco de Dados:", &VersaoCorrenteBD, "VersaoCorrenteBD", false},
      {"Versão disponível do Banco de Dados no Website:", &VersaoDisponivelBD, "VersaoDisponivelBD", true},
  };
  int y = 6;
  for (const auto& linha : linhas) {
    NovoRotulo(*this, *versoes, linha.legenda, 6, y);
    *linha.valor = NovoValor(*this, *versoes, linha.nome, 327, y, linha.vermelho);
    // Rows fall at y 6, 22, 38 and 54 inside the 72-pixel panel.
    y += 16;
  }

  // With topo 54 the buttons sit at 54 + 72 + 72 + 8 = 206.
  const int botoes = versoes->Top() + versoes->Height() + 8;
  VerificarAtualizacoes =
      comum::NovoBotao(*this, *this, "VerificarAtualizacoes", "Verificar atualizações", 8, botoes, 130);
  IrAoSiteDaWeb = comum::NovoBotao(*this, *this, "IrAoSiteDaWeb", "Ir ao site da Web", 146, botoes, 110);
  Fechar = comum::NovoBotao(*this, *this, "Fechar", "Fechar", 264, botoes, 79);
  // Same position and width as VerificarAtualizacoes, which it replaces while a check runs.
  Cancelar = comum::NovoBotao(*this, *this, "Cancelar", "Cancelar", 8, botoes, 130);
  Cancelar->Hide();
  // A taller notice makes the dialog taller by what no longer fits.
  const int falta = Fechar->Top() + Fechar->Height() + 8 - ClientHeight();
  // Grows the window by the shortfall and moves it up by half, so it stays centered: a shortfall
  // of 20 raises it by 10.
  if (falta > 0) SetBounds(Left(), Top() - falta / 2, Width(), Height() + falta);
  VerificarAtualizacoes->OnClick = [this](Component* s) { VerificarAtualizacoesClick(s); };
  IrAoSiteDaWeb->OnClick = [this](Component* s) { IrAoSiteDaWebClick(s); };
  Fechar->OnClick = [this](Component* s) { FecharClick(s); };
  Cancelar->OnClick = [this](Component* s) { CancelarClick(s); };
  // A close while the check runs ends the check first.
  OnClose = [this](Component*, CloseAction& acao) {
    if (!verificando_) return;
    cancelado_ = fecharAoTerminar_ = true;
    // None keeps the window open; VerificarAtualizacoesClick calls Close once the request has
    // returned and verificando_ is false.
    acao = CloseAction::None;
  };

  BuscaAtualizacao.NoCache = false;
  BuscaAtualizacao.ContentTypePost = "application/x-www-form-urlencoded";
  // Caps the response at 1 MiB (1 << 20 bytes).
  BuscaAtualizacao.LimiteRecebido = kLimiteDoTextoDeVersao;
  BuscaAtualizacao.Prazos.totalMs = PrazoDaVerificacaoMs();
  // The window paints and takes "Cancelar" while the check waits.
  Sockets.Aguarda = [this] {
    // Pumping messages here is what lets CancelarClick and OnClose run while Action is still
    // waiting.
    Application.ProcessMessages();
    return !cancelado_;
  };
  // The client's steps go to the trace file when there is one.
  BuscaAtualizacao.OnTrace = [](const std::string& texto, velk::http::TTraceLevel nivel) {
    velk::Trace("http", std::to_string(nivel) + " " + texto);
  };
  OnCreate = [this](Component* s) { FormCreate(s); };
}

TCaixaAtualiza::~TCaixaAtualiza() { DoDestroy(); }

void TCaixaAtualiza::FormCreate(Component*) {
  Servidor->SetItemIndex(0);
  // The versions the "Sobre..." tab shows, from the same routines.
  VersaoCorrente->SetCaption(VersaoDoPrograma());
  VersaoCorrenteBD->SetCaption(VersaoDoBancoDeDados());
}

void TCaixaAtualiza::VerificarAtualizacoesClick(Component*) {
  Application.ProcessMessages();
  // Builds the URL from EnderecoDeAtualizacao() plus "versao2p.txt", only for server item 0.
  if (Servidor->ItemIndex() == 0) BuscaAtualizacao.URL = EnderecoDeAtualizacao() + "versao2p.txt";
  if (UsarProxy->Checked()) {
    std::string proxy = Proxy->Text();
    while (!proxy.empty() && static_cast<unsigned char>(proxy.back()) <= ' ') proxy.pop_back();
    std::size_t inicio = 0;
    while (inicio < proxy.size() && static_cast<unsigned char>(proxy[inicio]) <= ' ') ++inicio;
    BuscaAtualizacao.Proxy = proxy.substr(inicio);
  }
  // Disables caching whenever the proxy box is checked.
  BuscaAtualizacao.NoCache = UsarProxy->Checked();
  std::string falha;
  bool recebido = false;
  {
    // These are set before Action runs, so a close or a Cancelar click during the wait sees a
    // running check.
    verificando_ = true;
    cancelado_ = false;
    VerificarAtualizacoes->Hide();
    Cancelar->Show();
    // The guard restores the buttons and clears verificando_ on every exit from this block,
    // including an exception that is not caught below.
    const auto fim = velk::OnScopeExit([this] {
      verificando_ = false;
      Cancelar->Hide();
      VerificarAtualizacoes->Show();
    });
    try {
      BuscaAtualizacao.Action();
      recebido = true;
    } catch (const velk::http::ECancelado&) {
      // The user ended it: nothing to say.
    } catch (const velk::http::ETcpIpError& erro) {
      falha = MensagemDeFalha(erro, BuscaAtualizacao);
    }
  }
  // The guard has already cleared verificando_ at this point, so OnClose lets this Close through.
  if (fecharAoTerminar_) {
    Close();
    return;
  }
  if (!falha.empty()) ShowMessageBox(falha, MessageKind::Error);
  // Only a completed request reaches the verdict; a cancel or a failure leaves the labels as they
  // were.
  if (recebido) MostraVeredito();
}

// Only raises the flag; the waiting request sees it through Sockets.Aguarda.
void TCaixaAtualiza::CancelarClick(Component*) { cancelado_ = true; }

void TCaixaAtualiza::MostraVeredito() {
  Dados->SetText(velk::CrLfLines(BuscaAtualizacao.Received));

  // Compares the versions shown in the labels, filled in FormCreate, with the received text.
  const velk::app::ResultadoDaVerificacao r =
      velk::app::VerificaVersoes(VersaoCorrente->Text(), VersaoCorrenteBD->Text(), BuscaAtualizacao.Received);
  // An error or "no updates" verdict shows its message and returns without touching the
  // "available" labels.
  switch (r.veredito) {
    case velk::app::Veredito::ErroDoServidor:
      ShowMessageBox(r.mensagem, MessageKind::Error);
      return;
    case velk::app::Veredito::SemAtualizacoes:
      ShowMessageBox(r.mensagem, MessageKind::Information);
      return;
    case velk::app::Veredito::Atualizacoes:
      break;
  }
  VersaoDisponivel->SetCaption(r.versaoDisponivel);
  VersaoDisponivelBD->SetCaption(r.versaoDisponivelBD);
  MessageBeep(MB_OK);
  ShowMessageBox(r.mensagem, MessageKind::Information);
  Application.ProcessMessages();
}

void TCaixaAtualiza::IrAoSiteDaWebClick(Component*) {
  // Server item 0 opens download.html at the update address; any other index passes an empty file
  // name.
  const std::string pagina = Servidor->ItemIndex() == 0 ? EnderecoDeAtualizacao() + "download.html" : "";
  ShellRequest pedido;
  pedido.owner = Application.MessageBoxOwner();
  pedido.file = pagina;
  pedido.show = SW_SHOWNORMAL;
  ShellOpen(pedido);
}

void TCaixaAtualiza::FecharClick(Component*) { Close(); }
