// The metafile text reader on records built byte by byte: the texts in
// order, and damaged files that stop it without reading past the bytes.
#include "velk/test/emf_texto.h"

#include <gtest/gtest.h>

namespace {

using velk::test::LeTextosDoEmf;

void U32(std::string& b, std::uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }

std::string Registro(std::uint32_t tipo, const std::string& corpo) {
  std::string r;
  U32(r, tipo);
  U32(r, static_cast<std::uint32_t>(8 + corpo.size()));
  return r + corpo;
}

// A text record: the fixed part up to the offset field, then the text at
// `desloca` (from the record's start), padded to four bytes.
std::string Texto(const std::string& texto, bool largo, std::uint32_t contagem = ~0u, std::uint32_t desloca = 76) {
  std::string corpo(36, '\0');  // bounds, mode, scales, reference point
  U32(corpo, contagem == ~0u ? static_cast<std::uint32_t>(texto.size()) : contagem);
  U32(corpo, desloca);
  corpo.resize(76 - 8, '\0');  // options, rectangle, dx offset
  for (char c : texto) {
    corpo += c;
    if (largo) corpo += '\0';
  }
  while (corpo.size() % 4 != 0) corpo += '\0';
  return Registro(largo ? 84 : 83, corpo);
}

std::string Cabecalho() { return Registro(1, std::string(80, '\0')); }
std::string Fim() { return Registro(14, std::string(12, '\0')); }

TEST(EmfTexto, ReadsNarrowAndWideTextsInOrder) {
  const auto lido = LeTextosDoEmf(Cabecalho() + Texto("Nr. Ordem", false) + Registro(70, std::string(8, 'x')) +
                                  Texto("C\xF3" "digo", true) + Fim());
  EXPECT_TRUE(lido.completo);
  EXPECT_EQ(lido.textos, (std::vector<std::string>{"Nr. Ordem", "C\xF3" "digo"}));
}

TEST(EmfTexto, StopsAtDamageWithoutReadingPastTheBytes) {
  const std::string bom = Cabecalho() + Texto("A", false);
  const struct {
    const char* caso;
    std::string bytes;
    size_t textos;
  } casos[] = {
      {"truncado", (bom + Fim()).substr(0, bom.size() + 6), 1},
      {"sem cabecalho", Texto("A", false) + Fim(), 0},
      {"contagem alem do registro", Cabecalho() + Texto("AB", true, 1000) + Fim(), 0},
      {"deslocamento alem do registro", Cabecalho() + Texto("AB", false, 2, 4000) + Fim(), 0},
      {"tamanho zero", Cabecalho() + std::string("\x53\0\0\0\0\0\0\0", 8), 0},
      {"vazio", "", 0},
  };
  for (const auto& c : casos) {
    const auto lido = LeTextosDoEmf(c.bytes);
    EXPECT_FALSE(lido.completo) << c.caso;
    EXPECT_EQ(lido.textos.size(), c.textos) << c.caso;
  }
}

}  // namespace
