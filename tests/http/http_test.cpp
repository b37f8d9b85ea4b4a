// The HTTP client over scripted sockets: URLs, the request bytes, the
// response head, redirects, the body, and the errors with their sockets
// closed.
#include <gtest/gtest.h>

#include <filesystem>

#include "fake_socket.h"
#include "velk/http/http.h"
#include "velk/http/ip_misc.h"
#include "velk/test/fuzz_entry.h"


namespace {

using namespace velk::http;

constexpr Address kLocal = 0x0100007F;  // 127.0.0.1 in network order

TEST(IpMisc, PositionsAndAddresses) {
  // Positions are 1-based and 0 means not found. With -1 the last match counts: the last ":" of
  // "a:b:c" is at 4. With 1 the first counts, at 2. An empty needle gives 0.
  EXPECT_EQ(BuscaPosicaoN(":", "a:b:c", -1), 4);
  EXPECT_EQ(BuscaPosicaoN("@", "abc", -1), 0);
  EXPECT_EQ(BuscaPosicaoN(":", "a:b:c", 1), 2);
  EXPECT_EQ(BuscaPosicaoN("", "abc", -1), 0);
  EXPECT_EQ(EnderecoParaTexto(kLocal), "127.0.0.1");
  EXPECT_EQ(EnderecoPontuado("127.0.0.1"), kLocal);
  // Refused inputs: fewer or more than four parts, an octet over 255, an empty part, a trailing
  // space, letters, and a part of four digits even when its value is small.
  for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1..2.3", "1.2.3.4 ", "a.b.c.d", "1.2.3.0004"})
    EXPECT_FALSE(EnderecoPontuado(bad).has_value()) << bad;
  fake::SocketApi api;
  api.names["servidor"] = 0x04030201;
  EXPECT_EQ(ResolveEndereco(api, "servidor"), 0x04030201u);
  EXPECT_EQ(ResolveEndereco(api, "10.0.0.1"), 0x0100000Au);
  EXPECT_EQ(ResolveEndereco(api, "nenhum"), kNoAddress);
  EXPECT_EQ(ResolveEndereco(api, ""), kNoAddress);
}

TEST(ParseURL, Table) {
  struct Case {
    const char* url;
    TPartesURL want;
  } cases[] = {
      {"http://www.velk.com.br/v/versao2p.txt", {"http", "", "", "www.velk.com.br", "", "/v/versao2p.txt"}},
      {"http://u:p@host:8080/a/b", {"http", "u", "p", "host", "8080", "/a/b"}},
      {"ftp://u@host/x", {"ftp", "u", "", "host", "", "/x"}},
      {"host:81/a", {"", "", "", "host", "81", "/a"}},
      {"host", {"", "", "", "host", "", ""}},
      {"http://host", {"http", "", "", "host", "", ""}},
      {"mailto:joe@velk.com.br", {"mailto", "joe", "", "velk.com.br", "", ""}},
      {"MAILTO:joe:pw@x", {"mailto", "joe", "pw", "x", "", ""}},
      // The last ":" before the last "@": a password, no port.
      {"http://u:p@host/x", {"http", "u", "p", "host", "", "/x"}},
      {"/relativo/caminho", {"", "", "", "", "", "/relativo/caminho"}},
      {"", {"", "", "", "", "", ""}},
      {"http://h:/x", {"http", "", "", "h", "", "/x"}},
  };
  // Each field is compared on its own, so a failure names both the field and the URL.
  for (const Case& c : cases) {
    const TPartesURL got = ParseURL(c.url);
    EXPECT_EQ(got.protocolo, c.want.protocolo) << c.url;
    EXPECT_EQ(got.usuario, c.want.usuario) << c.url;
    EXPECT_EQ(got.senha, c.want.senha) << c.url;
    EXPECT_EQ(got.host, c.want.host) << c.url;
    EXPECT_EQ(got.porta, c.want.porta) << c.url;
    EXPECT_EQ(got.caminho, c.want.caminho) << c.url;
  }
  // Only digits in 1..65535 pass. Empty input, letters, zero, 65536, a sign, a leading space and
  // an overlong number all throw ETcpIpError.
  EXPECT_EQ(LePorta("8080"), 8080);
  for (const char* bad : {"", "x1", "0", "65536", "-1", " 80", "99999999999"})
    EXPECT_THROW(LePorta(bad), ETcpIpError) << bad;
}

class Http : public ::testing::Test {
 protected:
  Http() {
    api.names["servidor"] = kLocal;
    api.names["outro"] = 0x0200007F;
    http.URL = "http://servidor:8000/v/versao2p.txt";
  }
  // A connection never opened reads as "(none)" instead of throwing, so a mismatch still prints a
  // readable message.
  std::string Sent(std::size_t k) { return k < api.connections.size() ? api.connections[k].sent : "(none)"; }
  fake::SocketApi api;
  T_HTTP http{api};
};

const char kOk[] = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 8\r\n\r\n";

TEST_F(Http, HeadThenGetEachOnItsOwnConnectionWithTheHostLine) {
  // Connection k plays replies[k]. The HEAD gets the head alone, and the GET gets the head and the
  // body.
  api.replies = {kOk, std::string(kOk) + "2.5\r\n1.3\r\n"};
  http.Action();
  ASSERT_EQ(api.connections.size(), 2u);
  EXPECT_EQ(Sent(0), "HEAD /v/versao2p.txt HTTP/1.0\r\nHost: servidor:8000\r\n\r\n");
  EXPECT_EQ(Sent(1), "GET /v/versao2p.txt HTTP/1.0\r\nHost: servidor:8000\r\n\r\n");
  EXPECT_EQ(api.connections[0].port, 8000);
  // The body is read to the connection's end: all 10 bytes are kept although the head says 8.
  EXPECT_EQ(http.Received, "2.5\r\n1.3\r\n");
  EXPECT_EQ(http.StatusCode, 200);
  EXPECT_EQ(http.StatusText, "OK");
  EXPECT_EQ(http.ContentLength, 8);
  EXPECT_EQ(http.ContentType, "text/plain");
  // Both sockets are closed once Action returns.
  EXPECT_FALSE(api.connections[0].open);
  EXPECT_FALSE(api.connections[1].open);
}

TEST_F(Http, RequestLinesOfTheOptionalFieldsAndOfAProxy) {
  http.URL = "servidor/x";  // no protocol, default port
  http.Sender = "eu@velk";
  http.Reference = "http://ref";
  http.Agent = "Velk";
  http.NoCache = true;
  http.Proxy = "  proxy:3128";
  // The proxy's host is looked up with its leading spaces kept, so the name table must hold it
  // spelled that way.
  api.names["  proxy"] = 0x0300007F;
  api.replies = {kOk, kOk};
  http.Action();
  EXPECT_EQ(Sent(0),
            "HEAD http://servidor/x HTTP/1.0\r\nHost: servidor\r\nFrom: eu@velk\r\nReferer: http://ref\r\n"
            "User-Agent: Velk\r\nPragma: no-cache\r\n\r\n");
  EXPECT_EQ(api.connections[0].port, 3128);
  EXPECT_EQ(api.connections[0].address, 0x0300007Fu);

  // A proxy without a port is asked on 8080; a URL without a path asks for "/".
  fake::SocketApi api2;
  api2.names = {{"p", kLocal}, {"servidor", kLocal}};
  api2.replies = {kOk, kOk};
  T_HTTP other(api2);
  other.URL = "http://servidor:81";
  other.Proxy = "p";
  other.Action();
  EXPECT_EQ(api2.connections[0].port, 8080);
  EXPECT_EQ(api2.connections[0].sent, "HEAD http://servidor:81 HTTP/1.0\r\nHost: servidor:81\r\n\r\n");
  fake::SocketApi api3;
  api3.names = {{"servidor", kLocal}};
  api3.replies = {kOk, kOk};
  T_HTTP plain(api3);
  plain.URL = "http://servidor";
  plain.Action();
  // With no port and no proxy, port 80 is used and the Host line carries no port.
  EXPECT_EQ(api3.connections[0].port, 80);
  EXPECT_EQ(api3.connections[0].sent, "HEAD / HTTP/1.0\r\nHost: servidor\r\n\r\n");
}

TEST_F(Http, OnlyAVersion10StatusOf400OrMoreRaisesAndThenNoGetIsSent) {
  api.replies = {"HTTP/1.0 404 Not Found\r\nContent-Length: 5\r\n\r\n"};
  try {
    http.Action();
    FAIL() << "no error";
  } catch (const EProtocolError& e) {
    EXPECT_STREQ(e.what(), "Not Found");
    EXPECT_EQ(e.ErrorCode(), 404);
    EXPECT_EQ(e.Protocol(), "HTTP");
  }
  // The error stops Action after the HEAD: no GET connection is opened, and the HEAD's socket is
  // closed.
  EXPECT_EQ(api.connections.size(), 1u);
  EXPECT_FALSE(api.connections[0].open);
  // The code of 400 ends the head at once: the header after it is not read.
  EXPECT_EQ(http.ContentLength, 0);

  fake::SocketApi api11;
  api11.names = api.names;
  // An HTTP/1.1 404 raises nothing, so the GET goes out and its body "x" is kept.
  api11.replies = {"HTTP/1.1 404 Not Found\r\n\r\n", "HTTP/1.1 404 Not Found\r\n\r\nx"};
  T_HTTP http11(api11);
  http11.URL = http.URL;
  EXPECT_NO_THROW(http11.Action());
  EXPECT_EQ(http11.Received, "x");
}

TEST_F(Http, ALocationMovesTheGetAndARelativeOneKeepsTheHost) {
  // An absolute Location moves the GET to the new host and port, and the Host line follows it.
  api.replies = {"HTTP/1.0 302 Found\r\nLocation: http://outro:81/novo/lugar\r\n\r\n", std::string(kOk) + "ok"};
  http.Action();
  ASSERT_EQ(api.connections.size(), 2u);
  EXPECT_EQ(api.connections[1].address, 0x0200007Fu);
  EXPECT_EQ(api.connections[1].port, 81);
  EXPECT_EQ(Sent(1), "GET /novo/lugar HTTP/1.0\r\nHost: outro:81\r\n\r\n");

  fake::SocketApi rel;
  rel.names = api.names;
  // A lowercase "location" is still recognised. A relative path keeps the old address, port and
  // Host line.
  rel.replies = {"HTTP/1.0 301 Moved\r\nlocation: /outro/caminho\r\n\r\n", kOk};
  T_HTTP h(rel);
  h.URL = http.URL;
  h.Action();
  EXPECT_EQ(rel.connections[1].address, kLocal);
  EXPECT_EQ(rel.connections[1].port, 8000);
  EXPECT_EQ(rel.connections[1].sent, "GET /outro/caminho HTTP/1.0\r\nHost: servidor:8000\r\n\r\n");
}

TEST_F(Http, MalformedHeadsRaiseTheClientsErrorAndCloseTheSocket) {
  // In turn: a code with a letter, a code of two digits, a length that is not a number, a negative
  // length, a Location port over 65535, and a Location host that does not resolve.
  const char* heads[] = {
      "HTTP/1.0 2x0 OK\r\n\r\n",
      "HTTP/1.0 20\r\n\r\n",
      "HTTP/1.0 200 OK\r\nContent-Length: muitos\r\n\r\n",
      "HTTP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n",
      "HTTP/1.0 302 X\r\nLocation: http://outro:99999/\r\n\r\n",
      "HTTP/1.0 302 X\r\nLocation: http://desconhecido/\r\n\r\n",
  };
  for (const char* head : heads) {
    fake::SocketApi a;
    a.names = api.names;
    // Both connections play the same head, so the error is caught whether it comes on the HEAD or
    // on the GET.
    a.replies = {head, head};
    T_HTTP h(a);
    h.URL = http.URL;
    EXPECT_THROW(h.Action(), ETcpIpError) << head;
    for (const fake::Connection& c : a.connections) EXPECT_FALSE(c.open) << head;
  }
  // A port that is not a number fails before any socket is opened.
  http.URL = "http://servidor:porta/x";
  EXPECT_THROW(http.Action(), ETcpIpError);
  EXPECT_TRUE(api.connections.empty());
}

TEST_F(Http, TheHeadReaderTakesNoByteOfTheBodyAndALongBodyArrivesWhole) {
  std::string body;
  for (int i = 0; body.size() < 100000; ++i) body += std::to_string(i) + (i % 10 ? " " : "\n");
  api.piece = 40000;  // several receives into the 32512-byte buffer
  api.replies = {kOk, std::string(kOk) + body};
  http.Action();
  EXPECT_EQ(http.Received, body);
}

TEST_F(Http, ConnectionErrorsAndTimeouts) {
  http.URL = "http://nenhum/x";
  try {
    http.Action();
    FAIL();
  } catch (const ETcpIpError& e) {
    EXPECT_STREQ(e.what(), "Couldn't resolve hostname nenhum");
  }
  http.URL = "http://servidor:81/x";
  api.refusedPorts = {81};
  try {
    http.Action();
    FAIL();
  } catch (const ESocketError& e) {
    EXPECT_STREQ(e.what(), "Error creating socket");
    // The connect error code, 10061 here, is carried into ESocketError.
    EXPECT_EQ(e.ErrorCode(), 10061);
  }
  api.refusedPorts.clear();
  // Connection 0 never answers, so every receive times out. Action raises, having opened one
  // connection, and that connection is closed.
  api.silent = {true};
  EXPECT_THROW(http.Action(), ETcpIpError);
  ASSERT_EQ(api.connections.size(), 1u);
  EXPECT_FALSE(api.connections[0].open);

  // A head line without end is refused, not kept.
  fake::SocketApi big;
  big.names = api.names;
  big.piece = 1 << 20;
  // With one piece of 1 MiB, the whole line comes at once and is still longer than kLinhaMaxima,
  // with no line end.
  big.replies = {"HTTP/1.0 200 OK\r\nX: " + std::string(kLinhaMaxima + 10, 'a')};
  T_HTTP h(big);
  h.URL = http.URL;
  EXPECT_THROW(h.Action(), ETcpIpError);
}

TEST_F(Http, TheWholeAnswerHasOneDeadlineHoweverSlowlyItsBytesCome) {
  // A head that never ends, then a whole small answer.
  const std::string endless = "HTTP/1.0 200 OK\r\nX-Lento: " + std::string(500, 'x');
  const std::string small = std::string(kOk) + "2.5\r\n1.3";
  const std::string whole = "Tempo esgotado esperando a resposta de servidor (a resposta não chegou inteira em ";
  const std::string total = "Tempo esgotado: servidor não deu a resposta inteira em ";
  const struct {
    int dripMs, respostaMs;
    int totalMs;  // the whole Action's deadline (HEAD and GET); 0: none
    std::string reply;
    std::int64_t endsAt;  // ms on the clock when the error comes; -1: no error
    std::string message;
    int lastWait;
    std::size_t connections;
  } cases[] = {
      // A byte a second: cut at 60 s from the connection on.
      {1000, 60000, 0, endless, 60000, whole + "60 segundos).", 1000, 1},
      // Bytes 25 s apart: the last wait is cut to the 10 s left.
      {25000, 60000, 0, endless, 60000, whole + "60 segundos).", 10000, 1},
      // A shorter bound, as the tests set it.
      {1000, 5000, 0, endless, 5000, whole + "5 segundos).", 1000, 1},
      // Slower than the longest wait for the next byte: that ends it first.
      {31000, 60000, 0, endless, 30000,
       "Tempo esgotado esperando a resposta de servidor (nada chegou em 30 segundos).", 30000, 1},
      // Each connection has its own deadline: two answers of ~3.5 s each.
      {50, 5000, 0, small, -1, "", 0, 2},
      // One deadline over both: the same two answers end in the second.
      {50, 5000, 5000, small, 5000, total + "5 segundos. Tente de novo mais tarde.", 50, 2},
      // Its end cuts the wait for the next byte, like the answer's.
      {4000, 60000, 6000, small, 6000, total + "6 segundos. Tente de novo mais tarde.", 2000, 1},
  };
  // Each case uses a fresh fake, and Relogio reads the fake's clock, so waits move time forward
  // without sleeping. In the 25 s case, bytes arrive at 25000 and 50000 ms. Only 10000 ms then
  // remain, which is shorter than the drip, so that wait times out and the clock stops at 60000.
  for (const auto& c : cases) {
    fake::SocketApi slow;
    slow.names = api.names;
    slow.dripMs = c.dripMs;
    slow.replies = {c.reply, c.reply};
    T_HTTP h(slow);
    h.URL = "http://servidor/v/versao2p.txt";
    h.Relogio = [&slow] { return slow.now; };
    h.Prazos.respostaMs = c.respostaMs;
    h.Prazos.totalMs = c.totalMs;
    std::string message;
    try {
      h.Action();
    } catch (const ETcpIpError& e) {
      message = e.what();
    }
    SCOPED_TRACE(c.dripMs);
    EXPECT_EQ(message, c.message);
    if (c.endsAt >= 0) {
      EXPECT_EQ(slow.now, c.endsAt);
      ASSERT_FALSE(slow.waits.empty());
      EXPECT_EQ(slow.waits.back(), c.lastWait);
    } else {
      EXPECT_EQ(h.Received, "2.5\r\n1.3");
    }
    EXPECT_EQ(slow.connections.size(), c.connections);
    // Whatever the case, no single receive was given more than 30 s.
    for (int wait : slow.waits) EXPECT_LE(wait, 30000);
    // Every socket is closed, whether Action ended in an error or not.
    for (const fake::Connection& k : slow.connections) EXPECT_FALSE(k.open);
  }
}

TEST_F(Http, ABodyOverTheLimitIsRefused) {
  api.replies = {kOk, std::string(kOk) + std::string(2000, 'x')};
  // The 2000-byte body exceeds the 1000-byte limit. Action raises, and the GET's socket is still
  // closed.
  http.LimiteRecebido = 1000;
  EXPECT_THROW(http.Action(), ETcpIpError);
  EXPECT_FALSE(api.connections.at(1).open);
}

TEST_F(Http, TheTraceTellsEveryStep) {
  std::vector<std::pair<std::string, int>> trace;
  http.OnTrace = [&](const std::string& s, TTraceLevel level) { trace.emplace_back(s, level); };
  api.replies = {kOk, std::string(kOk) + "b"};
  api.piece = 1000;
  http.Action();
  ASSERT_GE(trace.size(), 6u);
  EXPECT_EQ(trace[0], (std::pair<std::string, int>{"Opened output socket 8000 to host 127.0.0.1 successfully; ID 100", 2}));
  // 31 bytes is the request line alone: 4 for "HEAD", 15 for the path, 8 for "HTTP/1.0", plus 2
  // spaces and 2 for CRLF. The line goes out in its own send, before the Host line.
  EXPECT_EQ(trace[1], (std::pair<std::string, int>{"Sent 31 bytes on socket ID 100", 2}));
  EXPECT_EQ(trace[2], (std::pair<std::string, int>{"HEAD /v/versao2p.txt HTTP/1.0", 0}));
  EXPECT_NE(std::find(trace.begin(), trace.end(), std::pair<std::string, int>{"HTTP/1.0 200 OK", 1}), trace.end());
  // With pieces of 1000 bytes, the body's one byte still arrives in its own receive, because the
  // head reader took no byte past the blank line.
  EXPECT_NE(std::find(trace.begin(), trace.end(), std::pair<std::string, int>{"Received 1 bytes on socket ID 101", 2}),
            trace.end());
  EXPECT_EQ(trace.back(), (std::pair<std::string, int>{"Closed socket ID 101", 2}));
}

TEST(HttpFuzz, CorpusReplays) {
  const int replayed = velk::test::ReplayCorpus(
      VELK_HTTP_CORPUS, [](const std::filesystem::path& path, const std::string& bytes) {
        // Each corpus input must make FuzzInput return 0, and more than five files must be
        // replayed.
        EXPECT_EQ(velk::test::FuzzInput(bytes), 0) << path;
      });
  EXPECT_GT(replayed, 5);
}

}  // namespace
