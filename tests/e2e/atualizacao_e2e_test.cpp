// The update check, driven through the probe against the scripted local
// server: the dialog, the bytes of its two requests (and a proxy's), and the
// verdict on the published version text. The current versions are 2.4 (the
// program's version resource) and 1.3 (velk.ini).
#include <fstream>

#include "../http/scripted_server.h"
#include "areas_fixture.h"

namespace {

using namespace startup;

using scripted::NewListener;
using scripted::Reply;
using scripted::Request;

const char kHaAtualizacoes[] =
    "Existem atualizações no Servidor:\r\n\r\nA versão do software no site da Web é mais recente.\r\n"
    "Sua cópia do Banco de Dados já está atualizada.";
const char kSemAtualizacoes[] =
    "Esta versão do Velk Eletrônica não conta mais com atualizações. A nova versão já está disponível no site da "
    "Web.";
const char kErroDoServidor[] = "Ocorreu um erro ao recuperar dados do Servidor da Web. Tente outro Servidor.";

class Atualizacao : public areas::Areas {
 protected:
  // velk.ini naming the listener's folder "/v/" as the update address.
  void EscreveIni(int porta) {
    std::ofstream ini(folder_ + "\\velk.ini", std::ios::binary);
    ini << "[Versao]\r\nBancoDeDados=1.3\r\n[Atualizacao]\r\nEndereco=http://127.0.0.1:" << porta << "/v/\r\n";
  }
  void AbreCaixa() {
    ASSERT_TRUE(app.Send({"menuclick", "&Opções|&Verificar atualizações"}));
    ASSERT_TRUE(app.WaitUntil([&] { return Get("CaixaAtualiza", "visible") == "1"; }));
  }
  // Runs the check and answers its box; the box (caption, kind, text, buttons).
  Row Verifica() {
    EXPECT_TRUE(app.Command({"click", "VerificarAtualizacoes"}, 40000));
    Row caixa = EsperaCaixa();
    Responde("ok");
    return caixa;
  }
};

TEST_F(Atualizacao, TheDialogTheRequestsAndTheVerdicts) {
  const std::string corpo = "2.5\r\n1.3";
  const auto resposta = [](const std::string& texto) {
    return Reply("HTTP/1.0 200 OK", "\"Content-Type: text/plain\"", texto);
  };
  // Two connections per check (HEAD, GET), the same reply to both.
  const int porta = NewListener("[" + resposta(corpo) + "," + resposta(corpo) + "," + resposta("0\n1.3") + "," +
                                resposta("0\n1.3") + "," + resposta("2,5\n1.3") + "," + resposta("2,5\n1.3") + "," +
                                resposta("2.5") + "," + resposta("2.5") + "," +
                                Reply("HTTP/1.0 404 Not Found", "", "") + "]");
  ASSERT_GT(porta, 0);
  EscreveIni(porta);
  StartAndWait();
  EXPECT_EQ(Get("VersaoS", "text"), "2.4");
  EXPECT_EQ(Get("VersaoBD", "text"), "1.3");
  AbreCaixa();
  EXPECT_EQ(Get("CaixaAtualiza", "caption"), "Verificar atualizações");
  EXPECT_EQ(Get("Servidor", "text"), "Internacional (1)");
  EXPECT_EQ(Get("VersaoCorrente", "text"), "2.4");
  EXPECT_EQ(Get("VersaoCorrenteBD", "text"), "1.3");
  for (const char* rotulo : {"VersaoDisponivel", "VersaoDisponivelBD"}) {
    EXPECT_EQ(Get(rotulo, "text"), "0");
    EXPECT_EQ(Get(rotulo, "fontcolor"), "0000FF") << rotulo;  // red (blue in the high byte)
  }
  EXPECT_EQ(Get("VersaoCorrente", "fontcolor"), "default");
  EXPECT_EQ(Get("CacheProxy", "text"), "Utilizar o cache do proxy");
  EXPECT_EQ(Get("Dados", "visible"), "0");

  // 2.5 and 1.3: the software is newer; the red labels show what came.
  Row caixa = Verifica();
  EXPECT_EQ(caixa, (Row{startup::kTitle, "information", kHaAtualizacoes, "ok"}));
  const std::string host = "Host: 127.0.0.1:" + std::to_string(porta) + "\r\n\r\n";
  EXPECT_EQ(Request(porta, 1), "HEAD /v/versao2p.txt HTTP/1.0\r\n" + host);
  EXPECT_EQ(Request(porta, 2), "GET /v/versao2p.txt HTTP/1.0\r\n" + host);
  EXPECT_EQ(Get("VersaoDisponivel", "text"), "2.5");
  EXPECT_EQ(Get("VersaoDisponivelBD", "text"), "1.3");

  // A published 0: no more updates; the labels keep what they showed.
  EXPECT_EQ(Verifica(), (Row{startup::kTitle, "information", kSemAtualizacoes, "ok"}));
  EXPECT_EQ(Get("VersaoDisponivel", "text"), "2.5");
  // A decimal comma, then a single line: the server's error.
  EXPECT_EQ(Verifica(), (Row{startup::kTitle, "error", kErroDoServidor, "ok"}));
  EXPECT_EQ(Verifica(), (Row{startup::kTitle, "error", kErroDoServidor, "ok"}));
  // A version 1.0 status of 404: said in Portuguese with its reason, and no GET.
  EXPECT_EQ(Verifica(), (Row{startup::kTitle, "error",
                             "O servidor de atualizações recusou o pedido (HTTP 404). Tente de novo mais tarde. "
                             "(Not Found)",
                             "ok"}));
  EXPECT_EQ(Request(porta, 10), "(none)");

  // Through a proxy: the whole URL and "Pragma: no-cache".
  const int proxy = NewListener("[" + resposta(corpo) + "]");
  ASSERT_TRUE(app.Command({"click", "UsarProxy"}));
  Digita("Proxy", " 127.0.0.1:" + std::to_string(proxy) + " ");
  EXPECT_EQ(Verifica().at(2), kHaAtualizacoes);
  const std::string url = "http://127.0.0.1:" + std::to_string(porta) + "/v/versao2p.txt";
  EXPECT_EQ(Request(proxy, 1), "HEAD " + url + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(porta) +
                                   "\r\nPragma: no-cache\r\n\r\n");

  // The download page through the shell; Fechar closes the dialog.
  ASSERT_TRUE(app.Send({"shellrecord"}));
  ASSERT_TRUE(app.Command({"click", "IrAoSiteDaWeb"}));
  Rows log = app.Send({"shelllog"}).rows;
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].at(1), "http://127.0.0.1:" + std::to_string(porta) + "/v/download.html");
  ASSERT_TRUE(app.Command({"click", "Fechar"}));
  EXPECT_TRUE(app.WaitUntil([&] { return Get("CaixaAtualiza", "visible") != "1"; }));
  // F3 again makes a new dialog, with its own labels.
  ASSERT_TRUE(app.Send({"menuclick", "&Opções|&Verificar atualizações"}));
  ASSERT_TRUE(app.WaitUntil([&] { return Get("CaixaAtualiza_1", "visible") == "1"; }));
  EXPECT_EQ(Get("CaixaAtualiza_1.VersaoDisponivel", "text"), "0");
  EXPECT_EQ(Get("CaixaAtualiza_1.UsarProxy", "checked"), "0");
}

// The notice's text measured as its label's font lays it out at the label's
// width: every line inside the bevel of its panel, nothing below overlapping
// it, the buttons inside the dialog.
TEST_F(Atualizacao, TheNoticeShowsAllItsLines) {
  EscreveIni(1);
  StartAndWait();
  AbreCaixa();
  const auto bounds = [&](const char* nome) {
    const Row r = app.Send({"get", nome, "bounds"}).rows.at(0);
    return RECT{std::stoi(r.at(0)), std::stoi(r.at(1)), std::stoi(r.at(0)) + std::stoi(r.at(2)),
                std::stoi(r.at(1)) + std::stoi(r.at(3))};
  };
  const RECT rotulo = bounds("CaixaAtualiza.Aviso"), painel = bounds("CaixaAtualiza.PainelAviso");
  const Row fonte = app.Send({"get", "CaixaAtualiza.Aviso", "font"}).rows.at(0);
  const std::string texto = Get("CaixaAtualiza.Aviso", "text");
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT f = CreateFontA(-MulDiv(std::stoi(fonte.at(1)), GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL,
                        FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, fonte.at(0).c_str());
  HGDIOBJ antes = SelectObject(dc, f);
  RECT medido{0, 0, rotulo.right - rotulo.left, 0};
  DrawTextA(dc, texto.c_str(), static_cast<int>(texto.size()), &medido, DT_CALCRECT | DT_WORDBREAK);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, antes);
  DeleteObject(f);
  DeleteDC(dc);
  const int linhas = medido.bottom / tm.tmHeight;
  EXPECT_GE(linhas, 2) << fonte.at(0) << " " << fonte.at(1);
  EXPECT_GE(rotulo.bottom - rotulo.top, medido.bottom) << linhas << " lines";
  // The label sits inside its panel's client area, within the bevel.
  EXPECT_LE(rotulo.top + medido.bottom, painel.bottom - painel.top - 2) << linhas << " lines";
  EXPECT_GE(bounds("CaixaAtualiza.Servidor").top, painel.bottom);
  RECT cliente{};
  GetClientRect(reinterpret_cast<HWND>(std::stoul(Get("CaixaAtualiza", "hwnd"), nullptr, 16)), &cliente);
  EXPECT_LE(bounds("CaixaAtualiza.Fechar").bottom, cliente.bottom);
}

TEST_F(Atualizacao, ASilentServerEndsTheCheckWithAnErrorWithin35Seconds) {
  const int porta = NewListener("[" + scripted::Silent() + "]");
  EscreveIni(porta);
  StartAndWait();
  AbreCaixa();
  const DWORD inicio = GetTickCount();
  ASSERT_TRUE(app.Send({"click", "VerificarAtualizacoes"}));
  ASSERT_TRUE(app.WaitUntil([&] { return Box().size() == 5; }, 40000));
  const DWORD segundos = (GetTickCount() - inicio) / 1000;
  EXPECT_LE(segundos, 35u);
  RespondeCaixa("error", "Tempo esgotado", "ok");
  // An unknown host.
  std::ofstream(folder_ + "\\velk.ini", std::ios::binary)
      << "[Atualizacao]\r\nEndereco=http://nao-existe.invalid/v/\r\n";
  EXPECT_EQ(Verifica().at(2),
            "O servidor de atualizações (nao-existe.invalid) não foi encontrado. Verifique a conexão com a Internet "
            "e, se usar um proxy, o endereço dele. (Couldn't resolve hostname nao-existe.invalid)");
  // No server at the address: said in Portuguese, the socket's words after.
  std::ofstream(folder_ + "\\velk.ini", std::ios::binary) << "[Atualizacao]\r\nEndereco=http://127.0.0.1:1/v/\r\n";
  const std::string recusado = Verifica().at(2);
  EXPECT_EQ(recusado.rfind("Não foi possível conectar ao servidor de atualizações (127.0.0.1:1). Verifique a "
                           "conexão com a Internet e, se usar um proxy, o endereço dele. (Error creating socket, "
                           "código ",
                           0),
            0u)
      << recusado;
}

// While the check waits the window keeps answering and painting, and
// "Cancelar" (in the place of the check's button) ends it without a word.
TEST_F(Atualizacao, TheWindowLivesWhileTheCheckWaitsAndCancelarEndsIt) {
  const int porta = NewListener("[" + scripted::Silent() + "]");
  ASSERT_GT(porta, 0);
  EscreveIni(porta);
  StartAndWait();
  AbreCaixa();
  EXPECT_EQ(Get("Cancelar", "visible"), "0");
  const DWORD inicio = GetTickCount();
  ASSERT_TRUE(app.Send({"click", "VerificarAtualizacoes"}));
  ASSERT_TRUE(app.WaitUntil([&] { return Get("Cancelar", "visible") == "1"; }, 10000));
  EXPECT_EQ(Get("VerificarAtualizacoes", "visible"), "0");
  EXPECT_EQ(Get("Cancelar", "text"), "Cancelar");
  // The probe is answered by the window's own message loop: it runs.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(app.Send({"ping"}).rows.at(0).at(1), "1");
  ASSERT_TRUE(app.Command({"update", "CaixaAtualiza"}));
  ASSERT_TRUE(app.Send({"click", "Cancelar"}));
  ASSERT_TRUE(app.WaitUntil([&] { return Get("VerificarAtualizacoes", "visible") == "1"; }, 10000));
  EXPECT_LT(GetTickCount() - inicio, 20000u) << "ended by Cancelar, not by a deadline";
  EXPECT_EQ(Get("Cancelar", "visible"), "0");
  ASSERT_TRUE(app.Settle());
  EXPECT_EQ(app.Send({"boxcount"}).Value(), "0");
  EXPECT_EQ(Get("CaixaAtualiza", "visible"), "1");
}

// One deadline for the whole check: a quick HEAD and a GET that drips in
// within each wait end at the check's deadline (3 s here), not after both.
TEST_F(Atualizacao, OneDeadlineHoldsBothRequests) {
  const auto gotejando = [](double segundos) {
    std::string r = scripted::Reply("HTTP/1.0 200 OK", "\"Content-Type: text/plain\"", "2.5\r\n1.3");
    return r.substr(0, r.size() - 1) + ",\"drip\":" + std::to_string(segundos) + "}";
  };
  // About 1 s for the HEAD, 5 s for the GET.
  const int porta = NewListener("[" + gotejando(0.02) + "," + gotejando(0.1) + "]");
  ASSERT_GT(porta, 0);
  EscreveIni(porta);
  SetEnvironmentVariableA("VELK_PRAZO_ATUALIZACAO", "3000");
  StartAndWait();
  SetEnvironmentVariableA("VELK_PRAZO_ATUALIZACAO", nullptr);
  AbreCaixa();
  ASSERT_TRUE(app.Send({"click", "VerificarAtualizacoes"}));
  ASSERT_TRUE(app.WaitUntil([&] { return Box().size() == 5; }, 30000));
  RespondeCaixa("error", "Tempo esgotado: 127.0.0.1 não deu a resposta inteira em 3 segundos.", "ok");
  EXPECT_NE(Request(porta, 2), "(none)") << "the GET was asked for";
  EXPECT_EQ(Get("VersaoDisponivel", "text"), "0");
  EXPECT_EQ(Get("VerificarAtualizacoes", "visible"), "1");
}

}  // namespace
