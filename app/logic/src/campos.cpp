#include "velk/app/campos.h"

#include "velk/app/sql_texto.h"

namespace velk::app {

namespace {

bool Digito(char c) { return c >= '0' && c <= '9'; }
bool Letra(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool TeclaAceita(FiltroDeTecla filtro, char tecla, std::string_view texto) {
  if (tecla == kBackspace) return true;
  switch (filtro) {
    case FiltroDeTecla::Letras: return Letra(tecla);
    case FiltroDeTecla::Digitos: return Digito(tecla);
    case FiltroDeTecla::Ordem: return Digito(tecla) || Letra(tecla) || tecla == '.';
    case FiltroDeTecla::Dinheiro: return Digito(tecla) || (tecla == ',' && texto.find(',') == std::string_view::npos);
    case FiltroDeTecla::Pesquisa: return Digito(tecla) || tecla == ',';
  }
  return false;
}

Verificacao VerificaDinheiro(std::string_view texto, NumberSeparators separadores) {
  const std::string zero = FormatDecimal(0, 2, separadores);
  const std::string limpo = SemBrancos(texto);
  if (limpo.empty()) return {zero, true};
  size_t caracteres = 0;
  for (char c : texto)
    if (!separadores.thousands || c != separadores.thousands) ++caracteres;
  if (caracteres >= 11) return {zero, false};
  const DecimalReading valor = ReadDecimal(limpo, separadores);
  if (!valor.complete) return {zero, false};
  return {FormatDecimal(valor.value, 2, separadores), true};
}

Verificacao VerificaQuantidade(std::string_view texto) {
  const std::string limpo = SemBrancos(texto);
  if (limpo.empty()) return {"0", true};
  if (limpo.size() > 6) return {"0", false};
  long valor = 0;
  for (char c : limpo) {
    if (!Digito(c)) return {"0", false};
    valor = valor * 10 + (c - '0');
  }
  return {std::to_string(valor), true};
}

}  // namespace velk::app
