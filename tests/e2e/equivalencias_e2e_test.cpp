// The equivalence searches and quick searches of the semiconductor tabs,
// driven through the probe: the exact SQL texts the program builds (read
// from the trace), what the result grids then hold, the message when no
// criterion applies, and the quick search by identification.
#include "areas_fixture.h"

namespace {

using namespace startup;

const char kNenhumCriterio[] = "Pelo menos um tipo de pesquisa deve estar selecionado.";

// Adds nothing to areas::Areas. It exists so these tests share its probe helpers (Sql, Clica,
// Escolhe, Coluna and others) under their own fixture name.
class Equivalencias : public areas::Areas {};
using areas::Contem;
using velk::LowerAscii;

TEST_F(Equivalencias, TransistorTextsFollowTheTickedCriteriaAndTheirPercentages) {
  // The table edits below are written before StartAndWait, so the program reads the changed values
  // when it starts.
  Tabelas tabelas(Dados());
  // Record 0, the reference part at start: two of the four voltages given.
  const struct {
    int registro;
    const char* campo;
    const char* valor;
  } valores[] = {
      {0, "Pd", "1.25"},   {0, "Ic", "0.1"},      {0, "Icm", "0"},       {0, "Polaridade", "NPN"},
      {0, "Uso", "Uso geral"}, {0, "Vceo", "45"}, {0, "Vceosus", "0"},  {0, "Vcev", "50"},
      {0, "Vbrceo", "0"},  {1, "Pd", "0.5"},      {1, "Vceo", "0"},      {1, "Vceosus", "0"},
      {1, "Vcev", "0"},    {1, "Vbrceo", "0"},
  };
  for (const auto& v : valores) tabelas.Altera("Transistores.db", v.registro, v.campo, v.valor);
  // Read before start-up so the grid check can look for the reference part's own identification.
  const std::string referencia = tabelas.Campo("Transistores.db", 0, "Identificacao");
  StartAndWait();

  // Start-up: every criterion ticked at 0 %; the reference part finds itself.
  EXPECT_EQ(Sql("PesquisarTransistores"),
            std::vector<std::string>{
                "select * from transistores.db where pd >= 1.250 and pd <= 1.250 and ic >= 0.100 and ic <= 0.100"
                " and icm >= 0.000 and icm <= 0.000 and polaridade = \"NPN\" and uso = \"Uso geral\""
                " and vceo >= 45.000 and vceo <= 45.000 and vcev >= 50.000 and vcev <= 50.000"});
  // At 0 % each range collapses to the value itself (pd >= 1.250 and pd <= 1.250), so record 0
  // always matches itself.
  EXPECT_TRUE(Contem(Coluna("DBGridT1"), referencia)) << referencia;

  // Every combo at 50 %: the upper bounds grow, the lower ones stay.
  for (const char* combo : {"PesquisarTBPd", "PesquisarTBIc", "PesquisarTBIcm", "PesquisarTBVceo"})
    Escolhe(combo, "50");
  // Each upper bound is the value times 1.5: Pd 1.25→1.875, Ic 0.1→0.15, Vceo 45→67.5. The Vceo
  // combo also widens Vcev (50→75). Icm stays 0 because 0 × 1.5 is 0.
  Clica("TransistoresEquivalentes");
  EXPECT_EQ(UltimoSql("PesquisarTransistores"),
            "select * from transistores.db where pd >= 1.250 and pd <= 1.875 and ic >= 0.100 and ic <= 0.150"
            " and icm >= 0.000 and icm <= 0.000 and polaridade = \"NPN\" and uso = \"Uso geral\""
            " and vceo >= 45.000 and vceo <= 67.500 and vcev >= 50.000 and vcev <= 75.000");
  // The grid holds exactly the parts within those ranges.
  {
    // Rebuilds the expected result from the table itself rather than from the SQL. Polarity and
    // use are compared in lower case, so the check does not depend on how the stored text is
    // cased.
    auto t = tabelas.Abre("Transistores.db");
    std::vector<std::string> esperadas;
    auto entre = [&](const char* campo, double menor, double maior) {
      const double v = t->FieldByName(campo).AsFloat();
      return v >= menor && v <= maior;
    };
    // Walks the table in its own order, so the expected list is in the same order the grid shows.
    for (t->First(); !t->Eof(); t->Next()) {
      if (entre("Pd", 1.25, 1.875) && entre("Ic", 0.1, 0.15) && entre("Icm", 0, 0) &&
          LowerAscii(t->FieldByName("Polaridade").AsString()) == "npn" &&
          LowerAscii(t->FieldByName("Uso").AsString()) == "uso geral" && entre("Vceo", 45, 67.5) &&
          entre("Vcev", 50, 75))
        esperadas.push_back(t->FieldByName("Identificacao").AsString());
    }
    EXPECT_EQ(Coluna("DBGridT1"), esperadas);
  }
  // The reopen leaves every result grid at 112 pixels.
  for (int g = 1; g <= 9; ++g) EXPECT_EQ(Altura("DBGridT" + std::to_string(g)), "112") << g;

  // Without "Pesquisar Pd até" the text goes on right after "where".
  Clica("CBPesquisarTBPd");
  // Pd is now unticked, so its two clauses and their joining "and" drop out and the text starts at
  // ic.
  Clica("TransistoresEquivalentes");
  EXPECT_EQ(UltimoSql("PesquisarTransistores"),
            "select * from transistores.db where ic >= 0.100 and ic <= 0.150 and icm >= 0.000 and icm <= 0.000"
            " and polaridade = \"NPN\" and uso = \"Uso geral\" and vceo >= 45.000 and vceo <= 67.500"
            " and vcev >= 50.000 and vcev <= 75.000");

  // Another reference part, with no voltage given, searched by Pd only.
  for (const char* caixa : {"CBPesquisarTBPd", "CBPesquisarTBIc", "CBPesquisarTBIcm", "TBMesmaPolaridade",
                            "TBMesmoTipoDeUso"})
    Clica(caixa);
  // The clicks above re-tick Pd and untick Ic, Icm, polarity and use, leaving Pd and Vce ticked.
  // Row 1 is record 1, whose voltages are all 0, so Vce adds nothing.
  SelectRow("DBGridTO1", 1);
  EXPECT_EQ(Get("DBGridT1", "rows"), "0");  // the reference part moved: its equivalents are gone
  Clica("TransistoresEquivalentes");
  // With the Pd combo still at 50 %: 0.5 × 1.5 = 0.75.
  EXPECT_EQ(UltimoSql("PesquisarTransistores"), "select * from transistores.db where pd >= 0.500 and pd <= 0.750");
  const std::string linhas = Get("DBGridT1", "rows");
  EXPECT_NE(linhas, "0");

  // Only "Pesquisar Vce# até", all four voltages 0; then nothing ticked at
  // all: the message, and the grid keeps its result.
  EXPECT_EQ(Get("CBPesquisarTBVce", "checked"), "1");
  // The number of SQL texts traced so far. If it is unchanged after both presses, neither press
  // built a query.
  const size_t textos = Sql("PesquisarTransistores").size();
  // The first pass leaves only Vce ticked with all four voltages at 0, so no criterion applies.
  // The second pass unticks Vce as well, so nothing is ticked. Both passes must give the same
  // message.
  for (const char* desmarcar : {"CBPesquisarTBPd", "CBPesquisarTBVce"}) {
    SCOPED_TRACE(desmarcar);
    Clica(desmarcar);
    Clica("TransistoresEquivalentes");
    // The box row holds title, kind, text and buttons, in that order.
    EXPECT_EQ(EsperaCaixa(), (Row{kTitle, "information", kNenhumCriterio, "ok"}));
    Responde("ok");
    EXPECT_EQ(Get("DBGridT1", "rows"), linhas);
    EXPECT_EQ(Sql("PesquisarTransistores").size(), textos);
  }
}

TEST_F(Equivalencias, DiodeTextsAndTheReferencePartFoundAtZeroPercent) {
  Tabelas tabelas(Dados());
  tabelas.Altera("DiodosR.db", 0, "Vr", "400");
  tabelas.Altera("DiodosR.db", 0, "Io", "1000");
  tabelas.Altera("DiodosR.db", 0, "Pd", "0");
  tabelas.Altera("DiodosZ.db", 0, "Tn", "5.1");
  tabelas.Altera("DiodosZ.db", 0, "Iz", "49");
  tabelas.Altera("DiodosZ.db", 0, "Pd", "0.5");
  StartAndWait();

  // At 0 % every range is a single point. Unlike the transistor voltages, a Pd of 0 still produces
  // its clauses.
  EXPECT_EQ(Sql("PesquisarDiodosR"),
            std::vector<std::string>{"select * from diodosr.db where vr >= 400.000 and vr <= 400.000"
                                     " and io >= 1000.000 and io <= 1000.000 and pd >= 0.000 and pd <= 0.000"});
  EXPECT_EQ(Sql("PesquisarDiodosZ"),
            std::vector<std::string>{"select * from diodosz.db where tn >= 5.100 and tn <= 5.100"
                                     " and iz >= 49.000 and iz <= 49.000 and pd >= 0.500 and pd <= 0.500"});
  EXPECT_TRUE(Contem(Coluna("DBGridDR1"), tabelas.Campo("DiodosR.db", 0, "Identificacao")));
  EXPECT_TRUE(Contem(Coluna("DBGridDZ1"), tabelas.Campo("DiodosZ.db", 0, "Identificacao")));

  // Vr at 50 %: 400→600. If at 100 % (the io column): 1000→2000. Pd at 500 % of 0 stays 0.
  Escolhe("PesquisarDRVr", "50");
  Escolhe("PesquisarDRIf", "100");
  Escolhe("PesquisarDRPd", "500");
  Clica("DiodosREquivalentes");
  EXPECT_EQ(UltimoSql("PesquisarDiodosR"),
            "select * from diodosr.db where vr >= 400.000 and vr <= 600.000 and io >= 1000.000 and io <= 2000.000"
            " and pd >= 0.000 and pd <= 0.000");
  Clica("CBPesquisarDRVr");
  Clica("DiodosREquivalentes");
  EXPECT_EQ(UltimoSql("PesquisarDiodosR"),
            "select * from diodosr.db where io >= 1000.000 and io <= 2000.000 and pd >= 0.000 and pd <= 0.000");

  // Tn at 10 %: 5.1→5.61. Iz at 200 %: 49→147. Pd at 50 %: 0.5→0.75.
  Escolhe("PesquisarDZTn", "10");
  Escolhe("PesquisarDZIz", "200");
  Escolhe("PesquisarDZPd", "50");
  Clica("DiodosZEquivalentes");
  EXPECT_EQ(UltimoSql("PesquisarDiodosZ"),
            "select * from diodosz.db where tn >= 5.100 and tn <= 5.610 and iz >= 49.000 and iz <= 147.000"
            " and pd >= 0.500 and pd <= 0.750");
  for (const char* caixa : {"CBPesquisarDZTn", "CBPesquisarDZIz"}) Clica(caixa);
  Clica("DiodosZEquivalentes");
  EXPECT_EQ(UltimoSql("PesquisarDiodosZ"), "select * from diodosz.db where pd >= 0.500 and pd <= 0.750");
  // Pd alone, from 0.5 to 0.75, still contains record 0's 0.5, so the reference part is still
  // found.
  EXPECT_TRUE(Contem(Coluna("DBGridDZ1"), tabelas.Campo("DiodosZ.db", 0, "Identificacao")));
  // No message box was opened at any point in this test.
  EXPECT_EQ(Caixas(), "0");
}

TEST_F(Equivalencias, ADoubleQuoteInAValueIsDoubledAndTheSearchWorks) {
  Tabelas tabelas(Dados());
  tabelas.Altera("Transistores.db", 0, "Uso", "Uso \"A\"");
  tabelas.Altera("Transistores.db", 0, "Polaridade", "N\"PN");
  StartAndWait();
  const std::string texto = UltimoSql("PesquisarTransistores");
  // A double quote inside a quoted literal is written twice, so N"PN becomes "N""PN".
  EXPECT_NE(texto.find(" and polaridade = \"N\"\"PN\" and uso = \"Uso \"\"A\"\"\""), std::string::npos) << texto;
  // Only record 0 holds these altered values, so the grid holds that part alone.
  EXPECT_EQ(Coluna("DBGridT1"), std::vector<std::string>{tabelas.Campo("Transistores.db", 0, "Identificacao")});
  EXPECT_EQ(Caixas(), "0");
}

TEST_F(Equivalencias, QuickSearchMovesToTheNearestIdentificationAndEmptiesTheResult) {
  Tabelas tabelas(Dados());
  StartAndWait();
  // s describes the tab's upper grid and controls. grade is the tab's lower result grid.
  const struct {
    const Semicondutor& s;
    const char* grade;  // lower half
    const char* botao;
    const char* prefixo;
  } abas[] = {
      {kSemicondutores[0], "DBGridT1", "TransistoresEquivalentes", "bc5"},
      {kSemicondutores[1], "DBGridDR1", "DiodosREquivalentes", "1n40"},
      {kSemicondutores[2], "DBGridDZ1", "DiodosZEquivalentes", "bzx"},
  };
  for (const auto& a : abas) {
    SCOPED_TRACE(a.s.tabela);
    // Where the nearest identification at or after the prefix stands.
    auto t = tabelas.Abre(a.s.tabela);
    // esperado stays -1 if no identification reaches the prefix. registro counts positions from 0
    // as the table is walked.
    int esperado = -1, registro = 0;
    for (t->First(); !t->Eof(); t->Next(), ++registro) {
      // The lower-cased identification is compared with the prefix, so the first record at or
      // after the prefix is the expected selection.
      if (LowerAscii(t->FieldByName("Identificacao").AsString()) >= a.prefixo) {
        esperado = registro;
        break;
      }
    }
    // Must be greater than 0, so that a selection that never moved from the first row cannot pass.
    ASSERT_GT(esperado, 0) << "the prefix should not find the first record";
    const int ultimo = t->RecordCount() - 1;

    EXPECT_NE(Get(a.grade, "rows"), "0");  // start-up's search
    Digita(a.s.buscaRapida, std::string("  ") + a.prefixo + " ");
    EXPECT_EQ(Get(a.s.grade, "selected"), std::to_string(esperado));
    // The edit keeps what was typed.
    EXPECT_EQ(Get(a.s.buscaRapida, "text"), std::string("  ") + a.prefixo + " ");
    EXPECT_EQ(Get(a.s.imagem1, "picture"),
              tabelas.Impressao(Trim(tabelas.Campo(a.s.tabela, esperado, "Encapsulamento"))));
    EXPECT_EQ(Get(a.s.imagem2, "picture"), "none");
    EXPECT_EQ(Get(a.grade, "rows"), "0");

    // A text after every key, past every identification: the last record.
    for (const char* texto : {"z", "zz", "zzz"}) Digita(a.s.buscaRapida, texto);
    EXPECT_EQ(Get(a.s.grade, "selected"), std::to_string(ultimo));
    EXPECT_EQ(Get(a.s.buscaRapida, "text"), "zzz");
    EXPECT_EQ(Get(a.grade, "rows"), "0");

    // The next search fills the lower grids again, for the new reference part;
    // its identification goes into the edit without running the quick search.
    const size_t buscas = TraceLines("busca-rapida").size();
    Clica(a.botao);
    EXPECT_EQ(Get(a.s.buscaRapida, "text"), tabelas.Campo(a.s.tabela, ultimo, "Identificacao"));
    EXPECT_EQ(TraceLines("busca-rapida").size(), buscas);
    EXPECT_NE(Get(a.grade, "rows"), "0");
  }
  EXPECT_EQ(Caixas(), "0");
}

TEST_F(Equivalencias, PanelsHoldEveryCriterionTickedWithTheThirtySevenPercentages) {
  StartAndWait();
  const struct {
    const char* caixa;
    const char* texto;
    const char* combo;  // nullptr: an equality criterion
  } criterios[] = {
      {"CBPesquisarTBPd", "Pesquisar Pd até", "PesquisarTBPd"},
      {"CBPesquisarTBIc", "Pesquisar Ic até", "PesquisarTBIc"},
      {"CBPesquisarTBIcm", "Pesquisar Icm até", "PesquisarTBIcm"},
      {"CBPesquisarTBVce", "Pesquisar Vce# até", "PesquisarTBVceo"},
      {"TBMesmaPolaridade", "Mesma polaridade", nullptr},
      {"TBMesmoTipoDeUso", "Mesmo tipo de uso", nullptr},
      {"CBPesquisarDRVr", "Pesquisar Vr até", "PesquisarDRVr"},
      {"CBPesquisarDRIf", "Pesquisar If até", "PesquisarDRIf"},
      {"CBPesquisarDRPd", "Pesquisar Pd até", "PesquisarDRPd"},
      {"CBPesquisarDZTn", "Pesquisar Vz até", "PesquisarDZTn"},
      {"CBPesquisarDZIz", "Pesquisar Iz até", "PesquisarDZIz"},
      {"CBPesquisarDZPd", "Pesquisar Pd até", "PesquisarDZPd"},
  };
  std::vector<std::string> itens;
  // 0–100 in steps of 5 gives 21 items, 110–200 in steps of 10 gives 10, and 250–500 in steps of
  // 50 gives 6. 21 + 10 + 6 = 37.
  for (int p = 0; p <= 100; p += 5) itens.push_back(std::to_string(p));
  for (int p = 110; p <= 200; p += 10) itens.push_back(std::to_string(p));
  for (int p = 250; p <= 500; p += 50) itens.push_back(std::to_string(p));
  ASSERT_EQ(itens.size(), 37u);
  for (const auto& c : criterios) {
    SCOPED_TRACE(c.caixa);
    EXPECT_EQ(Get(c.caixa, "text"), c.texto);
    EXPECT_EQ(Get(c.caixa, "checked"), "1");
    if (!c.combo) continue;
    EXPECT_EQ(app.Send({"get", c.combo, "items"}).Column(), itens);
    // Item 0 is "0", matching the single-point ranges that start-up produces.
    EXPECT_EQ(Get(c.combo, "itemindex"), "0");
  }
  for (const char* botao : {"TransistoresEquivalentes", "DiodosREquivalentes", "DiodosZEquivalentes"})
    EXPECT_EQ(Get(botao, "text"), "Buscar equivalências");
  // "% acima do original" after each of the ten combos; the note above each table.
  const std::string frase =
      "Os valores marcados com 0 ( zero ) ou com - ( traço ) indicam que não constam nas respectivas folhas de "
      "dados..";
  const std::string notas[] = {
      frase + " Para transistores multichip, os valores para tensões/correntes se referem a cada transistor; os "
              "valores para Pd se referem a dissipação total.",
      frase + " No caso de diodos múltiplos, os valores para If se referem a cada diodo; os valores para Pd se "
              "referem a dissipação total do dispositivo.",
      frase + " No caso de diodos múltiplos, os valores para Iz se referem a cada diodo; os valores para Pd se "
              "referem a dissipação total do dispositivo.",
  };
  int rotulos = 0;
  std::vector<std::string> textos;
  // Column 4 of a child row holds its text. Rows without that column are skipped.
  for (const Row& r : app.Send({"children"}).rows) {
    if (r.size() <= 4) continue;
    if (r[4] == "% acima do original") ++rotulos;
    textos.push_back(r[4]);
  }
  // One label for each of the ten combos in the table above (twelve criteria minus the two
  // equality ones).
  EXPECT_EQ(rotulos, 10);
  for (const std::string& nota : notas) EXPECT_TRUE(Contem(textos, nota)) << nota;
  // Each tab row's second field is the sheet's caption, expected to read "Folha 1" through "Folha
  // 6".
  Rows folhas = app.Send({"tabs", "PageControl3"}).rows;
  ASSERT_EQ(folhas.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(folhas[i].at(1), "Folha " + std::to_string(i + 1));
}

}  // namespace
