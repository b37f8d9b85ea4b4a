// icpage N: the IC search's result page for N synthetic hits, as the
// workbench writes it (one line per list entry, CR LF after each), on
// standard output. Fixed seed: the same bytes on every run and platform.
// The page is laid out by the workbench's own page writer; only the hits are
// made up here. Descriptions carry accented letters (ISO 8859-1) and some
// "&" (escaped on the page); makers link through their own address
// templates. The fixture of the viewer's benchmarks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "velk/app/integrados.h"
#include "velk/split_mix.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using Random = velk::SplitMix64;

struct Maker {
  const char* name;
  const char* before;  // the link's text before the part name
  const char* after;
};
const Maker kMakers[] = {
    {"National", "http://www.national.example/pf/", ".html"},
    {"Texas", "http://www.ti.example/sc/ds/", ".pdf"},
    {"Philips", "http://www.semiconductors.example/pip/", ""},
    {"Motorola", "http://www.onsemi.example/pub/", ".pdf"},
    {"SGS-Thomson", "http://www.st.example/stonline/", ".htm"},
    {"Sanyo", "", ""},  // no templates: the link is the bare part name
};
const char* const kPrefixes[] = {"LM", "CD40", "74LS", "74HC", "TL0", "NE5", "UA7", "TDA", "MC14", "LA", "STK", "AN"};
const char* const kKinds[] = {
    "Amplificador operacional duplo", "Regulador de tensão positivo", "Contador binário de 12 estágios",
    "Porta lógica NAND quádrupla",    "Amplificador de áudio de potência", "Temporizador de precisão",
    "Comparador de tensão",           "Decodificador BCD para 7 segmentos", "Processador de vídeo & croma",
    "Driver de motor de passo",       "Sintonizador de rádio & TV",   "Oscilador controlado por tensão"};
const char* const kDetails[] = {"baixo consumo", "saída em coletor aberto", "alimentação única de 5 V",
                                "encapsulamento DIP-14", "série econômica", "faixa de temperatura estendida"};

void Line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fwrite("\r\n", 1, 2, stdout);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  char* end = nullptr;
  const long rows = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
  if (argc != 2 || *end != '\0' || rows < 0 || rows > 10000000) {
    std::fprintf(stderr, "usage: icpage N   (N synthetic result rows, 0 to 10000000)\n");
    return 2;
  }
  Random random(20240610);
  long made = 0;
  const auto hit = [&](velk::app::Integrado& r) {
    if (made == rows) return false;
    ++made;
    r.fabricante = random.Pick(kMakers).name;
    r.identificacao = std::string(random.Pick(kPrefixes)) + std::to_string(100 + random.Next() % 9900) +
                      (random.Next() % 3 == 0 ? "N" : "");
    r.descricao = std::string(random.Pick(kKinds)) + ", " + random.Pick(kDetails) + ".";
    return true;
  };
  const auto templates = [](const std::string& maker) {
    for (const Maker& m : kMakers)
      if (maker == m.name) return velk::app::ModelosDeLink{m.before, m.after};
    return velk::app::ModelosDeLink{};
  };
  velk::app::PaginaDeIntegrados(hit, templates, [](std::string_view line) { Line(line); });
  return std::fflush(stdout) == 0 ? 0 : 1;
}
