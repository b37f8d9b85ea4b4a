#pragma once
// The colour codes of resistors and polyester capacitors: the band lists'
// indexes in, the texts of the results out. No window: the tab shows what
// these return.
#include <cstdint>
#include <string>
#include <string_view>

namespace velk::app {

// The items of the band lists, in order; the indexes below count in them.
inline constexpr const char* kAlgarismo1[] = {"Marrom", "Vermelho", "Laranja", "Amarelo", "Verde",
                                              "Azul",   "Violeta",  "Cinza",   "Branco"};
inline constexpr const char* kAlgarismo[] = {"Preto", "Marrom",  "Vermelho", "Laranja", "Amarelo",
                                             "Verde", "Azul",    "Violeta",  "Cinza",   "Branco"};
inline constexpr const char* kMultiplicadorResistor[] = {"Prata",   "Ouro",    "Preto",   "Marrom",
                                                         "Vermelho", "Laranja", "Amarelo", "Verde",
                                                         "Azul",    "Violeta", "Cinza",   "Branco"};
inline constexpr const char* kToleranciaResistor[] = {"Prata", "Ouro", "Marrom", "Vermelho", "Verde", "Sem cor"};
inline constexpr const char* kToleranciaCapacitor[] = {"Prata", "Preto", "Branco", "Cor do corpo"};
// The capacitor's multiplier is kAlgarismo (power = index); its voltage
// band is kAlgarismo1 (100 V per step).

// The digits of the significant bands, read as one integer ("10" -> 10).
// Digits only, at most 18 of them; anything else throws std::invalid_argument.
std::int64_t LeAlgarismos(std::string_view texto);

// 10 to the power `expoente` (0 to 18), by repeated multiplication by 10.
double PotenciaDeDez(int expoente);

// The unit label that stands between the number and the ohm sign.
enum class Prefixo { Nenhum, Kilo, Mega };

struct ResultadoResistor {
  std::string valor;       // the number, in ohms, kilo-ohms or mega-ohms
  Prefixo prefixo;
  std::string tolerancia;  // "5%"
};

// Band indexes as the lists hold them: `cor1` 0 = "Marrom" (digit 1),
// `cor2` and `cor3` 0 = "Preto" (digit 0); `cor3` < 0 when the type has no
// third digit band; `multiplicador` 0 = "Prata" (0.01), 1 = "Ouro" (0.1),
// 2 = "Preto" (1) ... 11 = "Branco" (10^9); `tolerancia` 0 = "Prata" ...
// 5 = "Sem cor". `decimal` is the user's decimal separator. An index outside
// its list throws std::out_of_range.
ResultadoResistor CalculaResistor(int cor1, int cor2, int cor3, int multiplicador, int tolerancia, char decimal);

struct ResultadoCapacitor {
  std::string valor;       // nanofarads
  std::string tolerancia;  // "10%"
  std::string tensao;      // "100V"
};

// `cor1` 0 = "Marrom" (1), `cor2` 0 = "Preto" (0), `multiplicador` the power
// of ten (0 to 9), `tolerancia` 0 = "Prata" ... 3 = "Cor do corpo", `tensao`
// 0 = "Marrom" (100 V) ... 8 = "Branco" (900 V).
ResultadoCapacitor CalculaCapacitor(int cor1, int cor2, int multiplicador, int tolerancia, int tensao,
                                    char decimal);

}  // namespace velk::app
