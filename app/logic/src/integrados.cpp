/*
 * Builds the result page of an integrated-circuit search. Records come one at a time from a
 * callback, and those whose identification contains the trimmed search text become table rows.
 * Each row holds the item number, a link built from its maker's address templates, the description
 * and the maker. Lines go to a sink callback; two wrappers collect them into a vector or into one
 * text with CRLF line ends. Templates are fetched once per maker and cached for the page, and
 * addresses with an unaccepted scheme are reported through an optional callback.
 */
#include "velk/app/integrados.h"

#include <map>

#include "velk/app/folha_os.h"
#include "velk/cp1252.h"
#include "velk/text_case.h"

namespace velk::app {

namespace {

constexpr char kCelula[] = "<td><font face=\"Verdana, Arial, Helvetica, sans-serif\" size=\"-2\">";
constexpr char kFimDaCelula[] = "</font></td>";
// The opening's length without its terminating null, used to cut the reused cell string back to
// just the opening.
constexpr std::size_t kTamanhoDaCelula = sizeof(kCelula) - 1;

// The page start, written whether or not any record matches.
const char* const kInicio[] = {
    "<html>",
    "<head>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
    "",
    "</head>",
    "<body bgcolor=\"#FFFFFF\">",
    "Sua pesquisa retornou o seguinte resultado:",
    "<p>",
};

// The table's head, before the first hit.
const char* const kCabecalho[] = {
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
    "</tr>",
};

// Every byte at or below space counts as blank, control characters included; the unsigned cast
// keeps bytes above 127 from counting as blank.
bool Branco(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

// Blank-only or empty input gives an empty string, which PesquisaDeIntegrados treats as matching
// nothing.
std::string TextoDaPesquisa(std::string_view texto) {
  while (!texto.empty() && Branco(texto.front())) texto.remove_prefix(1);
  while (!texto.empty() && Branco(texto.back())) texto.remove_suffix(1);
  return std::string(texto);
}

// Converts CP1252 to UTF-8, then percent-encodes every byte outside letters, digits and "-._~".
// Example: a space becomes "%20", and CP1252 "é" becomes its two UTF-8 bytes "%C3%A9".
std::string CodificaNoEndereco(std::string_view texto) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string codificado;
  for (const char c : velk::Cp1252ToUtf8(texto)) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
        b == '_' || b == '~') {
      codificado += c;
    } else {
      codificado += '%';
      codificado += kHex[b >> 4];
      codificado += kHex[b & 0xF];
    }
  }
  return codificado;
}

// Only the identification is encoded; the maker's templates go in as they are.
std::string EnderecoDoLink(const ModelosDeLink& modelos, std::string_view identificacao) {
  return modelos.antes + CodificaNoEndereco(identificacao) + modelos.depois;
}

// Calls achado until it returns false. The table head is written only on the first hit, so a page
// with no hits shows just the message.
void PaginaDeIntegrados(const ProximoIntegrado& achado, const LeModelos& modelos, const RecebeLinha& linha,
                        const RecebeLinkSemEndereco& semEndereco) {
  for (const char* l : kInicio) linha(l);
  // A cache keyed by maker, so modelos runs once per distinct maker on a page.
  std::map<std::string, ModelosDeLink> lidos;
  long long itens = 0;
  Integrado r;
  // Each cell's line is built in one string, the same for every cell.
  std::string celulaTexto = kCelula;
  while (achado(r)) {
    if (++itens == 1)
      for (const char* l : kCabecalho) linha(l);
    auto modelo = lidos.find(r.fabricante);
    if (modelo == lidos.end()) modelo = lidos.emplace(r.fabricante, modelos(r.fabricante)).first;
    const std::string endereco = EnderecoDoLink(modelo->second, r.identificacao);
    // Reported for each hit whose address fails EnderecoAbrivel, so the same maker can be reported
    // more than once.
    if (semEndereco && !EnderecoAbrivel(endereco)) semEndereco(endereco, r.fabricante);
    const auto celula = [&](const auto& conteudo) {
      // The cell's opening stays from the cell before (what follows it is
      // only ever appended): only the rest is written again.
      celulaTexto.erase(kTamanhoDaCelula);
      conteudo(celulaTexto);
      celulaTexto += kFimDaCelula;
      linha(celulaTexto);
    };
    linha("<tr>");
    // Item numbers count hits from 1, not records read.
    celula([&](std::string& l) { l += std::to_string(itens); });
    celula([&](std::string& l) {
      l += "<a href=\"";
      // The address is escaped as well, because it sits inside a double-quoted attribute.
      AcrescentaTextoHTML(l, endereco);
      l += "\">";
      AcrescentaTextoHTML(l, r.identificacao);
      l += "</a>";
    });
    celula([&](std::string& l) { AcrescentaTextoHTML(l, r.descricao); });
    celula([&](std::string& l) { AcrescentaTextoHTML(l, r.fabricante); });
    linha("</tr>");
  }
  if (itens == 0) {
    linha("0 itens localizados.");
  } else {
    linha("</table>");
    linha("</div>");
  }
  linha("</body>");
  linha("</html>");
}

namespace {

// The search's page handed to `linha`: every record is read to the end of
// the table, the hits laid out by PaginaDeIntegrados.
void PesquisaDeIntegrados(std::string_view pesquisa, const ProximoIntegrado& proximo, const LeModelos& modelos,
                          const RecebeLinha& linha, const RecebeLinkSemEndereco& semEndereco,
                          const CompletaIntegrado& completa) {
  // The search text is trimmed once, before any record is read.
  const std::string texto = TextoDaPesquisa(pesquisa);
  // The whole table is read even when nothing can match: the table is left
  // after its last record either way.
  const auto achado = [&](Integrado& r) {
    while (proximo(r))
      if (!texto.empty() && r.identificacao.find(texto) != std::string::npos) {
        if (completa) completa(r);
        return true;
      }
    return false;
  };
  PaginaDeIntegrados(achado, modelos, linha, semEndereco);
}

}  // namespace

// Each line the page emits becomes one string of the vector.
std::vector<std::string> LinhasDaPesquisaDeIntegrados(std::string_view pesquisa, const ProximoIntegrado& proximo,
                                                      const LeModelos& modelos,
                                                      const RecebeLinkSemEndereco& semEndereco,
                                                      const CompletaIntegrado& completa) {
  std::vector<std::string> l;
  PesquisaDeIntegrados(
      pesquisa, proximo, modelos, [&](std::string_view linha) { l.emplace_back(linha); }, semEndereco, completa);
  return l;
}

// Replaces the text's contents. Every line, the last included, ends in CRLF, and the return value
// is the number of lines.
std::size_t TextoDaPesquisaDeIntegrados(std::string_view pesquisa, const ProximoIntegrado& proximo,
                                        const LeModelos& modelos, std::string& texto,
                                        const RecebeLinkSemEndereco& semEndereco,
                                        const CompletaIntegrado& completa) {
  texto.clear();
  std::size_t linhas = 0;
  PesquisaDeIntegrados(
      pesquisa, proximo, modelos,
      [&](std::string_view linha) {
        texto.append(linha);
        texto += '\r';  // a character at a time: no copy call for two bytes
        texto += '\n';
        ++linhas;
      },
      semEndereco, completa);
  return linhas;
}

bool EnderecoAbrivel(std::string_view endereco) {
  const std::size_t dois_pontos = endereco.find(':');
  if (dois_pontos == std::string_view::npos) return false;
  const std::string esquema = velk::LowerAscii(endereco.substr(0, dois_pontos));
  for (const char* aceito : {"http", "https", "ftp", "mailto", "file"})
    if (esquema == aceito) return true;
  return false;
}

}  // namespace velk::app
