#pragma once
// What the HTTP client needs from a socket library: name lookup, a stream
// connection within a wait, send, receive within a wait, close and the
// peer's name. The client decides every wait (its deadlines live with it). The workbench implements it with Windows Sockets; tests
// implement it with scripted bytes. Error codes are the Windows Sockets ones.
#include <cstdint>
#include <string>

namespace velk::http {

using SocketId = std::int64_t;
inline constexpr SocketId kNoSocket = -1;
// An IPv4 address in network order; kNoAddress when there is none.
using Address = std::uint32_t;
inline constexpr Address kNoAddress = 0xFFFFFFFFu;

// Windows Sockets error codes the client tells apart.
inline constexpr int kWouldBlock = 10035;    // WSAEWOULDBLOCK
inline constexpr int kNotConnected = 10057;  // WSAENOTCONN
inline constexpr int kTimedOut = 10060;      // WSAETIMEDOUT
inline constexpr int kCancelled = 10004;     // WSAEINTR: the user ended the wait

class SocketApi {
 public:
  virtual ~SocketApi() = default;
  // The first address the name lookup gives, or kNoAddress.
  virtual Address LookUp(const std::string& host) = 0;
  // A new stream socket connected to address:port within `waitMs`, or
  // kNoSocket with `error` set (kTimedOut when the wait ran out, kCancelled
  // when the user ended it).
  virtual SocketId OpenAndConnect(int port, Address address, int waitMs, int& error) = 0;
  virtual void Close(SocketId socket) = 0;
  // One send call: the bytes sent, or -1 with `error` set.
  virtual int Send(SocketId socket, const char* data, int count, int& error) = 0;
  // One receive of up to `size` bytes, waiting at most `waitMs` (> 0): the
  // bytes received, 0 when the peer has closed, -1 with `error` set
  // (kTimedOut when nothing came in time, kCancelled when the user ended
  // the wait).
  virtual int Receive(SocketId socket, char* buffer, int size, int waitMs, int& error) = 0;
  // Whether the peer's name can be read (the socket is connected); else
  // `error` says why.
  virtual bool PeerName(SocketId socket, int& error) = 0;
};

}  // namespace velk::http
