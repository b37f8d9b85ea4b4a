#pragma once
// The HTTP client's sockets on Windows Sockets 1.1 (ip_misc's start and end
// of the library, and the socket interface of velk::http over it).
#include <functional>

#include "velk/http/socket_api.h"

// Requests Windows Sockets 1.1 once (a start counter guards it) and
// registers FinalizaWinsock to run at the program's end. The library counts
// as started unless the request returns 10022, 10091 or 10092.
void IniciaWinsock();
// When started: cancels any blocking call and cleans the library up.
void FinalizaWinsock();
bool WinsockIniciado();

// Blocking sockets whose connect and receives wait at most what the client
// asks each time.
class SocketsWindows : public velk::http::SocketApi {
 public:
  // When set, a connect or receive waits in short slices and calls it
  // between them (the window keeps painting); false ends the wait with
  // kCancelled.
  std::function<bool()> Aguarda;

  velk::http::Address LookUp(const std::string& host) override;
  velk::http::SocketId OpenAndConnect(int port, velk::http::Address address, int waitMs, int& error) override;
  void Close(velk::http::SocketId socket) override;
  int Send(velk::http::SocketId socket, const char* data, int count, int& error) override;
  int Receive(velk::http::SocketId socket, char* buffer, int size, int waitMs, int& error) override;
  bool PeerName(velk::http::SocketId socket, int& error) override;

 private:
  // The receive wait last set, and on which socket (set again only when it
  // changes; forgotten when a socket is opened).
  velk::http::SocketId socketDoPrazo_ = velk::http::kNoSocket;
  int prazoDoSocket_ = 0;
  // Waits up to `waitMs` until `s` is ready (to read, or connected), in
  // slices between which Aguarda runs: 1 ready, 0 the wait ran out,
  // SOCKET_ERROR with `error` set (kCancelled included).
  int Espera(unsigned s, bool leitura, int waitMs, int& error, bool& falhou);
};
