#pragma once
// T_HTTP: an HTTP/1.0 client over T_TcpIp. Action asks for the URL twice,
// each time on a connection of its own: a HEAD (whose "location" may move
// the target), then a GET whose body ends in Received. With a Proxy the
// request lines carry the whole URL and go to the proxy.
#include <string>

#include "velk/http/tcpip.h"

namespace velk::http {

struct TPartesURL {
  std::string protocolo, usuario, senha, host, porta, caminho;
};

// Splits a URL: "proto://user:password@host:port/path", "mailto:user@host",
// or the same without the protocol.
TPartesURL ParseURL(const std::string& url);

// A port as written: digits only, 1 to 65535; otherwise ETcpIpError naming it.
int LePorta(const std::string& texto);

class T_HTTP : public T_TcpIp {
 public:
  explicit T_HTTP(SocketApi& api);

  std::string URL;
  std::string Proxy;
  std::string Sender;
  std::string Agent;
  std::string Reference;
  bool NoCache = false;
  std::string ContentTypePost = "application/x-www-form-urlencoded";

  // The text after the method in the request line.
  std::string Path;
  int StatusCode = 0;
  std::string StatusText;
  int ContentLength = 0;
  std::string ContentType;

  void SendRequest(const std::string& method, const std::string& version);
  void ReadHeaders();
  void DoHead();
  void DoGet();
  // Prepares the target, then DoHead and DoGet. Received holds the body.
  void Action() override;

 private:
  // "Host: " and the target's host, with ":port" unless the port is 80.
  std::string HostLine() const;
  void ApplyLocation(const std::string& value);
  void DisconnectQuietly() noexcept;
  std::string hostDoAlvo_;  // the target's host[:port] (the URL's, not the proxy's)
};

}  // namespace velk::http
