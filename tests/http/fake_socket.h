#pragma once
// A socket library that plays scripted replies, one per connection, and
// keeps what each connection was sent. Replies come in pieces of at most
// `piece` bytes, as a network hands them over, or byte by byte on a
// scripted clock (`now`) that every wait moves on.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "velk/http/socket_api.h"

namespace fake {

struct Connection {
  int port = 0;
  velk::http::Address address = 0;
  std::string sent;
  std::string reply;
  std::size_t at = 0;
  bool silent = false;  // nothing ever comes: each receive times out
  bool open = true;
};

class SocketApi : public velk::http::SocketApi {
 public:
  std::vector<std::string> replies;        // the reply of connection k
  std::vector<bool> silent;                // connection k never answers
  std::map<std::string, velk::http::Address> names;
  std::vector<int> refusedPorts;
  std::size_t piece = 7;
  // The clock, in ms; a client reads it as its own (T_TcpIp::Relogio).
  std::int64_t now = 0;
  // > 0: each byte of a reply comes this long after the one before it.
  int dripMs = 0;
  std::vector<int> waits;  // the wait each receive was given
  std::vector<Connection> connections;
  int closes = 0;

  velk::http::Address LookUp(const std::string& host) override {
    auto found = names.find(host);
    return found == names.end() ? velk::http::kNoAddress : found->second;
  }
  velk::http::SocketId OpenAndConnect(int port, velk::http::Address address, int waitMs, int& error) override {
    if (std::find(refusedPorts.begin(), refusedPorts.end(), port) != refusedPorts.end()) {
      error = 10061;
      return velk::http::kNoSocket;
    }
    Connection c;
    c.port = port;
    c.address = address;
    const std::size_t k = connections.size();
    if (k < replies.size()) c.reply = replies[k];
    c.silent = k < silent.size() && silent[k];
    connections.push_back(c);
    return static_cast<velk::http::SocketId>(100 + k);
  }
  void Close(velk::http::SocketId socket) override {
    At(socket).open = false;
    ++closes;
  }
  int Send(velk::http::SocketId socket, const char* data, int count, int& error) override {
    At(socket).sent.append(data, static_cast<std::size_t>(count));
    return count;
  }
  int Receive(velk::http::SocketId socket, char* buffer, int size, int waitMs, int& error) override {
    Connection& c = At(socket);
    waits.push_back(waitMs);
    const bool dripping = dripMs > 0 && c.at < c.reply.size();
    if (c.silent || (dripping && dripMs > waitMs)) {
      now += waitMs;
      error = velk::http::kTimedOut;
      return -1;
    }
    if (dripping) {
      now += dripMs;
      size = 1;
    }
    const std::size_t n = std::min({static_cast<std::size_t>(size), piece, c.reply.size() - c.at});
    if (n) std::memcpy(buffer, c.reply.data() + c.at, n);
    c.at += n;
    return static_cast<int>(n);
  }
  bool PeerName(velk::http::SocketId socket, int& error) override {
    // Connected while the peer still has bytes to send (it closes after).
    Connection& c = At(socket);
    if (c.open && (c.silent || c.at < c.reply.size())) return true;
    error = velk::http::kNotConnected;
    return false;
  }
  Connection& At(velk::http::SocketId socket) { return connections.at(static_cast<std::size_t>(socket - 100)); }
};

}  // namespace fake
