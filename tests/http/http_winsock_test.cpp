// The HTTP client over Windows Sockets against the scripted local server:
// the bytes each connection carries, status lines, redirects, a long body,
// and the errors (unknown host, a server that never answers, one that sends
// a byte now and then).
#include <gtest/gtest.h>

#include <chrono>

#include "conexao/winsock.h"
#include "scripted_server.h"
#include "velk/http/http.h"

namespace {

using namespace velk::http;
using scripted::NewListener;
using scripted::Reply;
using scripted::Request;

class Winsock : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { IniciaWinsock(); }
  std::string Url(int port, const std::string& path = "/v/versao2p.txt") {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }
  SocketsWindows sockets;
  T_HTTP http{sockets};
};

const std::string kOk = Reply("HTTP/1.0 200 OK", "\"Content-Type: text/plain\"", "2.5\r\n1.3\r\n");

TEST_F(Winsock, HeadThenGetOnTwoConnectionsWithTheHostLine) {
  const int port = NewListener("[" + kOk + "]");
  ASSERT_GT(port, 0);
  http.URL = Url(port);
  http.Action();
  EXPECT_EQ(http.Received, "2.5\r\n1.3\r\n");
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
  EXPECT_EQ(Request(port, 1), "HEAD /v/versao2p.txt HTTP/1.0\r\n" + host + "\r\n");
  EXPECT_EQ(Request(port, 2), "GET /v/versao2p.txt HTTP/1.0\r\n" + host + "\r\n");

  // Without a path the request asks for "/".
  const int bare = NewListener("[" + kOk + "]");
  http.URL = "http://127.0.0.1:" + std::to_string(bare);
  http.Action();
  EXPECT_EQ(Request(bare, 1), "HEAD / HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(bare) + "\r\n\r\n");
}

TEST_F(Winsock, AProxyGetsTheWholeUrl) {
  const int proxy = NewListener("[" + kOk + "]");
  http.URL = "http://www.velk.com.br/v/versao2p.txt";
  http.Proxy = "127.0.0.1:" + std::to_string(proxy);
  http.NoCache = true;
  http.Action();
  EXPECT_EQ(Request(proxy, 1),
            "HEAD http://www.velk.com.br/v/versao2p.txt HTTP/1.0\r\nHost: www.velk.com.br\r\nPragma: no-cache\r\n\r\n");
  EXPECT_EQ(Request(proxy, 2),
            "GET http://www.velk.com.br/v/versao2p.txt HTTP/1.0\r\nHost: www.velk.com.br\r\nPragma: no-cache\r\n\r\n");
}

TEST_F(Winsock, StatusLinesAndRedirects) {
  const int missing = NewListener("[" + Reply("HTTP/1.0 404 Not Found", "", "nada") + "]");
  http.URL = Url(missing);
  try {
    http.Action();
    FAIL() << "no error";
  } catch (const EProtocolError& e) {
    EXPECT_STREQ(e.what(), "Not Found");
  }
  EXPECT_EQ(Request(missing, 2), "(none)");

  const int v11 = NewListener("[" + Reply("HTTP/1.1 404 Not Found", "", "corpo") + "]");
  http.URL = Url(v11);
  EXPECT_NO_THROW(http.Action());
  EXPECT_EQ(http.Received, "corpo");

  const int there = NewListener("[" + kOk + "]");
  const int here = NewListener(
      "[" + Reply("HTTP/1.0 302 Found", "\"Location: http://127.0.0.1:" + std::to_string(there) + "/novo\"", "") + "]");
  http.URL = Url(here);
  http.Action();
  EXPECT_EQ(Request(here, 2), "(none)");
  EXPECT_EQ(Request(there, 1), "GET /novo HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(there) + "\r\n\r\n");
  EXPECT_EQ(http.Received, "2.5\r\n1.3\r\n");

  const int relative = NewListener("[" + Reply("HTTP/1.0 301 Moved", "\"Location: /outro\"", "") + "," + kOk + "]");
  http.URL = Url(relative);
  http.Action();
  EXPECT_EQ(Request(relative, 2), "GET /outro HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(relative) + "\r\n\r\n");
}

TEST_F(Winsock, ALongBodyArrivesWhole) {
  const int port = NewListener("[" + Reply("HTTP/1.0 200 OK", "", "0123456789", 10000) + "]");
  http.URL = Url(port);
  http.Action();
  ASSERT_EQ(http.Received.size(), 100000u);
  std::string expected;
  for (int i = 0; i < 10000; ++i) expected += "0123456789";
  EXPECT_EQ(http.Received, expected);
}

TEST_F(Winsock, AServerThatClosesAtOnceOrAnswersLate) {
  // Closed without a byte: the head and the body end there, nothing is raised.
  const int closes = NewListener("[{\"close\":true}]");
  http.URL = Url(closes);
  EXPECT_NO_THROW(http.Action());
  EXPECT_EQ(http.Received, "");
  EXPECT_FALSE(http.Connected);
  // Two seconds late: well within the deadline.
  const int late = NewListener("[{\"delay\":2,\"status\":\"HTTP/1.0 200 OK\",\"body\":\"tarde\"}]");
  http.URL = Url(late);
  http.Action();
  EXPECT_EQ(http.Received, "tarde");
}

TEST_F(Winsock, AnUnknownHostAndASilentServer) {
  http.URL = "http://nao-existe.invalid/v/versao2p.txt";
  try {
    http.Action();
    FAIL() << "no error";
  } catch (const ETcpIpError& e) {
    EXPECT_STREQ(e.what(), "Couldn't resolve hostname nao-existe.invalid");
  }

  // The wait's deadline shortened to 2 s: the update check's end-to-end test
  // keeps the real 30 s.
  const int port = NewListener("[" + scripted::Silent() + "]");
  http.URL = Url(port);
  http.Prazos.conexaoMs = 2000;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(http.Action(), ETcpIpError);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(ms, 1900);
  EXPECT_LE(ms, 6000);
  EXPECT_FALSE(http.Connected);
}

TEST_F(Winsock, AServerThatDripsBytesIsCutOffAtTheAnswersDeadline) {
  // A byte every 0.2 s: each comes well within the wait for the next one,
  // the whole would take 20 s; the answer's deadline, shortened here to 2 s,
  // ends it.
  const int port = NewListener("[{\"drip\":0.2,\"status\":\"HTTP/1.0 200 OK\",\"body\":\"" +
                               std::string(100, 'x') + "\"}]");
  ASSERT_GT(port, 0);
  http.URL = Url(port);
  http.Prazos.respostaMs = 2000;
  const auto start = std::chrono::steady_clock::now();
  try {
    http.Action();
    FAIL() << "no error";
  } catch (const ETcpIpError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Tempo esgotado esperando a resposta de 127.0.0.1 (a resposta não chegou inteira em 2 segundos).");
  }
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(ms, 1900);
  EXPECT_LE(ms, 4000);
  EXPECT_FALSE(http.Connected);
}

}  // namespace
