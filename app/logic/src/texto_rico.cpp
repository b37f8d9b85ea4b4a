#include "velk/app/texto_rico.h"

namespace velk::app {

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }
bool Letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::size_t ProfundidadeDeGrupos(std::string_view rtf) {
  std::size_t profundidade = 0, maxima = 0;
  std::size_t i = 0;
  const std::size_t n = rtf.size();
  while (i < n) {
    const char c = rtf[i];
    if (c == '{') {
      if (++profundidade > maxima) maxima = profundidade;
      ++i;
    } else if (c == '}') {
      if (profundidade > 0) --profundidade;
      ++i;
    } else if (c != '\\') {
      ++i;
    } else if (i + 1 < n && Letra(rtf[i + 1])) {
      // A control word: letters, an optional signed number, one optional
      // blank that belongs to it.
      std::size_t fim = i + 1;
      while (fim < n && Letra(rtf[fim])) ++fim;
      const std::string_view palavra = rtf.substr(i + 1, fim - i - 1);
      const bool negativo = fim < n && rtf[fim] == '-';
      if (negativo) ++fim;
      unsigned long long numero = 0;
      bool temNumero = false;
      while (fim < n && Digito(rtf[fim])) {
        // Stops growing past the file's size: a longer length only means
        // "to the end".
        if (numero <= n) numero = numero * 10 + static_cast<unsigned long long>(rtf[fim] - '0');
        temNumero = true;
        ++fim;
      }
      if (fim < n && rtf[fim] == ' ') ++fim;
      if (palavra == "bin" && temNumero && !negativo) fim = numero >= n - fim ? n : fim + static_cast<std::size_t>(numero);
      i = fim;
    } else {
      // A control symbol: the backslash and the one character after it.
      i += 2;
    }
  }
  return maxima;
}

bool ProfundidadeAceitavel(std::string_view rtf) { return ProfundidadeDeGrupos(rtf) <= kProfundidadeMaximaDeGrupos; }

namespace {

std::string Aninhamento() {
  return "seus grupos de formatação estão aninhados em mais de " + std::to_string(kProfundidadeMaximaDeGrupos) +
         " níveis, o que não ocorre num documento RTF em bom estado.";
}

}  // namespace

std::string MensagemDeGruposDemais(const std::string& arquivo) {
  return "O arquivo \"" + arquivo + "\" não foi carregado: " + Aninhamento() + " Substitua-o por uma cópia íntegra.";
}

std::string MensagemDeGruposDemaisAoColar() {
  return "O texto da área de transferência não foi colado: " + Aninhamento() +
         " Copie-o de novo de um documento íntegro.";
}

}  // namespace velk::app
