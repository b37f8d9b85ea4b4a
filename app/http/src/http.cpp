/*
 * Fetches a URL over HTTP/1.0 on top of T_TcpIp. Action splits the URL, or the proxy's, into Host,
 * Port, Path and the Host header's target, then sends a HEAD and then a GET, each on its own
 * connection that is closed on every exit. ReadHeaders parses each head into StatusCode,
 * StatusText, ContentType and ContentLength. A Location header rewrites Host, Port and Path, so a
 * redirect returned by the HEAD is what the GET then asks for. ReadToEnd leaves the GET's body in
 * Received, and an HTTP/1.0 status of 400 or more is raised as EProtocolError.
 */
#include "velk/http/http.h"

#include "velk/http/ip_misc.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"

namespace velk::http {

namespace {

// Digits only, at most `limit`; nothing otherwise.
bool ReadNumber(const std::string& text, long limit, long& value) {
  // Eleven or more digits fail at once, so at most ten digits are summed before the limit check;
  // signs and spaces fail as non-digits.
  if (text.empty() || text.size() > 10) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= limit;
}

}  // namespace

TPartesURL ParseURL(const std::string& url) {
  TPartesURL p;
  std::string rest;
  // The scheme is what comes before "://", or "mailto" matched in any case; without either, the
  // whole text is authority and path.
  if (const std::size_t sep = url.find("://"); sep != std::string::npos) {
    p.protocolo = url.substr(0, sep);
    rest = url.substr(sep + 3);
  } else if (velk::LowerAscii(url.substr(0, 7)) == "mailto:") {
    p.protocolo = "mailto";
    rest = url.substr(url.find(':') + 1);
  } else {
    rest = url;
  }
  // The authority ends at the first '/', and the path keeps that slash: "h:81/a/b" gives the path
  // "/a/b".
  const std::size_t slash = rest.find('/');
  const std::string authority = slash == std::string::npos ? rest : rest.substr(0, slash);
  if (slash != std::string::npos) p.caminho = rest.substr(slash);

  // Both are last occurrences, 1-based. For "u:p@h:81", colon is 6 and at is 4, so the port is
  // "81" (from index 6), the host is the 1 character from index 4, "h", and the credentials are
  // the 3 characters "u:p".
  const int colon = BuscaPosicaoN(":", authority, -1);  // 1-based, 0 when none
  const int at = BuscaPosicaoN("@", authority, -1);
  if (colon == 0 && at == 0) {
    p.host = authority;
  } else if (colon > at) {
    p.porta = authority.substr(static_cast<std::size_t>(colon));
    p.host = authority.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(colon - at - 1));
  } else {
    // Here the last colon lies before the '@', inside the credentials: "u:p@h" (colon 2, at 4)
    // gives host "h" and no port.
    p.host = authority.substr(static_cast<std::size_t>(at));
  }
  if (at > 0) {
    const std::string credentials = authority.substr(0, static_cast<std::size_t>(at - 1));
    // With no colon, usuario is all of the credentials and senha stays empty.
    const std::size_t split = credentials.find(':');
    p.usuario = credentials.substr(0, split);
    if (split != std::string::npos) p.senha = credentials.substr(split + 1);
  }
  return p;
}

int LePorta(const std::string& texto) {
  long value = 0;
  // Zero, anything above 65535 and anything not purely digits are refused, so "" and "8o" throw as
  // well.
  if (!ReadNumber(texto, 65535, value) || value == 0)
    throw ETcpIpError("Porta inválida no endereço: \"" + texto + "\" (use um número de 1 a 65535).");
  return static_cast<int>(value);
}

T_HTTP::T_HTTP(SocketApi& api) : T_TcpIp(api) {}

std::string T_HTTP::HostLine() const { return "Host: " + hostDoAlvo_; }

// Each line is ended by CRLF through SendCommand; the final empty command sends the blank line
// that ends the request head.
void T_HTTP::SendRequest(const std::string& method, const std::string& version) {
  SendCommand(method + " " + Path + " HTTP/" + version);
  SendCommand(HostLine());
  if (!Sender.empty()) SendCommand("From: " + Sender);
  if (!Reference.empty()) SendCommand("Referer: " + Reference);
  if (!Agent.empty()) SendCommand("User-Agent: " + Agent);
  if (NoCache) SendCommand("Pragma: no-cache");
  SendCommand("");
}

namespace {

std::string Alvo(const TPartesURL& parts) {
  // Port 80 is left out of the Host header value: host "h" with port "80" gives "h", and with port
  // "81" gives "h:81".
  if (parts.porta.empty() || parts.porta == "80") return parts.host;
  return parts.host + ":" + parts.porta;
}

}  // namespace

void T_HTTP::ApplyLocation(const std::string& value) {
  // Through a proxy, the request line carries the whole location as given. Only the Host header's
  // target follows it, and the connection stays on the proxy's Host and Port.
  if (!Proxy.empty()) {
    Path = value;
    const TPartesURL target = ParseURL(value);
    if (!target.host.empty()) hostDoAlvo_ = Alvo(target);
    return;
  }
  const TPartesURL target = ParseURL(value);
  Path = target.caminho.empty() ? "/" : target.caminho;
  // A relative location ("/outro/caminho") names no host: the next request
  // stays on the current host and port.
  if (target.host.empty()) return;
  // An absolute location moves the next connection; when it names no port, the previous Port
  // stays.
  Host = target.host;
  if (!target.porta.empty()) Port = LePorta(target.porta);
  hostDoAlvo_ = Alvo(target);
}

// The head: lines up to an empty one. An "HTTP/1.0" status line of 400 or
// more ends it at once and raises once it has ended.
void T_HTTP::ReadHeaders() {
  // These are cleared first so that no value from the previous response carries into this one.
  ContentType.clear();
  ContentLength = 0;
  StatusCode = 0;
  StatusText.clear();
  std::string line;
  for (;;) {
    // ReadLine also yields an empty line at end of stream, so a connection closed before the blank
    // line ends the head here too.
    ReadLine(Socket, line);
    if (line.empty()) break;
    Trace(line, tlCabecalho);
    if (line.compare(0, 8, "HTTP/1.0") == 0) {
      // The code is the three characters after "HTTP/1.0 ", and the text is what follows the next
      // space: "HTTP/1.0 404 Not Found" gives 404 and "Not Found".
      long code = 0;
      if (line.size() < 12 || !ReadNumber(line.substr(9, 3), 999, code))
        throw ETcpIpError("Resposta inválida de " + Host + ": a linha de estado \"" + line +
                          "\" não traz um código numérico.");
      StatusCode = static_cast<int>(code);
      StatusText = line.size() > 13 ? line.substr(13) : std::string();
      if (StatusCode >= 400) break;
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = velk::LowerAscii(line.substr(0, colon));
    // The value starts two characters after the colon, past ": "; names are compared in lowercase.
    const std::string value = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
    if (name == "location") {
      ApplyLocation(value);
    } else if (name == "content-length") {
      long length = 0;
      if (!ReadNumber(value, 2147483647L, length))
        throw ETcpIpError("Resposta inválida de " + Host + ": o tamanho \"" + value + "\" não é um número.");
      ContentLength = static_cast<int>(length);
    } else if (name == "content-type") {
      ContentType = value;
    }
  }
  if (StatusCode >= 400) throw EProtocolError(StatusText, static_cast<std::uint16_t>(StatusCode), "HTTP");
}

// Closes the connection however the request ends; a failure to close (a
// trace handler that throws) must not replace the request's own error.
void T_HTTP::DisconnectQuietly() noexcept {
  try {
    Disconnect();
  } catch (...) {
    // Disconnect threw partway through, so the state is still marked closed and a later Connect
    // does not try to close it again.
    Socket = kNoSocket;
    Connected = false;
  }
}

void T_HTTP::DoHead() {
  Connect();
  // The guard closes the connection on return and on any throw from sending or from ReadHeaders.
  const auto close = OnScopeExit([this] { DisconnectQuietly(); });
  SendRequest("HEAD", "1.0");
  ReadHeaders();
}

void T_HTTP::DoGet() {
  Connect();
  const auto close = OnScopeExit([this] { DisconnectQuietly(); });
  SendRequest("GET", "1.0");
  ReadHeaders();
  ReadToEnd();
}

void T_HTTP::Action() {
  // One total deadline covers both requests and both of their connections.
  IniciaTotal();
  const TPartesURL target = ParseURL(URL);
  std::string porta;
  if (!Proxy.empty()) {
    Path = target.protocolo.empty() ? "http://" + URL : URL;
    const TPartesURL proxy = ParseURL(Proxy);
    Host = proxy.host;
    // The proxy's port defaults to 8080, and a direct host's port to 80.
    porta = proxy.porta.empty() ? "8080" : proxy.porta;
  } else {
    Path = target.caminho;
    Host = target.host;
    porta = target.porta.empty() ? "80" : target.porta;
  }
  if (Path.empty()) Path = "/";
  Port = LePorta(porta);
  hostDoAlvo_ = Alvo(target);
  // HEAD comes first, and a Location it returns changes Host, Port and Path for the GET that
  // follows.
  DoHead();
  DoGet();
}

}  // namespace velk::http
