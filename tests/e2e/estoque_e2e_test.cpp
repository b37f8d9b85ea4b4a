// The stock and service-order tabs, driven through the probe under the
// Portuguese regional settings: the quantity search and its SQL, the
// numeric edits' checks on leaving, recording and deleting stock and orders
// through to the table files, the part list of the orders, the order sheet
// and the question on leaving an unsaved order.
#include "areas_fixture.h"
#include "velk/test/emf_texto.h"
#include "velk/test/files.h"

#include <cstdio>

namespace {

using namespace startup;

class Estoque : public areas::Areas {
 protected:
  void Tecla(const std::string& edit, const std::string& texto) {
    ASSERT_TRUE(app.Command({"keys", edit, texto})) << edit;
  }
  // The edit loses the focus, as when the user moves on.
  void Sai(const std::string& edit) { ASSERT_TRUE(app.Command({"leave", edit})) << edit; }
  // The probe's rows of a list property (a combo's items).
  std::vector<std::string> Itens(const std::string& controle) {
    std::vector<std::string> itens;
    for (const Row& r : app.Send({"get", controle, "items"}).rows)
      if (!r.empty()) itens.push_back(r[0]);
    return itens;
  }
  void AcrescentaItem(const std::string& ordem, const std::string& codigo, int estoque, double venda) {
    auto t = Tabelas(Dados()).Abre("Estoque.db");
    t->Append();
    t->FieldByName("Ordem").SetAsString(ordem);
    t->FieldByName("Ordem1").SetAsString(ordem.substr(0, 2));
    t->FieldByName("Ordem2").SetAsString(ordem.substr(3));
    t->FieldByName("Codigo").SetAsString(codigo);
    t->FieldByName("Estoque").SetAsInteger(estoque);
    t->FieldByName("Venda").SetAsFloat(venda);
    t->Post();
  }
  // The stock items whose quantity passes `filtro`, in key order.
  template <class F>
  std::vector<std::string> Ordens(F filtro) {
    std::vector<std::string> ordens;
    auto t = Tabelas(Dados()).Abre("Estoque.db");
    for (t->First(); !t->Eof(); t->Next())
      if (filtro(t->FieldByName("Estoque").AsInteger())) ordens.push_back(t->FieldByName("Ordem").AsString());
    return ordens;
  }
  // A stored stock field, or "ausente".
  std::string Estocado(const std::string& ordem, const std::string& campo) {
    auto t = Tabelas(Dados()).Abre("Estoque.db");
    return t->FindKey({ordem}) ? t->FieldByName(campo).AsString() : "ausente";
  }
  std::string OS(const std::string& serie, const std::string& campo) {
    auto t = Tabelas(Dados()).Abre("OS.db");
    return t->FindKey({serie}) ? t->FieldByName(campo).AsString() : "ausente";
  }
  void EsperaMensagem(const std::string& tipo, const std::string& texto) {
    Row caixa = EsperaCaixa();
    ASSERT_EQ(caixa.size(), 4u);
    EXPECT_EQ(caixa[0], kTitle);
    EXPECT_EQ(caixa[1], tipo);
    EXPECT_EQ(caixa[2], texto);
    Responde(caixa[3] == "yesno" ? "yes" : "ok");
  }
  void AbreAba(const char* principal, const char* interna, const char* controle) {
    Escolhe("PageControl1", principal);
    Escolhe(controle, interna);
  }
  // The sheet's viewer as its dump tells it: how many lines hold `trecho`.
  int NoVisualizador(const std::string& trecho) {
    int n = 0;
    for (const Row& r : app.Send({"get", "VisualizadorHTMLOS", "dump"}).rows)
      n += !r.empty() && r[0].find(trecho) != std::string::npos;
    return n;
  }
  // An order stored straight into OS.db, its lists one line per item.
  void GravaOrdem(const std::string& serie, const std::vector<std::string>& pecas,
                  const std::vector<std::string>& quantidades, const std::vector<std::string>& valores,
                  const std::string& maoDeObra) {
    auto juntas = [](const std::vector<std::string>& linhas) {
      std::string texto;
      for (size_t i = 0; i < linhas.size(); ++i) texto += (i ? "\r\n" : "") + linhas[i];
      return texto;
    };
    auto t = Tabelas(Dados()).Abre("OS.db");
    t->Append();
    t->FieldByName("Serie").SetAsString(serie);
    t->FieldByName("Cliente").SetAsString("Cliente " + serie);
    t->FieldByName("Maodeobra").SetAsString(maoDeObra);
    t->FieldByName("Peca").SetBytes(juntas(pecas));
    t->FieldByName("Quantidade").SetBytes(juntas(quantidades));
    t->FieldByName("Valor").SetBytes(juntas(valores));
    t->Post();
  }
};

// No text of the stock grids is cut: each title fits its column, and the
// longest description of the table fits the description's column, which
// stays inside its panel.
TEST_F(Estoque, TheGridsTitlesAndDescriptionsFitTheirColumns) {
  std::string longa;
  {
    auto t = Tabelas(Dados()).Abre("Estoque.db");
    for (t->First(); !t->Eof(); t->Next()) {
      const std::string d = t->FieldByName("Descricao").AsString();
      if (d.size() > longa.size()) longa = d;
    }
  }
  ASSERT_GE(longa.size(), 60u);
  StartAndWait();
  Escolhe("PageControl1", "Estoque");
  // The text's width in a grid's font, as the grid draws it.
  const auto largura = [&](const std::string& grade, const std::string& texto) {
    const Row fonte = app.Send({"get", grade, "font"}).rows.at(0);
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT f = CreateFontA(-MulDiv(std::stoi(fonte.at(1)), GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL,
                          FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, fonte.at(0).c_str());
    HGDIOBJ antes = SelectObject(dc, f);
    SIZE tamanho{};
    GetTextExtentPoint32A(dc, texto.c_str(), static_cast<int>(texto.size()), &tamanho);
    SelectObject(dc, antes);
    DeleteObject(f);
    DeleteDC(dc);
    return static_cast<int>(tamanho.cx);
  };
  // A header and a cell leave about 6 pixels on each side of their text.
  for (const Row& coluna : app.Send({"get", "DBGridEst3", "columns"}).rows)
    EXPECT_GE(std::stoi(coluna.at(1)), largura("DBGridEst3", coluna.at(2)) + 12) << coluna.at(2);
  const Rows descricao = app.Send({"get", "DBGridEst2", "columns"}).rows;
  ASSERT_EQ(descricao.size(), 1u);
  EXPECT_GE(std::stoi(descricao[0].at(1)), largura("DBGridEst2", longa) + 12) << longa;
  const Row grade = app.Send({"get", "DBGridEst2", "bounds"}).rows.at(0);
  const Row painel = app.Send({"get", "PainelEst", "bounds"}).rows.at(0);
  EXPECT_LE(std::stoi(grade.at(0)) + std::stoi(grade.at(2)), std::stoi(painel.at(2)));
}

TEST_F(Estoque, PagesNotOpenedAreMadeOnDemandAndTheStockPageKeepsItsRecordWhenAnotherAreaMovesIt) {
  AcrescentaItem("ZZ.9", "PECA-ULTIMA", 1, 1);
  std::string ordem2, codigo;
  {
    auto t = Tabelas(Dados()).Abre("Estoque.db");
    t->First();
    ordem2 = t->FieldByName("Ordem2").AsString();
    codigo = t->FieldByName("Codigo").AsString();
  }
  ASSERT_NE(codigo, "PECA-ULTIMA");
  StartAndWait();
  for (const char* aba : {"TabSheet1_2", "TabSheet1_3", "TabSheet6", "TabSheet1_4", "TabSheet1_5", "TabSheet1_6",
                          "TabSheet1_7", "TabSheet1_8", "Datasheets"})
    EXPECT_EQ(Get(aba, "controlcount"), "0") << aba;
  // A page shown makes its inner sheets' content as they show.
  Escolhe("PageControl1", "Transistores");
  EXPECT_NE(Get("TabSheetTB1", "controlcount"), "0");
  EXPECT_EQ(Get("TabSheetTB2", "controlcount"), "0");
  Escolhe("PageControl1", "Diodos");
  EXPECT_NE(Get("TabSheetDiodosR", "controlcount"), "0");
  EXPECT_EQ(Get("TabSheetDiodosZ", "controlcount"), "0");

  // The order page is made when shown; the stock page only when the order
  // page's part lookup moves the stock table, so that its edits keep the
  // record the start-up gave them.
  Escolhe("PageControl1", "Ordens de Serviço");
  EXPECT_NE(Get("TabSheet1_8", "controlcount"), "0");
  EXPECT_EQ(Get("TabSheet1_7", "controlcount"), "0");
  Escolhe("PageControl9", "Nova OS");
  Digita("CBComponenteOS", "PECA-ULTIMA");
  EXPECT_EQ(Get("PrecoOS", "text"), "1,00");
  EXPECT_NE(Get("TabSheet1_7", "controlcount"), "0");
  EXPECT_EQ(Get("EstCodigo", "text"), codigo);
  EXPECT_EQ(Get("EstOrdem2", "text"), ordem2);
  EXPECT_EQ(app.Send({"boxcount"}).Value(), "0");
}

TEST_F(Estoque, QuantitySearchTracesItsSqlAndRefusesWhatIsNoNumber) {
  AcrescentaItem("ZZ.1", "ESGOTADO", 0, 1);
  StartAndWait();
  AbreAba("Estoque", "Visualizar", "PageControl8");

  Escolhe("RGPesquisarEst", "Igual a");
  Digita("PesquisarQtdeEst", "0");
  Clica("PesquisarEstoque");
  EXPECT_EQ(UltimoSql("PesquisarEstoque"), "select * from estoque.db where estoque = 0");
  const std::vector<std::string> esgotados = Ordens([](int q) { return q == 0; });
  EXPECT_TRUE(areas::Contem(esgotados, "ZZ.1"));
  EXPECT_EQ(Coluna("DBGridEst3"), esgotados);

  Escolhe("RGPesquisarEst", "Menor que");
  EXPECT_EQ(Get("DBGridEst3", "rows"), "0");  // a new criterion closes the result
  Digita("PesquisarQtdeEst", "1,5");
  Clica("PesquisarEstoque");
  EXPECT_EQ(UltimoSql("PesquisarEstoque"), "select * from estoque.db where estoque < 1.5");
  EXPECT_EQ(Coluna("DBGridEst3"), Ordens([](int q) { return q < 1.5; }));
  EXPECT_EQ(Altura("DBGridEst3"), "112");

  // Pasted text that is no number: a message and no query.
  const size_t consultas = Sql("PesquisarEstoque").size();
  for (const char* texto : {"5 and x", "1,5,0", "5\"", ","}) {
    Digita("PesquisarQtdeEst", texto);
    Clica("PesquisarEstoque");
    EsperaMensagem("error", "Valor inválido.");
  }
  Digita("PesquisarQtdeEst", " ");
  Clica("PesquisarEstoque");
  EsperaMensagem("information", "Forneça um valor a pesquisar.");
  EXPECT_EQ(Sql("PesquisarEstoque").size(), consultas);
  EXPECT_EQ(Get("DBGridEst3", "rows"), "0");

  // The quick search by order number shows the item found.
  Digita("PEstOrdem1", " zz.1 ");
  Clica("BuscaEst");
  EXPECT_EQ(Get("EstCodigo", "text"), "ESGOTADO");
  EXPECT_EQ(Get("EstOrdem1", "text"), "ZZ");
}

// Choosing a part in an order moves the stock table to it for its price;
// the stock tab's edits keep the item they showed.
TEST_F(Estoque, APartChosenInAnOrderLeavesTheStockEditsAsTheyWere) {
  AcrescentaItem("XA.1", "PECA-A", 1, 10);
  AcrescentaItem("XA.2", "PECA-B", 2, 20);
  StartAndWait();
  Digita("PEstOrdem1", "XA.1");
  Clica("BuscaEst");
  ASSERT_EQ(Get("EstCodigo", "text"), "PECA-A");
  AbreAba("Ordens de Serviço", "Nova OS", "PageControl9");
  Digita("CBComponenteOS", "peca-b");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Get("PrecoOS", "text"), "20,00");
  EXPECT_EQ(Get("EstCodigo", "text"), "PECA-A");
  EXPECT_EQ(Get("EstOrdem2", "text"), "1");
  // The stock tab's own moves still fill its edits.
  Digita("PEstOrdem1", "XA.2");
  Clica("BuscaEst");
  EXPECT_EQ(Get("EstCodigo", "text"), "PECA-B");
}

TEST_F(Estoque, NumericEditsCheckWhatTheyHoldOnLeaving) {
  StartAndWait();
  const struct {
    const char* principal;
    const char* interna;
    const char* abas;
    const char* edit;
    const char* texto;
    const char* resultado;
    bool invalido;
  } casos[] = {
      {"Estoque", "Editar", "PageControl8", "EstVenda", "12,5", "12,50", false},
      {"Estoque", "Editar", "PageControl8", "EstVenda", "1500", "1.500,00", false},
      {"Estoque", "Editar", "PageControl8", "EstCusto", "12345678901", "0,00", true},
      {"Estoque", "Editar", "PageControl8", "EstAcrescentar", "007", "7", false},
      {"Estoque", "Editar", "PageControl8", "EstRetirar", "abc", "0", true},
      {"Ordens de Serviço", "Nova OS", "PageControl9", "QuantidadeOS", "1234567", "0", true},
      {"Ordens de Serviço", "Nova OS", "PageControl9", "MaoDeObraOS", "1.234,5", "1.234,50", false},
      {"Ordens de Serviço", "Nova OS", "PageControl9", "PrecoOS", "2,5x", "0,00", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.edit);
    AbreAba(c.principal, c.interna, c.abas);
    Digita(c.edit, c.texto);
    Sai(c.edit);
    if (c.invalido) EsperaMensagem("error", "Valor inválido.");
    ASSERT_TRUE(app.Command({"mark"}));
    EXPECT_EQ(Get(c.edit, "text"), c.resultado);
    // Leaving again keeps the program's own text.
    Sai(c.edit);
    ASSERT_TRUE(app.Command({"mark"}));
    EXPECT_EQ(Get(c.edit, "text"), c.resultado);
  }
  EXPECT_EQ(Caixas(), "4");

  // Typed keys: refused ones are dropped, the money edit takes one comma.
  AbreAba("Estoque", "Editar", "PageControl8");
  Digita("EstCusto", "");
  Tecla("EstCusto", "1a2,3,4.");
  EXPECT_EQ(Get("EstCusto", "text"), "12,34");
  Digita("EstRetirar", "");
  Tecla("EstRetirar", "9x98\b");
  EXPECT_EQ(Get("EstRetirar", "text"), "99");
}

// What the program writes into a money edit it takes back: ten digits show
// with their groups and decimals, stay so when left again and are recorded
// as shown. A value refused at "Gravar" is refused at every press, its text
// kept for the user to correct: never recorded as zero.
TEST_F(Estoque, WhatAMoneyEditShowsItTakesBackAndARefusedValueIsNeverRecordedAsZero) {
  StartAndWait();
  AbreAba("Estoque", "Editar", "PageControl8");
  Digita("EstOrdem2", "77");
  Digita("EstOrdem1", "ZZ");
  Digita("EstNome", "Limite");
  Digita("EstVenda", "9999999999");
  for (int vez = 0; vez < 3; ++vez) {
    Sai("EstVenda");
    ASSERT_TRUE(app.Command({"mark"}));
    EXPECT_EQ(Get("EstVenda", "text"), "9.999.999.999,00") << vez;
  }
  EXPECT_EQ(Caixas(), "0");
  Clica("GravarEstoque");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Caixas(), "0");
  {
    auto t = Tabelas(Dados()).Abre("Estoque.db");
    ASSERT_TRUE(t->FindKey({"ZZ.77"}));
    EXPECT_EQ(t->FieldByName("Venda").AsFloat(), 9999999999.0);
  }

  // Labour that fits the edit but not the order's field, then one that is
  // no number: each press refuses it again, nothing is written.
  AbreAba("Ordens de Serviço", "Nova OS", "PageControl9");
  Digita("AnoOS", "2024");
  Digita("NumeroOS", "78");
  const struct {
    const char* texto;
    const char* tipo;
    const char* mensagem;
  } recusas[] = {{"99.999.999,90", "information", "O valor da mão de obra é grande demais para ser gravado."},
                 {"12x", "error", "Valor inválido."}};
  for (const auto& r : recusas) {
    SCOPED_TRACE(r.texto);
    Digita("MaoDeObraOS", r.texto);
    for (int vez = 0; vez < 2; ++vez) {
      Clica("BGravarOS");
      EsperaMensagem(r.tipo, r.mensagem);
      ASSERT_TRUE(app.Command({"mark"}));
      EXPECT_EQ(OS("2024/00078", "Serie"), "ausente") << vez;
      EXPECT_EQ(Get("MaoDeObraOS", "text"), r.texto) << vez;
    }
  }
  Digita("MaoDeObraOS", "1500");
  Clica("BGravarOS");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(OS("2024/00078", "Maodeobra"), "1500,00");
}

// A start-up stopped by a missing table leaves the quantity edits' leaving
// checks idle; recording still checks them and reads each number once: a
// quantity that is no number is "Valor inválido.", and nothing is written.
TEST_F(Estoque, RecordingChecksTheQuantitiesAlsoAfterAStartUpThatStopped) {
  ASSERT_TRUE(DeleteFileA((Dados() + "\\OS.db").c_str()));
  Start();
  WaitForBox();
  ASSERT_NE(Box().at(3).find("OS.db"), std::string::npos) << Box().at(3);
  Responde("ok");
  AbreAba("Estoque", "Editar", "PageControl8");
  Digita("EstOrdem1", "ZZ");
  Digita("EstOrdem2", "78");
  Digita("EstNome", "Sem início");
  Digita("EstAcrescentar", "a2");
  Clica("GravarEstoque");
  EsperaMensagem("error", "Valor inválido.");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Estocado("ZZ.78", "Ordem"), "ausente");
  EXPECT_EQ(Get("EstAcrescentar", "text"), "a2");
  Digita("EstAcrescentar", "2");
  Clica("GravarEstoque");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Estocado("ZZ.78", "Estoque"), "2");
}

TEST_F(Estoque, RecordingAndDeletingStockRoundTripThroughTheTable) {
  StartAndWait();
  AbreAba("Estoque", "Editar", "PageControl8");
  // A new order number clears the other edits with zeros.
  Clica("LimparEstoque");
  Tecla("EstOrdem1", "z1z");
  EXPECT_EQ(Get("EstOrdem1", "text"), "zz");
  Tecla("EstOrdem2", "9");
  for (const char* e : {"EstCodigo", "EstNome", "EstDescricao"}) EXPECT_EQ(Get(e, "text"), "") << e;
  for (const char* e : {"EstCusto", "EstVenda"}) EXPECT_EQ(Get(e, "text"), "0,00") << e;
  for (const char* e : {"EstEstoque", "EstRetirar", "EstAcrescentar"}) EXPECT_EQ(Get(e, "text"), "0") << e;

  Digita("EstCodigo", "NOVO-1");
  Digita("EstNome", "Item novo");
  Digita("EstVenda", "1500");
  Digita("EstAcrescentar", "5");
  Clica("GravarEstoque");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Estocado("ZZ.9", "Estoque"), "5");
  EXPECT_EQ(Estocado("ZZ.9", "Venda"), "1500");
  EXPECT_EQ(Estocado("ZZ.9", "Ordem1"), "ZZ");
  EXPECT_EQ(Get("EstEstoque", "text"), "5");
  EXPECT_EQ(Get("EstVenda", "text"), "1.500,00");
  EXPECT_EQ(Get("EstAcrescentar", "text"), "0");
  EXPECT_TRUE(areas::Contem(Itens("CBComponenteOS"), "NOVO-1"));
  EXPECT_TRUE(areas::Contem(Coluna("DBGridEst1", 1), "NOVO-1"));

  // Taking more than there is: refused, the stored row unchanged.
  Digita("EstRetirar", "7");
  Clica("GravarEstoque");
  EsperaMensagem("information", "A quantidade a retirar é maior que a quantidade em estoque.");
  EXPECT_EQ(Estocado("ZZ.9", "Estoque"), "5");

  // An order number without its letters is refused.
  Digita("EstOrdem1", "Z");
  Clica("GravarEstoque");
  RespondeCaixa("", "duas letras", "ok");

  // Deleting asks, naming the item.
  Digita("EstOrdem1", "ZZ");
  Clica("ApagarEstoque");
  RespondeCaixa("question", "ZZ.9", "yes");
  EXPECT_EQ(Estocado("ZZ.9", "Estoque"), "ausente");
  EXPECT_FALSE(areas::Contem(Itens("CBComponenteOS"), "NOVO-1"));

  // The edit tools are tool buttons with their hints.
  EXPECT_EQ(Get("GravarEstoque", "hint"), "Grava alterações");
  EXPECT_EQ(Get("ApagaBDR", "hint"), "Apagar");
  EXPECT_EQ(Get("LimparXR", "hint"), "Limpa campo de edição");
  EXPECT_EQ(Get("ImprimirEstoque", "hint"), "Imprime todo o banco de dados de estoque");
  EXPECT_EQ(Get("BGravarOS", "hint"), "Grava alterações");
  EXPECT_EQ(Get("BApagarOS", "hint"), "Apagar");
}

TEST_F(Estoque, ServiceOrderItemsSheetRecordingAndLookup) {
  AcrescentaItem("ZZ.2", "PECA-CARA", 3, 1500);
  StartAndWait();
  AbreAba("Ordens de Serviço", "Nova OS", "PageControl9");
  Digita("AnoOS", "2024");
  Digita("NumeroOS", "12");
  Digita("ClienteOS", "Cliente Teste");
  // A date without its leading zeros is refused on leaving.
  Digita("DataOS", "1/2/2024");
  Sai("DataOS");
  EsperaMensagem("information", "A data deve ter a forma dd/mm/aaaa.");
  EXPECT_EQ(Get("DataOS", "text"), "");
  Digita("DataOS", "01/02/2024");

  // Refusals in order, the sheet rebuilt each time.
  Clica("BInserirOS");
  EsperaMensagem("information", "Selecione ou digite um componente a acrescentar à Ordem de Serviço.");
  Digita("CBComponenteOS", "R1");
  Clica("BInserirOS");
  EsperaMensagem("information", "Indique o valor unitário para o componente.");
  Digita("PrecoOS", "2,50");
  Clica("BInserirOS");
  EsperaMensagem("information", "Indique a quantidade para o componente.");
  Digita("QuantidadeOS", "3");
  Clica("BInserirOS");
  // Typed keys go in upper case.
  Digita("CBComponenteOS", "");
  Tecla("CBComponenteOS", "r2\xe7");
  EXPECT_EQ(Get("CBComponenteOS", "text"), "R2\xC7");
  // A stock code takes its sale price, case ignored.
  Digita("CBComponenteOS", "peca-cara");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Get("PrecoOS", "text"), "1.500,00");
  Digita("QuantidadeOS", "2");
  Clica("BInserirOS");
  Digita("CBComponenteOS", "C<&\"3");
  Digita("PrecoOS", "1,00");
  Digita("QuantidadeOS", "1");
  Clica("BInserirOS");
  Digita("MaoDeObraOS", "10,00");
  Clica("InserirValorDaMaoDeObra");
  ASSERT_TRUE(app.Command({"mark"}));
  const std::string folha = Get("CodigoFonteOS", "text");
  EXPECT_NE(folha.find("<b>3.018,50</b>"), std::string::npos);  // 7,50 + 3.000,00 + 1,00 + 10,00
  EXPECT_NE(folha.find(">C&lt;&amp;&quot;3</font>"), std::string::npos);

  Clica("BGravarOS");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(OS("2024/00012", "Peca"), "R1\r\npeca-cara\r\nC<&\"3");
  EXPECT_EQ(OS("2024/00012", "Quantidade"), "3\r\n2\r\n1");
  EXPECT_EQ(OS("2024/00012", "Valor"), "2,50\r\n1.500,00\r\n1,00");
  EXPECT_EQ(OS("2024/00012", "Maodeobra"), "10,00");
  EXPECT_EQ(OS("2024/00012", "Cliente"), "Cliente Teste");

  // Removing item 0 does nothing; item 9 of 3: a message, no list changes;
  // item 2 goes from all three.
  Digita("RetirarItemOS", "0");
  Clica("BRetirarItemOS");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Get("ComponentesOS", "text"), "R1\r\npeca-cara\r\nC<&\"3");
  Digita("RetirarItemOS", "9");
  Clica("BRetirarItemOS");
  EsperaMensagem("information", "A Ordem de Serviço não tem o item 9.");
  EXPECT_EQ(Get("QuantidadesOS", "text"), "3\r\n2\r\n1");
  Digita("RetirarItemOS", "2");
  Clica("BRetirarItemOS");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Get("ComponentesOS", "text"), "R1\r\nC<&\"3");
  EXPECT_EQ(Get("QuantidadesOS", "text"), "3\r\n1");
  EXPECT_EQ(Get("PrecosOS", "text"), "2,50\r\n1,00");

  // After a change, leaving "Nova OS" asks; Cancel stays on the tab.
  Digita("ClienteOS", "Outro cliente");
  Escolhe("PageControl9", "Pesquisa");
  Row caixa = EsperaCaixa();
  EXPECT_EQ(caixa.at(2), "Foram feitas modificações. Deseja grava-las?");
  EXPECT_EQ(caixa.at(3), "yesnocancel");
  Responde("cancel");
  EXPECT_EQ(Get("PageControl9", "activepage"), "TabSheetOSNova");
  EXPECT_EQ(OS("2024/00012", "Cliente"), "Cliente Teste");

  // Editar finds the order by the number as typed and padded.
  for (const char* numero : {"12", "00012"}) {
    Digita("ClienteOS", "");
    Digita("NumeroOS", numero);
    Clica("EditarOS");
    ASSERT_TRUE(app.Command({"mark"}));
    EXPECT_EQ(Get("ClienteOS", "text"), "Cliente Teste") << numero;
    EXPECT_EQ(Get("NumeroOS", "text"), "00012") << numero;
    EXPECT_EQ(Get("ComponentesOS", "text"), "R1\r\npeca-cara\r\nC<&\"3") << numero;
  }
  // Now unchanged: leaving goes on without a question.
  Escolhe("PageControl9", "Pesquisa");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Get("PageControl9", "activepage"), "TabSheetOSPesquisa");

  // The quick search finds it; deleting asks, naming its number.
  Digita("BuscaRapidaOS", "2024/00012");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Get("ClienteOS", "text"), "Cliente Teste");
  Clica("BApagarOS");
  Row pergunta = EsperaCaixa();
  EXPECT_EQ(pergunta.at(2), "Apagar a Ordem de Serviço 2024/00012?");
  Responde("no");
  EXPECT_EQ(OS("2024/00012", "Cliente"), "Cliente Teste");
  Clica("BApagarOS");
  EsperaCaixa();
  Responde("yes");
  EXPECT_EQ(OS("2024/00012", "Serie"), "ausente");
}

TEST_F(Estoque, RecordingAnOrderChecksItsNumberLabourAndReplacement) {
  StartAndWait();
  AbreAba("Ordens de Serviço", "Nova OS", "PageControl9");
  // An existing order (shipped "2024/00001") is not replaced without asking.
  const std::string cliente = OS("2024/00001", "Cliente");
  ASSERT_NE(cliente, "ausente");
  Digita("AnoOS", "2024");
  Digita("NumeroOS", "");
  Clica("BGravarOS");
  RespondeCaixa("", "ano (4 algarismos)", "ok");
  // Labour too long for its field: refused, nothing written.
  Digita("NumeroOS", "77");
  Digita("MaoDeObraOS", "9999999999");
  Clica("BGravarOS");
  EsperaMensagem("information", "O valor da mão de obra é grande demais para ser gravado.");
  EXPECT_EQ(OS("2024/00077", "Serie"), "ausente");
  Digita("MaoDeObraOS", "1500");
  Clica("BGravarOS");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(OS("2024/00077", "Maodeobra"), "1500,00");
}

TEST_F(Estoque, RecordingALoadedOrderReplacesItWhateverFormItsNumberHad) {
  // Stored by an older version: the number without its zeros.
  GravaOrdem("2023/7", {"R1"}, {"1"}, {"1,00"}, "5,00");
  std::vector<std::string> series;
  {
    auto t = Tabelas(Dados()).Abre("OS.db");
    for (t->First(); !t->Eof(); t->Next()) series.push_back(t->FieldByName("Serie").AsString());
  }
  ASSERT_GE(series.size(), 6u);
  StartAndWait();
  AbreAba("Ordens de Serviço", "Nova OS", "PageControl9");
  // Each order as a user reaches it: year and number typed, "Editar", a
  // new phone, recorded.
  const auto telefone = [](const std::string& serie) {
    return "(11) " + serie.substr(0, 4) + "-" + std::to_string(std::stoi(serie.substr(5)));
  };
  for (const std::string& serie : series) {
    SCOPED_TRACE(serie);
    const std::string numero = std::to_string(std::stoi(serie.substr(5)));
    const std::string cliente = OS(serie, "Cliente");
    Digita("AnoOS", serie.substr(0, 4));
    Digita("NumeroOS", numero);
    Clica("EditarOS");
    ASSERT_EQ(Get("ClienteOS", "text"), cliente);
    Digita("TelefoneOS", telefone(serie));
    Clica("BGravarOS");
    ASSERT_TRUE(app.Command({"mark"}));
    EXPECT_EQ(Caixas(), "0");  // its own order: no question
  }
  // One record per order, under the number as recorded, with the change.
  std::vector<std::string> depois;
  {
    auto t = Tabelas(Dados()).Abre("OS.db");
    for (t->First(); !t->Eof(); t->Next()) {
      const std::string serie = t->FieldByName("Serie").AsString();
      depois.push_back(serie);
      EXPECT_EQ(t->FieldByName("Telefone").AsString(), telefone(serie)) << serie;
    }
  }
  std::vector<std::string> esperadas;
  for (const std::string& serie : series)
    esperadas.push_back(serie == "2023/7" ? "2023/00007" : serie);
  std::sort(esperadas.begin(), esperadas.end());
  EXPECT_EQ(depois, esperadas);
  // Opened again, the old order shows the change.
  Digita("AnoOS", "2023");
  Digita("NumeroOS", "7");
  Clica("EditarOS");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Get("TelefoneOS", "text"), telefone("2023/00007"));
  EXPECT_EQ(Get("NumeroOS", "text"), "00007");
  EXPECT_EQ(Get("ComponentesOS", "text"), "R1");
  EXPECT_EQ(Caixas(), "0");
}

// A second workbench started from the same program folder: a shop with two
// counters sharing the folder.
class DoisBalcoes : public Estoque {
 protected:
  void TearDown() override {
    if (outro.Send({"ping"})) {
      outro.Send({"close"});
      DropUnsavedWork(outro);
      outro.WaitExit(5000);
    }
    outro.Kill();
    Estoque::TearDown();
  }
  void StartOutro() {
    ASSERT_TRUE(outro.Start(velk::probe::WindowsPath(VELKAPP_EXE), folder_)) << GetLastError();
    ASSERT_TRUE(outro.WaitReady()) << "no probe window";
    ASSERT_TRUE(outro.WaitUntil([&] { return No("Aviso", "visible") == "1"; }));
  }
  // The second workbench's controls, as the helpers above drive the first's.
  std::string No(const std::string& nome, const std::string& propriedade) {
    return outro.Send({"get", nome, propriedade}).Value();
  }
  void NoOutro(const Row& comando) { ASSERT_TRUE(outro.Command(comando)) << comando.at(1); }
  // The second workbench's open box (caption, kind, text, buttons), answered OK.
  Row CaixaDoOutro() {
    Row caixa;
    EXPECT_TRUE(outro.WaitUntil(
        [&] {
          Reply r = outro.Send({"box"});
          if (r.rows.empty() || r.rows[0].size() != 5) return false;
          caixa.assign(r.rows[0].begin() + 1, r.rows[0].end());
          return true;
        }));
    EXPECT_TRUE(outro.Send({"boxpress", "ok"}));
    EXPECT_TRUE(outro.WaitUntil([&] { return outro.Send({"box"}).Value() == "none"; }));
    return caixa;
  }

  Client outro;
};

TEST_F(DoisBalcoes, AStockChangeOverAnotherCountersChangeIsRefusedAndTheItemShownAgain) {
  StartAndWait();
  StartOutro();
  AbreAba("Estoque", "Editar", "PageControl8");
  NoOutro({"select", "PageControl1", "Estoque"});
  NoOutro({"select", "PageControl8", "Editar"});
  // Both show item TR.00001, at 150.
  ASSERT_EQ(Estocado("TR.00001", "Estoque"), "150");
  Digita("EstOrdem2", "00001");
  Digita("EstOrdem1", "TR");
  NoOutro({"settext", "EstOrdem2", "00001"});
  NoOutro({"settext", "EstOrdem1", "TR"});
  ASSERT_EQ(Get("EstEstoque", "text"), "150");
  ASSERT_EQ(No("EstEstoque", "text"), "150");

  Digita("EstAcrescentar", "5");
  Clica("GravarEstoque");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Estocado("TR.00001", "Estoque"), "155");

  // The second counter still shows 150: adding 3 to it is refused, nothing
  // is written, and the item is shown as stored.
  ASSERT_EQ(No("EstEstoque", "text"), "150");
  NoOutro({"settext", "EstAcrescentar", "3"});
  NoOutro({"click", "GravarEstoque"});
  const Row caixa = CaixaDoOutro();
  ASSERT_EQ(caixa.size(), 4u);
  EXPECT_EQ(caixa[0], kTitle);
  EXPECT_EQ(caixa[1], "warning");
  EXPECT_NE(caixa[2].find("tabela \"Estoque.db\": outro usuário alterou ou excluiu o registro"), std::string::npos)
      << caixa[2];
  EXPECT_NE(caixa[2].find("Recarregue o registro e aplique a alteração de novo."), std::string::npos) << caixa[2];
  EXPECT_EQ(Estocado("TR.00001", "Estoque"), "155");
  NoOutro({"mark"});
  EXPECT_EQ(No("EstEstoque", "text"), "155");
  EXPECT_EQ(No("EstAcrescentar", "text"), "0");

  // Applied again, the change counts from what is stored.
  NoOutro({"settext", "EstAcrescentar", "3"});
  NoOutro({"click", "GravarEstoque"});
  NoOutro({"mark"});
  EXPECT_EQ(Estocado("TR.00001", "Estoque"), "158");
  EXPECT_EQ(No("EstEstoque", "text"), "158");
  EXPECT_EQ(outro.Send({"boxcount"}).Value(), "1");
  EXPECT_EQ(Caixas(), "0");
}

TEST_F(DoisBalcoes, AnOrderChangedByAnotherCounterIsNotWrittenOverAndIsShownAsStored) {
  StartAndWait();
  StartOutro();
  const int ordens = Tabelas(Dados()).Contagem("OS.db");
  const std::string cliente = OS("2024/00003", "Cliente");
  AbreAba("Ordens de Serviço", "Nova OS", "PageControl9");
  NoOutro({"select", "PageControl1", "Ordens de Serviço"});
  NoOutro({"select", "PageControl9", "Nova OS"});
  for (const char* edit : {"AnoOS", "NumeroOS"}) {
    const std::string texto = edit == std::string("AnoOS") ? "2024" : "3";
    Digita(edit, texto);
    NoOutro({"settext", edit, texto});
  }
  Clica("EditarOS");
  NoOutro({"click", "EditarOS"});
  ASSERT_EQ(Get("ClienteOS", "text"), cliente);
  ASSERT_EQ(No("ClienteOS", "text"), cliente);

  Digita("TelefoneOS", "(11) 1111-1111");
  Clica("BGravarOS");
  ASSERT_TRUE(app.Command({"mark"}));
  ASSERT_EQ(OS("2024/00003", "Telefone"), "(11) 1111-1111");

  // The second counter's change would write its stale phone back.
  NoOutro({"settext", "DefeitoOS", "Não liga"});
  NoOutro({"click", "BGravarOS"});
  const Row caixa = CaixaDoOutro();
  ASSERT_EQ(caixa.size(), 4u);
  EXPECT_NE(caixa[2].find("tabela \"OS.db\": outro usuário alterou ou excluiu o registro"), std::string::npos)
      << caixa[2];
  EXPECT_EQ(OS("2024/00003", "Telefone"), "(11) 1111-1111");
  EXPECT_NE(OS("2024/00003", "Defeito"), "Não liga");
  NoOutro({"mark"});
  EXPECT_EQ(No("TelefoneOS", "text"), "(11) 1111-1111");

  // Applied again, both changes are kept, in the one order.
  NoOutro({"settext", "DefeitoOS", "Não liga"});
  NoOutro({"click", "BGravarOS"});
  NoOutro({"mark"});
  EXPECT_EQ(OS("2024/00003", "Telefone"), "(11) 1111-1111");
  EXPECT_EQ(OS("2024/00003", "Defeito"), "Não liga");
  EXPECT_EQ(Tabelas(Dados()).Contagem("OS.db"), ordens);
  EXPECT_EQ(outro.Send({"boxcount"}).Value(), "1");
}

TEST_F(Estoque, TheSheetShowsInTheViewerAboveTheInnerTabs) {
  StartAndWait();
  // On the tab, above the inner tabs, which take the rest below it.
  EXPECT_EQ(Get("VisualizadorHTMLOS", "parent"), "TabSheet1_8");
  const Row visor = app.Send({"get", "VisualizadorHTMLOS", "bounds"}).rows.at(0);
  const Row abas = app.Send({"get", "PageControl9", "bounds"}).rows.at(0);
  EXPECT_EQ(visor.at(1), "0");
  EXPECT_EQ(abas.at(1), visor.at(3));
  EXPECT_EQ(visor.at(2), abas.at(2));
  EXPECT_EQ(Get("VisualizadorHTMLOS", "HistoryMaxCount"), "0");
  // The first stored order's sheet is shown from the start.
  EXPECT_EQ(NoVisualizador("table spacing"), 2);

  // A new order: the bare page, no table and no totals.
  AbreAba("Ordens de Serviço", "Nova OS", "PageControl9");
  EXPECT_EQ(NoVisualizador("table spacing"), 0);
  Digita("MaoDeObraOS", "10,00");
  Digita("CBComponenteOS", "R1");
  Digita("PrecoOS", "2,50");
  Digita("QuantidadeOS", "3");
  Clica("BInserirOS");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(NoVisualizador("\"R1"), 1);
  EXPECT_EQ(NoVisualizador("\"7,50"), 1);
  EXPECT_EQ(NoVisualizador("\"17,50"), 1);

  // Typed labour enters the sheet only through its button.
  Digita("MaoDeObraOS", "20,00");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(NoVisualizador("\"17,50"), 1);
  Clica("InserirValorDaMaoDeObra");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(NoVisualizador("\"17,50"), 0);
  EXPECT_EQ(NoVisualizador("\"27,50"), 1);

  // Clearing empties it again.
  Clica("BLimparOS");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(NoVisualizador("table spacing"), 0);
  EXPECT_EQ(NoVisualizador("\"R1"), 0);
}

// The pages the sink holds, page-001.emf on, each as the texts it draws.
std::vector<std::vector<std::string>> Paginas(const std::string& pasta) {
  std::vector<std::vector<std::string>> paginas;
  for (int n = 1;; ++n) {
    char nome[32];
    std::snprintf(nome, sizeof nome, "\\page-%03d.emf", n);
    const std::optional<std::string> bytes = velk::test::FileBytes(pasta + nome);
    if (!bytes) break;
    const velk::test::TextosDoEmf lido = velk::test::LeTextosDoEmf(*bytes);
    EXPECT_TRUE(lido.completo) << nome;
    paginas.push_back(lido.textos);
  }
  return paginas;
}

TEST_F(Estoque, PrintsTheStockTableThroughThePageSinkCollated) {
  {
    auto t = Tabelas(Dados()).Abre("Estoque.db");
    while (t->RecordCount() > 0) t->Delete();
  }
  // Appended out of key order: the pages list them in key order.
  for (int i = 120; i >= 1; --i) {
    char ordem[16];
    std::snprintf(ordem, sizeof ordem, "PR.%05d", i);
    AcrescentaItem(ordem, "COD-" + std::to_string(i), i, i * 1.5);
  }
  const std::string sumidouro = folder_ + "\\paginas";
  CreateDirectoryA(sumidouro.c_str(), nullptr);
  SetEnvironmentVariableA("VELK_PRINT_SINK", sumidouro.c_str());
  StartAndWait();
  SetEnvironmentVariableA("VELK_PRINT_SINK", nullptr);
  AbreAba("Estoque", "Visualizar", "PageControl8");
  Digita("CopiasEstoque", "2");
  Clica("ImprimirEstoque");
  ASSERT_TRUE(app.WaitUntil([&] { return !TraceLines("impressao").empty(); }));

  const auto paginas = Paginas(sumidouro);
  ASSERT_GE(paginas.size(), 4u);
  ASSERT_EQ(paginas.size() % 2, 0u);
  const size_t porCopia = paginas.size() / 2;
  std::vector<std::string> ordens;
  for (size_t p = 0; p < porCopia; ++p) {
    // The second copy follows the whole first one, page for page.
    EXPECT_EQ(paginas[p], paginas[p + porCopia]) << "página " << p + 1;
    const auto& textos = paginas[p];
    ASSERT_GE(textos.size(), 8u);
    EXPECT_EQ(textos[0], "Estoque - página " + std::to_string(p + 1) + " de " + std::to_string(porCopia));
    EXPECT_EQ(std::vector<std::string>(textos.begin() + 1, textos.begin() + 8),
              (std::vector<std::string>{"Nr. Ordem", "Código do Fabricante", "Nome do Item", "Qtde. em estoque",
                                        "Un.", "Preço", "Descrição"}));
    for (size_t i = 8; i < textos.size(); ++i)
      if (textos[i].rfind("PR.", 0) == 0) ordens.push_back(textos[i]);
  }
  ASSERT_EQ(ordens.size(), 120u);
  for (int i = 1; i <= 120; ++i) {
    char ordem[16];
    std::snprintf(ordem, sizeof ordem, "PR.%05d", i);
    EXPECT_EQ(ordens[static_cast<size_t>(i - 1)], ordem);
  }
  // A row's money in the edits' format.
  EXPECT_TRUE(areas::Contem(paginas[porCopia - 1], "180,00"));  // PR.00120 at 1,5 x 120
  EXPECT_EQ(Caixas(), "0");
}

TEST_F(Estoque, PrintsTheOrderSheetAsTheViewerShowsItCutBetweenLines) {
  GravaOrdem("2025/00001", {"R1"}, {"3"}, {"2,50"}, "10,00");
  // Long enough for several pages.
  std::vector<std::string> pecas, quantidades, valores;
  for (int i = 1; i <= 90; ++i) {
    pecas.push_back("PECA-" + std::to_string(i));
    quantidades.push_back("1");
    valores.push_back("1,00");
  }
  GravaOrdem("2025/00002", pecas, quantidades, valores, "10,00");
  const std::string sumidouro = folder_ + "\\paginas";
  CreateDirectoryA(sumidouro.c_str(), nullptr);
  SetEnvironmentVariableA("VELK_PRINT_SINK", sumidouro.c_str());
  StartAndWait();
  SetEnvironmentVariableA("VELK_PRINT_SINK", nullptr);
  AbreAba("Ordens de Serviço", "Pesquisa", "PageControl9");
  EXPECT_EQ(Get("ImprimeOrdemServico", "enabled"), "1");

  Digita("BuscaRapidaOS", "2025/00001");
  Clica("ImprimeOrdemServico");
  ASSERT_TRUE(app.WaitUntil([&] { return TraceLines("impressao").size() == 1; }));
  auto paginas = Paginas(sumidouro);
  ASSERT_EQ(paginas.size(), 1u);
  for (const char* texto : {"Item", "Componente", "R1", "3", "2,50", "7,50", "10,00", "17,50"})
    EXPECT_TRUE(areas::Contem(paginas[0], texto)) << texto;
  for (int n = 1; n <= static_cast<int>(paginas.size()); ++n) {
    char nome[32];
    std::snprintf(nome, sizeof nome, "\\page-%03d.emf", n);
    ASSERT_TRUE(DeleteFileA((sumidouro + nome).c_str())) << nome;
  }

  // Two copies of the long order, each whole before the next; every part
  // once per copy, in order: no line is cut between two pages.
  Digita("BuscaRapidaOS", "2025/00002");
  ASSERT_TRUE(app.Command({"mark"}));
  // The hidden copy of the sheet holds it whole, far beyond an edit's 32 K.
  const std::string folha = Get("CodigoFonteOS", "text");
  EXPECT_GT(folha.size(), 32768u);
  EXPECT_NE(folha.find("<b>100,00</b>"), std::string::npos);
  Digita("CopiasOS", "2");
  Clica("ImprimeOrdemServico");
  ASSERT_TRUE(app.WaitUntil([&] { return TraceLines("impressao").size() == 2; }));
  paginas = Paginas(sumidouro);
  ASSERT_GE(paginas.size(), 4u);
  ASSERT_EQ(paginas.size() % 2, 0u);
  const size_t porCopia = paginas.size() / 2;
  EXPECT_EQ(TraceLines("impressao").back(), "Ordem de Serviço " + std::to_string(porCopia) + " páginas, 2 cópias");
  std::vector<std::string> impressas;
  for (size_t p = 0; p < porCopia; ++p) {
    EXPECT_EQ(paginas[p], paginas[p + porCopia]) << "página " << p + 1;
    for (const std::string& texto : paginas[p])
      if (texto.rfind("PECA-", 0) == 0) impressas.push_back(texto);
  }
  EXPECT_EQ(impressas, pecas);
  EXPECT_TRUE(areas::Contem(paginas[porCopia - 1], "100,00"));  // 90 x 1,00 + 10,00
  EXPECT_EQ(Caixas(), "0");
}

TEST_F(Estoque, PrintingWithoutAPrinterSaysSoOnce) {
  StartAndWait();
  AbreAba("Estoque", "Visualizar", "PageControl8");
  Clica("ImprimirEstoque");
  EsperaMensagem("information", "Não há impressora instalada. Instale uma impressora no Windows para imprimir.");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Caixas(), "1");
  EXPECT_TRUE(TraceLines("impressao").empty());
  // The search's result needs a search first.
  Clica("ImprimePesquisaEst");
  EsperaMensagem("information", "Faça uma pesquisa antes de imprimir o seu resultado.");
  // The order sheet likewise: the one message, no page.
  AbreAba("Ordens de Serviço", "Pesquisa", "PageControl9");
  Clica("ImprimeOrdemServico");
  EsperaMensagem("information", "Não há impressora instalada. Instale uma impressora no Windows para imprimir.");
  ASSERT_TRUE(app.Command({"mark"}));
  EXPECT_EQ(Caixas(), "3");
  EXPECT_TRUE(TraceLines("impressao").empty());
}

}  // namespace
