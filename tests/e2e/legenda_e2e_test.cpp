// The legend window through the probe: the built-in legend when
// "legenda.rtf" is missing (against the golden text), the file's own rich
// text when it is there, a file that can't be read, and files nested too
// deep for the control, refused for the built-in legend.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "areas_fixture.h"
#include "auxiliar.h"
#include "velk/test/files.h"

namespace {

using namespace startup;

std::string Golden() { return velk::test::Golden(velk::probe::WindowsPath(VELK_GOLDEN_DIR "/legenda_embutida.txt")); }

class Legenda : public areas::Areas {
 protected:
  std::string Arquivo() const { return folder_ + "\\legenda.rtf"; }
  void Abre() { ASSERT_TRUE(app.Send({"menuclick", "&Opções|&Legenda"})); }
  void EsperaDialogo() {
    ASSERT_TRUE(app.WaitUntil([&] { return Get("CaixaLegenda", "visible") == "1"; }));
  }
  void Fecha() {
    Clica("OKButton");
    ASSERT_TRUE(app.WaitUntil([&] { return !app.Send({"get", "CaixaLegenda", "visible"}); }));
  }
};

TEST_F(Legenda, WithoutTheFileTheMessageThenTheBuiltInLegendEachTime) {
  StartAndWait();
  for (int vez = 1; vez <= 2; ++vez) {
    Abre();
    Row caixa = EsperaCaixa();
    ASSERT_EQ(caixa.size(), 4u);
    EXPECT_EQ(caixa[0], kTitle);
    EXPECT_EQ(caixa[1], "information");
    EXPECT_EQ(caixa[2], "O arquivo Legenda.rtf não foi localizado, carregando o arquivo auxiliar.");
    Responde("ok");
    EsperaDialogo();
    EXPECT_EQ(Get("CaixaLegenda", "caption"), "Legenda");
    EXPECT_EQ(Get("ExibeLegenda", "readonly"), "1");
    // Activation settles after the window shows.
    EXPECT_TRUE(app.WaitUntil([&] { return Get("OKButton", "focused") == "1"; }));
    EXPECT_EQ(Get("ExibeLegenda", "plaintext"), Golden());
    Fecha();
    EXPECT_EQ(Caixas(), std::to_string(vez));
  }
}

TEST_F(Legenda, TheFileIsShownAsRichTextWithoutAMessage) {
  std::ofstream(Arquivo(), std::ios::binary) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 TESTE-\\b LEGENDA\\b0\\par}";
  StartAndWait();
  Abre();
  EsperaDialogo();
  EXPECT_EQ(Trim(Get("ExibeLegenda", "plaintext")), "TESTE-LEGENDA");
  const Rows negrito = app.Send({"get", "ExibeLegenda", "char:6:7"}).rows;
  ASSERT_EQ(negrito.size(), 1u);
  EXPECT_EQ(negrito[0][2], "1");  // bold: read as rich text, not as plain
  EXPECT_EQ(Caixas(), "0");
  Fecha();
}

// The legend shipped in the program folder loads as rich text and explains
// every symbol and abbreviation the built-in legend does.
TEST_F(Legenda, TheShippedFileHoldsEveryEntryOfTheBuiltInLegend) {
  const std::string enviado = velk::test::Golden(velk::probe::WindowsPath(VELK_SHIP_DIR "/legenda.rtf"));
  std::ofstream(Arquivo(), std::ios::binary) << enviado;
  StartAndWait();
  Abre();
  EsperaDialogo();
  EXPECT_EQ(Caixas(), "0");
  const std::string mostrado = velk::LowerAscii(Get("ExibeLegenda", "plaintext"));
  EXPECT_EQ(mostrado.find("\\rtf"), std::string::npos) << "shown as plain text";
  std::istringstream embutida(Golden());
  int partes = 0;
  for (std::string linha; std::getline(embutida, linha);) {
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    // "X = Y", "X<tab>Y", a heading or a continuation: each part is shown.
    for (size_t inicio = 0; inicio < linha.size();) {
      size_t fim = std::min(linha.find(" = ", inicio), linha.find('\t', inicio));
      std::string parte = Trim(linha.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio));
      if (!parte.empty()) {
        ++partes;
        EXPECT_NE(mostrado.find(velk::LowerAscii(parte)), std::string::npos) << "missing: " << parte;
      }
      inicio = fim == std::string::npos ? linha.size() : fim + (linha[fim] == '\t' ? 1 : 3);
    }
  }
  EXPECT_GT(partes, 80);
  Fecha();
}

TEST_F(Legenda, AFileThatCantBeReadGivesOneErrorNamingItAndNoDialog) {
  std::ofstream(Arquivo(), std::ios::binary) << "{\\rtf1 TESTE-LEGENDA\\par}";
  StartAndWait();
  auxiliar::ArquivoSeguro seguro(Arquivo());
  ASSERT_TRUE(seguro.Seguro());
  Abre();
  RespondeCaixa("error", Arquivo(), "ok");
  ASSERT_TRUE(app.Settle());
  EXPECT_FALSE(app.Send({"get", "CaixaLegenda", "visible"}));
  EXPECT_EQ(Caixas(), "1");
}

TEST_F(Legenda, AFileNestedTooDeepIsRefusedByNameForTheBuiltInLegend) {
  // Nested 32 deep, as deep as the control reads: shown as the file's text.
  std::ofstream(Arquivo(), std::ios::binary) << "{\\rtf1" << std::string(31, '{') << "PROFUNDO" << std::string(32, '}');
  StartAndWait();
  Abre();
  EsperaDialogo();
  EXPECT_EQ(Trim(Get("ExibeLegenda", "plaintext")), "PROFUNDO");
  EXPECT_EQ(Caixas(), "0");
  Fecha();

  // One group deeper, 20,000 nested groups, 200,000 left open: the system's
  // rich edit would fault reading any of them.
  std::string abertos = "{\\rtf1 ";
  for (int i = 0; i < 200000; ++i) abertos += "{\\b ";
  const std::string hostis[] = {"{\\rtf1" + std::string(32, '{') + "x" + std::string(33, '}'),
                                "{\\rtf1" + std::string(20000, '{') + "x" + std::string(20001, '}'), abertos + "x"};
  for (const std::string& hostil : hostis) {
    std::ofstream(Arquivo(), std::ios::binary) << hostil;
    Abre();
    const Row caixa = RespondeCaixa("warning", "\"" + Arquivo() + "\"", "ok");
    EXPECT_NE(caixa.at(2).find("legenda auxiliar"), std::string::npos) << caixa.at(2);
    EsperaDialogo();
    EXPECT_EQ(Get("ExibeLegenda", "plaintext"), Golden());
    Fecha();
  }
  EXPECT_EQ(Caixas(), "3");
  EXPECT_EQ(Get("PageControl1", "visible"), "1");  // the program still answers
}

}  // namespace
