// Closing the workbench with work not recorded, driven through the probe:
// each area holding such work is shown and asked about with the tabs' own
// question; Cancel keeps the program open, Yes records, No drops.
#include "areas_fixture.h"

namespace {

using namespace startup;

class Fechamento : public areas::Areas {
 protected:
  // The question, once it is open, with the tab it shows over.
  std::string Pergunta() {
    const Row caixa = EsperaCaixa();
    EXPECT_EQ(caixa, (Row{kTitle, "question", kModificacoes, "yesnocancel"}));
    return Get("PageControl1", "activepage");
  }
  // Answers the open question; the next one (the same text) follows at once.
  void RespondeEOutraSegue(const std::string& botao) {
    const std::string antes = Caixas();
    ASSERT_TRUE(app.Send({"boxpress", botao}));
    ASSERT_TRUE(app.WaitUntil([&] { return Caixas() != antes; })) << "no question after " << botao;
  }
  std::string Campo(const std::string& tabela, const std::vector<std::string>& chave, const std::string& campo) {
    auto t = Tabelas(Dados()).Abre(tabela);
    return t->FindKey(chave) ? t->FieldByName(campo).AsString() : "ausente";
  }
};

TEST_F(Fechamento, ClosingAsksAboutEachAreasUnsavedWorkAndCancelKeepsTheProgramOpen) {
  const std::vector<std::string> reparo{Tabelas(Dados()).Campo("Reparos.db", 0, "Fabricante"),
                                        Tabelas(Dados()).Campo("Reparos.db", 0, "Equipamento"),
                                        Tabelas(Dados()).Campo("Reparos.db", 0, "Modelo"),
                                        Tabelas(Dados()).Campo("Reparos.db", 0, "Defeito")};
  const std::string solucao = Campo("Reparos.db", reparo, "Descricao");
  const std::string nome = Campo("Estoque.db", {"TR.00001"}, "Nome");
  const std::string maoDeObra = Campo("OS.db", {"2024/00003"}, "Maodeobra");
  ASSERT_NE(maoDeObra, "ausente");
  ASSERT_NE(maoDeObra, "1500,00");
  StartAndWait();

  // The first case's solution, a text typed in the editor, a stock item's
  // name and order 2024/00003's labour: none recorded.
  Escolhe("PageControl1", "BDR");
  ASSERT_EQ(Get("BDRDefeito", "text"), reparo[3]);
  Digita("BDRDescricao", "Solução escrita antes de fechar.");
  Escolhe("PageControl1", "Textos técnicos");
  ASSERT_TRUE(app.Command({"keys", "Texto", "texto ainda sem nome"}));
  Escolhe("PageControl1", "Estoque");
  Escolhe("PageControl8", "Editar");
  Digita("EstOrdem2", "00001");
  Digita("EstOrdem1", "TR");
  ASSERT_EQ(Get("EstNome", "text"), nome);
  Digita("EstNome", "Nome antes de fechar");
  Escolhe("PageControl1", "Ordens de Serviço");
  Escolhe("PageControl9", "Nova OS");
  Digita("AnoOS", "2024");
  Digita("NumeroOS", "3");
  Clica("EditarOS");
  Digita("MaoDeObraOS", "1500");
  Escolhe("PageControl1", "Sobre...");

  // The close box: the repair case is asked about first, over its tab;
  // Cancel keeps everything, the program runs on.
  ASSERT_TRUE(app.Send({"wmclose"}));
  EXPECT_EQ(Pergunta(), "TabSheet1_5");
  Responde("cancel");
  ASSERT_TRUE(app.Settle());
  EXPECT_EQ(Box().at(0), "none");
  EXPECT_FALSE(app.WaitExit(0));
  EXPECT_EQ(Get("BDRDescricao", "text"), "Solução escrita antes de fechar.");
  EXPECT_EQ(Campo("Reparos.db", reparo, "Descricao"), solucao);

  // "Encerrar" (Alt+F4): the case recorded (Yes), the text and the item
  // dropped (No), the order recorded (Yes), each over its own tab; then the
  // program ends.
  ASSERT_TRUE(app.Send({"menuclick", "&Opções|&Encerrar"}));
  EXPECT_EQ(Pergunta(), "TabSheet1_5");
  RespondeEOutraSegue("yes");
  EXPECT_EQ(Pergunta(), "TabSheet1_6");
  RespondeEOutraSegue("no");
  EXPECT_EQ(Pergunta(), "TabSheet1_7");
  RespondeEOutraSegue("no");
  EXPECT_EQ(Pergunta(), "TabSheet1_8");
  ASSERT_TRUE(app.Send({"boxpress", "yes"}));
  EXPECT_EQ(app.WaitExit(), std::optional<DWORD>(0));
  EXPECT_EQ(Campo("Reparos.db", reparo, "Descricao"), "Solução escrita antes de fechar.");
  EXPECT_EQ(Campo("Estoque.db", {"TR.00001"}, "Nome"), nome);
  EXPECT_EQ(Campo("OS.db", {"2024/00003"}, "Maodeobra"), "1500,00");
}

TEST_F(Fechamento, NothingChangedClosesWithoutAQuestion) {
  StartAndWait();
  // Pages shown and left as the program filled them.
  for (const char* aba : {"BDR", "Textos técnicos", "Estoque", "Ordens de Serviço"}) Escolhe("PageControl1", aba);
  Escolhe("PageControl8", "Editar");
  ASSERT_TRUE(app.Send({"wmclose"}));
  const auto fim = app.WaitExit(20000);
  EXPECT_EQ(fim, std::optional<DWORD>(0)) << "a question over " << Get("PageControl1", "activepage") << ": "
                                          << (Box().size() == 5 ? Box()[3] : "");
}

}  // namespace
