/*
 * Checks the query layer against a temporary folder whose tables are created through db::Table
 * with the workbench's layouts. SetUp adds the table password to the session and fills five
 * tables. Fill creates a table from its layout and appends rows. Run opens a db::Query over a SQL
 * text and collects one field per result row in result order. OpenError returns the text of the
 * error that Open throws, or "opened". The tests cover which records each SQL form returns, the
 * error texts, a result held apart from its file, read-only navigation, password requests,
 * repeated texts, rereading the layout and rows larger than a block.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "velk/db/error.h"
#include "velk/db/query.h"
#include "velk/db/session.h"
#include "velk/db/table.h"
#include "velk/model/tables.h"
#include "velk/test/temp_folder.h"

namespace {

namespace db = velk::db;
using Row = std::vector<std::pair<const char*, std::string>>;

// A database folder with the workbench's own layouts and a few records.
class QueryTest : public ::testing::Test {
 protected:
  // Each test gets its own folder, so the tables SetUp fills start anew for every test.
  velk::test::TempFolder dir;
  // Fill, Run, OpenError and the tests all build their tables and queries over this one session,
  // so a password added to it reaches every one of them.
  db::Session session;

  void SetUp() override {
    // Added before Fill: layouts marked passwordProtected are created with this same password, and
    // opening them needs it in the session.
    session.AddPassword(velk::model::kTablePassword);
    // These values make the WHERE forms below pick distinct subsets. 2N3055 has Vceosus but no
    // Icm, and BU208's Uso holds double quotes.
    Fill("Transistores.db",
         {
             {{"Identificacao", "BC547"}, {"Uso", "Uso geral"}, {"Polaridade", "NPN"}, {"Pd", "0.5"},
              {"Ic", "0.1"}, {"Icm", "0.2"}, {"Vceo", "45"}},
             {{"Identificacao", "BC548"}, {"Uso", "uso geral"}, {"Polaridade", "NPN"}, {"Pd", "0.5"},
              {"Ic", "0.1"}, {"Icm", "0.2"}, {"Vceo", "30"}},
             {{"Identificacao", "BC337"}, {"Uso", "Uso geral"}, {"Polaridade", "NPN"}, {"Pd", "0.625"},
              {"Ic", "0.8"}, {"Icm", "1"}, {"Vceo", "45"}},
             {{"Identificacao", "BC557"}, {"Uso", "Uso geral"}, {"Polaridade", "PNP"}, {"Pd", "0.5"},
              {"Ic", "0.1"}, {"Icm", "0.2"}, {"Vceo", "45"}},
             {{"Identificacao", "TIP31"}, {"Uso", "Potência"}, {"Polaridade", "NPN"}, {"Pd", "40"},
              {"Ic", "3"}, {"Icm", "5"}, {"Vceo", "40"}},
             {{"Identificacao", "2N3055"}, {"Uso", "Potência"}, {"Polaridade", "NPN"}, {"Pd", "115"},
              {"Ic", "15"}, {"Vceo", "60"}, {"Vceosus", "70"}},
             {{"Identificacao", "BU208"}, {"Uso", "Saída \"H\""}, {"Polaridade", "NPN"}, {"Pd", "12.5"},
              {"Ic", "5"}, {"Icm", "7.5"}, {"Vceo", "700"}},
         });
    // The rows are written out of key order, so the plain select shows the sorted order 1N4001,
    // 1N4007, 1N5408.
    Fill("DiodosR.db", {{{"Identificacao", "1N4007"}, {"Vr", "1000"}, {"Io", "1000"}},
                        {{"Identificacao", "1N4001"}, {"Vr", "50"}, {"Io", "1000"}},
                        {{"Identificacao", "1N5408"}, {"Vr", "1000"}, {"Io", "3000"}}});
    Fill("DiodosZ.db", {{{"Identificacao", "1N4733"}, {"Tn", "5.1"}, {"Iz", "49"}, {"Pd", "1"}},
                        {{"Identificacao", "BZX55C5V1"}, {"Tn", "5.1"}, {"Iz", "5"}, {"Pd", "0.5"}}});
    // The quantities 0, 5 and 12 let each comparison operator split the rows its own way.
    Fill("Estoque.db", {{{"Ordem", "AB.1"}, {"Estoque", "0"}},
                        {{"Ordem", "AB.2"}, {"Estoque", "5"}},
                        {{"Ordem", "CD.1"}, {"Estoque", "12"}}});
    // Two rows share Original BC547 and bc548 is lowercase, so the cross-reference cases cover
    // repeated and case-differing values.
    Fill("ds.db", {{{"Original", "BC547"}, {"Fabricante", "Philips"}},
                   {{"Original", "BC547"}, {"Fabricante", "Motorola"}},
                   {{"Original", "bc548"}, {"Fabricante", "Philips"}},
                   {{"Original", "2N2222"}, {"Fabricante", "ST"}}});
  }

  void Fill(const std::string& name, const std::vector<Row>& rows) {
    const auto* layout = velk::model::FindTableLayout(name);
    // The assertion returns only from Fill, so SetUp goes on to the next table after a failure
    // here.
    ASSERT_NE(layout, nullptr);
    db::Table t(session);
    t.SetDatabaseFolder(dir.text());
    t.SetTableName(name);
    // Protected layouts get the same constant the session already holds, so the Open that follows
    // succeeds without a password request.
    t.CreateTable(layout->def, layout->passwordProtected ? velk::model::kTablePassword : "");
    t.Open();
    for (const Row& r : rows) {
      t.Append();
      // Only the fields the row names are set; the others keep what Append gives them.
      for (const auto& [field, value] : r) t.FieldByName(field).SetAsString(value);
      t.Post();
    }
  }

  // The values are read from First to Eof. For the field Original, Fabricante is appended after a
  // slash, as in "BC547/Philips", so that rows sharing an Original can be told apart.
  std::vector<std::string> Run(const std::string& sql, const char* field) {
    db::Query q(session);
    q.SetDatabaseFolder(dir.text());
    q.SetSql(sql);
    q.Open();
    std::vector<std::string> out;
    for (q.First(); !q.Eof(); q.Next()) {
      std::string v = q.FieldByName(field).AsString();
      if (std::string(field) == "Original") v += "/" + q.FieldByName("Fabricante").AsString();
      out.push_back(v);
    }
    return out;
  }

  // Besides returning the text, the catch checks that a failed Open leaves the query inactive.
  // "opened" contains none of the expected fragments, so an Open that succeeds fails the caller's
  // checks.
  std::string OpenError(const std::string& sql) {
    db::Query q(session);
    q.SetDatabaseFolder(dir.text());
    q.SetSql(sql);
    try {
      q.Open();
    } catch (const db::Error& e) {
      EXPECT_FALSE(q.Active());
      return e.what();
    }
    return "opened";
  }
};

using V = std::vector<std::string>;

TEST_F(QueryTest, EveryFormTheWorkbenchBuildsGivesTheRightRecords) {
  struct Case {
    const char* sql;
    const char* field;
    V expected;
  };
  const std::vector<Case> cases = {
      // Start texts of the queries: the whole table in key order.
      {"select * from transistores.db", "Identificacao",
       {"2N3055", "BC337", "BC547", "BC548", "BC557", "BU208", "TIP31"}},
      {"select * from diodosr.db", "Identificacao", {"1N4001", "1N4007", "1N5408"}},
      {"select * from diodosz.db", "Identificacao", {"1N4733", "BZX55C5V1"}},
      {"select * from estoque.db", "Ordem", {"AB.1", "AB.2", "CD.1"}},
      {"select * from ds.db", "Original", {"2N2222/ST", "BC547/Motorola", "BC547/Philips", "bc548/Philips"}},
      // Transistor equivalents of BC547, every criterion at 50 %.
      {"select * from transistores.db where pd >= 0.500 and pd <= 0.750 and ic >= 0.100 and ic <= 0.150 and "
       "icm >= 0.200 and icm <= 0.300 and polaridade = \"NPN\" and uso = \"Uso geral\" and vceo >= 45.000 and "
       "vceo <= 67.500",
       "Identificacao",
       {"BC547"}},
      // Without the voltage: "uso geral" matches whatever its letter case.
      {"select * from transistores.db where pd >= 0.500 and pd <= 0.750 and ic >= 0.100 and ic <= 0.150 and "
       "icm >= 0.200 and icm <= 0.300 and polaridade = \"NPN\" and uso = \"Uso geral\"",
       "Identificacao",
       {"BC547", "BC548"}},
      // Pd unticked: the text goes on right after "where".
      {"select * from transistores.db where ic >= 0.100 and ic <= 0.100", "Identificacao",
       {"BC547", "BC548", "BC557"}},
      {"select * from transistores.db where vceosus >= 70.000 and vceosus <= 105.000 and vcev >= 0.000 and "
       "vbrceo <= 0.000",
       "Identificacao",
       {"2N3055"}},
      {"select * from transistores.db where pd >= 0.000 and pd <= 0.000", "Identificacao", {}},
      // A value holding a double quote, doubled in the text.
      {"select * from transistores.db where uso = \"Saída \"\"H\"\"\"", "Identificacao", {"BU208"}},
      {"select * from transistores.db where uso = \"POTÊNCIA\"", "Identificacao", {"2N3055", "TIP31"}},
      {"select * from diodosr.db where vr >= 1000.000 and vr <= 1500.000 and io >= 1000.000 and io <= 1500.000 "
       "and pd >= 0.000 and pd <= 0.000",
       "Identificacao",
       {"1N4007"}},
      {"select * from diodosz.db where tn >= 5.100 and tn <= 5.100 and iz >= 5.000 and iz <= 7.500 and "
       "pd >= 0.500 and pd <= 0.750",
       "Identificacao",
       {"BZX55C5V1"}},
      // Stock by quantity.
      {"select * from estoque.db where estoque < 5", "Ordem", {"AB.1"}},
      {"select * from estoque.db where estoque = 0", "Ordem", {"AB.1"}},
      {"select * from estoque.db where estoque > 007", "Ordem", {"CD.1"}},
      {"select * from estoque.db where estoque <> 5", "Ordem", {"AB.1", "CD.1"}},
      // Cross-reference: the whole field, letter case ignored.
      {"select * from ds.db where original = \"bc547\"", "Original", {"BC547/Motorola", "BC547/Philips"}},
      {"select * from ds.db where original = \"BC548\"", "Original", {"bc548/Philips"}},
      {"select * from ds.db where original = \"BC54\"", "Original", {}},
      {"select * from ds.db where original >= \"b\" and original < \"BC548\"", "Original",
       {"BC547/Motorola", "BC547/Philips"}},
      {"SELECT * FROM DS.DB WHERE ORIGINAL = \"2n2222\"", "Original", {"2N2222/ST"}},
  };
  // The SQL text is streamed into the failure message to show which case failed.
  for (const Case& c : cases) EXPECT_EQ(Run(c.sql, c.field), c.expected) << c.sql;
}

TEST_F(QueryTest, WrongTextsAndNamesAreRefusedQuotingTheText) {
  struct Case {
    const char* sql;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"select * from ds.db where original = \"BC547",
       "Não foi possível abrir a consulta: texto SQL inválido \"select * from ds.db where original = \"BC547\""},
      {"select * from estoque.db where estoque < 5,5",
       "texto SQL inválido \"select * from estoque.db where estoque < 5,5\""},
      {"select * from ds.db where original = \"a\" or original = \"b\"", "texto SQL inválido"},
      {"select * from nada.db", "não há a tabela \"nada.db\""},
      {"select * from ds.db where modelo = \"x\"", "a tabela \"ds.db\" não tem o campo \"modelo\""},
      {"select * from estoque.db where estoque = \"5\"", "é numérico e é comparado com um texto"},
      {"select * from ds.db where original = 547", "é um texto e é comparado com um número"},
      {"select * from reparos.db where descricao = \"x\"", "não há a tabela"},
  };
  for (const Case& c : cases) {
    const std::string what = OpenError(c.sql);
    // Each error text must hold both its expected fragment and, on the next line, the whole SQL
    // text.
    EXPECT_NE(what.find(c.says), std::string::npos) << what;
    EXPECT_NE(what.find(c.sql), std::string::npos) << what;
  }
  // Blob fields cannot be compared.
  Fill("Graficos.db", {});
  // Graficos.db is not among SetUp's tables, so it is created empty first. Only its layout matters
  // for this refusal.
  EXPECT_NE(OpenError("select * from graficos.db where figura = \"x\"").find("dados binários"), std::string::npos);
}

TEST_F(QueryTest, TheResultStaysInMemoryAndLeavesTheFileFree) {
  db::Query q(session);
  q.SetDatabaseFolder(dir.text());
  q.SetSql("select * from ds.db");
  // Opened before the table gains a row, so the later checks show that the result keeps the rows
  // present at Open.
  q.Open();
  // The table changes after the query opened: the result does not.
  {
    db::Table t(session);
    t.SetDatabaseFolder(dir.text());
    t.SetTableName("ds.db");
    t.Open();
    t.Append();
    t.FieldByName("Original").SetAsString("ZZZ");
    t.Post();
  }
  // No handle is held on the file: it can be renamed away (Windows refuses
  // that for an open file).
  std::filesystem::rename(dir / "ds.db", dir / "ds-old.db");
  // The row ZZZ, appended after Open, is not counted.
  EXPECT_EQ(q.RecordCount(), 4);
  q.Last();
  // The last row is lowercase bc548, sorted after BC547 case-blind, as in the first test's
  // expected order.
  EXPECT_EQ(q.FieldByName("Original").AsString(), "bc548");
  // Row 1 is 2N2222: rows are counted from 1, fields from 0.
  EXPECT_EQ(q.ValueAt(1, 0), "2N2222");
  EXPECT_THROW(q.SetSql("select * from ds.db"), db::Error);  // only while closed
  q.Close();
  // Opening again reads the file, which has been renamed away, so it throws.
  EXPECT_THROW(q.Open(), db::Error);
}

TEST_F(QueryTest, AQueryNavigatesLikeATableButIsReadOnly) {
  db::Query q(session);
  q.SetDatabaseFolder(dir.text());
  // The text "npn" matches the stored "NPN" because the comparison ignores letter case.
  q.SetSql("select * from transistores.db where polaridade = \"npn\"");
  std::vector<std::string> scrolled;
  // Open records 2N3055 and each successful Locate records its row. The failed Locate adds
  // nothing, which gives the three entries checked below.
  q.SetAfterScroll([&](db::DataSet& ds) { scrolled.push_back(ds.FieldByName("Identificacao").AsString()); });
  q.Open();
  // Six of the seven transistors are NPN; BC557 is PNP.
  EXPECT_EQ(q.RecordCount(), 6);
  // The field name in upper case and the value "tip31" both match.
  EXPECT_TRUE(q.Locate("IDENTIFICACAO", "tip31"));
  EXPECT_TRUE(q.Locate("Pd", "12.5"));
  EXPECT_FALSE(q.Locate("Uso", "nada"));
  EXPECT_EQ(scrolled, (V{"2N3055", "TIP31", "BU208"}));
  // After the failed Locate the current row is still BU208, whose Icm is 7.5.
  EXPECT_DOUBLE_EQ(q.FieldByName("icm").AsFloat(), 7.5);
  EXPECT_THROW(q.Edit(), db::Error);
  EXPECT_THROW(q.Append(), db::Error);
  EXPECT_THROW(q.Delete(), db::Error);
  // The count is unchanged after the three refused writes.
  EXPECT_EQ(q.RecordCount(), 6);
}

TEST_F(QueryTest, AQueryOnAProtectedTableRaisesThePasswordRequest) {
  // The session is left with no password, so opening the protected DiodosZ.db has to raise the
  // request.
  session.RemoveAllPasswords();
  int requests = 0;
  // The handler adds the password and sets retry, so the open is tried again and succeeds.
  session.SetOnPassword([&](db::Session& s, bool& retry) {
    ++requests;
    s.AddPassword(velk::model::kTablePassword);
    retry = true;
  });
  EXPECT_EQ(Run("select * from diodosz.db", "Identificacao").size(), 2u);
  // One request only: the retry finds the password and does not ask again.
  EXPECT_EQ(requests, 1);
  // The stock is not protected: no request.
  session.RemoveAllPasswords();
  // Estoque.db is not protected, so it opens with no password and the handler is not called.
  EXPECT_EQ(Run("select * from estoque.db", "Ordem").size(), 3u);
  EXPECT_EQ(requests, 1);
}

// A result keeps a text that comes again in a field once: whatever the mix
// of repeated, unique, long, empty and accented texts, past the number of
// texts a field keeps, every cell reads back as the table has it, in the
// table's order.
TEST_F(QueryTest, RepeatedTextsKeptOnceReadBackAsWritten) {
  // The file from SetUp is removed, so Fill creates Transistores.db anew with only these 700 rows.
  std::filesystem::remove(std::filesystem::path(dir.text()) / "Transistores.db");
  const char* const makers[] = {"Philips", "", "Motorola", "Áudio e vídeo", "Sanyo"};
  std::vector<Row> rows;
  for (int i = 0; i < 700; ++i) {
    // 3 and 700 share no factor, so n takes every value from 0 to 699 once, scattered: 0, 3, ...,
    // 699, then 2, 5, and so on.
    const int n = i * 3 % 700;  // the keys written out of order
    rows.push_back({{"Identificacao", "T" + std::to_string(1000 + n)},
                    {"Fabricante", makers[n % 5]},
                    // 300 different texts, each again and again: more than a field keeps.
                    {"Encapsulamento", "P" + std::to_string(n % 300)},
                    {"Tpd", std::to_string(n)},  // every one different
                    {"Observacoes", n % 2 ? std::string(40, static_cast<char>('a' + n % 3))
                                          : "Complementar disponível " + std::to_string(n)},
                    {"Pd", std::to_string(n % 4) + ".5"}});
  }
  Fill("Transistores.db", rows);
  db::Table t(session);
  t.SetDatabaseFolder(dir.text());
  t.SetTableName("Transistores.db");
  t.Open();
  db::Query q(session);
  q.SetDatabaseFolder(dir.text());
  q.SetSql("select * from transistores.db");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 700);
  ASSERT_EQ(q.FieldCount(), t.FieldCount());
  // Every cell is compared with the table's own ValueAt for the same row and field, so the query
  // must give the table's order as well as its values.
  for (int r = 1; r <= 700; ++r)
    for (std::size_t f = 0; f < q.FieldCount(); ++f) ASSERT_EQ(q.ValueAt(r, f), t.ValueAt(r, f)) << r << " " << f;
  // The keys run from T1000 to T1699, so the last row in key order is T1699.
  EXPECT_EQ(q.ValueAt(700, 0), "T1699");
}


// A query reads a table's layout once for each state of the file: after
// another program changed the layout kept in the file, or after the table
// was made anew at the same path, the query reads the layout again.
TEST_F(QueryTest, TheLayoutIsReadAgainWhenTheFileChanged) {
  // Each call opens a fresh query, so the size it reports comes from the layout as the file holds
  // it at that moment.
  const auto fieldSize = [&](const char* field) {
    db::Query q(session);
    q.SetDatabaseFolder(dir.text());
    q.SetSql("select * from estoque.db");
    q.Open();
    return q.FieldByName(field).Size();
  };
  EXPECT_EQ(Run("select * from estoque.db where estoque > 1", "Ordem"), (V{"AB.2", "CD.1"}));
  EXPECT_EQ(fieldSize("Ordem"), 8);
  sqlite3* h = nullptr;
  const std::u8string file = (dir / "Estoque.db").u8string();
  ASSERT_EQ(sqlite3_open(std::string(file.begin(), file.end()).c_str(), &h), SQLITE_OK);
  // Changes the stored size of Ordem straight in the layout table inside the file, without the
  // library.
  const int rc = sqlite3_exec(h, "UPDATE velk_fields SET size = 4 WHERE name = 'Ordem'", nullptr, nullptr, nullptr);
  sqlite3_close(h);
  ASSERT_EQ(rc, SQLITE_OK);
  // The query now reports 4, so the layout read before the change was not reused.
  EXPECT_EQ(fieldSize("Ordem"), 4);

  db::Table t(session);
  t.SetDatabaseFolder(dir.text());
  t.SetTableName("Estoque.db");
  // Estoque.db is made anew at the same path, with Quantidade in place of Estoque.
  t.CreateTable({{{"Ordem", db::FieldType::Alpha, 8}, {"Quantidade", db::FieldType::Integer, 0}}, {"Ordem"}});
  // The old field name is now refused, so the query read the new layout.
  EXPECT_NE(OpenError("select * from estoque.db where estoque > 1").find("não tem o campo \"estoque\""),
            std::string::npos);
  // The new table has no rows, so even a condition every quantity meets returns none.
  EXPECT_EQ(Run("select * from estoque.db where quantidade >= 0", "Ordem"), V{});
  EXPECT_EQ(fieldSize("Ordem"), 8);
}

// A row is packed straight into the result's blocks: a row larger than a
// block, between rows that fill blocks, reads back whole.
TEST_F(QueryTest, ARowLargerThanABlockReadsBackWhole) {
  const std::string picture(300000, 'j');
  // The 300000-byte picture sits between a tiny row and a 20000-byte row, so the large row is
  // packed between rows that fill blocks.
  Fill("Graficos.db", {{{"Identificacao", "a"}, {"Figura", "x"}},
                       {{"Identificacao", "b"}, {"Figura", picture}},
                       {{"Identificacao", "c"}, {"Figura", std::string(20000, 'y')}}});
  db::Query q(session);
  q.SetDatabaseFolder(dir.text());
  q.SetSql("select * from graficos.db");
  q.Open();
  ASSERT_EQ(q.RecordCount(), 3);
  // Field 1 is Figura, the second field of the layout.
  EXPECT_EQ(q.ValueAt(1, 1), "x");
  EXPECT_EQ(q.ValueAt(2, 1), picture);
  EXPECT_EQ(q.ValueAt(3, 1), std::string(20000, 'y'));
}

}  // namespace
