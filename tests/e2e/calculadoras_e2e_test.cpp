// The colour-code calculators through the probe: the shared table of cases,
// the third band that only types 6 and 7 count, the reset on any change and
// the places of the unit labels after the number.
#include "areas_fixture.h"
#include "velk/test/casos_cores.h"

namespace {

class Calculadoras : public areas::Areas {
 protected:
  int Esquerda(const std::string& c) { return std::stoi(app.Send({"get", c, "bounds"}).rows.at(0).at(0)); }
  int Largura(const std::string& c) { return std::stoi(app.Send({"get", c, "bounds"}).rows.at(0).at(2)); }
  void Calcula(const std::string& botao) { Clica(botao); }  // returns once the handler has run
  std::string Prefixo() {
    if (Get("Kilo", "visible") == "1") return Get("Mega", "visible") == "1" ? "Kilo+Mega" : "Kilo";
    return Get("Mega", "visible") == "1" ? "Mega" : "";
  }
};

TEST_F(Calculadoras, ResistorTable) {
  StartAndWait();
  ASSERT_EQ(Get("Cor3", "enabled"), "0");
  for (const auto& c : velk::test::kCasosResistor) {
    SCOPED_TRACE(std::to_string(c.tipo) + " " + c.cor1 + " " + c.cor2 + " " + c.cor3 + " " + c.multiplicador);
    Clica("Resistor" + std::to_string(c.tipo));
    Escolhe("Cor1", c.cor1);
    Escolhe("Cor2", c.cor2);
    if (c.tipo >= 6) Escolhe("Cor3", c.cor3);
    Escolhe("Multiplicador", c.multiplicador);
    Escolhe("Tolerancia", c.tolerancia);
    Calcula("Button1");
    EXPECT_EQ(Get("Valor", "text"), c.valor);
    EXPECT_EQ(Prefixo(), c.prefixo);
    EXPECT_EQ(Get("ValorTolerancia", "text"), c.valorTolerancia);
    ASSERT_EQ(Get("Omega", "visible"), "1");
    // The units follow the number as it has sized itself.
    int depois = Esquerda("Valor") + Largura("Valor");
    if (*c.prefixo) {
      EXPECT_EQ(Esquerda(c.prefixo), depois);
      depois += Largura(c.prefixo);
    }
    EXPECT_EQ(Esquerda("Omega"), depois);
    for (int t = 1; t <= 7; ++t)
      EXPECT_EQ(Get("Resistor" + std::to_string(t), "checked"), t == c.tipo ? "1" : "0") << t;
    EXPECT_EQ(Get("Cor3", "enabled"), c.tipo >= 6 ? "1" : "0");
  }
  EXPECT_EQ(app.Send({"get", "Omega", "font"}).rows.at(0).at(0), "Symbol");
  EXPECT_EQ(Get("Omega", "charset"), "2");
  EXPECT_EQ(Get("Omega", "text"), "W");
}

TEST_F(Calculadoras, TheThirdBandCountsOnlyForTypesSixAndSevenAndAnyChangeResets) {
  StartAndWait();
  Clica("Resistor6");
  for (const char* lista : {"Cor1", "Cor2", "Cor3"}) Escolhe(lista, "Branco");
  Escolhe("Multiplicador", "Preto");
  Calcula("Button1");
  EXPECT_EQ(Get("Valor", "text"), "999");
  // Back on type 1 the result resets, the band is disabled and no longer counts.
  Clica("Resistor1");
  EXPECT_EQ(Get("Valor", "text"), "n/a");
  EXPECT_EQ(Get("Cor3", "enabled"), "0");
  EXPECT_EQ(Get("Cor3", "text"), "Branco");
  Calcula("Button1");
  EXPECT_EQ(Get("Valor", "text"), "99");
  // Any band change: "n/a" and every unit hidden.
  for (const char* lista : {"Cor1", "Cor2", "Multiplicador", "Tolerancia"}) {
    Calcula("Button1");
    ASSERT_EQ(Get("Omega", "visible"), "1");
    Escolhe(lista, "Vermelho");
    EXPECT_EQ(Get("Valor", "text"), "n/a") << lista;
    EXPECT_EQ(Get("ValorTolerancia", "text"), "n/a") << lista;
    for (const char* u : {"Omega", "Kilo", "Mega"}) EXPECT_EQ(Get(u, "visible"), "0") << lista << " " << u;
  }
}

TEST_F(Calculadoras, CapacitorTable) {
  StartAndWait();
  // The start-up picked every list's first entry.
  EXPECT_EQ(Get("TensaoCapacitor", "text"), "Marrom");
  for (const auto& c : velk::test::kCasosCapacitor) {
    SCOPED_TRACE(std::string(c.cor1) + " " + c.cor2 + " " + c.multiplicador);
    Escolhe("CorCapacitor1", c.cor1);
    Escolhe("CorCapacitor2", c.cor2);
    Escolhe("MultiplicadorCapacitor", c.multiplicador);
    Escolhe("ToleranciaCapacitor", c.tolerancia);
    Escolhe("TensaoCapacitor", c.tensao);
    Calcula("Button2");
    EXPECT_EQ(Get("ValorCapacitancia", "text"), c.valor);
    EXPECT_EQ(Get("Capacitancia", "visible"), "1");
    EXPECT_EQ(Esquerda("Capacitancia"), Esquerda("ValorCapacitancia") + Largura("ValorCapacitancia"));
    EXPECT_EQ(Get("ValorToleranciaCapacitor", "text"), c.valorTolerancia);
    EXPECT_EQ(Get("ValorTensao", "text"), c.valorTensao);
    Escolhe("TensaoCapacitor", "Azul");
    EXPECT_EQ(Get("ValorCapacitancia", "text"), "n/a");
    EXPECT_EQ(Get("ValorTensao", "text"), "n/a");
    EXPECT_EQ(Get("Capacitancia", "visible"), "0");
  }
}

}  // namespace
