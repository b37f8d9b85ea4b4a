// Fuzz target for the HTTP client's reading of a server: the input is what
// the server sends on both connections (HEAD and GET) and is also read as a
// URL. Whatever comes, the client either ends with the body, which is a part
// of the input, or raises ETcpIpError; both sockets are closed either way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "../http/fake_socket.h"
#include "velk/http/http.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const velk::http::TPartesURL parts = velk::http::ParseURL(bytes);
  if (parts.protocolo != "mailto" && bytes.find(parts.protocolo) == std::string::npos) __builtin_trap();
  for (const std::string* part : {&parts.usuario, &parts.senha, &parts.host, &parts.porta,
                                  &parts.caminho})
    if (part->size() > bytes.size() || bytes.find(*part) == std::string::npos) __builtin_trap();

  fake::SocketApi api;
  api.replies = {bytes, bytes};
  api.names["servidor"] = 0x0100007F;
  api.piece = 1 + size % 13;
  try {
    velk::http::T_HTTP http(api);
    http.URL = "http://servidor:81/v/versao2p.txt";
    http.Action();
    if (bytes.find(http.Received) == std::string::npos) __builtin_trap();
  } catch (const velk::http::ETcpIpError&) {
  }
  for (const fake::Connection& c : api.connections)
    if (c.open) __builtin_trap();
  return 0;
}
