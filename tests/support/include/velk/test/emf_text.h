#pragma once
// The text drawn on an enhanced-metafile page as one string: the texts that
// LeTextosDoEmf reads, joined in the order they were drawn. A damaged or cut
// page is an error here, so a test never compares a half-read page.
#include <stdexcept>
#include <string>
#include <string_view>

#include "velk/test/emf_texto.h"

namespace velk::test {

inline std::string EmfText(std::string_view bytes) {
  const TextosDoEmf lido = LeTextosDoEmf(bytes);
  if (!lido.completo) throw std::out_of_range("damaged or cut metafile");
  std::string text;
  for (const std::string& t : lido.textos) text += t;
  return text;
}

}  // namespace velk::test
