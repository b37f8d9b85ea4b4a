#include <gtest/gtest.h>
#include <sqlite3.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "files.h"
#include "key_order.h"
#include "sqlite.h"
#include "velk/db/datasource.h"
#include "velk/db/error.h"
#include "velk/db/query.h"
#include "velk/db/session.h"
#include "velk/db/sha256.h"
#include "velk/db/table.h"
#include "velk/test/temp_folder.h"

namespace {

namespace db = velk::db;
using db::FieldType;

// The table tests run a second time with VELK_DB_FIRST_ROWS set small (see
// CMakeLists.txt): every table then opens knowing only its first rows in key
// order, and every test takes the paths of a large table.
const bool kFirstRowsSet = [] {
  if (const char* rows = std::getenv("VELK_DB_FIRST_ROWS"))
    velk::db::detail::FirstRowsAtOpen() = static_cast<std::size_t>(std::strtoul(rows, nullptr, 10));
  return true;
}();

// Runs SQL straight on a table file, past the layer.
std::vector<std::vector<std::string>> RawSql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* h = nullptr;
  std::vector<std::vector<std::string>> rows;
  const std::u8string u8 = file.u8string();
  if (sqlite3_open(std::string(u8.begin(), u8.end()).c_str(), &h) != SQLITE_OK) {
    sqlite3_close(h);
    ADD_FAILURE() << "cannot open " << file;
    return rows;
  }
  char* err = nullptr;
  auto collect = [](void* out, int n, char** values, char**) {
    auto* r = static_cast<std::vector<std::vector<std::string>>*>(out);
    r->emplace_back();
    for (int i = 0; i < n; ++i) r->back().push_back(values[i] ? values[i] : "");
    return 0;
  };
  if (sqlite3_exec(h, sql.c_str(), collect, &rows, &err) != SQLITE_OK) ADD_FAILURE() << sql << ": " << err;
  sqlite3_free(err);
  sqlite3_close(h);
  return rows;
}

class TableTest : public ::testing::Test {
 protected:
  velk::test::TempFolder dir;
  db::Session session;
  db::TableDef parts{{{"Codigo", FieldType::Alpha, 10},
                      {"Nome", FieldType::Alpha, 20},
                      {"Valor", FieldType::Number, 0},
                      {"Preco", FieldType::Money, 0},
                      {"Qtd", FieldType::Integer, 0},
                      {"Nota", FieldType::Memo, 10},
                      {"Foto", FieldType::Blob, 0}},
                     {"Codigo"}};

  std::unique_ptr<db::Table> Make(const std::string& name = "Parts.db") {
    auto t = std::make_unique<db::Table>(session);
    t->SetDatabaseFolder(dir.text());
    t->SetTableName(name);
    return t;
  }

  std::unique_ptr<db::Table> CreateOpen(const std::vector<std::string>& codes = {},
                                        const std::string& name = "Parts.db") {
    auto t = Make(name);
    t->CreateTable(parts);
    t->Open();
    for (const std::string& c : codes) Add(*t, c);
    return t;
  }

  static void Add(db::Table& t, const std::string& code, double valor = 0, const std::string& nota = "") {
    t.Append();
    t.FieldByName("Codigo").SetAsString(code);
    t.FieldByName("Valor").SetAsFloat(valor);
    t.FieldByName("Nota").SetAsString(nota);
    t.Post();
  }

  std::vector<std::string> QueryOrder(const std::string& sql, const char* field) {
    db::Query q(session);
    q.SetDatabaseFolder(dir.text());
    q.SetSql(sql);
    q.Open();
    std::vector<std::string> out;
    for (q.First(); !q.Eof(); q.Next()) out.push_back(q.FieldByName(field).AsString());
    return out;
  }

  static std::string Current(db::Table& t) { return t.FieldByName("Codigo").AsString(); }

  static std::vector<std::string> Forward(db::Table& t) {
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) out.push_back(Current(t));
    return out;
  }

  static std::vector<std::string> Backward(db::Table& t) {
    std::vector<std::string> out;
    for (t.Last(); !t.Bof(); t.Prior()) out.push_back(Current(t));
    return out;
  }
};

// ---- order and navigation ---------------------------------------------------

TEST_F(TableTest, KeyOrderIgnoresCaseAndBreaksTiesByBytes) {
  // Windows-1252: Á (0xC1) and á (0xE1) fold together after Z; Þ sorts last.
  auto t = CreateOpen({"beta", "árvore", "alpha", "ZETA", "Alpha", "ÁRVORE", "b", "zeta"});
  const std::vector<std::string> order = {"Alpha", "alpha", "b", "beta", "ZETA", "zeta", "ÁRVORE", "árvore"};
  EXPECT_EQ(Forward(*t), order);
  EXPECT_EQ(Backward(*t), std::vector<std::string>(order.rbegin(), order.rend()));
  EXPECT_EQ(t->RecordCount(), 8);
  // Reopening reads the same order back from the file, and a query on it
  // gives it too (both sort the keys themselves).
  t->Close();
  t->Open();
  EXPECT_EQ(Forward(*t), order);
  EXPECT_EQ(QueryOrder("select * from Parts.db", "Codigo"), order);
}

TEST_F(TableTest, EofAndBofFollowTheEnds) {
  auto t = CreateOpen();
  EXPECT_TRUE(t->Eof());
  EXPECT_TRUE(t->Bof());
  EXPECT_EQ(t->RecNo(), 0);
  Add(*t, "a");
  Add(*t, "b");
  t->First();
  EXPECT_TRUE(t->Bof());
  EXPECT_FALSE(t->Eof());
  t->Prior();  // already first: stays, Bof
  EXPECT_EQ(Current(*t), "a");
  t->Next();
  EXPECT_FALSE(t->Bof());
  EXPECT_FALSE(t->Eof());
  t->Next();  // past the last: stays on it, Eof
  EXPECT_TRUE(t->Eof());
  EXPECT_EQ(Current(*t), "b");
  EXPECT_EQ(t->RecNo(), 2);
  t->MoveTo(1);
  EXPECT_EQ(Current(*t), "a");
  EXPECT_THROW(t->MoveTo(3), db::Error);
}

TEST_F(TableTest, FindNearestGoesToTheFirstKeyAtOrAfterTheTextElseTheLast) {
  auto t = CreateOpen({"BC547", "BC548", "bc107", "2N3055", "BD139"});
  // Keys in order: 2N3055, bc107, BC547, BC548, BD139.
  struct Case {
    const char* text;
    const char* found;
  } cases[] = {
      {"bc5", "BC547"},    {"BC547", "BC547"}, {"bc547", "BC547"},  // letter case ignored
      {"BC1", "bc107"},    {"", "2N3055"},     {"A", "bc107"},      // digits sort before letters
      {"BC548A", "BD139"},
      {"BD2", "BD139"},  // past the last key: the last record
      {"ÞÞ", "BD139"},
  };
  for (const Case& c : cases) {
    t->First();
    t->FindNearest({c.text});
    EXPECT_EQ(Current(*t), c.found) << c.text;
  }
}

TEST_F(TableTest, FindNearestOnAnEmptyTableDoesNothing) {
  auto t = CreateOpen();
  int scrolls = 0;
  t->SetAfterScroll([&](db::DataSet&) { ++scrolls; });
  t->FindNearest({"x"});
  EXPECT_EQ(scrolls, 0);
  EXPECT_TRUE(t->Eof());
}

TEST_F(TableTest, FindKeyMatchesTheKeyExactlyAndStaysWhenAbsent) {
  auto t = CreateOpen({"TO-92", "to-220", "TO-3"});
  t->First();
  EXPECT_TRUE(t->FindKey({"TO-3"}));
  EXPECT_EQ(Current(*t), "TO-3");
  EXPECT_FALSE(t->FindKey({"to-3"}));
  EXPECT_EQ(Current(*t), "TO-3");
  EXPECT_FALSE(t->FindKey({"TO-9"}));
  EXPECT_TRUE(t->FindKey({"to-220"}));
  EXPECT_THROW(t->FindKey({"a", "b"}), db::Error);  // more values than key fields
}

TEST_F(TableTest, KeysOfSeveralFieldsSearchOnTheirFirstFields) {
  db::TableDef repairs{{{"Fabricante", FieldType::Alpha, 15},
                        {"Equipamento", FieldType::Alpha, 15},
                        {"Modelo", FieldType::Alpha, 15},
                        {"Descricao", FieldType::Blob, 0}},
                       {"Fabricante", "Equipamento", "Modelo"}};
  auto t = Make("Reparos.db");
  t->CreateTable(repairs);
  t->Open();
  auto add = [&](const char* f, const char* e, const char* m) {
    t->Append();
    t->FieldByName("fabricante").SetAsString(f);
    t->FieldByName("EQUIPAMENTO").SetAsString(e);
    t->FieldByName("Modelo").SetAsString(m);
    t->Post();
  };
  add("Sony", "TV", "KV20");
  add("Philco", "Som", "PH1");
  add("sony", "Rádio", "ICF");
  add("Sony", "Rádio", "ICF");
  add("Sony", "TV", "KV14");
  std::vector<std::string> models;
  for (t->First(); !t->Eof(); t->Next()) models.push_back(t->FieldByName("Modelo").AsString());
  // Field by field: "Sony" before "sony" (bytes break the tie), then the next field.
  EXPECT_EQ(models, (std::vector<std::string>{"PH1", "ICF", "KV14", "KV20", "ICF"}));
  t->FindNearest({"so"});
  EXPECT_EQ(t->FieldByName("Equipamento").AsString(), "Rádio");
  EXPECT_EQ(t->RecNo(), 2);
  EXPECT_TRUE(t->FindKey({"Sony", "TV"}));
  EXPECT_EQ(t->FieldByName("Modelo").AsString(), "KV14");
  EXPECT_TRUE(t->FindKey({"sony", "Rádio", "ICF"}));
  EXPECT_EQ(t->FieldByName("Fabricante").AsString(), "sony");
  // The same four key values twice are a key violation; letter case makes them differ.
  t->Append();
  t->FieldByName("Fabricante").SetAsString("Sony");
  t->FieldByName("Equipamento").SetAsString("TV");
  t->FieldByName("Modelo").SetAsString("KV20");
  EXPECT_THROW(t->Post(), db::Error);
  t->Cancel();
  EXPECT_EQ(t->RecordCount(), 5);
}

TEST_F(TableTest, LocateIgnoresCaseAndMovesOnlyWhenFound) {
  auto t = CreateOpen();
  Add(*t, "A1", 1.5, "Eletrônica");
  Add(*t, "A2", 2, "resistor");
  Add(*t, "A3", 2, "RESISTOR");
  t->First();
  EXPECT_TRUE(t->Locate("nota", "Resistor"));
  EXPECT_EQ(Current(*t), "A2");  // the first in key order
  EXPECT_TRUE(t->Locate("Nota", "ELETRÔNICA"));
  EXPECT_EQ(Current(*t), "A1");
  EXPECT_TRUE(t->Locate("Valor", "2"));
  EXPECT_EQ(Current(*t), "A2");
  EXPECT_FALSE(t->Locate("Nota", "capacitor"));
  EXPECT_EQ(Current(*t), "A2");
  EXPECT_THROW(t->Locate("Valor", "dois"), db::Error);
  EXPECT_THROW(t->Locate("Nada", "x"), db::Error);
}

// ---- editing ---------------------------------------------------------------

TEST_F(TableTest, AppendEditCancelAndDeleteKeepKeyOrderAndTheCurrentRecord) {
  auto t = CreateOpen({"b", "d"});
  Add(*t, "c");
  EXPECT_EQ(Current(*t), "c");  // a posted record stays current at its place
  EXPECT_EQ(t->RecNo(), 2);

  t->Edit();
  t->FieldByName("Codigo").SetAsString("a");
  t->FieldByName("Nome").SetAsString("primeiro");
  t->Post();
  EXPECT_EQ(t->RecNo(), 1);
  EXPECT_EQ(Forward(*t), (std::vector<std::string>{"a", "b", "d"}));

  t->First();
  t->Edit();
  t->FieldByName("Nome").SetAsString("mudado");
  t->Cancel();
  EXPECT_EQ(t->FieldByName("Nome").AsString(), "primeiro");

  t->MoveTo(2);
  t->Append();
  EXPECT_EQ(t->GetState(), db::DataSet::State::Insert);
  EXPECT_EQ(t->FieldByName("Codigo").AsString(), "");
  t->Cancel();
  EXPECT_EQ(Current(*t), "b");
  EXPECT_EQ(t->RecordCount(), 3);

  t->Delete();  // the middle one: the next becomes current
  EXPECT_EQ(Current(*t), "d");
  t->Delete();  // the last one: the new last becomes current
  EXPECT_EQ(Current(*t), "a");
  t->Delete();
  EXPECT_TRUE(t->Eof());
  EXPECT_TRUE(t->Bof());
  EXPECT_EQ(t->RecordCount(), 0);
  EXPECT_THROW(t->Delete(), db::Error);
  t->Close();
  t->Open();
  EXPECT_EQ(t->RecordCount(), 0);
}

TEST_F(TableTest, MovingWhileEditingPostsAssignedFieldsAndCancelsUntouchedRecords) {
  auto t = CreateOpen({"a", "b"});
  t->First();
  t->Edit();
  t->FieldByName("Nome").SetAsString("novo");
  t->Next();  // posts
  EXPECT_EQ(t->GetState(), db::DataSet::State::Browse);
  t->First();
  EXPECT_EQ(t->FieldByName("Nome").AsString(), "novo");
  t->Append();
  t->Last();  // nothing assigned: cancelled
  EXPECT_EQ(t->RecordCount(), 2);
}

TEST_F(TableTest, ValuesOfEveryTypeRoundTripThroughTheFile) {
  auto t = CreateOpen();
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  t->Append();
  t->FieldByName("Codigo").SetAsString("ção\"x'");
  t->FieldByName("Nome").SetAsString("Eletrônica Ágil €");
  t->FieldByName("Valor").SetAsString("1.25");
  t->FieldByName("Preco").SetAsFloat(12.5);
  t->FieldByName("Qtd").SetAsInteger(-2147483647 - 1);
  std::istringstream memo("linha 1\r\nlinha 2 é longa, mais que os 10 bytes do registro");
  t->FieldByName("Nota").LoadFromStream(memo);
  t->FieldByName("Foto").SetBytes(bytes);
  t->Post();
  t->Close();
  t->Open();
  EXPECT_EQ(Current(*t), "ção\"x'");
  EXPECT_EQ(t->FieldByName("nome").AsString(), "Eletrônica Ágil €");
  EXPECT_EQ(t->FieldByName("Valor").AsString(), "1.25");
  EXPECT_DOUBLE_EQ(t->FieldByName("Valor").AsFloat(), 1.25);
  EXPECT_EQ(t->FieldByName("Valor").AsInteger(), 1);
  EXPECT_EQ(t->FieldByName("Preco").AsString(), "12.5");
  EXPECT_EQ(t->FieldByName("Qtd").AsInteger(), -2147483647 - 1);
  EXPECT_EQ(t->FieldByName("Nota").AsString(), "linha 1\r\nlinha 2 é longa, mais que os 10 bytes do registro");
  std::ostringstream out;
  t->FieldByName("Foto").SaveToStream(out);
  EXPECT_EQ(out.str(), bytes);
  t->Close();
  // The file holds UTF-8 text, readable by any SQLite tool.
  auto rows = RawSql(dir / "Parts.db", "SELECT Codigo, Nome, length(Foto), typeof(Foto) FROM Parts");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "\xC3\xA7\xC3\xA3o\"x'");
  EXPECT_EQ(rows[0][1], "Eletr\xC3\xB4nica \xC3\x81gil \xE2\x82\xAC");
  EXPECT_EQ(rows[0][2], "256");
  EXPECT_EQ(rows[0][3], "blob");
  // A query's packed result gives back the same values, of every size.
  const double numbers[] = {0, 1, -1, 127, -128, 128, 40000, -40000, 16777216, 16777217, 0.5, 0.1, 1e300, -2.75};
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    t->Open();
    t->Append();
    t->FieldByName("Codigo").SetAsString("n" + std::to_string(10 + i));
    t->FieldByName("Valor").SetAsFloat(numbers[i]);
    t->FieldByName("Qtd").SetAsInteger(static_cast<int>(i) * 100000 - 700000);
    t->FieldByName("Nota").SetAsString(std::string(130 + i * 20, static_cast<char>('a' + i)) + "é");
    t->Post();
    t->Close();
  }
  db::Query q(session);
  q.SetDatabaseFolder(dir.text());
  q.SetSql("select * from Parts.db");
  q.Open();
  ASSERT_EQ(q.RecordCount(), static_cast<int>(std::size(numbers)) + 1);
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    q.MoveTo(static_cast<int>(i) + 1);
    SCOPED_TRACE(i);
    EXPECT_EQ(q.FieldByName("Codigo").AsString(), "n" + std::to_string(10 + i));
    EXPECT_EQ(q.FieldByName("Valor").AsFloat(), numbers[i]);
    EXPECT_EQ(q.FieldByName("Qtd").AsInteger(), static_cast<int>(i) * 100000 - 700000);
    EXPECT_EQ(q.ValueAt(static_cast<int>(i) + 1, 5), std::string(130 + i * 20, static_cast<char>('a' + i)) + "é");
  }
  q.Last();
  EXPECT_EQ(q.FieldByName("Codigo").AsString(), "ção\"x'");
  EXPECT_EQ(q.FieldByName("Nome").AsString(), "Eletrônica Ágil €");
  EXPECT_EQ(q.FieldByName("Preco").AsFloat(), 12.5);
  EXPECT_EQ(q.FieldByName("Qtd").AsInteger(), -2147483647 - 1);
  EXPECT_EQ(q.ValueAt(1, 6), "");  // a blob never set
  out.str("");
  q.FieldByName("Foto").SaveToStream(out);
  EXPECT_EQ(out.str(), bytes);
}

// A scan reads each record over the one before (its strings keep their
// storage): long text after short, empty and unset after long, numbers of
// every field type read as text into reused strings, all as read alone.
TEST_F(TableTest, AScanReadsEveryRecordWholeOverThePreviousOne) {
  auto t = CreateOpen();
  const std::string longNote = std::string(200, 'x') + "é";
  Add(*t, "a1", 1.5, longNote);
  Add(*t, "a2", 0, "");
  Add(*t, "a3", -2.25, "curta");
  t->Append();
  t->FieldByName("Codigo").SetAsString("a4");
  t->FieldByName("Nome").SetAsString("Eletrônica Ágil Ltda");
  t->FieldByName("Qtd").SetAsInteger(42);
  t->Post();
  Add(*t, "a5");
  t->Close();
  t->Open();
  std::vector<std::string> reused(parts.fields.size(), std::string(300, '?'));
  std::vector<std::string> scanned, alone;
  for (t->First(); !t->Eof(); t->Next()) {
    std::string row, fresh;
    for (std::size_t i = 0; i + 1 < parts.fields.size(); ++i) {  // the blob is read as bytes
      t->FieldAt(i).AsString(reused[i]);
      row += reused[i] + "|";
      fresh += t->FieldAt(i).AsString() + "|";
    }
    scanned.push_back(row);
    alone.push_back(fresh);
  }
  EXPECT_EQ(scanned, alone);
  ASSERT_EQ(scanned.size(), 5u);
  EXPECT_EQ(scanned[0], "a1||1.5|0|0|" + longNote + "|");
  EXPECT_EQ(scanned[1], "a2||0|0|0||");
  EXPECT_EQ(scanned[2], "a3||-2.25|0|0|curta|");
  EXPECT_EQ(scanned[3], "a4|Eletrônica Ágil Ltda|0|0|42||");
  EXPECT_EQ(scanned[4], "a5||0|0|0||");
}

// The file's engine looks when the rows stand in the file in the table's
// order; out of it the records are read one by one. Either way the same
// records, in the table's order.
TEST_F(TableTest, AScanForATextStopsAtTheRecordsHoldingItInTheTablesOrder) {
  const std::vector<std::pair<std::string, std::string>> records = {
      {"a1", "Eletrônica Ágil Ltda"}, {"a2", "ágil"}, {"a3", ""}, {"a4", "Ágil"}, {"a5", "Nada"}};
  for (const bool fileInOrder : {true, false}) {
    SCOPED_TRACE(fileInOrder ? "rows in the file in key order" : "rows in the file out of key order");
    auto t = CreateOpen({}, fileInOrder ? "InOrder.db" : "OutOfOrder.db");
    auto stored = records;
    if (!fileInOrder) std::reverse(stored.begin(), stored.end());
    for (const auto& [code, name] : stored) {
      t->Append();
      t->FieldByName("Codigo").SetAsString(code);
      t->FieldByName("Nome").SetAsString(name);
      t->Post();
    }
    int scrolls = 0;
    t->SetAfterScroll([&](db::DataSet&) { ++scrolls; });
    const auto scan = [&](std::string_view text) {
      std::vector<std::string> hits;
      scrolls = 0;
      t->ScanForText(t->FieldByName("Nome"), text,
                     [&] { hits.push_back(Current(*t) + "=" + t->FieldByName("Nome").AsString()); });
      EXPECT_TRUE(t->Eof());
      EXPECT_EQ(t->RecNo(), 5);
      EXPECT_EQ(Current(*t), "a5");
      EXPECT_EQ(scrolls, 1);
      return hits;
    };
    EXPECT_EQ(scan("Ágil"), (std::vector<std::string>{"a1=Eletrônica Ágil Ltda", "a4=Ágil"}));
    EXPECT_EQ(scan("gil"), (std::vector<std::string>{"a1=Eletrônica Ágil Ltda", "a2=ágil", "a4=Ágil"}));
    EXPECT_EQ(scan("AGIL"), std::vector<std::string>{});
    EXPECT_EQ(scan(""), std::vector<std::string>{});
    EXPECT_THROW(t->ScanForText(t->FieldByName("Valor"), "1", [] {}), db::Error);
  }
}

TEST_F(TableTest, WrongValuesAreRefusedNamingTableAndField) {
  auto t = CreateOpen({"a"});
  t->First();
  auto message = [](auto&& f) {
    try {
      f();
    } catch (const db::Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // Not editing.
  EXPECT_EQ(message([&] { t->FieldByName("Nome").SetAsString("x"); }),
            "Não foi possível alterar o campo \"Nome\" da tabela \"Parts.db\": não há inclusão nem alteração de "
            "registro em andamento.");
  t->Edit();
  // The user's words: what failed, where, why and what to do.
  EXPECT_EQ(message([&] { t->FieldByName("Nome").SetAsString(std::string(21, 'x')); }),
            "Não foi possível alterar o campo \"Nome\" da tabela \"Parts.db\": o texto tem 21 caracteres, e o "
            "campo aceita no máximo 20. Encurte o texto.");
  // Exactly the length is fine; accented letters count one each.
  EXPECT_NO_THROW(t->FieldByName("Nome").SetAsString(std::string(20, '\xE9')));
  EXPECT_THROW(t->FieldByName("Valor").SetAsString("1,5"), db::Error);
  EXPECT_THROW(t->FieldByName("Valor").SetAsString("abc"), db::Error);
  EXPECT_THROW(t->FieldByName("Qtd").SetAsString("3000000000"), db::Error);
  EXPECT_THROW(t->FieldByName("Qtd").SetAsFloat(3e9), db::Error);
  EXPECT_THROW(t->FieldByName("Qtd").SetAsString("1.5"), db::Error);
  EXPECT_THROW(t->FieldByName("Valor").SetAsFloat(std::numeric_limits<double>::infinity()), db::Error);
  EXPECT_NE(message([&] { t->FieldByName("Preço"); }).find("não há campo \"Preço\""), std::string::npos);
  t->FieldByName("Nome").SetAsString("42");
  EXPECT_EQ(t->FieldByName("Nome").AsInteger(), 42);
  t->FieldByName("Nome").SetAsString("x");
  EXPECT_THROW(t->FieldByName("Nome").AsFloat(), db::Error);
  t->Cancel();
  // Assignments that failed changed nothing.
  EXPECT_EQ(t->FieldByName("Nome").AsString(), "");
}

TEST_F(TableTest, APostThatFailsLeavesTheTableAsItWas) {
  auto t = CreateOpen({"a", "b"});
  // A key violation found before writing.
  t->Append();
  t->FieldByName("Codigo").SetAsString("a");
  t->FieldByName("Nome").SetAsString("duplicado");
  try {
    t->Post();
    ADD_FAILURE() << "posted";
  } catch (const db::Error& e) {
    EXPECT_STREQ(e.what(), "Não foi possível gravar o registro na tabela \"Parts.db\": já existe um registro com a "
                           "chave \"a\". Use outra chave ou cancele a alteração.");
  }
  EXPECT_EQ(t->GetState(), db::DataSet::State::Insert);  // still editable
  t->FieldByName("Codigo").SetAsString("c");
  t->Post();
  EXPECT_EQ(t->RecordCount(), 3);

  // A refusal by the storage itself, after the write began: a trigger made
  // outside the layer writes a log row and then aborts.
  t->Close();
  RawSql(dir / "Parts.db",
         "CREATE TABLE log(x); CREATE TRIGGER refuse AFTER UPDATE ON Parts WHEN new.Nome = 'boom' "
         "BEGIN INSERT INTO log VALUES(1); SELECT RAISE(ABORT, 'refused'); END;");
  t->Open();
  t->FindKey({"b"});
  t->Edit();
  t->FieldByName("Codigo").SetAsString("z");
  t->FieldByName("Nome").SetAsString("boom");
  EXPECT_THROW(t->Post(), db::Error);
  EXPECT_EQ(t->GetState(), db::DataSet::State::Edit);
  t->Cancel();
  EXPECT_EQ(Forward(*t), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(RawSql(dir / "Parts.db", "SELECT * FROM log").empty());
  EXPECT_EQ(RawSql(dir / "Parts.db", "SELECT Codigo, Nome FROM Parts WHERE Codigo = 'b'"),
            (std::vector<std::vector<std::string>>{{"b", ""}}));

  // Inside a transaction only the failing post is undone.
  t->StartTransaction();
  Add(*t, "d");
  t->FindKey({"a"});
  t->Edit();
  t->FieldByName("Nome").SetAsString("boom");
  EXPECT_THROW(t->Post(), db::Error);
  t->Cancel();
  Add(*t, "e");
  t->Commit();
  t->Close();
  EXPECT_EQ(RawSql(dir / "Parts.db", "SELECT Codigo FROM Parts ORDER BY Codigo"),
            (std::vector<std::vector<std::string>>{{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}));
}

TEST_F(TableTest, TransactionsGroupPostsAndRollbackDropsThem) {
  auto t = CreateOpen({"m"});
  t->StartTransaction();
  for (const char* c : {"z", "b", "x", "a"}) Add(*t, c);
  t->Commit();
  EXPECT_EQ(Forward(*t), (std::vector<std::string>{"a", "b", "m", "x", "z"}));
  t->StartTransaction();
  Add(*t, "c");
  Add(*t, "y");
  // A duplicate inside a bulk append is still a key violation.
  t->Append();
  t->FieldByName("Codigo").SetAsString("c");
  EXPECT_THROW(t->Post(), db::Error);
  t->Cancel();
  t->Rollback();
  EXPECT_FALSE(t->InTransaction());
  EXPECT_EQ(Forward(*t), (std::vector<std::string>{"a", "b", "m", "x", "z"}));
}

TEST_F(TableTest, AHeldReadScansAndThenLetsWritersOnWithoutEndingATransaction) {
  auto a = CreateOpen({"a", "b", "c"});
  auto b = Make();
  b->Open();
  a->BeginRead();
  a->BeginRead();  // a second call holds nothing more
  EXPECT_EQ(Forward(*a), (std::vector<std::string>{"a", "b", "c"}));
  a->EndRead();
  // The lock is given back: another connection writes, and the scan sees it.
  Add(*b, "d");
  EXPECT_EQ(Forward(*a), (std::vector<std::string>{"a", "b", "c", "d"}));
  a->EndRead();  // nothing held: nothing happens

  // A post while a read is held is no part of it: it is stored at once, and
  // the table is in no transaction.
  a->BeginRead();
  EXPECT_FALSE(a->InTransaction());
  Add(*a, "f");
  EXPECT_EQ(Forward(*b), (std::vector<std::string>{"a", "b", "c", "d", "f"}));
  a->EndRead();
  a->BeginRead();
  a->First();
  a->Delete();
  EXPECT_EQ(Forward(*b), (std::vector<std::string>{"b", "c", "d", "f"}));
  a->EndRead();

  // Inside a transaction the held read neither begins nor ends anything.
  a->StartTransaction();
  a->BeginRead();
  Add(*a, "e");
  a->EndRead();
  EXPECT_TRUE(a->InTransaction());
  a->Rollback();
  EXPECT_EQ(Forward(*a), (std::vector<std::string>{"b", "c", "d", "f"}));
}

// A held read walks the rows with one statement in rowid order: records
// whose rowid order is not their key order, gaps left by deletes, moves
// backwards and jumps must read the same records as reads outside one.
TEST_F(TableTest, AHeldReadReadsTheSameRecordsInAnyRowOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> added;  // in rowid order
    std::vector<std::string> deleted;
  };
  const Case cases[] = {
      {"key order is rowid order", {"a", "b", "c", "d", "e"}, {}},
      {"a gap in rowid order", {"a", "b", "c", "d", "e"}, {"b", "c"}},
      {"rowids out of key order", {"c", "a", "x", "e", "b", "d"}, {"x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = CreateOpen();
    double valor = 1;
    for (const std::string& code : c.added) Add(*t, code, valor++);
    for (const std::string& code : c.deleted) {
      ASSERT_TRUE(t->FindKey({code}));
      t->Delete();
    }
    const auto record = [&] { return Current(*t) + "=" + t->FieldByName("Valor").AsString(); };
    // Forward, backward, then a jump and the records after it.
    const auto walk = [&] {
      std::vector<std::string> seen;
      for (t->First(); !t->Eof(); t->Next()) seen.push_back(record());
      for (t->Last(); !t->Bof(); t->Prior()) seen.push_back(record());
      t->FindNearest({"c"});
      for (; !t->Eof(); t->Next()) seen.push_back(record());
      return seen;
    };
    const std::vector<std::string> alone = walk();
    t->BeginRead();
    const std::vector<std::string> held = walk();
    t->EndRead();
    EXPECT_EQ(held, alone);
  }
}

// ---- events ------------------------------------------------------------------

struct Counter : db::DataObserver {
  int data = 0, record = 0, state = 0;
  std::vector<std::string> fields;
  void DataChanged() override { ++data; }
  void RecordChanged(const db::Field& f) override {
    ++record;
    fields.push_back(f.Name());
  }
  void StateChanged() override { ++state; }
};

TEST_F(TableTest, AfterScrollRunsAfterEveryChangeOfTheCurrentRecordAndAfterOpen) {
  auto t = CreateOpen({"a", "b", "c"});
  t->Close();
  std::vector<std::string> seen;
  t->SetAfterScroll([&](db::DataSet& ds) { seen.push_back(ds.FieldByName("Codigo").AsString()); });
  t->Open();
  t->Next();
  t->Next();
  t->Next();  // at the end: no change
  t->Prior();
  t->MoveTo(2);  // already there: no change
  t->First();
  t->FindNearest({"c"});
  t->FindKey({"zz"});  // not found: no change
  t->Locate("Codigo", "B");
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "b", "a", "c", "b"}));
  seen.clear();
  t->Append();  // the new, empty record
  t->FieldByName("Codigo").SetAsString("d");
  t->Post();  // same record: no scroll
  t->Delete();
  EXPECT_EQ(seen, (std::vector<std::string>{"", "c"}));
}

// A move reads the file under one lock and lets go of it before it tells
// anyone: a handler (or another program) can write to the file then, also
// after a move that failed or changed nothing.
TEST_F(TableTest, AMoveHoldsNoLockWhileItTellsOrAfterItEnds) {
  auto t = CreateOpen({"a", "b", "c"});
  int writes = 0;
  const auto write = [&] {
    RawSql(dir / "Parts.db", "UPDATE Parts SET Qtd = " + std::to_string(++writes) + " WHERE Codigo = 'c'");
  };
  db::DataSource source(t.get());
  struct Writer : db::DataObserver {
    std::function<void()> write;
    void DataChanged() override { write(); }
  } writer;
  writer.write = write;
  source.Attach(&writer);
  t->SetAfterScroll([&](db::DataSet&) { write(); });
  t->First();
  t->Next();
  t->Last();
  t->Prior();
  t->MoveTo(1);
  EXPECT_EQ(writes, 10);
  source.Detach(&writer);
  t->Next();
  t->Next();
  t->Next();  // at the end: nothing to tell
  EXPECT_EQ(writes, 12);
  EXPECT_THROW(t->MoveTo(9), db::Error);
  t->SetAfterScroll(nullptr);
  write();
  // The last write is seen by the next move.
  t->First();
  EXPECT_TRUE(t->FindKey({"c"}));
  EXPECT_EQ(t->FieldByName("Qtd").AsString(), std::to_string(writes));
  // A move to a record that is not there still shows what others changed.
  Counter told;
  source.Attach(&told);
  write();
  EXPECT_THROW(t->MoveTo(9), db::Error);
  EXPECT_EQ(told.data, 1);
  EXPECT_EQ(t->FieldByName("Qtd").AsString(), std::to_string(writes));
  source.Detach(&told);
}

TEST_F(TableTest, DataSourcesTellTheirObserversAndLetGoSafely) {
  auto t = CreateOpen({"a", "b"});
  t->First();
  db::DataSource source(t.get());
  Counter c;
  source.Attach(&c);
  t->Next();
  EXPECT_EQ(c.data, 1);
  t->Edit();
  EXPECT_EQ(c.state, 1);
  t->FieldByName("Nome").SetAsString("x");
  EXPECT_EQ(c.fields, std::vector<std::string>{"Nome"});
  t->Post();
  EXPECT_EQ(c.state, 2);
  t->Close();
  EXPECT_EQ(c.state, 3);
  source.Detach(&c);
  t->Open();
  EXPECT_EQ(c.state, 3);

  // An observer that detaches itself while being told, and a data set that
  // goes away before its source.
  struct Leaver : db::DataObserver {
    db::DataSource* src = nullptr;
    int calls = 0;
    void DataChanged() override {
      ++calls;
      src->Detach(this);
    }
  } leaver;
  leaver.src = &source;
  source.Attach(&leaver);
  source.Attach(&c);
  t->Next();
  t->Prior();
  EXPECT_EQ(leaver.calls, 1);
  t.reset();
  EXPECT_EQ(source.GetDataSet(), nullptr);
}

// ---- passwords ---------------------------------------------------------------

class PasswordTest : public TableTest {
 protected:
  void SetUp() override {
    auto t = Make("Segredo.db");
    t->CreateTable(parts, "qoRtneBxuW");
  }
};

TEST_F(PasswordTest, TheRequestAddingTheRightPasswordOpensTheTable) {
  int requests = 0;
  session.SetOnPassword([&](db::Session& s, bool& retry) {
    ++requests;
    s.AddPassword("qoRtneBxuW");
    retry = true;
  });
  auto t = Make("Segredo.db");
  t->Open();
  EXPECT_TRUE(t->Active());
  EXPECT_EQ(requests, 1);
  // The session keeps the password: no further request.
  auto t2 = Make("Segredo.db");
  t2->Open();
  EXPECT_EQ(requests, 1);
  // Forgotten passwords are asked for again.
  t->Close();
  t2->Close();
  session.RemoveAllPasswords();
  t->Open();
  EXPECT_EQ(requests, 2);
}

TEST_F(PasswordTest, AWrongPasswordOrARefusalIsAnErrorNotALoop) {
  struct Case {
    const char* added;
    bool retry;
    const char* says;
  } cases[] = {
      {"qortnebxuw", true, "a senha está errada. Verifique a senha e tente de novo."},  // case-sensitive
      {"", false, "a senha não foi informada"},
  };
  for (const Case& c : cases) {
    int requests = 0;
    session.RemoveAllPasswords();
    session.SetOnPassword([&](db::Session& s, bool& retry) {
      ++requests;
      if (*c.added) s.AddPassword(c.added);
      retry = c.retry;
    });
    auto t = Make("Segredo.db");
    try {
      t->Open();
      ADD_FAILURE() << "opened";
    } catch (const db::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("Segredo.db"), std::string::npos) << e.what();
    }
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(t->Active());
  }
  // Without a handler the open fails at once.
  session.SetOnPassword(nullptr);
  EXPECT_THROW(Make("Segredo.db")->Open(), db::Error);
  // With the password already in the session, no request at all.
  session.AddPassword("qoRtneBxuW");
  EXPECT_NO_THROW(Make("Segredo.db")->Open());
  // The password is not kept in the file as written.
  auto rows = RawSql(dir / "Segredo.db", "SELECT value FROM velk_meta WHERE name = 'password'");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].find("qoRtneBxuW"), std::string::npos);
}

// ---- files ---------------------------------------------------------------------

TEST_F(TableTest, FilesAreFoundIgnoringCaseAndBadFilesAreRefusedByName) {
  CreateOpen({"a"})->Close();
  auto t = Make("parts.DB");
  t->Open();
  EXPECT_EQ(t->RecordCount(), 1);
  t->Close();

  auto message = [&](const std::string& name) {
    try {
      Make(name)->Open();
    } catch (const db::Error& e) {
      return std::string(e.what());
    }
    return std::string("opened");
  };
  EXPECT_EQ(message("Falta.db"), "Não foi possível abrir a tabela \"Falta.db\": o arquivo não está na pasta \"" +
                                     dir.text() + "\". Restaure a tabela de uma cópia de segurança ou reinstale o programa.");
  {
    std::ofstream(dir / "Lixo.db") << "not a database at all, just some text that is long enough";
  }
  EXPECT_EQ(message("Lixo.db").rfind("Não foi possível abrir a tabela \"Lixo.db\": o arquivo está danificado ou não é "
                                     "uma tabela deste programa (", 0),
            0u);
  RawSql(dir / "Outro.db", "CREATE TABLE Outro(a)");
  EXPECT_NE(message("Outro.db").find("não é uma tabela deste programa: não há nele o layout"), std::string::npos);
  EXPECT_NE(message("Parts.txt").find("<nome>.db"), std::string::npos);
}

TEST_F(TableTest, ATableFileMissingAColumnOfItsLayoutIsRefusedAtOpen) {
  // SQLite is built so that a double-quoted name that is no column is an
  // error, never read as a text.
  EXPECT_TRUE(sqlite3_compileoption_used("DQS=0"));
  CreateOpen({"a"})->Close();
  RawSql(dir / "Parts.db", "ALTER TABLE Parts DROP COLUMN Valor");
  const std::string expected =
      "Não foi possível abrir a tabela \"Parts.db\": o arquivo está danificado ou não é uma tabela deste programa: "
      "falta a coluna \"Valor\", que o layout da tabela lista. Restaure a tabela de uma cópia de segurança ou "
      "reinstale o programa.";
  auto t = Make();
  try {
    t->Open();
    ADD_FAILURE() << "opened";
  } catch (const db::Error& e) {
    EXPECT_EQ(e.what(), expected);
  }
  EXPECT_FALSE(t->Active());
  // A query and a pack refuse it the same way.
  db::Query q(session);
  q.SetDatabaseFolder(dir.text());
  q.SetSql("select * from parts.db where valor = 0");
  try {
    q.Open();
    ADD_FAILURE() << "opened";
  } catch (const db::Error& e) {
    EXPECT_NE(std::string(e.what()).find("falta a coluna \"Valor\""), std::string::npos) << e.what();
  }
  try {
    db::PackTable(session, dir.text(), "Parts.db");
    ADD_FAILURE() << "packed";
  } catch (const db::Error& e) {
    EXPECT_NE(std::string(e.what()).find("falta a coluna \"Valor\""), std::string::npos) << e.what();
  }
}

// Fault injection into CreateTable's replacement of a file: `fault` runs
// after the new file is built and before it is moved over the old one.
struct ReplaceFault {
  explicit ReplaceFault(std::function<void(const std::filesystem::path&)> fault) {
    db::detail::g_beforeReplace = std::move(fault);
  }
  ~ReplaceFault() { db::detail::g_beforeReplace = nullptr; }
};

TEST_F(TableTest, ReplacingATableThatFailsOnTheWayLeavesTheOldOne) {
  CreateOpen({"velho"})->Close();
  auto t = Make();
  {
    std::filesystem::path built;
    ReplaceFault fault([&](const std::filesystem::path& fresh) {
      built = fresh;
      throw db::detail::SqliteError("disk I/O error", SQLITE_IOERR);
    });
    try {
      t->CreateTable(parts);
      ADD_FAILURE() << "created";
    } catch (const db::Error& e) {
      EXPECT_STREQ(e.what(), "Não foi possível criar a tabela \"Parts.db\": houve um erro de leitura ou gravação "
                             "no disco (código 10 do SQLite).");
    }
    // The new file was complete beside the old one, and is gone again.
    EXPECT_EQ(built.parent_path(), dir.path());
    EXPECT_FALSE(std::filesystem::exists(built));
  }
  t->Open();
  EXPECT_EQ(Forward(*t), std::vector<std::string>{"velho"});
  t->Close();
  // A new file left by a run that ended halfway is no obstacle.
  {
    std::ofstream(dir / "Parts.db.new") << "metade";
  }
  t->CreateTable(parts);
  t->Open();
  EXPECT_EQ(t->RecordCount(), 0);
  t->Close();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(TableTest, APackThatCannotRunLeavesTheTableAndSaysItIsInUse) {
  auto t = CreateOpen({"a", "b"});
  t->Close();
  t->SetExclusive(true);
  t->Open();  // holds the file's lock
  try {
    db::PackTable(session, dir.text(), "Parts.db");
    ADD_FAILURE() << "packed";
  } catch (const db::Error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Não foi possível compactar a tabela \"Parts.db\": a tabela está em uso por "
                                          "outro programa (código ", 0), 0u) << e.what();
  }
  EXPECT_EQ(Forward(*t), (std::vector<std::string>{"a", "b"}));
}

#ifndef _WIN32
// A program folder the user may not write to: every write says so, naming
// the folder, instead of blaming a table file. (Host only: under Wine the
// tests run as the Linux user, here root, whom folder permissions do not
// stop, and Windows' read-only attribute does not protect a folder.)
TEST_F(TableTest, AFolderThatCannotBeWrittenIsNamedAsSuch) {
  CreateOpen({"a"})->Close();
  ASSERT_EQ(chmod(dir.text().c_str(), 0555), 0);
  ASSERT_EQ(chmod((dir / "Parts.db").c_str(), 0666), 0);
  // In a child process that runs as an ordinary user (root writes anywhere).
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        const std::string folderSays = "a pasta \"" + dir.text() + "\" não pode ser gravada (";
        int wrong = 0;
        auto expect = [&](const char* what, const std::function<void()>& f) {
          try {
            f();
            fprintf(stderr, "%s: no error\n", what);
            ++wrong;
          } catch (const db::Error& e) {
            // In Portuguese throughout: SQLite's English text stays out.
            const std::string said = e.what();
            if (said.find(folderSays + "código ") == std::string::npos || said.find("database") != std::string::npos) {
              fprintf(stderr, "%s: %s\n", what, e.what());
              ++wrong;
            }
          }
        };
        auto t = Make();
        t->Open();  // reading needs no new file
        expect("post", [&] { Add(*t, "b"); });
        t->Close();
        expect("replace", [&] { t->CreateTable(parts); });
        expect("create", [&] { Make("Novo.db")->CreateTable(parts); });
        expect("pack", [&] { db::PackTable(session, dir.text(), "Parts.db"); });
        t->Open();
        if (Forward(*t) != std::vector<std::string>{"a"}) ++wrong;
        _exit(wrong);
      },
      ::testing::ExitedWithCode(0), "");
  chmod(dir.text().c_str(), 0755);
}
#endif

TEST_F(TableTest, FoldersWithAccentedNamesWork) {
  // The program may live in a folder such as "Velk Eletrônica Pro": Windows-1252
  // in the program, UTF-8 for the file system calls.
  std::filesystem::create_directories(dir.path() / std::filesystem::path(u8"Velk Eletrônica Pro") / "dados");
  auto t = std::make_unique<db::Table>(session);
  t->SetDatabaseFolder(dir.text() + "/Velk Eletrônica Pro/dados/");
  t->SetTableName("Parts.db");
  t->CreateTable(parts);
  t->Open();
  Add(*t, "x");
  t->Close();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / std::filesystem::path(u8"Velk Eletrônica Pro") / "dados" /
                                      "Parts.db"));
  db::PackTable(session, dir.text() + "/Velk Eletrônica Pro/dados", "parts.db");
  t->Open();
  EXPECT_EQ(t->RecordCount(), 1);
}

TEST(Sha256, KnownDigests) {
  auto hex = [](std::string_view s) {
    std::string out;
    for (unsigned char b : velk::db::Sha256(s)) {
      out += "0123456789abcdef"[b >> 4];
      out += "0123456789abcdef"[b & 15];
    }
    return out;
  };
  EXPECT_EQ(hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST_F(TableTest, CreateTableChecksTheLayoutAndReplacesAnOldFile) {
  auto t = Make("Novo.db");
  const std::vector<db::TableDef> bad = {
      {{}, {}},
      {{{"A", FieldType::Alpha, 0}}, {}},
      {{{"A", FieldType::Alpha, 256}}, {}},
      {{{"A", FieldType::Alpha, 5}, {"a", FieldType::Number, 0}}, {}},
      {{{"A", FieldType::Alpha, 5}}, {"B"}},
      {{{"A", FieldType::Blob, 0}}, {"A"}},
      {{{"Dois nomes", FieldType::Number, 0}}, {}},
      // Other indexes: on fields of the table, none binary, never empty.
      {{{"A", FieldType::Alpha, 5}}, {}, {{"B"}}},
      {{{"A", FieldType::Alpha, 5}, {"F", FieldType::Blob, 0}}, {}, {{"A", "F"}}},
      {{{"A", FieldType::Alpha, 5}}, {}, {{}}},
  };
  for (const auto& d : bad) EXPECT_THROW(t->CreateTable(d), db::Error);
  EXPECT_FALSE(std::filesystem::exists(dir / "Novo.db"));
  t->CreateTable(parts);
  t->Open();
  Add(*t, "velho");
  EXPECT_THROW(t->CreateTable(parts), db::Error);  // open
  t->Close();
  t->CreateTable(parts);
  t->Open();
  EXPECT_EQ(t->RecordCount(), 0);
  EXPECT_TRUE(RawSql(dir / "Novo.db", "PRAGMA journal_mode") == (std::vector<std::vector<std::string>>{{"delete"}}));
}

TEST_F(TableTest, OtherIndexesAreOnPlainColumnsAndChangeNoResult) {
  const std::vector<std::pair<std::string, double>> rows = {{"b", 2}, {"A", 3}, {"c", 1}, {"a", 2}, {"D", 2.5}};
  const std::string search = "select * from Parts.db where Valor >= 2 and Valor <= 2.5 and Nome = \"\"";
  std::vector<std::vector<std::string>> results;
  for (const bool indexed : {false, true}) {
    db::TableDef def = parts;
    if (indexed) def.indexes = {{"Valor", "qtd"}, {"Nome"}};
    auto t = Make();
    t->CreateTable(def);
    t->Open();
    for (const auto& [code, valor] : rows) Add(*t, code, valor);
    t->Close();
    results.push_back(QueryOrder(search, "Codigo"));
  }
  EXPECT_EQ(results[0], (std::vector<std::string>{"a", "b", "D"}));
  EXPECT_EQ(results[1], results[0]);
  // The indexes name plain columns; a program that knows none of the
  // layer's collations writes to the file, and the layer reads what it wrote.
  EXPECT_EQ(RawSql(dir / "Parts.db", "SELECT name FROM sqlite_master WHERE type = 'index' AND sql LIKE '%COLLATE%'"),
            (std::vector<std::vector<std::string>>{}));
  EXPECT_EQ(RawSql(dir / "Parts.db", "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Parts'"),
            (std::vector<std::vector<std::string>>{{"3"}}));
  RawSql(dir / "Parts.db", "INSERT INTO Parts(Codigo, Valor) VALUES('B2', 2.25)");
  EXPECT_EQ(QueryOrder(search, "Codigo"), (std::vector<std::string>{"a", "b", "B2", "D"}));
}

TEST_F(TableTest, ReadOnlyTablesRefuseChanges) {
  CreateOpen({"a"})->Close();
  auto t = Make();
  t->SetReadOnly(true);
  t->Open();
  EXPECT_THROW(t->Edit(), db::Error);
  EXPECT_THROW(t->Append(), db::Error);
  EXPECT_THROW(t->Delete(), db::Error);
  EXPECT_EQ(Current(*t), "a");
}

TEST_F(TableTest, ATableSeesWhatAnotherTableObjectWroteToTheSameFile) {
  auto reader = CreateOpen({"b"});
  auto writer = Make();
  writer->Open();
  Add(*writer, "a");
  Add(*writer, "c");
  reader->First();
  EXPECT_EQ(reader->RecordCount(), 3);
  EXPECT_EQ(Current(*reader), "a");
  writer->FindKey({"a"});
  writer->Delete();
  EXPECT_TRUE(reader->FindKey({"c"}));
  EXPECT_EQ(reader->RecordCount(), 2);
}

// A table at rest follows what another program wrote without being moved:
// its sources hear of it, its current record stays, no scroll runs; a
// table in the middle of an edit or a transaction is left alone.
TEST_F(TableTest, FollowFileReadsTheRowsAgainOnlyWhenTheFileChangedAndOnlyAtRest) {
  auto shown = CreateOpen({"a", "b", "c", "d"});
  shown->FindKey({"c"});
  Counter told;
  db::DataSource source(shown.get());
  source.Attach(&told);
  int scrolls = 0;
  shown->SetAfterScroll([&](db::DataSet&) { ++scrolls; });
  EXPECT_FALSE(shown->FollowFile());

  auto other = Make();
  other->Open();
  ASSERT_TRUE(other->FindKey({"b"}));
  other->Delete();
  ASSERT_TRUE(other->FindKey({"d"}));
  other->Delete();
  EXPECT_EQ(shown->RecordCount(), 4);  // not looked at yet
  EXPECT_TRUE(shown->FollowFile());
  EXPECT_EQ(shown->RecordCount(), 2);
  EXPECT_EQ(Current(*shown), "c");
  EXPECT_EQ(told.data, 1);
  EXPECT_FALSE(shown->FollowFile());
  EXPECT_EQ(told.data, 1);

  Add(*other, "e");
  shown->Edit();
  EXPECT_FALSE(shown->FollowFile());
  shown->Cancel();
  shown->StartTransaction();
  EXPECT_FALSE(shown->FollowFile());
  shown->Rollback();
  EXPECT_EQ(Forward(*shown), (std::vector<std::string>{"a", "c", "e"}));
  scrolls = 0;
  Add(*other, "f");
  EXPECT_TRUE(shown->FollowFile());
  EXPECT_EQ(shown->RecordCount(), 4);
  EXPECT_EQ(scrolls, 0);
  shown->Close();
  EXPECT_FALSE(shown->FollowFile());
}

// Two table objects on one file stand for two workbenches on one folder.
TEST_F(TableTest, APostToARecordChangedSinceItWasReadIsRefusedAndWritesNothing) {
  auto a = CreateOpen({"a", "b", "c"});
  auto b = Make();
  b->Open();
  const auto stored = [&] { return RawSql(dir / "Parts.db", "SELECT Codigo, Nome, Qtd FROM Parts ORDER BY Codigo"); };

  // Both read c; b records first; a's edit started from what b overwrote.
  ASSERT_TRUE(a->FindKey({"c"}));
  ASSERT_TRUE(b->FindKey({"c"}));
  a->Edit();
  b->Edit();
  b->FieldByName("Qtd").SetAsInteger(155);
  b->Post();
  a->FieldByName("Qtd").SetAsInteger(153);
  const auto before = stored();
  try {
    a->Post();
    ADD_FAILURE() << "posted over another connection's change";
  } catch (const db::RecordChanged& e) {
    EXPECT_STREQ(e.what(), "Não foi possível gravar o registro na tabela \"Parts.db\": outro usuário alterou ou "
                           "excluiu o registro depois que ele foi lido, e nada foi gravado. Recarregue o registro "
                           "e aplique a alteração de novo.");
  }
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(a->GetState(), db::DataSet::State::Edit);  // the caller decides
  a->Cancel();
  // Read again, the record takes the change.
  ASSERT_TRUE(a->FindKey({"c"}));
  EXPECT_EQ(a->FieldByName("Qtd").AsInteger(), 155);
  a->Edit();
  a->FieldByName("Qtd").SetAsInteger(158);
  a->Post();
  EXPECT_EQ(stored()[2], (std::vector<std::string>{"c", "", "158"}));

  // Changes to other records do not stand in the way, and the post lands on
  // its own record.
  a->FindKey({"b"});
  a->Edit();
  b->FindKey({"a"});
  b->Delete();  // the record before it
  Add(*b, "aa");
  a->FieldByName("Nome").SetAsString("de a");
  a->Post();
  EXPECT_EQ(Current(*a), "b");
  EXPECT_EQ(RawSql(dir / "Parts.db", "SELECT Codigo, Nome FROM Parts ORDER BY Codigo"),
            (std::vector<std::vector<std::string>>{{"aa", ""}, {"b", "de a"}, {"c", ""}}));
  EXPECT_EQ(Forward(*a), (std::vector<std::string>{"aa", "b", "c"}));
}

TEST_F(TableTest, APostToARecordDeletedOrRenumberedSinceItWasReadIsRefused) {
  auto a = CreateOpen({"a", "b", "c"});
  auto b = Make();
  b->Open();
  a->FindKey({"b"});
  a->Edit();
  a->FieldByName("Nome").SetAsString("de a");
  b->FindKey({"b"});
  b->Delete();
  EXPECT_THROW(a->Post(), db::RecordChanged);
  a->Cancel();
  EXPECT_EQ(RawSql(dir / "Parts.db", "SELECT Codigo, Nome FROM Parts ORDER BY Codigo"),
            (std::vector<std::vector<std::string>>{{"a", ""}, {"c", ""}}));
  EXPECT_EQ(Forward(*a), (std::vector<std::string>{"a", "c"}));

  // A pack renumbers the rows under an open table: the row the edit was
  // read from now holds another record, which is not written over.
  b->Close();
  a->FindKey({"a"});
  a->Edit();
  RawSql(dir / "Parts.db", "DELETE FROM Parts WHERE Codigo = 'a'");
  db::PackTable(session, dir.text(), "Parts.db");
  a->FieldByName("Nome").SetAsString("depois");
  EXPECT_THROW(a->Post(), db::RecordChanged);
  a->Cancel();
  EXPECT_EQ(RawSql(dir / "Parts.db", "SELECT Codigo, Nome FROM Parts ORDER BY Codigo"),
            (std::vector<std::vector<std::string>>{{"c", ""}}));
  // The next edit reads the rows again and writes the record that is shown.
  ASSERT_TRUE(a->FindKey({"c"}));
  a->Edit();
  a->FieldByName("Nome").SetAsString("depois");
  a->Post();
  EXPECT_EQ(RawSql(dir / "Parts.db", "SELECT Codigo, Nome FROM Parts ORDER BY Codigo"),
            (std::vector<std::vector<std::string>>{{"c", "depois"}}));
}

// A form filled from a record earlier: the post compares the stored record
// with what the form was filled from, not with what a fresh read finds.
TEST_F(TableTest, EditFromComparesWithTheValuesReadEarlier) {
  auto t = CreateOpen({"a"});
  Add(*t, "m", 1.5, "nota");
  ASSERT_TRUE(t->FindKey({"m"}));
  const std::vector<db::Cell> lido = t->CurrentValues();
  t->Close();

  {
    auto w = Make();  // unchanged since: the edit goes through
    w->Open();
    ASSERT_TRUE(w->FindKey({"m"}));
    w->EditFrom(lido);
    w->FieldByName("Nome").SetAsString("primeira");
    w->Post();
  }
  {
    auto w = Make();  // the first write changed it: refused
    w->Open();
    ASSERT_TRUE(w->FindKey({"m"}));
    w->EditFrom(lido);
    w->FieldByName("Nome").SetAsString("segunda");
    EXPECT_THROW(w->Post(), db::RecordChanged);
    w->Cancel();
    // A change in a memo alone is a change.
    const std::vector<db::Cell> agora = w->CurrentValues();
    w->Close();
    RawSql(dir / "Parts.db", "UPDATE Parts SET Nota = 'outra nota' WHERE Codigo = 'm'");
    w->Open();
    ASSERT_TRUE(w->FindKey({"m"}));
    w->EditFrom(agora);
    w->FieldByName("Nome").SetAsString("terceira");
    EXPECT_THROW(w->Post(), db::RecordChanged);
    w->Cancel();
    EXPECT_THROW(w->EditFrom({}), db::Error);  // not a record of this table
  }
  EXPECT_EQ(RawSql(dir / "Parts.db", "SELECT Nome, Nota FROM Parts WHERE Codigo = 'm'"),
            (std::vector<std::vector<std::string>>{{"primeira", "outra nota"}}));
}

TEST_F(TableTest, PackKeepsTheRecordsAndGivesBackTheSpaceOfDeletedOnes) {
  auto t = CreateOpen();
  t->StartTransaction();
  for (int i = 0; i < 400; ++i) Add(*t, "k" + std::to_string(1000 + i), i, std::string(500, 'x'));
  t->Commit();
  t->StartTransaction();
  for (t->First(); t->RecordCount() > 10;) t->Delete();
  t->Commit();
  t->Close();
  const auto before = std::filesystem::file_size(dir / "Parts.db");
  db::PackTable(session, dir.text(), "parts.db");
  const auto after = std::filesystem::file_size(dir / "Parts.db");
  EXPECT_LT(after * 4, before);
  t->Open();
  EXPECT_EQ(t->RecordCount(), 10);
  t->Last();
  EXPECT_EQ(Current(*t), "k1399");
  EXPECT_EQ(t->FieldByName("Nota").AsString(), std::string(500, 'x'));
  t->Close();
  EXPECT_THROW(db::PackTable(session, dir.text(), "Falta.db"), db::Error);
  // A protected table is packed only with its password.
  auto p = Make("Segredo.db");
  p->CreateTable(parts, "senha");
  EXPECT_THROW(db::PackTable(session, dir.text(), "Segredo.db"), db::Error);
  session.AddPassword("senha");
  EXPECT_NO_THROW(db::PackTable(session, dir.text(), "Segredo.db"));
}

TEST_F(TableTest, ATableWithoutKeyKeepsTheOrderOfAddition) {
  db::TableDef ics{{{"Identificacao", FieldType::Alpha, 20}, {"Fabricante", FieldType::Alpha, 22}}, {}};
  auto t = Make("Integrados.db");
  t->CreateTable(ics);
  t->Open();
  for (const char* id : {"LM741", "CD4011", "LM741", "NE555"}) {
    t->Append();
    t->FieldByName("Identificacao").SetAsString(id);
    t->Post();
  }
  std::vector<std::string> ids;
  for (t->First(); !t->Eof(); t->Next()) ids.push_back(t->FieldByName("Identificacao").AsString());
  EXPECT_EQ(ids, (std::vector<std::string>{"LM741", "CD4011", "LM741", "NE555"}));
  EXPECT_THROW(t->FindKey({"LM741"}), db::Error);
  EXPECT_TRUE(t->Locate("Identificacao", "ne555"));
  EXPECT_EQ(t->RecNo(), 4);
  t->Close();
  t->Open();
  ids.clear();
  for (t->First(); !t->Eof(); t->Next()) ids.push_back(t->FieldByName("Identificacao").AsString());
  EXPECT_EQ(ids, (std::vector<std::string>{"LM741", "CD4011", "LM741", "NE555"}));
  EXPECT_EQ(QueryOrder("select * from Integrados.db", "Identificacao"), ids);
  // Rowids another program gave, far from the layer's own, keep their order.
  t->Close();
  RawSql(dir / "Integrados.db",
         "INSERT INTO Integrados(rowid, Identificacao) VALUES(-5, 'antes'), (1099511627776, 'depois'), "
         "(-1099511627776, 'primeiro')");
  t->Open();
  ids = {"primeiro", "antes", "LM741", "CD4011", "LM741", "NE555", "depois"};
  EXPECT_EQ(QueryOrder("select * from Integrados.db", "Identificacao"), ids);
  std::vector<std::string> read;
  for (t->First(); !t->Eof(); t->Next()) read.push_back(t->FieldByName("Identificacao").AsString());
  EXPECT_EQ(read, ids);
}


// The file keeps its row count, so a table opens without counting its rows
// (a walk of a whole index, megabytes on a large table). Every writer keeps
// it, through the file's own triggers; a file made before the count is
// counted at open.
TEST_F(TableTest, TheRowCountIsKeptInTheFileByEveryWriter) {
  struct FirstRows {  // a table larger than its first rows at open
    std::size_t saved = velk::db::detail::FirstRowsAtOpen();
    FirstRows() { velk::db::detail::FirstRowsAtOpen() = 1; }
    ~FirstRows() { velk::db::detail::FirstRowsAtOpen() = saved; }
  } first;
  const auto file = dir / "Parts.db";
  auto t = CreateOpen({"a", "b", "c"});
  t->Delete();
  t->Close();
  // Another program writes past the layer.
  RawSql(file, "INSERT INTO Parts(Codigo) VALUES('d'), ('e'); DELETE FROM Parts WHERE Codigo = 'b'");
  EXPECT_EQ(RawSql(file, "SELECT rows FROM velk_count"), (std::vector<std::vector<std::string>>{{"3"}}));
  t->Open();
  EXPECT_EQ(t->RecordCount(), 3);
  EXPECT_EQ(Forward(*t), (std::vector<std::string>{"a", "d", "e"}));

  // The open takes the kept count as it is: one set wrong past the triggers
  // shows until the whole order is read, which sets it right (and a move to
  // a row that is not there reads an empty record, without an error).
  t->Close();
  RawSql(file, "UPDATE velk_count SET rows = 7");
  t->Open();
  EXPECT_EQ(t->RecordCount(), 7);
  EXPECT_NO_THROW(t->Last());
  EXPECT_EQ(t->RecordCount(), 3);
  EXPECT_EQ(Backward(*t), (std::vector<std::string>{"e", "d", "a"}));

  // A file whose count cannot be trusted (made before it, or a trigger
  // dropped) is counted.
  for (const char* sql : {"DROP TRIGGER velk_count_delete; DELETE FROM Parts WHERE Codigo = 'a'",
                          "DROP TRIGGER velk_count_insert; DROP TABLE velk_count; INSERT INTO Parts(Codigo) VALUES('f')"}) {
    SCOPED_TRACE(sql);
    t->Close();
    RawSql(file, sql);
    t->Open();
    const auto rows = RawSql(file, "SELECT count(*) FROM Parts");
    EXPECT_EQ(std::to_string(t->RecordCount()), rows.at(0).at(0));
    EXPECT_EQ(static_cast<int>(Forward(*t).size()), t->RecordCount());
  }
}


// A grid reads its rows cell by cell under one look at the file: each record
// is read once for its cells, and a look that ends lets the next one see what
// another program wrote meanwhile.
TEST_F(TableTest, CellsReadUnderOneLookAreTheRecordsAndFreshAtTheNextLook) {
  auto t = CreateOpen({"a", "b", "c"});
  t->First();
  const auto cells = [&] {
    std::vector<std::string> out;
    for (int r = 1; r <= t->RecordCount(); ++r)
      for (std::size_t f : {0u, 2u}) out.push_back(t->ValueAt(r, f));
    return out;
  };
  const std::vector<std::string> before = cells();
  EXPECT_EQ(before, (std::vector<std::string>{"a", "0", "b", "0", "c", "0"}));
  {
    const db::DataSet::Reading reading(*t);
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(t->ValueAt(3, 0), "c");
  }
  RawSql(dir / "Parts.db", "UPDATE Parts SET Valor = 5 WHERE Codigo IN ('b', 'c')");
  const db::DataSet::Reading reading(*t);
  EXPECT_EQ(t->ValueAt(3, 2), "5");
  EXPECT_EQ(t->ValueAt(2, 2), "5");
  EXPECT_EQ(t->ValueAt(2, 0), "b");
}

}  // namespace
