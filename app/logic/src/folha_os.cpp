/*
 * Renders a service order as the lines of an HTML page. The first table lists the components with
 * quantity, unit price and line total. A second table shows the labour and the grand total. Prices
 * and labour are read with ReadDecimal under the given separators, quantities with
 * QuantidadeInteira, and typed text is escaped before it enters a cell. With no components the
 * page holds only its head and an empty body.
 */
#include "velk/app/folha_os.h"

#include <algorithm>
#include <cmath>

namespace velk::app {

namespace {

constexpr char kFonteTitulo[] = "Verdana, Arial, Helvetica, sans-serif";
constexpr char kFonteMono[] = "Courier New, Courier, mono";

// The right-aligned monospace body used for the three numeric columns.
std::string Celula(const std::string& texto) {
  return std::string("<div align=\"right\"><font size=\"-1\" face=\"") + kFonteMono + "\">" + texto +
         "</font></div>";
}

// Gives the fallback when a parallel list is shorter than the component list. The returned
// reference may be the fallback itself, so that argument must outlive its use.
const std::string& Linha(const std::vector<std::string>& lista, std::size_t i, const std::string& falta) {
  return i < lista.size() ? lista[i] : falta;
}

}  // namespace

std::string TextoHTML(std::string_view texto) {
  std::string out;
  AcrescentaTextoHTML(out, texto);
  return out;
}

// Escapes the four characters that would break element text or a double-quoted attribute value.
// The reserve is only a lower bound, since each escape grows the text further.
void AcrescentaTextoHTML(std::string& out, std::string_view texto) {
  // Most texts have nothing to escape: one copy then.
  const auto especial = [](char c) { return c == '<' || c == '>' || c == '&' || c == '"'; };
  if (std::none_of(texto.begin(), texto.end(), especial)) {
    out.append(texto);
    return;
  }
  out.reserve(out.size() + texto.size());
  for (char c : texto) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

// Skips leading bytes at or below space, then reads up to 18 decimal digits and stops at the first
// other character. It has no sign: "-3" gives 0, "12abc" gives 12, and empty text gives 0.
long long QuantidadeInteira(std::string_view texto) {
  std::size_t i = 0;
  while (i < texto.size() && static_cast<unsigned char>(texto[i]) <= ' ') ++i;
  long long n = 0;
  // Eighteen digits stay inside a long long; more are not a quantity.
  for (int digitos = 0; i < texto.size() && texto[i] >= '0' && texto[i] <= '9' && digitos < 18; ++i, ++digitos)
    n = n * 10 + (texto[i] - '0');
  return n;
}

// The last element is an empty string, after the closing html tag.
std::vector<std::string> LinhasDaFolhaOS(const OrdemDeServico& ordem, NumberSeparators separadores) {
  auto formata = [&](double valor) { return FormatDecimal(valor, 2, separadores); };
  std::vector<std::string> l = {"<html>", "<head>",
                                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
                                "</head>", "<body bgcolor=\"#FFFFFF\">"};
  if (!ordem.componentes.empty()) {
    l.insert(l.end(), {"<div align=\"center\">", "<table width=\"100%\" border=\"1\">", "<tr bgcolor=\"#000000\">"});
    // Each pair is a column width and that column's white header text.
    const std::string titulos[5][2] = {
        {"6%", std::string("<font size=\"-1\" color=\"#FFFFFF\" face=\"") + kFonteTitulo + "\">Item</font>"},
        {"49%", std::string("<font color=\"#FFFFFF\" face=\"") + kFonteTitulo + "\" size=\"-1\">Componente</font>"},
        {"15%", std::string("<font face=\"") + kFonteTitulo + "\" size=\"-1\" color=\"#FFFFFF\">Quantidade</font>"},
        {"15%", std::string("<font color=\"#FFFFFF\" face=\"") + kFonteTitulo + "\" size=\"-1\">Valor</font>"},
        {"15%", std::string("<font face=\"") + kFonteTitulo + "\" size=\"-1\" color=\"#FFFFFF\">Total</font>"},
    };
    for (const auto& t : titulos) {
      l.push_back("<td width=\"" + t[0] + "\">");
      l.push_back("<div align=\"center\">" + t[1] + "</div>");
      l.push_back("</td>");
    }
    l.push_back("</tr>");

    // Held as doubles: the sums of a sheet stay far inside their 15 digits.
    double total = 0;
    const std::string zero = "0";
    // A missing price shows as zero written in the sheet's own separators, the same notation the
    // other prices use.
    const std::string zeroReais = FormatDecimal(0, 2, separadores);
    for (std::size_t i = 0; i < ordem.componentes.size(); ++i) {
      const std::string& quantidade = Linha(ordem.quantidades, i, zero);
      const std::string& preco = Linha(ordem.precos, i, zeroReais);
      // Example: price "2,50" read with ',' as the decimal separator and quantity "4" give a line
      // of 10, shown as formata(10).
      const double linha = ReadDecimal(preco, separadores).value * static_cast<double>(QuantidadeInteira(quantidade));
      total += linha;
      l.push_back("<tr>");
      l.push_back(std::string("<td width=\"6%\"><div align=\"right\"><font size=\"-1\" face=\"") + kFonteMono + "\">" +
                  std::to_string(i + 1) + "</font></td>");
      l.push_back(std::string("<td width=\"49%\"><font face=\"") + kFonteMono + "\" size=\"-1\">" +
                  TextoHTML(ordem.componentes[i]) + "</font></td>");
      // Quantity and price appear as typed (escaped); only the line total is reformatted.
      for (const std::string& texto : {TextoHTML(quantidade), TextoHTML(preco), formata(linha)}) {
        l.push_back("<td width=\"15%\">");
        l.push_back(Celula(texto));
        l.push_back("</td>");
      }
      l.push_back("</tr>");
    }

    // Labour is added after all lines, so the grand total is the sum of the line totals plus
    // labour.
    const double maoDeObra = ReadDecimal(ordem.maoDeObra, separadores).value;
    total += maoDeObra;
    l.insert(l.end(), {"</table>", "<p align=\"left\">&nbsp;</p>", "<table width=\"100%\" border=\"0\">"});
    l.insert(l.end(),
             {"<tr>", "<td colspan=\"3\" rowspan=\"3\" width=\"70%\">&nbsp;</td>",
              std::string("<td width=\"15%\" bgcolor=\"#000000\"><font face=\"") + kFonteTitulo +
                  "\" size=\"-1\" color=\"#FFFFFF\">M&atilde;o de Obra</font></td>",
              "<td width=\"15%\">",
              std::string("<div align=\"right\"><font face=\"") + kFonteMono + "\" size=\"-1\">" + formata(maoDeObra) +
                  "</font></div>",
              "</td>", "</tr>"});
    // A spacer row that keeps the right-hand columns aligned between labour and total.
    l.insert(l.end(), {"<tr>", "<td width=\"15%\">&nbsp;</td>", "<td width=\"15%\">", "<div align=\"right\"></div>",
                       "</td>", "</tr>"});
    // "Valor" and "Total" are separate elements, so they land on separate lines of the page; the
    // browser shows that break as a space.
    l.insert(l.end(),
             {"<tr>",
              std::string("<td width=\"15%\" bgcolor=\"#000000\"><font face=\"") + kFonteTitulo +
                  "\" size=\"-1\" color=\"#FFFFFF\">Valor",
              "Total</font></td>", "<td width=\"15%\">",
              std::string("<div align=\"right\"><font face=\"") + kFonteMono +
                  "\" size=\"-1\" color=\"#FF0000\"><b>" + formata(total) + "</b></font></div>",
              "</td>", "</tr>", "</table>", "<p>&nbsp;</p>", "</div>"});
  }
  l.insert(l.end(), {"</body>", "</html>", ""});
  return l;
}

}  // namespace velk::app
