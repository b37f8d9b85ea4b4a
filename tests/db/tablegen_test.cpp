/*
 * Tests the CSV reader and the table generator. ParseCsv turns text into records that carry their
 * starting source line, and throws CsvError naming the faulty line. The WriteTableFromCsv,
 * WritePictureTable, WriteShippedTables and WriteSyntheticTables calls write tables into a
 * temporary folder. The tests then reopen those tables through a db::Session that holds the table
 * password and check them field by field. The layout tests pin the table list to the formats
 * library's file names and pin the transistor index to the equivalence search's criteria.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "csv.h"
#include "generator.h"
#include "velk/app/equivalencias.h"
#include "velk/db/error.h"
#include "velk/db/session.h"
#include "velk/db/table.h"
#include "velk/formats/table_list.h"
#include "velk/model/tables.h"
#include "velk/test/temp_folder.h"

namespace {

namespace db = velk::db;
using velk::tablegen::CsvError;
using velk::tablegen::ParseCsv;
using Fields = std::vector<std::string>;

// ---- CSV ---------------------------------------------------------------------

TEST(Csv, ReadsQuotedFieldsWithCommasQuotesAndLineBreaks) {
  // Three leading UTF-8 byte-order-mark bytes, CR LF and LF endings, a blank line and a quoted
  // field that spans two lines are all mixed here. The mark must not reach the first field name
  // "a".
  const auto r = ParseCsv(
      "\xEF\xBB\xBF"
      "a,b,c\r\n"
      "1,\"x, y\",\"say \"\"hi\"\"\"\r\n"
      "\n"
      "\"two\nlines\",,\"\"\n"
      "last,\"\",end");
  // Six source lines give four records, because the blank third line yields no record.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].fields, (Fields{"a", "b", "c"}));
  EXPECT_EQ(r[1].fields, (Fields{"1", "x, y", "say \"hi\""}));
  EXPECT_EQ(r[2].fields, (Fields{"two\nlines", "", ""}));
  EXPECT_EQ(r[2].line, 4u);
  EXPECT_EQ(r[3].fields, (Fields{"last", "", "end"}));
  EXPECT_EQ(r[3].line, 6u);  // the quoted line break counted
  // Empty input gives no records rather than an error, and a trailing comma yields a final empty
  // field.
  EXPECT_TRUE(ParseCsv("").empty());
  EXPECT_EQ(ParseCsv("a,").front().fields, (Fields{"a", ""}));
}

// Each case is rejected text, the line the error must report, and a fragment its message must
// contain.
TEST(Csv, ReportsTheLineOfEveryFault) {
  struct Case {
    const char* text;
    std::size_t line;
    const char* says;
  } cases[] = {
      {"a,b\n1,2\n\"3\n4,5\n", 3, "without closing double quote"},
      {"a,b\n1,x\"y\n", 2, "double quote inside an unquoted field"},
      {"a,b\n\"1\"x,2\n", 2, "after a closing double quote"},
      {"a,b\n1,2\n\n1,2,3\n", 4, "3 fields, the header has 2"},
      {"a,b\n1\n", 2, "1 fields"},
  };
  // Reaching ADD_FAILURE means ParseCsv returned instead of throwing CsvError.
  for (const Case& c : cases) {
    try {
      ParseCsv(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const CsvError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// ---- tables from CSV ------------------------------------------------------------

class Generator : public ::testing::Test {
 protected:
  // src receives the CSV and picture sources, and out receives the generated tables.
  velk::test::TempFolder src, out;
  db::Session session;

  // Tables written by the generator can be password protected, so the shared session carries the
  // table password before any Open.
  void SetUp() override { session.AddPassword(velk::model::kTablePassword); }

  // Written in binary so that line endings and raw bytes reach the generator unchanged; the
  // returned path joins the folder text and name with "/".
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(src / name, std::ios::binary) << text;
    return src.text() + "/" + name;
  }

  // Every table is read back from the out folder through the password-holding session.
  std::unique_ptr<db::Table> Open(const std::string& name) {
    auto t = std::make_unique<db::Table>(session);
    t->SetDatabaseFolder(out.text());
    t->SetTableName(name);
    t->Open();
    return t;
  }

  // Returns the exception text, or "written" when nothing was thrown, so cases can match
  // substrings of it.
  std::string Error(const velk::model::TableLayout& layout, const std::string& csv) {
    try {
      velk::tablegen::WriteTableFromCsv(layout, Write("t.csv", csv), out.text());
    } catch (const std::exception& e) {
      return e.what();
    }
    return "written";
  }
};

// The header puts the columns in another order and writes "venda" and "ORDEM" in other cases, so
// columns match by name regardless of case. The CSV row AB.2 comes first, yet AB.1 is read first:
// rows come back ordered by Ordem.
TEST_F(Generator, WritesATableFromItsCsvInAnyColumnOrder) {
  const auto& stock = *velk::model::FindTableLayout("Estoque.db");
  velk::tablegen::WriteTableFromCsv(
      stock,
      Write("Estoque.csv",
            "venda,ORDEM,Ordem1,Ordem2,Codigo,Nome,Unidade,Descricao,Custo,Estoque\n"
            "12.5,AB.2,AB,2,X1,\"Resistor, 1/4 W\",P\xC3\xA7,\"Descri\xC3\xA7\xC3\xA3o com \"\"aspas\"\"\",,7\n"
            "0.1,AB.1,AB,1,X0,Capacitor,un,,0.05,\n"),
      out.text());
  auto t = Open("estoque.db");
  ASSERT_EQ(t->RecordCount(), 2);
  EXPECT_EQ(t->FieldByName("Ordem").AsString(), "AB.1");
  EXPECT_EQ(t->FieldByName("Estoque").AsInteger(), 0);  // empty number = 0
  t->Next();
  EXPECT_EQ(t->FieldByName("Nome").AsString(), "Resistor, 1/4 W");
  EXPECT_EQ(t->FieldByName("Unidade").AsString(), "Pç");  // UTF-8 in, Windows-1252 out
  EXPECT_EQ(t->FieldByName("Descricao").AsString(), "Descrição com \"aspas\"");
  EXPECT_DOUBLE_EQ(t->FieldByName("Venda").AsFloat(), 12.5);
  // An empty Custo is read back as 0, like the empty integer Estoque.
  EXPECT_DOUBLE_EQ(t->FieldByName("Custo").AsFloat(), 0);
  EXPECT_EQ(t->FieldByName("Estoque").AsInteger(), 7);
}

// Text of several lines gets CR LF whatever the source used: memos and text
// blobs, and the cross-reference lists kept in alphanumeric fields.
TEST_F(Generator, LinesInTextBecomeCrLf) {
  const std::string repairs =
      "Fabricante,Equipamento,Modelo,Defeito,Descricao\n"
      "Sony,TV,KV20,Sem imagem,\"Trocar o capacitor.\nTestar de novo.\"\n";
  const std::string crossReference =
      "Original,Fabricante,Descricao,Similar,Equivalente\n"
      "BC547,Philips,NPN,\"BC107\nBC237\",\"BC546\r\nBC550\"\n";
  struct Case {
    const char* table;
    const std::string& csv;
    const char* field;
    const char* stored;
  } cases[] = {
      {"Reparos.db", repairs, "Descricao", "Trocar o capacitor.\r\nTestar de novo."},
      {"ds.db", crossReference, "Similar", "BC107\r\nBC237"},
      {"ds.db", crossReference, "Equivalente", "BC546\r\nBC550"},
      {"ds.db", crossReference, "Descricao", "NPN"},
  };
  // Each case rewrites t.csv and regenerates its table, so ds.db is written three times from the
  // same source.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.field);
    velk::tablegen::WriteTableFromCsv(*velk::model::FindTableLayout(c.table), Write("t.csv", c.csv), out.text());
    // AsBytes shows the stored bytes as they are, so the CR LF is compared directly; the
    // single-line "NPN" must come back untouched.
    EXPECT_EQ(Open(c.table)->FieldByName(c.field).AsBytes(), c.stored);
  }
}

// Every message must also name the source file t.csv, which the loop checks after the case
// fragments.
TEST_F(Generator, RefusesBadSourcesNamingFileLineAndField) {
  const auto& stock = *velk::model::FindTableLayout("Estoque.db");
  const std::string header = "Ordem,Ordem1,Ordem2,Codigo,Nome,Unidade,Descricao,Custo,Venda,Estoque\n";
  struct Case {
    std::string csv;
    std::vector<std::string> says;
  } cases[] = {
      {"", {"no header"}},
      {"Ordem,Preco\n", {"line 1", "\"Preco\" is no field"}},
      {"Ordem,Ordem1\n", {"line 1", "\"Ordem2\" is missing"}},
      {"Ordem,ordem,Ordem1\n", {"line 1", "appears twice"}},
      {header + "AB.1,AB,1,X,Nome,un,d,1,2,3\nAB.123456,AB,1,X,N,un,d,1,2,3\n",
       {"line 3", "\"Ordem\"", "no máximo 8"}},
      {header + "AB.1,AB,1,X,N,un,d,1\x2C""5,2,3\n", {"line 2", "fields"}},
      {header + "AB.1,AB,1,X,N,un,d,um,2,3\n", {"line 2", "\"Custo\"", "não é um número"}},
      {header + "AB.1,AB,1,X,N,un,d,1,2,3.5\n", {"line 2", "\"Estoque\""}},
      {header + "AB.1,AB,1,X,N,un,d,1,2,3\nAB.1,AB,1,Y,N,un,d,1,2,3\n", {"line 3", "já existe um registro com"}},
      {header + "AB.1,AB,1,X,\xE2\x9C\x93,un,d,1,2,3\n", {"line 2", "\"Nome\"", "Western"}},
      {header + "AB.1,AB,1,X,N,un,d,1,2,3\n\"AB.2,AB\n", {"line 3", "closing double quote"}},
  };
  // Error writes the case's CSV to t.csv, so each message can be checked for that file name.
  for (const Case& c : cases) {
    const std::string what = Error(stock, c.csv);
    for (const std::string& s : c.says) EXPECT_NE(what.find(s), std::string::npos) << what;
    EXPECT_NE(what.find("t.csv"), std::string::npos) << what;
  }
}

// The first picture is given an explicit length of 12, so its content is written as exactly those
// bytes. The .txt file must be ignored, and both .jpg and .JPG files must be taken. Each record's
// key is the file name without its extension.
TEST_F(Generator, PicturesBecomeTheProtectedPictureTable) {
  std::ofstream(src / "TO-92.jpg", std::ios::binary) << std::string("\xFF\xD8\xFF\xE0 pic one", 12);
  std::ofstream(src / "abertura.JPG", std::ios::binary) << "pic two";
  std::ofstream(src / "notas.txt") << "not a picture";
  velk::tablegen::WritePictureTable(src.text(), out.text());
  // A session without the password must fail to open the picture table, which shows it is
  // protected.
  db::Session locked;
  db::Table closed(locked);
  closed.SetDatabaseFolder(out.text());
  closed.SetTableName("Graficos.db");
  EXPECT_THROW(closed.Open(), db::Error);
  auto t = Open("Graficos.db");
  ASSERT_EQ(t->RecordCount(), 2);
  ASSERT_TRUE(t->FindKey({"TO-92"}));
  EXPECT_EQ(t->FieldByName("Figura").AsBytes(), std::string("\xFF\xD8\xFF\xE0 pic one", 12));
  ASSERT_TRUE(t->FindKey({"abertura"}));
  EXPECT_EQ(t->FieldByName("Figura").AsBytes(), "pic two");
}

// Each layout except Graficos.db gets a CSV holding only its header, in layout field order, so its
// table comes out empty. Graficos.db gets its one record from TO-3.jpg.
TEST_F(Generator, ShipsEveryTableAndProtectsTheReferenceTables) {
  std::ofstream(src / "TO-3.jpg", std::ios::binary) << "jpeg";
  for (const auto& layout : velk::model::TableLayouts()) {
    if (layout.fileName == "Graficos.db") continue;
    std::string header;
    for (const auto& f : layout.def.fields) header += (header.empty() ? "" : ",") + f.name;
    // Drops the three characters ".db", so "Estoque.db" becomes the stem "Estoque".
    const std::string stem = layout.fileName.substr(0, layout.fileName.size() - 3);
    Write(stem + ".csv", header + "\n");
  }
  velk::tablegen::WriteShippedTables(src.text(), src.text(), out.text());
  for (const auto& layout : velk::model::TableLayouts()) {
    SCOPED_TRACE(layout.fileName);
    db::Session bare;
    db::Table t(bare);
    t.SetDatabaseFolder(out.text());
    t.SetTableName(layout.fileName);
    // Protected tables must refuse a bare session first; the password is added only after that
    // check, and unprotected tables open without one.
    if (layout.passwordProtected) {
      EXPECT_THROW(t.Open(), db::Error);
      bare.AddPassword(velk::model::kTablePassword);
    }
    t.Open();
    EXPECT_EQ(t.FieldCount(), layout.def.fields.size());
    EXPECT_EQ(t.Definition().key, layout.def.key);
    EXPECT_EQ(t.RecordCount(), layout.fileName == "Graficos.db" ? 1 : 0);
  }
  // A missing source file stops the generator with its name.
  std::filesystem::remove(src / "OS.csv");
  // With OS.csv removed, the second run must throw a message that names it.
  try {
    velk::tablegen::WriteShippedTables(src.text(), src.text(), out.text());
    ADD_FAILURE() << "written";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("OS.csv"), std::string::npos) << e.what();
  }
}

// Asks for 500 transistor records and 200 integrated-circuit records with seed 7; with no count
// for stock, Estoque.db comes out empty.
TEST_F(Generator, TheSyntheticSetIsLargeUniqueAndTheSameForTheSameSeed) {
  velk::tablegen::WriteSyntheticTables(out.text(), 500, 200, 7);
  auto t = Open("Transistores.db");
  EXPECT_EQ(t->RecordCount(), 500);
  std::set<std::string> ids, packages;
  std::string previous;
  for (t->First(); !t->Eof(); t->Next()) {
    ids.insert(t->FieldByName("Identificacao").AsString());
    packages.insert(t->FieldByName("Encapsulamento").AsString());
    EXPECT_GT(t->FieldByName("Vceo").AsFloat(), 0);
  }
  EXPECT_EQ(ids.size(), 500u);
  EXPECT_GE(packages.size(), 3u);
  // The record at position 250 is compared against the same position in a second set made with the
  // same arguments in another folder.
  t->MoveTo(250);
  const std::string middle = t->FieldByName("Identificacao").AsString() + t->FieldByName("Pd").AsString();
  EXPECT_EQ(Open("Integrados.db")->RecordCount(), 200);
  EXPECT_EQ(Open("Estoque.db")->RecordCount(), 0);
  t->Close();

  velk::test::TempFolder again;
  velk::tablegen::WriteSyntheticTables(again.text(), 500, 200, 7);
  db::Table u(session);
  u.SetDatabaseFolder(again.text());
  u.SetTableName("Transistores.db");
  u.Open();
  u.MoveTo(250);
  EXPECT_EQ(u.FieldByName("Identificacao").AsString() + u.FieldByName("Pd").AsString(), middle);
}

TEST_F(Generator, SyntheticStockHasValidUniqueOrderNumbersAndItemsOutOfStock) {
  // Only stock is asked for here, 2000 records with seed 3.
  velk::tablegen::WriteSyntheticTables(out.text(), 0, 0, 3, 2000);
  auto t = Open("Estoque.db");
  EXPECT_EQ(t->RecordCount(), 2000);
  std::set<std::string> ordens, letras;
  int esgotados = 0;
  for (t->First(); !t->Eof(); t->Next()) {
    const std::string ordem = t->FieldByName("Ordem").AsString();
    ordens.insert(ordem);
    letras.insert(ordem.substr(0, 2));
    // Two capitals, a point and five digits, its halves in their own fields.
    ASSERT_EQ(ordem.size(), 8u) << ordem;
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(ordem[0])) && std::isupper(static_cast<unsigned char>(ordem[1])))
        << ordem;
    EXPECT_EQ(ordem[2], '.');
    // Positions 3 to 7 must all be digits, which completes the pattern of two capitals, a point
    // and five digits.
    EXPECT_EQ(ordem.find_first_not_of("0123456789", 3), std::string::npos) << ordem;
    EXPECT_EQ(t->FieldByName("Ordem1").AsString() + "." + t->FieldByName("Ordem2").AsString(), ordem);
    if (t->FieldByName("Estoque").AsInteger() == 0) ++esgotados;
  }
  EXPECT_EQ(ordens.size(), 2000u);
  // 26 × 26 = 676, so every pair of capital letters occurs at least once among the 2000 order
  // numbers.
  EXPECT_EQ(letras.size(), 676u);  // spread over every pair of letters
  // Between 100 and 400 records out of 2000 have zero stock, that is, between 5% and 20%.
  EXPECT_GT(esgotados, 100);
  EXPECT_LT(esgotados, 400);
}

// ---- layouts -------------------------------------------------------------------

TEST(Layouts, EveryTableIsListedWithItsKeyAndProtection) {
  // The layouts follow the shared list: its order, and its word on which
  // tables the user maintains.
  Fields names, userMaintained;
  // The layouts are collected in their list order, along with the subset that the user maintains.
  for (const auto& layout : velk::model::TableLayouts()) {
    names.push_back(layout.fileName);
    if (layout.userMaintained) userMaintained.push_back(layout.fileName);
  }
  EXPECT_EQ(names, (Fields{"Graficos.db", "Reparos.db", "Transistores.db", "DiodosR.db", "DiodosZ.db",
                           "Integrados.db", "Estoque.db", "OS.db", "ds.db"}));
  EXPECT_EQ(names, velk::formats::TableFileNames());
  EXPECT_EQ(userMaintained, (Fields{"Reparos.db", "Estoque.db", "OS.db", "ds.db"}));
  EXPECT_EQ(userMaintained, velk::formats::TableFileNames(true));
  // An upper-case file name still finds the layout, so lookup ignores case.
  const auto* t = velk::model::FindTableLayout("TRANSISTORES.DB");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->def.fields.size(), 31u);
  EXPECT_EQ(t->def.fields[14].name, "Pd");  // left column first, then the right one
  EXPECT_EQ(t->def.fields.back().name, "Observacoes");
  EXPECT_EQ(t->def.fields.back().size, 250);
  EXPECT_TRUE(t->passwordProtected);
  EXPECT_EQ(velk::model::FindTableLayout("ds.db")->def.key, (Fields{"Original", "Fabricante"}));
  EXPECT_EQ(velk::model::FindTableLayout("Reparos.db")->def.key.size(), 4u);
  // An unknown name gives nullptr rather than throwing.
  EXPECT_EQ(velk::model::FindTableLayout("nada.db"), nullptr);
  EXPECT_EQ(std::string(velk::model::kTablePassword).size(), 10u);
}

// The transistors' index carries every field the equivalence search puts in
// its criteria, in its order, so that a search finds the range on the first
// and checks the rest within the index, reading only passing rows.
TEST(Layouts, TheTransistorIndexCarriesEveryCriterionOfTheEquivalenceSearch) {
  const auto* t = velk::model::FindTableLayout("Transistores.db");
  ASSERT_NE(t, nullptr);
  // Exactly one index is required, and its field list must equal the transistor criteria's fields
  // in the same order.
  ASSERT_EQ(t->def.indexes.size(), 1u);
  Fields campos;
  for (const velk::app::Criterio& c : velk::app::CriteriosDe(velk::app::TipoBusca::Transistores))
    campos.push_back(c.campo);
  EXPECT_EQ(t->def.indexes[0], campos);
}

}  // namespace
