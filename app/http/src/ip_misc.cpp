/*
 * Small IPv4 helpers: substring positions counted from 1, conversion between a four-byte Address
 * and dotted text in memory order, and host resolution that tries dotted text before the socket
 * API's name lookup.
 */
#include "velk/http/ip_misc.h"

namespace velk::http {

int BuscaPosicaoN(std::string_view sub, std::string_view text, int n) {
  // 0 means not found; an n of -1 asks for the last occurrence, and any other n below 1 finds
  // nothing.
  if (sub.empty() || sub.size() > text.size()) return 0;
  if (n == -1) {
    const std::size_t at = text.rfind(sub);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
  }
  std::size_t from = 0;
  // The search resumes one past each hit, so hits may overlap: "aa" in "aaa" with n 2 gives 2.
  for (int found = 0; n > 0; ++from) {
    const std::size_t at = text.find(sub, from);
    if (at == std::string_view::npos) return 0;
    if (++found == n) return static_cast<int>(at) + 1;
    from = at;
  }
  return 0;
}

std::string EnderecoParaTexto(Address address) {
  // Network order: the first byte in memory is the most significant.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
  std::string text;
  for (int i = 0; i < 4; ++i) {
    if (i) text += '.';
    text += std::to_string(bytes[i]);
  }
  return text;
}

std::optional<Address> EnderecoPontuado(std::string_view text) {
  unsigned char bytes[4];
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    if (i) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    int value = 0, digits = 0;
    // Up to four digits are read so that a fourth one is seen and refused; leading zeros pass, so
    // "010" reads as 10.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4) {
      value = value * 10 + (text[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0 || digits > 3 || value > 255) return std::nullopt;
    bytes[i] = static_cast<unsigned char>(value);
  }
  if (at != text.size()) return std::nullopt;
  Address address;
  static_assert(sizeof(address) == sizeof(bytes));
  __builtin_memcpy(&address, bytes, sizeof(bytes));
  return address;
}

Address ResolveEndereco(SocketApi& api, const std::string& host) {
  if (host.empty()) return kNoAddress;
  if (auto dotted = EnderecoPontuado(host)) return *dotted;
  try {
    return api.LookUp(host);
  } catch (...) {
    return kNoAddress;
  }
}

}  // namespace velk::http
