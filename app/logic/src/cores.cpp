/*
 * Turns band-list indexes into resistor and capacitor values. Each calculation checks every index
 * against the size of its list, then writes the significant digits as text (the first band's index
 * plus one, since its list starts at "Marrom"). LeAlgarismos reads those digits back as one
 * integer, the multiplier scales it, and FormatOptionalDecimals writes the result. The tolerance
 * texts come from tables kept in the same order as the band lists.
 */
#include "velk/app/cores.h"

#include <stdexcept>

#include "velk/number_text.h"

namespace velk::app {

namespace {

void ConfereIndice(int indice, int quantos, const char* lista) {
  if (indice < 0 || indice >= quantos) throw std::out_of_range(std::string("cor fora da lista ") + lista);
}

// Same order as kToleranciaResistor: Prata 10%, Ouro 5%, Marrom 1%, Vermelho 2%, Verde 0,5%, Sem
// cor 20%.
const char* const kToleranciasResistor[] = {"10%", "5%", "1%", "2%", "0,5%", "20%"};
// Same order as kToleranciaCapacitor: Prata 10%, Preto 20%, Branco 10%, Cor do corpo 20%.
const char* const kToleranciasCapacitor[] = {"10%", "20%", "10%", "20%"};

}  // namespace

std::int64_t LeAlgarismos(std::string_view texto) {
  // At most 18 digits keeps n below 10^18, inside std::int64_t.
  if (texto.empty() || texto.size() > 18) throw std::invalid_argument("algarismos inválidos");
  std::int64_t n = 0;
  for (char c : texto) {
    if (c < '0' || c > '9') throw std::invalid_argument("algarismos inválidos");
    n = n * 10 + (c - '0');
  }
  return n;
}

double PotenciaDeDez(int expoente) {
  if (expoente < 0 || expoente > 18) throw std::out_of_range("expoente fora da faixa");
  double m = 1;
  for (int i = 0; i < expoente; ++i) m *= 10;
  return m;
}

ResultadoResistor CalculaResistor(int cor1, int cor2, int cor3, int multiplicador, int tolerancia, char decimal) {
  ConfereIndice(cor1, 9, "Cor1");
  ConfereIndice(cor2, 10, "Cor2");
  if (cor3 >= 0) ConfereIndice(cor3, 10, "Cor3");
  ConfereIndice(multiplicador, 12, "Multiplicador");
  ConfereIndice(tolerancia, 6, "Tolerancia");

  std::string algarismos = std::to_string(cor1 + 1) + std::to_string(cor2);
  if (cor3 >= 0) algarismos += std::to_string(cor3);
  const double n = static_cast<double>(LeAlgarismos(algarismos));
  // Indexes 0 and 1 are Prata (0.01) and Ouro (0.1); from 2 on, the power is the index minus 2.
  // For bands Marrom, Preto and a Vermelho multiplier (index 4), the value is 10 * 100 = 1000 and
  // is shown as 1 in kilo-ohms.
  const double m = multiplicador == 0 ? 0.01 : multiplicador == 1 ? 0.1 : PotenciaDeDez(multiplicador - 2);
  const double v = n * m;

  ResultadoResistor r;
  r.tolerancia = kToleranciasResistor[tolerancia];
  // Below one ohm two decimals are kept, since the smallest multiplier is 0.01; otherwise three.
  if (v < 1) {
    r.valor = FormatOptionalDecimals(v, 2, decimal);
    r.prefixo = Prefixo::Nenhum;
  } else if (v < 1000) {
    r.valor = FormatOptionalDecimals(v, 3, decimal);
    r.prefixo = Prefixo::Nenhum;
  } else if (v < 1000000) {
    r.valor = FormatOptionalDecimals(v * 0.001, 3, decimal);
    r.prefixo = Prefixo::Kilo;
  } else {
    r.valor = FormatOptionalDecimals(v * 0.000001, 3, decimal);
    r.prefixo = Prefixo::Mega;
  }
  return r;
}

ResultadoCapacitor CalculaCapacitor(int cor1, int cor2, int multiplicador, int tolerancia, int tensao,
                                    char decimal) {
  ConfereIndice(cor1, 9, "CorCapacitor1");
  ConfereIndice(cor2, 10, "CorCapacitor2");
  ConfereIndice(multiplicador, 10, "MultiplicadorCapacitor");
  ConfereIndice(tolerancia, 4, "ToleranciaCapacitor");
  ConfereIndice(tensao, 9, "TensaoCapacitor");

  const double n = static_cast<double>(LeAlgarismos(std::to_string(cor1 + 1) + std::to_string(cor2)));
  // Picofarads: Marrom, Preto and multiplier 3 give 10 * 1000 = 10000 pF, written below as 10 nF.
  const double picofarads = n * PotenciaDeDez(multiplicador);
  ResultadoCapacitor r;
  r.valor = FormatOptionalDecimals(picofarads * 0.001, 7, decimal);
  r.tolerancia = kToleranciasCapacitor[tolerancia];
  // Index 0 ("Marrom") is 100 V, index 8 is 900 V.
  r.tensao = FormatOptionalDecimals((tensao + 1) * 100, 0, decimal) + "V";
  return r;
}

}  // namespace velk::app
