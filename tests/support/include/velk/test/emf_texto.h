#pragma once
// The texts an enhanced metafile draws, in the order it draws them: what
// the tests read from the pages the programs print into the page sink. Each
// record's size and each text's place are checked against the bytes before
// anything is read; a damaged file gives the texts read up to the damage
// and `completo` false.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace velk::test {

struct TextosDoEmf {
  std::vector<std::string> textos;  // Windows-1252 (wide texts narrowed)
  bool completo = false;
};

inline TextosDoEmf LeTextosDoEmf(std::string_view bytes) {
  constexpr std::uint32_t kHeader = 1, kEof = 14, kTextoA = 83, kTextoW = 84;
  // Record head (8), bounds (16), graphics mode and scales (12), then the
  // text's reference point (8), count (4) and offset (4).
  constexpr std::size_t kContagem = 44, kDeslocamento = 48, kMinimo = 52;
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  TextosDoEmf lido;
  std::size_t pos = 0;
  bool primeiro = true;
  while (pos + 8 <= bytes.size()) {
    const std::uint32_t tipo = u32(pos), tamanho = u32(pos + 4);
    if (tamanho < 8 || tamanho % 4 != 0 || tamanho > bytes.size() - pos) return lido;
    if (primeiro && tipo != kHeader) return lido;
    primeiro = false;
    if ((tipo == kTextoA || tipo == kTextoW) && tamanho >= kMinimo) {
      const std::uint64_t n = u32(pos + kContagem), inicio = u32(pos + kDeslocamento);
      const std::uint64_t largura = tipo == kTextoW ? 2 : 1;
      if (inicio > tamanho || n > (tamanho - inicio) / largura) return lido;
      std::string texto;
      for (std::uint64_t i = 0; i < n; ++i) {
        const std::size_t at = pos + static_cast<std::size_t>(inicio + i * largura);
        unsigned c = static_cast<unsigned char>(bytes[at]);
        if (largura == 2) c |= static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
        texto += c < 0x100 ? static_cast<char>(c) : '?';
      }
      lido.textos.push_back(std::move(texto));
    }
    pos += tamanho;
    if (tipo == kEof) {
      lido.completo = true;
      return lido;
    }
  }
  return lido;
}

}  // namespace velk::test
