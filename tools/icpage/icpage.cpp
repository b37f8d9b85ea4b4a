// icpage N: the IC search's result page for N synthetic hits, as the
// workbench writes it (one line per list entry, CR LF after each), on
// standard output. Fixed seed: the same bytes on every run and platform.
// Descriptions carry accented letters (ISO 8859-1) and some "&amp;"; makers
// link through their own address templates. The fixture of the viewer's
// benchmarks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
    "Comparador de tensão",           "Decodificador BCD para 7 segmentos", "Processador de vídeo &amp; croma",
    "Driver de motor de passo",       "Sintonizador de rádio &amp; TV",   "Oscilador controlado por tensão"};
const char* const kDetails[] = {"baixo consumo", "saída em coletor aberto", "alimentação única de 5 V",
                                "encapsulamento DIP-14", "série econômica", "faixa de temperatura estendida"};

const char* const kHead[] = {"<html>", "<head>",
                             "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">", "",
                             "</head>", "<body bgcolor=\"#FFFFFF\">",
                             "Sua pesquisa retornou o seguinte resultado:", "<p>"};
const char* const kTableHead[] = {
    "<div align=\"center\">",
    "<table width=\"95%\" border=\"1\">",
    "<tr bgcolor=\"#000000\">",
    "<td width=\"7%\">",
    "<div align=\"center\"><font size=\"-1\" color=\"#FFFFFF\" face=\"Verdana, Arial, Helvetica, "
    "sans-serif\">Item</font></div>",
    "</td>",
    "<td width=\"20%\">",
    "<div align=\"center\"><font color=\"#FFFFFF\" face=\"Verdana, Arial, Helvetica, sans-serif\" "
    "size=\"-1\">Identifica&ccedil;&atilde;o</font></div>",
    "</td>",
    "<td width=\"60%\">",
    "<div align=\"center\"><font face=\"Verdana, Arial, Helvetica, sans-serif\" size=\"-1\" "
    "color=\"#FFFFFF\">Descri&ccedil;&atilde;o</font></div>",
    "</td>",
    "<td width=\"13%\">",
    "<div align=\"center\"><font face=\"Verdana, Arial, Helvetica, sans-serif\" size=\"-1\" "
    "color=\"#FFFFFF\">Fabricante</font></div>",
    "</td>",
    "</tr>"};
const std::string kCell = "<td><font face=\"Verdana, Arial, Helvetica, sans-serif\" size=\"-2\">";

void Line(const std::string& text) {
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
  for (const char* line : kHead) Line(line);
  for (long i = 1; i <= rows; ++i) {
    if (i == 1)
      for (const char* line : kTableHead) Line(line);
    const Maker& maker = random.Pick(kMakers);
    const std::string part = std::string(random.Pick(kPrefixes)) + std::to_string(100 + random.Next() % 9900) +
                             (random.Next() % 3 == 0 ? "N" : "");
    const std::string description =
        std::string(random.Pick(kKinds)) + ", " + random.Pick(kDetails) + ".";
    Line("<tr>");
    Line(kCell + std::to_string(i) + "</font></td>");
    Line(kCell + "<a href=\"" + maker.before + part + maker.after + "\">" + part + "</a></font></td>");
    Line(kCell + description + "</font></td>");
    Line(kCell + maker.name + "</font></td>");
    Line("</tr>");
  }
  if (rows == 0) {
    Line("0 itens localizados.");
  } else {
    Line("</table>");
    Line("</div>");
  }
  Line("</body>");
  Line("</html>");
  return std::fflush(stdout) == 0 ? 0 : 1;
}
