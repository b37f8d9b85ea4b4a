// The repair-case tab, driven through the probe: the quick search by maker,
// showing, clearing, recording and deleting cases through to the table
// file, the flag that tells whether the edits hold what is stored (its
// changes are traced), and the grid click that fills the edits.
#include "areas_fixture.h"

namespace {

using namespace startup;

const char* const kEdicoes[5] = {"BDRFabricante", "BDREquipamento", "BDRModelo", "BDRDefeito", "BDRDescricao"};

struct Caso {
  std::string fabricante, equipamento, modelo, defeito, descricao;
};

class Reparos : public areas::Areas {
 protected:
  void Acrescenta(const Caso& c) {
    auto t = Tabelas(Dados()).Abre("Reparos.db");
    t->Append();
    t->FieldByName("Fabricante").SetAsString(c.fabricante);
    t->FieldByName("Equipamento").SetAsString(c.equipamento);
    t->FieldByName("Modelo").SetAsString(c.modelo);
    t->FieldByName("Defeito").SetAsString(c.defeito);
    t->FieldByName("Descricao").SetBytes(c.descricao);
    t->Post();
  }
  // The stored description of a case, or "ausente".
  std::string Gravada(const Caso& c) {
    auto t = Tabelas(Dados()).Abre("Reparos.db");
    return t->FindKey({c.fabricante, c.equipamento, c.modelo, c.defeito}) ? t->FieldByName("Descricao").AsString()
                                                                              : "ausente";
  }
  int Casos() { return Tabelas(Dados()).Contagem("Reparos.db"); }
  // Where the case stands in the table's order, 0-based; -1 if absent.
  int Posicao(const Caso& c) {
    auto t = Tabelas(Dados()).Abre("Reparos.db");
    return t->FindKey({c.fabricante, c.equipamento, c.modelo, c.defeito}) ? t->RecNo() - 1 : -1;
  }
  void Preenche(const Caso& c) {
    Digita("BDRFabricante", c.fabricante);
    Digita("BDREquipamento", c.equipamento);
    Digita("BDRModelo", c.modelo);
    Digita("BDRDefeito", c.defeito);
    Digita("BDRDescricao", c.descricao);
  }
  std::vector<std::string> Edicoes() {
    std::vector<std::string> textos;
    for (const char* e : kEdicoes) textos.push_back(Get(e, "text"));
    return textos;
  }
  static std::vector<std::string> Textos(const Caso& c) {
    return {c.fabricante, c.equipamento, c.modelo, c.defeito, c.descricao};
  }
  // ReparoGravado: true until a change is traced, then its last value.
  bool ReparoGravado() {
    std::vector<std::string> mudancas = TraceLines("reparo-gravado");
    return mudancas.empty() || mudancas.back() == "1";
  }
};

const Caso kAlfa{"Alfa", "Televisor", "M1", "Sem imagem", "Fonte com capacitor seco.\r\nTrocado o C12."};
const Caso kBeta{"Beta", "Som", "S2", "Sem som", "CI de saída em curto.\r\nTrocado o CI e o fusível."};

TEST_F(Reparos, QuickSearchShowClearRecordAndDeleteRoundTripThroughTheTable) {
  Acrescenta(kAlfa);
  Acrescenta({kBeta.fabricante, kBeta.equipamento, kBeta.modelo, kBeta.defeito,
              "CI de saída em curto.\nTrocado o CI e o fusível."});  // a bare LF in the file
  const int antes = Casos();
  StartAndWait();
  // Start-up: the first case in the edits, its maker in the quick search.
  EXPECT_EQ(Edicoes(), Textos(kAlfa));
  EXPECT_EQ(Get("BDRBuscaRapida", "text"), "Alfa");
  EXPECT_TRUE(ReparoGravado());

  // Typing a prefix of a maker moves to its first case; the edit keeps the text.
  Digita("BDREquipamento", "Rádio");
  EXPECT_FALSE(ReparoGravado());
  Digita("BDRBuscaRapida", "be");
  EXPECT_EQ(Get("DBGridBDR1", "selected"), "1");
  EXPECT_EQ(Edicoes(), Textos(kBeta));  // the description with CR LF
  EXPECT_EQ(Get("BDRBuscaRapida", "text"), "be");
  EXPECT_TRUE(ReparoGravado());

  // Showing a case by moving in the grid.
  Digita("BDRDefeito", "Chiado");
  EXPECT_FALSE(ReparoGravado());
  // The maker goes into the quick search without running it.
  const size_t buscas = TraceLines("busca-rapida").size();
  SelectRow("DBGridBDR1", 2);
  EXPECT_EQ(TraceLines("busca-rapida").size(), buscas);
  const std::string generico = Tabelas(Dados()).Campo("Reparos.db", 2, "Fabricante");
  EXPECT_EQ(Get("BDRFabricante", "text"), generico);
  EXPECT_EQ(Get("BDRDefeito", "text"), Tabelas(Dados()).Campo("Reparos.db", 2, "Defeito"));
  EXPECT_EQ(Get("BDRBuscaRapida", "text"), generico);
  EXPECT_TRUE(ReparoGravado());

  // Clearing.
  Digita("BDRModelo", "X");
  Clica("LimpaBDR");
  EXPECT_EQ(Edicoes(), std::vector<std::string>(5, ""));
  EXPECT_TRUE(ReparoGravado());

  // Recording a new case: appended, then the current row.
  const Caso gama{"Gama", "Monitor", "LCD 19", "Sem imagem", "Backlight queimado.\r\nTrocadas as lâmpadas."};
  Preenche({" Gama ", gama.equipamento, gama.modelo, gama.defeito, gama.descricao});
  EXPECT_FALSE(ReparoGravado());
  Clica("GravaBDR");
  EXPECT_EQ(Gravada(gama), gama.descricao);
  EXPECT_EQ(Casos(), antes + 1);
  EXPECT_EQ(Get("DBGridBDR1", "rows"), std::to_string(antes + 1));
  EXPECT_EQ(Get("DBGridBDR1", "selected"), std::to_string(Posicao(gama)));
  EXPECT_EQ(Edicoes(), Textos(gama));
  EXPECT_EQ(Get("BDRBuscaRapida", "text"), "Gama");
  EXPECT_TRUE(ReparoGravado());

  // Recording the same key again replaces the description.
  Digita("BDRDescricao", "Inversor do backlight trocado.");
  Clica("GravaBDR");
  EXPECT_EQ(Gravada(gama), "Inversor do backlight trocado.");
  EXPECT_EQ(Casos(), antes + 1);
  EXPECT_TRUE(ReparoGravado());

  // A key field left empty: refused, nothing written, the flag stays clear.
  Digita("BDRModelo", " ");
  Digita("BDRDescricao", "Não deve ser gravada");
  Clica("GravaBDR");
  EXPECT_EQ(RespondeCaixa("information", "Fabricante, Equipamento, Modelo e Defeito", "ok").at(0), kTitle);
  EXPECT_EQ(Casos(), antes + 1);
  EXPECT_FALSE(ReparoGravado());

  // Deleting asks, naming the case; No keeps it, Yes deletes it and shows
  // the case that followed.
  Digita("BDRModelo", gama.modelo);
  const int posicao = Posicao(gama);
  Clica("ApagaBDR");
  EXPECT_EQ(RespondeCaixa("question", "Gama / Monitor / LCD 19 / Sem imagem", "no").at(3), "yesno");
  EXPECT_EQ(Gravada(gama), "Inversor do backlight trocado.");
  Clica("ApagaBDR");
  EsperaCaixa();
  Responde("yes");
  EXPECT_EQ(Gravada(gama), "ausente");
  EXPECT_EQ(Casos(), antes);
  EXPECT_EQ(Get("DBGridBDR1", "rows"), std::to_string(antes));
  EXPECT_EQ(Get("DBGridBDR1", "selected"), std::to_string(posicao));
  EXPECT_EQ(Get("BDRFabricante", "text"), Tabelas(Dados()).Campo("Reparos.db", posicao, "Fabricante"));
  EXPECT_TRUE(ReparoGravado());

  // Deleting a case that is not there: a message, nothing asked.
  Preenche(gama);
  Clica("ApagaBDR");
  RespondeCaixa("information", "Gama / Monitor / LCD 19 / Sem imagem", "ok");
  EXPECT_EQ(Casos(), antes);
}

// Case B on screen, its Defeito changed to that of case A (same maker,
// equipment and model): "Gravar" asks before replacing A, and No writes
// nothing. Yes replaces A only while A is as it was when asked: changed
// meanwhile by another counter, A keeps that change and is shown as stored.
// B stays in every case.
TEST_F(Reparos, GivingACaseTheKeyOfAnotherAsksBeforeReplacingItAndChecksTheOneWritten) {
  const Caso a{"Delta", "Televisor", "T3", "Defeito A", "Solução de A."};
  const Caso b{"Delta", "Televisor", "T3", "Defeito B", "Solução de B."};
  Acrescenta(a);
  Acrescenta(b);
  const int casos = Casos();
  const std::string pergunta = "O reparo \"Delta / Televisor / T3 / Defeito A\" já está gravado. Deseja substituí-lo?";
  StartAndWait();
  const auto mostraBComAChave = [&](const std::string& solucao) {
    SelectRow("DBGridBDR1", Posicao(b));
    ASSERT_EQ(Edicoes(), Textos(b));
    Digita("BDRDefeito", a.defeito);
    Digita("BDRDescricao", solucao);
  };

  mostraBComAChave("Solução nova.");
  Clica("GravaBDR");
  EXPECT_EQ(RespondeCaixa("question", pergunta, "no").at(3), "yesno");
  EXPECT_EQ(Gravada(a), a.descricao);
  EXPECT_EQ(Gravada(b), b.descricao);
  EXPECT_FALSE(ReparoGravado());

  // Yes, after another counter changed A while the question was open.
  Clica("GravaBDR");
  ASSERT_EQ(EsperaCaixa().at(2), pergunta);
  {
    auto t = Tabelas(Dados()).Abre("Reparos.db");
    ASSERT_TRUE(t->FindKey({a.fabricante, a.equipamento, a.modelo, a.defeito}));
    t->Edit();
    t->FieldByName("Descricao").SetBytes("Solução do outro balcão.");
    t->Post();
  }
  ASSERT_TRUE(app.Send({"boxpress", "yes"}));
  ASSERT_TRUE(app.WaitUntil([&] {
    Row box = Box();
    return box.size() == 5 && box[3] != pergunta;
  }));
  const Row aviso = RespondeCaixa("warning", "outro usuário alterou ou excluiu o registro", "ok");
  EXPECT_NE(aviso.at(2).find("tabela \"Reparos.db\""), std::string::npos) << aviso.at(2);
  EXPECT_EQ(Gravada(a), "Solução do outro balcão.");
  EXPECT_EQ(Gravada(b), b.descricao);
  EXPECT_EQ(Edicoes(), Textos({a.fabricante, a.equipamento, a.modelo, a.defeito, "Solução do outro balcão."}));
  EXPECT_TRUE(ReparoGravado());

  // Yes with A as it was asked about: A replaced, B kept.
  mostraBComAChave("Solução nova.");
  Clica("GravaBDR");
  RespondeCaixa("question", pergunta, "yes");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Gravada(a), "Solução nova.");
  EXPECT_EQ(Gravada(b), b.descricao);
  EXPECT_EQ(Casos(), casos);
  EXPECT_TRUE(ReparoGravado());
  EXPECT_EQ(Caixas(), "4");
}

TEST_F(Reparos, OnlyAClickInTheRepairGridFillsTheEditsOfASingleCase) {
  {
    auto t = Tabelas(Dados()).Abre("Reparos.db");
    while (t->RecordCount() > 1) t->Delete();
  }
  const std::string fabricante = Tabelas(Dados()).Campo("Reparos.db", 0, "Fabricante");
  StartAndWait();
  EXPECT_EQ(Get("BDRFabricante", "text"), fabricante);

  // Unsaved edits survive a click in the stock grids.
  Digita("BDRFabricante", "Alterado");
  for (const char* grade : {"DBGridEst1", "DBGridEst2"}) {
    ASSERT_TRUE(app.Command({"mouseclick", grade})) << grade;
    EXPECT_EQ(Get("BDRFabricante", "text"), "Alterado") << grade;
  }
  EXPECT_FALSE(ReparoGravado());

  ASSERT_TRUE(app.Command({"mouseclick", "DBGridBDR1"}));
  EXPECT_EQ(Get("BDRFabricante", "text"), fabricante);
  EXPECT_TRUE(ReparoGravado());
  EXPECT_EQ(Caixas(), "0");
}

}  // namespace
