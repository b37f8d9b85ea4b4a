#pragma once
// T_TcpIp: one blocking TCP connection to a host: resolve, connect, send
// text, receive bytes. Every step is traced through OnTrace when it is set:
// level 0 for a line sent, 1 for a line of a response head, 2 for a socket
// event. Connecting, every wait for bytes and the whole answer of a
// connection have deadlines (TPrazos); one that passes raises ETcpIpError.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "velk/http/socket_api.h"

namespace velk::http {

enum TTraceLevel { tlEnviado = 0, tlCabecalho = 1, tlSocket = 2 };
using TTraceProc = std::function<void(const std::string& s, TTraceLevel level)>;

class ETcpIpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The user ended the request while it waited.
class ECancelado : public ETcpIpError {
 public:
  using ETcpIpError::ETcpIpError;
};

class ESocketError : public ETcpIpError {
 public:
  ESocketError(const std::string& message, std::uint16_t code) : ETcpIpError(message), code_(code) {}
  std::uint16_t ErrorCode() const { return code_; }

 private:
  std::uint16_t code_;
};

class EProtocolError : public ETcpIpError {
 public:
  EProtocolError(const std::string& message, std::uint16_t code, std::string protocol)
      : ETcpIpError(message), code_(code), protocol_(std::move(protocol)) {}
  std::uint16_t ErrorCode() const { return code_; }
  const std::string& Protocol() const { return protocol_; }

 private:
  std::uint16_t code_;
  std::string protocol_;
};

// A connection's deadlines. `conexaoMs` bounds connecting and every wait
// for the next bytes; `respostaMs` the whole answer, head and body, from the
// moment the connection is made, so a server that sends a byte now and then
// can't hold the program for ever.
// `totalMs`, when not 0, bounds a whole Action, every connection it makes
// (an HTTP check's HEAD and GET alike).
struct TPrazos {
  int conexaoMs = 30000;
  int respostaMs = 60000;
  int totalMs = 0;
};
// Milliseconds of a clock that only goes forward.
using TRelogio = std::function<std::int64_t()>;
TRelogio RelogioDoSistema();

// The receive buffer's size.
inline constexpr int kTamanhoDoBuffer = 32512;  // 0x7F00
// The longest line of a response head: a server that sends more without a
// line break is refused instead of filling the memory.
inline constexpr std::size_t kLinhaMaxima = 65536;

class T_TcpIp {
 public:
  explicit T_TcpIp(SocketApi& api);
  virtual ~T_TcpIp();
  T_TcpIp(const T_TcpIp&) = delete;
  T_TcpIp& operator=(const T_TcpIp&) = delete;

  SocketId Socket = kNoSocket;
  std::string Host;
  int Port = 0;
  Address Endereco = kNoAddress;  // the resolved address
  bool AtEof = false;
  // Set by a window message in a design where receives waited on one; no
  // window is made here and nothing waits (WaitForReady stays false).
  bool Ready = false;
  // What was received (a memory stream read from its start).
  std::string Received;
  bool WaitForReady = false;
  bool Connected = false;
  TTraceProc OnTrace;
  // The most bytes Action keeps; 0: no limit. More raises ETcpIpError.
  std::size_t LimiteRecebido = 0;
  TPrazos Prazos;
  TRelogio Relogio = RelogioDoSistema();

  // Closes the socket in the variable, then opens a new one to the port and address.
  virtual void OpenSocketOut(SocketId& socket, int port, Address address);
  virtual void Action();
  virtual void SendCommand(const std::string& text);
  virtual void Connect();
  virtual void Disconnect();
  virtual bool IsEof(SocketId socket);

  void CloseSocket(SocketId& socket);
  // 0 no socket, 1 not connected, 2 connected, 3 any other failure.
  int SocketState(SocketId socket);
  void SendText(SocketId socket, const std::string& text);
  void SendBuffer(SocketId socket, const char* bytes, int count);
  // Receives until at least one byte came or the stream ended; `count` the
  // bytes received. With no buffer, a block of `size` bytes stands in.
  void ReceiveBuffer(SocketId socket, char* buffer, int& count, int size);
  // One line, byte by byte (so no byte after the line is taken): CR is
  // dropped, LF ends it. At the end of the stream without LF the line is empty.
  void ReadLine(SocketId socket, std::string& line);

 protected:
  void Trace(const std::string& text, TTraceLevel level);
  // Receives the rest of the stream into Received (from its start).
  void ReadToEnd();
  SocketApi& api_;
  std::vector<char> Buffer;

 private:
  SocketId ConnectSocket(int port, Address address);
  // `ms` cut to what is left of the whole Action; past its end, the error.
  int DentroDoTotal(int ms);
  [[noreturn]] void TotalEsgotado();
  int lastError_ = 0;  // of the last failed connection
  // When the answer of the open connection must be in (Relogio's time).
  std::int64_t fimDaResposta_ = 0;

 protected:
  // Starts the whole Action's deadline (Prazos.totalMs), if any.
  void IniciaTotal();
  // When the whole Action must be over; 0: no such deadline.
  std::int64_t fimTotal_ = 0;
};

}  // namespace velk::http
