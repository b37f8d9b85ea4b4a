/*
 * Runs the HTTP client's socket interface on Windows Sockets 1.1 and starts and ends the library
 * through the globals contadorDeInicio and iniciado. IniciaWinsock must run before any socket is
 * used. OpenAndConnect connects without blocking, waits through Espera and then returns the socket
 * to blocking mode. Receive can first wait in slices through Espera, so Aguarda runs between them,
 * and then calls recv with a receive timeout. That timeout is set only when the socket or the wait
 * changes, tracked in socketDoPrazo_ and prazoDoSocket_.
 */
#include "conexao/winsock.h"

#include <winsock2.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

int contadorDeInicio = 0;
bool iniciado = false;

SOCKET Nativo(velk::http::SocketId socket) { return static_cast<SOCKET>(socket); }

timeval Prazo(int ms) {
  timeval t{};
  // The milliseconds are split into seconds and microseconds: 1250 gives 1 s and 250000 µs.
  t.tv_sec = ms / 1000;
  t.tv_usec = (ms % 1000) * 1000;
  return t;
}

}  // namespace

void FinalizaWinsock() {
  if (!iniciado) return;
  // iniciado is cleared afterwards, so a second call, explicit or from atexit, does nothing.
  WSACancelBlockingCall();
  WSACleanup();
  iniciado = false;
}

void IniciaWinsock() {
  // Only the first call starts the library; later calls only raise the counter.
  if (contadorDeInicio++ != 0) return;
  WSADATA dados{};
  const int resultado = WSAStartup(MAKEWORD(1, 1), &dados);
  // Only these three results count as not started; any other result counts as started.
  iniciado = resultado != WSAEINVAL && resultado != WSASYSNOTREADY && resultado != WSAVERNOTSUPPORTED;
  std::atexit(FinalizaWinsock);
}

bool WinsockIniciado() { return iniciado; }

int SocketsWindows::Espera(unsigned socket, bool leitura, int waitMs, int& error, bool& falhou) {
  // Slices short enough for a window to repaint and take a click smoothly.
  constexpr int kFatia = 50;
  const SOCKET s = static_cast<SOCKET>(socket);
  const DWORD inicio = GetTickCount();
  falhou = false;
  for (;;) {
    // The difference is taken in unsigned DWORD arithmetic, so a wrap of the tick counter between
    // start and now still gives the right elapsed time.
    const int passou = static_cast<int>(GetTickCount() - inicio);
    const int resta = waitMs - passou;
    // A `waitMs` of zero or less returns 0 at once, without calling select.
    if (resta <= 0) return 0;
    fd_set prontos, falha;
    FD_ZERO(&prontos);
    FD_ZERO(&falha);
    FD_SET(s, &prontos);
    FD_SET(s, &falha);
    // With Aguarda each select waits at most 50 ms, so 120 ms is waited as 50, 50 and 20. Without
    // Aguarda, one select covers the whole rest.
    timeval prazo = Prazo(Aguarda ? std::min(resta, kFatia) : resta);
    // The readable set is used for receives and the writable set for connects. The exception set
    // reports a non-blocking connect that failed.
    const int n = select(0, leitura ? &prontos : nullptr, leitura ? nullptr : &prontos, &falha, &prazo);
    if (n == SOCKET_ERROR) {
      error = WSAGetLastError();
      return SOCKET_ERROR;
    }
    if (n > 0) {
      // A socket can be ready and failed at once: 1 is still returned, and `falhou` tells the
      // caller to read SO_ERROR.
      falhou = FD_ISSET(s, &falha) != 0;
      return 1;
    }
    // Aguarda is asked only after a slice ended with nothing ready.
    if (Aguarda && !Aguarda()) {
      error = velk::http::kCancelled;
      return SOCKET_ERROR;
    }
  }
}

velk::http::Address SocketsWindows::LookUp(const std::string& host) {
  const hostent* encontrado = gethostbyname(host.c_str());
  // Only an IPv4 answer with at least one address is accepted, and its first address is taken.
  if (!encontrado || encontrado->h_addrtype != AF_INET || !encontrado->h_addr_list || !encontrado->h_addr_list[0])
    return velk::http::kNoAddress;
  velk::http::Address endereco;
  std::memcpy(&endereco, encontrado->h_addr_list[0], sizeof(endereco));
  return endereco;
}

velk::http::SocketId SocketsWindows::OpenAndConnect(int port, velk::http::Address address, int waitMs,
                                                    int& error) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  if (s == INVALID_SOCKET) {
    error = WSAGetLastError();
    return velk::http::kNoSocket;
  }
  sockaddr_in destino{};
  destino.sin_family = AF_INET;
  // The port is turned into network byte order; the address is stored as LookUp returned it.
  destino.sin_port = htons(static_cast<u_short>(port));
  destino.sin_addr.s_addr = address;
  // Connected without blocking, so the wait has a deadline; then blocking
  // again for the sends and receives.
  u_long naoBloqueia = 1;
  ioctlsocket(s, FIONBIO, &naoBloqueia);
  int resultado = connect(s, reinterpret_cast<const sockaddr*>(&destino), sizeof(destino));
  if (resultado == SOCKET_ERROR) {
    error = WSAGetLastError();
    // WSAEWOULDBLOCK is the usual answer of a non-blocking connect still in progress; any other
    // error fails at once.
    if (error == WSAEWOULDBLOCK) {
      bool falhou = false;
      const int prontos = Espera(static_cast<unsigned>(s), false, waitMs, error, falhou);
      if (prontos == 0) {
        error = velk::http::kTimedOut;
      } else if (prontos == SOCKET_ERROR) {
        // error says why (kCancelled when the user ended the wait)
      } else if (falhou) {
        int codigo = 0;
        int tamanho = sizeof(codigo);
        getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&codigo), &tamanho);
        // If SO_ERROR gives 0 despite the failure, WSAECONNREFUSED is reported, so the socket is
        // never returned as connected.
        error = codigo ? codigo : WSAECONNREFUSED;
      } else {
        error = 0;
      }
    }
    // A connect that succeeded at once never enters this branch.
    if (error != 0) {
      closesocket(s);
      return velk::http::kNoSocket;
    }
  }
  u_long bloqueia = 0;
  ioctlsocket(s, FIONBIO, &bloqueia);
  // A new socket may reuse a closed one's number: its wait is not set yet.
  socketDoPrazo_ = velk::http::kNoSocket;
  return static_cast<velk::http::SocketId>(s);
}

void SocketsWindows::Close(velk::http::SocketId socket) { closesocket(Nativo(socket)); }

int SocketsWindows::Send(velk::http::SocketId socket, const char* data, int count, int& error) {
  const int enviados = send(Nativo(socket), data, count, 0);
  if (enviados == SOCKET_ERROR) {
    error = WSAGetLastError();
    return -1;
  }
  return enviados;
}

int SocketsWindows::Receive(velk::http::SocketId socket, char* buffer, int size, int waitMs, int& error) {
  if (Aguarda) {
    // The wait in slices; the receive once there is something to take.
    bool falhou = false;
    const int pronto = Espera(static_cast<unsigned>(Nativo(socket)), true, waitMs, error, falhou);
    // A wait that ran out becomes kTimedOut; on SOCKET_ERROR, Espera has already set `error`.
    if (pronto == 0) error = velk::http::kTimedOut;
    if (pronto != 1) return -1;
  }
  // The receive waits at most waitMs (then fails with WSAETIMEDOUT): no
  // select before every receive, and the option is set only when it changes.
  if (socket != socketDoPrazo_ || waitMs != prazoDoSocket_) {
    const DWORD prazo = static_cast<DWORD>(waitMs);
    // On Windows SO_RCVTIMEO takes milliseconds as a DWORD, and 0 means no limit at all.
    setsockopt(Nativo(socket), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&prazo), sizeof(prazo));
    socketDoPrazo_ = socket;
    prazoDoSocket_ = waitMs;
  }
  const int recebidos = recv(Nativo(socket), buffer, size, 0);
  if (recebidos == SOCKET_ERROR) {
    error = WSAGetLastError();
    // The socket's own timeout is mapped to the client's kTimedOut, so both ways of waiting report
    // it alike.
    if (error == WSAETIMEDOUT) error = velk::http::kTimedOut;
    return -1;
  }
  return recebidos;
}

bool SocketsWindows::PeerName(velk::http::SocketId socket, int& error) {
  sockaddr_in par{};
  int tamanho = sizeof(par);
  // This succeeds only while the socket has a connected peer; otherwise the Winsock error is
  // passed back.
  if (getpeername(Nativo(socket), reinterpret_cast<sockaddr*>(&par), &tamanho) == 0) return true;
  error = WSAGetLastError();
  return false;
}
