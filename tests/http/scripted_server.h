#pragma once
// The test side of scripted_server.py (under Wine): a listener of one's own
// with its replies, and the request bytes each connection carried.
#include <winsock2.h>

#include <string>

#include "velk/probe/client.h"
#include "velk/test/files.h"

namespace scripted {

// A reply as the server's JSON wants it: every byte below 0x20 and the
// quote and backslash escaped (the texts are Latin-1).
inline std::string Json(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x80) {
      char escape[8];
      snprintf(escape, sizeof(escape), "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The reply of one connection: "HTTP/1.0 200 OK", the header lines, the body.
inline std::string Reply(const std::string& status, const std::string& headers, const std::string& body,
                         int repeat = 1) {
  return "{\"status\":" + Json(status) + ",\"headers\":[" + headers + "],\"body\":" + Json(body) +
         ",\"repeat\":" + std::to_string(repeat) + "}";
}
inline std::string Silent() { return "{\"silent\":true}"; }

inline std::string StateDir() { return velk::probe::WindowsPath(VELK_HTTP_SERVER_DIR); }

inline std::string ReadFile(const std::string& path) { return velk::test::FileBytes(path).value_or(""); }

// Asks the server for a listener playing `replies` (a JSON list); its port, or 0.
inline int NewListener(const std::string& replies) {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(1, 1), &data) == 0;
  }();
  if (!started) return 0;
  const int control = std::atoi(ReadFile(StateDir() + "\\control_port").c_str());
  if (control <= 0) return 0;
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<u_short>(control));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int port = 0;
  if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof(to)) == 0) {
    const std::string line = "new " + replies + "\n";
    send(s, line.data(), static_cast<int>(line.size()), 0);
    std::string answer;
    char buffer[64];
    int got;
    while (answer.find('\n') == std::string::npos && (got = recv(s, buffer, sizeof(buffer), 0)) > 0)
      answer.append(buffer, static_cast<std::size_t>(got));
    port = std::atoi(answer.c_str());
  }
  closesocket(s);
  return port;
}

// The bytes connection `number` (from 1) of the listener sent, or "(none)".
inline std::string Request(int port, int number) {
  const std::string path = StateDir() + "\\" + std::to_string(port) + "-" + std::to_string(number) + ".req";
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return "(none)";
  return ReadFile(path);
}

}  // namespace scripted
