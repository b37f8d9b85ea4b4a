#pragma once
// Socket routines that need no socket library: text positions and addresses.
// (Starting and ending Windows Sockets lives with the workbench's sockets.)
#include <optional>
#include <string>
#include <string_view>

#include "velk/http/socket_api.h"

namespace velk::http {

// With n = -1: the 1-based position of the last occurrence of `sub` in
// `text`, 0 when there is none. Other values of n find the n-th occurrence
// from the start (1 the first).
int BuscaPosicaoN(std::string_view sub, std::string_view text, int n);

// The four bytes of an address in network order, most significant first,
// in decimal, joined by ".".
std::string EnderecoParaTexto(Address address);

// The address written as four decimal numbers of 0-255 joined by ".";
// nothing when the text is not of that form.
std::optional<Address> EnderecoPontuado(std::string_view text);

// The dotted form when the text is one, otherwise the first address of the
// name lookup; kNoAddress when the text is empty or the lookup fails.
Address ResolveEndereco(SocketApi& api, const std::string& host);

}  // namespace velk::http
