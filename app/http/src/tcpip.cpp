/*
 * Blocking TCP client over a SocketApi with three time limits from Prazos: a limit on each wait
 * (conexaoMs), a deadline for the whole answer set at Connect (respostaMs), and an optional total
 * started by IniciaTotal. Connect resolves Host, opens Socket to Port and arms the answer
 * deadline. SendCommand writes CRLF-ended lines, and ReceiveBuffer, ReadLine and ReadToEnd read
 * until AtEof. Each wait is cut to the nearest deadline, and a timeout on a cut wait is reported
 * as that deadline running out.
 */
#include "velk/http/tcpip.h"

#include <algorithm>
#include <chrono>

#include "velk/http/ip_misc.h"

namespace velk::http {

TRelogio RelogioDoSistema() {
  // Steady-clock milliseconds, so changes to the wall clock move no deadline.
  return [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
}

namespace {

// Whole seconds, truncated: 1500 ms reads as "1".
std::string Segundos(int ms) { return std::to_string(ms / 1000); }

}  // namespace

T_TcpIp::T_TcpIp(SocketApi& api) : api_(api), Buffer(kTamanhoDoBuffer) {}

T_TcpIp::~T_TcpIp() {
  OnTrace = nullptr;
  if (Socket != kNoSocket) {
    api_.Close(Socket);
    Socket = kNoSocket;
  }
}

void T_TcpIp::Trace(const std::string& text, TTraceLevel level) {
  if (OnTrace) OnTrace(text, level);
}

// 0 marks that there is no total deadline, which DentroDoTotal and Connect check.
void T_TcpIp::IniciaTotal() { fimTotal_ = Prazos.totalMs > 0 ? Relogio() + Prazos.totalMs : 0; }

void T_TcpIp::TotalEsgotado() {
  throw ETcpIpError("Tempo esgotado: " + Host + " não deu a resposta inteira em " + Segundos(Prazos.totalMs) +
                    " segundos. Tente de novo mais tarde.");
}

int T_TcpIp::DentroDoTotal(int ms) {
  if (!fimTotal_) return ms;
  const std::int64_t resta = fimTotal_ - Relogio();
  if (resta <= 0) TotalEsgotado();
  // The remaining total time caps the wait: with 2000 ms left and 30000 asked, the wait is 2000.
  return static_cast<int>(std::min<std::int64_t>(resta, ms));
}

SocketId T_TcpIp::ConnectSocket(int port, Address address) {
  int error = 0;
  const int espera = DentroDoTotal(Prazos.conexaoMs);
  const SocketId socket = api_.OpenAndConnect(port, address, espera, error);
  if (socket != kNoSocket) {
    Trace("Opened output socket " + std::to_string(port) + " to host " + EnderecoParaTexto(address) +
              " successfully; ID " + std::to_string(socket),
          tlSocket);
    return socket;
  }
  Trace("Failed to open output socket " + std::to_string(port) + " to host " + EnderecoParaTexto(address),
        tlSocket);
  if (error == kCancelled) throw ECancelado("Pedido cancelado.");
  // A timeout on a wait shortened by the total deadline is reported as the total running out, not
  // as a slow server.
  if (error == kTimedOut && espera < Prazos.conexaoMs) TotalEsgotado();
  if (error == kTimedOut)
    throw ETcpIpError("Tempo esgotado ao conectar a " + EnderecoParaTexto(address) + ":" + std::to_string(port) +
                      " (o servidor não respondeu em " + Segundos(Prazos.conexaoMs) + " segundos).");
  // Any other failure leaves its code for Connect to raise as ESocketError.
  lastError_ = error;
  return kNoSocket;
}

void T_TcpIp::OpenSocketOut(SocketId& socket, int port, Address address) {
  CloseSocket(socket);
  socket = ConnectSocket(port, address);
}

void T_TcpIp::CloseSocket(SocketId& socket) {
  if (socket == kNoSocket) return;
  api_.Close(socket);
  Trace("Closed socket ID " + std::to_string(socket), tlSocket);
  socket = kNoSocket;
}

int T_TcpIp::SocketState(SocketId socket) {
  if (socket == kNoSocket) return 0;
  int error = 0;
  // 2 means connected, 1 not connected, 3 any other PeerName failure and 0 no socket; IsEof treats
  // everything but 2 as the end.
  if (api_.PeerName(socket, error)) return 2;
  return error == kNotConnected ? 1 : 3;
}

void T_TcpIp::Connect() {
  if (Connected) Disconnect();
  Endereco = ResolveEndereco(api_, Host);
  if (Endereco == kNoAddress) throw ETcpIpError("Couldn't resolve hostname " + Host);
  // Reset so that the error raised below belongs to this attempt.
  lastError_ = 0;
  OpenSocketOut(Socket, Port, Endereco);
  if (Socket == kNoSocket) throw ESocketError("Error creating socket", static_cast<std::uint16_t>(lastError_));
  // The answer deadline starts now and never passes the total. With 10 s of total left and a
  // respostaMs of 30 s, it equals fimTotal_, which ReceiveBuffer uses to tell which limit expired.
  fimDaResposta_ = Relogio() + Prazos.respostaMs;
  if (fimTotal_) fimDaResposta_ = std::min(fimDaResposta_, fimTotal_);
  AtEof = false;
  Connected = true;
}

void T_TcpIp::Disconnect() {
  CloseSocket(Socket);
  Socket = kNoSocket;
  Connected = false;
}

void T_TcpIp::SendCommand(const std::string& text) {
  SendText(Socket, text + "\r\n");
  Trace(text, tlEnviado);
}

void T_TcpIp::SendText(SocketId socket, const std::string& text) {
  SendBuffer(socket, text.data(), static_cast<int>(text.size()));
}

void T_TcpIp::SendBuffer(SocketId socket, const char* bytes, int count) {
  int error = 0;
  if (api_.Send(socket, bytes, count, error) >= 0)
    Trace("Sent " + std::to_string(count) + " bytes on socket ID " + std::to_string(socket), tlSocket);
}

bool T_TcpIp::IsEof(SocketId socket) { return AtEof || SocketState(socket) != 2; }

void T_TcpIp::ReceiveBuffer(SocketId socket, char* buffer, int& count, int size) {
  std::vector<char> own;
  // With no buffer given, the bytes go into a scratch buffer and are dropped; only count is
  // returned.
  if (!buffer) {
    own.resize(static_cast<std::size_t>(size > 0 ? size : 1));
    buffer = own.data();
  }
  count = 0;
  while (!AtEof) {
    // No wait goes past the answer's deadline: a server that sends a byte
    // now and then is cut off there, not 30 s after its last byte.
    const std::int64_t resta = fimDaResposta_ - Relogio();
    if (resta <= 0 && fimTotal_ && fimDaResposta_ == fimTotal_) TotalEsgotado();
    if (resta <= 0)
      throw ETcpIpError("Tempo esgotado esperando a resposta de " + Host + " (a resposta não chegou inteira em " +
                        Segundos(Prazos.respostaMs) + " segundos).");
    // Each wait is at most conexaoMs, so silence that long ends the read even while answer time
    // remains.
    const int espera = static_cast<int>(std::min<std::int64_t>(resta, Prazos.conexaoMs));
    int error = 0;
    const int got = api_.Receive(socket, buffer, size, espera, error);
    if (got >= 1) {
      count = got;
      Trace("Received " + std::to_string(got) + " bytes on socket ID " + std::to_string(socket), tlSocket);
      return;
    }
    if (got < 0 && error == kCancelled) throw ECancelado("Pedido cancelado.");
    if (got < 0 && error == kTimedOut) {
      if (espera < Prazos.conexaoMs) continue;  // the answer's deadline, said above
      throw ETcpIpError("Tempo esgotado esperando a resposta de " + Host + " (nada chegou em " +
                        Segundos(Prazos.conexaoMs) + " segundos).");
    }
    // Zero bytes means the peer closed; a would-block with nothing read just waits again. At the
    // end, count stays 0.
    if (got == 0 || error != kWouldBlock) AtEof = true;
  }
}

void T_TcpIp::ReadLine(SocketId socket, std::string& line) {
  std::string read;
  char byte = 0;
  while (!IsEof(socket)) {
    int count = 0;
    ReceiveBuffer(socket, &byte, count, 1);
    if (count < 1) break;
    if (byte == '\r') continue;
    if (byte == '\n') {
      line = std::move(read);
      return;
    }
    if (read.size() >= kLinhaMaxima)
      throw ETcpIpError("Resposta inválida de " + Host + ": uma linha do cabeçalho passa de " +
                        std::to_string(kLinhaMaxima) + " bytes.");
    read += byte;
  }
  // At end of stream a partial line is dropped, and the caller sees an empty line, the same as a
  // blank one.
  line.clear();
}

void T_TcpIp::ReadToEnd() {
  Received.clear();
  while (!IsEof(Socket)) {
    int count = 0;
    ReceiveBuffer(Socket, Buffer.data(), count, static_cast<int>(Buffer.size()));
    // A LimiteRecebido of 0 sets no cap; the check comes before the append, so Received never
    // grows past the cap.
    if (LimiteRecebido && Received.size() + static_cast<std::size_t>(count) > LimiteRecebido)
      throw ETcpIpError("A resposta de " + Host + " passa de " + std::to_string(LimiteRecebido) + " bytes.");
    Received.append(Buffer.data(), static_cast<std::size_t>(count));
  }
}

void T_TcpIp::Action() {
  IniciaTotal();
  Connect();
  ReadToEnd();
}

}  // namespace velk::http
