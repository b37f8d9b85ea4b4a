// The cross-reference tab, driven through the probe: the search by part
// number (its SQL text read from the trace), every entry shown again when
// the inner tab changes, and recording and deleting entries through to the
// table file.
#include <map>
#include <string>
#include <utility>

#include "areas_fixture.h"
#include "velk/model/tables.h"

namespace {

using namespace startup;

const char kTodos[] = "select * from ds.db";

class ReferenciaCruzada : public areas::Areas {
 protected:
  int Entradas() { return Tabelas(Dados()).Contagem("ds.db"); }
  // The entry's field in the table file, or "ausente" when there is none.
  std::string CampoGravado(const std::string& original, const std::string& fabricante, const std::string& campo) {
    auto t = Tabelas(Dados()).Abre("ds.db");
    return t->FindKey({original, fabricante}) ? t->FieldByName(campo).AsString() : "ausente";
  }
  void PreencheEdicao(const std::string& original, const std::string& fabricante, const std::string& descricao,
                      const std::string& similar, const std::string& equivalente) {
    Digita("OriginalXR", original);
    Digita("FabricanteXR", fabricante);
    Digita("DescricaoXR", descricao);
    Digita("SimilarXR", similar);
    Digita("EquivalenteXR", equivalente);
  }
  std::string Selecionada(int coluna) { return Cell("DBGridXR1", std::stoi(Get("DBGridXR1", "selected")), coluna); }
};

TEST_F(ReferenciaCruzada, SearchMatchesTheWholePartNumberAndATabChangeShowsEveryEntry) {
  Tabelas tabelas(Dados());
  const std::string total = std::to_string(tabelas.Contagem("ds.db"));
  std::string equivalentes;
  {
    auto t = tabelas.Abre("ds.db");
    ASSERT_TRUE(t->FindKey({"BC547", "Philips"}));
    equivalentes = t->FieldByName("Equivalente").AsString();
  }
  ASSERT_NE(equivalentes.find("\r\n"), std::string::npos);
  StartAndWait();
  EXPECT_EQ(Get("DBGridXR1", "rows"), total);  // opened at start with every entry
  const Rows colunas = app.Send({"get", "DBGridXR1", "columns"}).rows;
  ASSERT_EQ(colunas.size(), 3u);
  EXPECT_EQ(colunas[0].at(0), "Original");
  EXPECT_EQ(colunas[1].at(0), "Fabricante");
  EXPECT_EQ(colunas[2].at(0), "Descricao");
  EXPECT_EQ(colunas[2].at(1), "356");

  Digita("PesquisarXR", " BC547 ");
  Clica("PesquisarXRef");
  EXPECT_EQ(UltimoSql("PesquisarDS"), "select * from ds.db where original = \"BC547\"");
  EXPECT_EQ(Coluna("DBGridXR1"), std::vector<std::string>{"BC547"});
  EXPECT_EQ(Get("DBMemoXREquivalente", "text"), equivalentes);
  EXPECT_EQ(Altura("DBGridXR1"), "112");

  // An empty text: the message, and the grid keeps what it showed.
  const size_t textos = Sql("PesquisarDS").size();
  Digita("PesquisarXR", "   ");
  Clica("PesquisarXRef");
  EXPECT_EQ(EsperaCaixa(), (Row{kTitle, "information", "Type an item to be search.", "ok"}));
  Responde("ok");
  EXPECT_EQ(Sql("PesquisarDS").size(), textos);
  EXPECT_EQ(Coluna("DBGridXR1"), std::vector<std::string>{"BC547"});

  // A prefix finds nothing (no wildcard); a double quote stays inside the value.
  Digita("PesquisarXR", "BC54");
  Clica("PesquisarXRef");
  EXPECT_EQ(Get("DBGridXR1", "rows"), "0");
  Digita("PesquisarXR", "BC\"547");
  Clica("PesquisarXRef");
  EXPECT_EQ(UltimoSql("PesquisarDS"), "select * from ds.db where original = \"BC\"\"547\"");
  EXPECT_EQ(Get("DBGridXR1", "rows"), "0");
  EXPECT_EQ(Caixas(), "1");

  // Changing the inner tab, either way, shows every entry again.
  for (const char* aba : {"Editar banco de dados", "Busca de Equivalentes/Similares"}) {
    SCOPED_TRACE(aba);
    Digita("PesquisarXR", "bc547");
    Clica("PesquisarXRef");
    EXPECT_EQ(Get("DBGridXR1", "rows"), "1");
    Escolhe("PageControl10", aba);
    EXPECT_EQ(UltimoSql("PesquisarDS"), kTodos);
    EXPECT_EQ(Get("DBGridXR1", "rows"), total);
    EXPECT_EQ(Get("PageControl10", "activepage"),
              std::string(aba) == "Editar banco de dados" ? "TabSheetXREditar" : "TabSheetXRBusca");
  }
  Clica("AbrirXR");
  EXPECT_EQ(UltimoSql("PesquisarDS"), kTodos);
}

TEST_F(ReferenciaCruzada, RecordedEntriesAreFoundReplacedAndDeletedAfterConfirmation) {
  const int antes = Entradas();
  StartAndWait();
  Escolhe("PageControl10", "Editar banco de dados");

  PreencheEdicao(" TESTE-1 ", "Velk", "Peça de teste", " BC548\n\nBC549 \n", "BC547");
  Clica("GravarXR");
  EXPECT_EQ(CampoGravado("TESTE-1", "Velk", "Descricao"), "Peça de teste");
  EXPECT_EQ(CampoGravado("TESTE-1", "Velk", "Similar"), "BC548\r\nBC549");
  EXPECT_EQ(CampoGravado("TESTE-1", "Velk", "Equivalente"), "BC547");
  EXPECT_EQ(Entradas(), antes + 1);
  // Every entry again, the recorded one current.
  EXPECT_EQ(UltimoSql("PesquisarDS"), kTodos);
  EXPECT_EQ(Get("DBGridXR1", "rows"), std::to_string(antes + 1));
  EXPECT_EQ(Selecionada(0), "TESTE-1");
  EXPECT_EQ(Selecionada(1), "Velk");
  EXPECT_EQ(Get("DBMemoXRSimilar", "text"), "BC548\r\nBC549");
  EXPECT_EQ(Get("OriginalXR", "text"), "TESTE-1");

  // Search finds it, letter case ignored.
  Escolhe("PageControl10", "Busca de Equivalentes/Similares");
  Digita("PesquisarXR", "teste-1");
  Clica("PesquisarXRef");
  EXPECT_EQ(Coluna("DBGridXR1"), std::vector<std::string>{"TESTE-1"});

  // The same key replaces the entry; another maker is another entry.
  Escolhe("PageControl10", "Editar banco de dados");
  Digita("DescricaoXR", "Outra descrição");
  Clica("GravarXR");
  EXPECT_EQ(CampoGravado("TESTE-1", "Velk", "Descricao"), "Outra descrição");
  EXPECT_EQ(Entradas(), antes + 1);
  Digita("FabricanteXR", "Outro");
  Clica("GravarXR");
  EXPECT_EQ(Entradas(), antes + 2);
  EXPECT_EQ(Selecionada(1), "Outro");
  EXPECT_EQ(Caixas(), "0");

  // A key field left empty: refused, nothing written.
  Digita("FabricanteXR", "  ");
  Digita("DescricaoXR", "Não deve ser gravada");
  Clica("GravarXR");
  RespondeCaixa("information", "Original e Fabricante", "ok");
  EXPECT_EQ(Entradas(), antes + 2);

  // A list longer than the field: the layer's error, nothing written.
  Digita("FabricanteXR", "Velk");
  std::string longa;
  for (int i = 0; i < 50; ++i) longa += "BC" + std::to_string(100 + i) + "\r\n";
  Digita("SimilarXR", longa);
  Clica("GravarXR");
  // The edits were last "Outro"'s: replacing the "Velk" entry is asked first.
  const Row substituir = EsperaCaixa();
  ASSERT_EQ(substituir.size(), 4u);
  EXPECT_EQ(substituir[2], "O componente \"TESTE-1\" (Velk) já consta da referência cruzada. Deseja substituí-lo?");
  ASSERT_TRUE(app.Send({"boxpress", "yes"}));
  ASSERT_TRUE(app.WaitUntil([&] {
    Row box = Box();
    return box.size() == 5 && box[3] != substituir[2];
  }));
  EXPECT_EQ(RespondeCaixa("error", "Similar", "ok").at(0), kTitle);
  EXPECT_EQ(CampoGravado("TESTE-1", "Velk", "Similar"), "BC548\r\nBC549");
  EXPECT_EQ(CampoGravado("TESTE-1", "Velk", "Descricao"), "Outra descrição");

  // Delete asks, naming the entry; No keeps it, Yes deletes it.
  int posicao = 0;
  {
    auto t = Tabelas(Dados()).Abre("ds.db");
    ASSERT_TRUE(t->FindKey({"TESTE-1", "Velk"}));
    posicao = t->RecNo() - 1;
  }
  Digita("SimilarXR", "");
  Clica("ApagarXR");
  EXPECT_EQ(RespondeCaixa("question", "\"TESTE-1\" (Velk)", "no").at(3), "yesno");
  EXPECT_EQ(CampoGravado("TESTE-1", "Velk", "Original"), "TESTE-1");
  Clica("ApagarXR");
  EsperaCaixa();
  Responde("yes");
  EXPECT_EQ(CampoGravado("TESTE-1", "Velk", "Original"), "ausente");
  EXPECT_EQ(CampoGravado("TESTE-1", "Outro", "Original"), "TESTE-1");
  EXPECT_EQ(Entradas(), antes + 1);
  EXPECT_EQ(UltimoSql("PesquisarDS"), kTodos);
  EXPECT_EQ(Get("DBGridXR1", "rows"), std::to_string(antes + 1));
  // The grid stands on the entry that followed the deleted one.
  EXPECT_EQ(Get("DBGridXR1", "selected"), std::to_string(posicao));
  EXPECT_EQ(Selecionada(0), Tabelas(Dados()).Campo("ds.db", posicao, "Original"));

  // Deleting a key that is not there: a message, nothing asked.
  Clica("ApagarXR");
  RespondeCaixa("information", "\"TESTE-1\" (Velk)", "ok");
  EXPECT_EQ(Entradas(), antes + 1);

  Clica("LimparXR");
  for (const char* edit : {"OriginalXR", "FabricanteXR", "DescricaoXR", "SimilarXR", "EquivalenteXR"})
    EXPECT_EQ(Get(edit, "text"), "") << edit;
}

// Each editing control takes no more than its field holds, so a list too
// long stops as it is typed instead of failing when recorded.
TEST_F(ReferenciaCruzada, EditingControlsTakeNoMoreThanTheirFieldsHold) {
  StartAndWait();
  std::map<std::string, std::string> tamanhos;
  for (const velk::db::FieldDef& campo : velk::model::FindTableLayout("ds.db")->def.fields)
    tamanhos[campo.name] = std::to_string(campo.size);
  EXPECT_EQ(tamanhos["Similar"], "240");
  for (const auto& [edit, campo] : {std::pair<std::string, std::string>{"OriginalXR", "Original"},
                                    {"FabricanteXR", "Fabricante"},
                                    {"DescricaoXR", "Descricao"},
                                    {"SimilarXR", "Similar"},
                                    {"EquivalenteXR", "Equivalente"}})
    EXPECT_EQ(Get(edit, "maxlength"), tamanhos[campo]) << edit;
}

}  // namespace
