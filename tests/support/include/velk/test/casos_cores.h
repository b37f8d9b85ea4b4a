#pragma once
// The colour-code cases that both the library's own test and the tab's test
// through the probe run: bands by the names the lists show, the type of
// resistor, and what the tab must show.
namespace velk::test {

struct CasoResistor {
  int tipo;  // 1 to 7: Resistor1 ... Resistor7
  const char* cor1;
  const char* cor2;
  const char* cor3;  // counts only for types 6 and 7
  const char* multiplicador;
  const char* tolerancia;
  const char* valor;
  const char* prefixo;  // "", "Kilo" or "Mega"
  const char* valorTolerancia;
};

inline constexpr CasoResistor kCasosResistor[] = {
    {1, "Marrom", "Preto", "Preto", "Vermelho", "Ouro", "1", "Kilo", "5%"},
    {1, "Marrom", "Preto", "Preto", "Prata", "Prata", "0,1", "", "10%"},
    {1, "Marrom", "Preto", "Preto", "Ouro", "Marrom", "1", "", "1%"},
    {1, "Branco", "Branco", "Preto", "Ouro", "Verde", "9,9", "", "0,5%"},
    {6, "Marrom", "Preto", "Preto", "Preto", "Vermelho", "100", "", "2%"},
    {6, "Marrom", "Preto", "Preto", "Marrom", "Sem cor", "1", "Kilo", "20%"},
    {7, "Marrom", "Preto", "Preto", "Vermelho", "Ouro", "10", "Kilo", "5%"},
    {2, "Marrom", "Preto", "Preto", "Amarelo", "Ouro", "100", "Kilo", "5%"},
    {3, "Marrom", "Preto", "Preto", "Verde", "Ouro", "1", "Mega", "5%"},
    {6, "Branco", "Branco", "Branco", "Preto", "Ouro", "999", "", "5%"},
    {7, "Amarelo", "Violeta", "Marrom", "Marrom", "Ouro", "4,71", "Kilo", "5%"},
    {5, "Amarelo", "Violeta", "Branco", "Vermelho", "Ouro", "4,7", "Kilo", "5%"},
    {4, "Branco", "Branco", "Preto", "Branco", "Ouro", "99000", "Mega", "5%"},
    {6, "Marrom", "Preto", "Marrom", "Prata", "Ouro", "1,01", "", "5%"},
    {7, "Branco", "Branco", "Branco", "Ouro", "Ouro", "99,9", "", "5%"},
};

struct CasoCapacitor {
  const char* cor1;
  const char* cor2;
  const char* multiplicador;
  const char* tolerancia;
  const char* tensao;
  const char* valor;  // nanofarads
  const char* valorTolerancia;
  const char* valorTensao;
};

inline constexpr CasoCapacitor kCasosCapacitor[] = {
    {"Marrom", "Preto", "Amarelo", "Prata", "Marrom", "100", "10%", "100V"},
    {"Marrom", "Preto", "Preto", "Preto", "Vermelho", "0,01", "20%", "200V"},
    {"Amarelo", "Violeta", "Laranja", "Branco", "Branco", "47", "10%", "900V"},
    {"Branco", "Branco", "Branco", "Cor do corpo", "Violeta", "99000000", "20%", "700V"},
    {"Vermelho", "Vermelho", "Vermelho", "Prata", "Amarelo", "2,2", "10%", "400V"},
};

}  // namespace velk::test
