// A table opens knowing only its first rows in key order, found through the
// file's index (plain UTF-8 bytes) a character at a time; the whole order is
// read when a navigation reaches past them. Both must give exactly the order
// and the results of a table that read its whole order at open.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "key_order.h"
#include "sqlite.h"
#include "text.h"
#include "velk/cp1252.h"
#include "velk/db/error.h"
#include "velk/db/session.h"
#include "velk/db/table.h"
#include "velk/test/temp_folder.h"

namespace {

namespace db = velk::db;
namespace detail = velk::db::detail;
using db::FieldType;

// Keys where letter case, the characters between Z and a, accented letters,
// the Windows-1252 letters at 0x8A-0x9F, prefixes of other keys and a key
// with a character outside Windows-1252 (read as '?') make the index's order
// differ from the key order.
const std::vector<std::string> kKeys = {
    "",     "a",    "A",     "ab",    "AB",    "aB",   "Ab",    "b",     "_x",   "[",      "Z",     "z",
    "é",    "É",    "e",     "E1",    "€",     "Š",    "š",     "ÿ",     "Ÿ",    "a_",     "aZ",    "a[",
    "0",    "9",    "BC1",   "BC10",  "bc100", "BC1000", "bc10a", "Bc10B", "?",   "a?",     "BC547", "bc547",
    "2N3055", "2n3055a", "ÁRVORE", "árvore", "zz", "Zz", "zZ", "ZZ"};

struct FirstRowsAtOpen {
  explicit FirstRowsAtOpen(std::size_t rows) : saved(detail::FirstRowsAtOpen()) { detail::FirstRowsAtOpen() = rows; }
  ~FirstRowsAtOpen() { detail::FirstRowsAtOpen() = saved; }
  std::size_t saved;
};

class KeyOrderTest : public ::testing::Test {
 protected:
  velk::test::TempFolder dir;
  db::Session session;
  db::TableDef parts{{{"Codigo", FieldType::Alpha, 10}, {"Nome", FieldType::Alpha, 20}}, {"Codigo"}};
  db::TableDef repairs{{{"Fabricante", FieldType::Alpha, 15}, {"Modelo", FieldType::Alpha, 15}},
                       {"Fabricante", "Modelo"}};

  std::unique_ptr<db::Table> Make(const std::string& name) {
    auto t = std::make_unique<db::Table>(session);
    t->SetDatabaseFolder(dir.text());
    t->SetTableName(name);
    return t;
  }

  // Parts.db with the keys, written in the order given; and, past the
  // layer, one key of UTF-8 text that Windows-1252 has no letter for.
  void WriteParts(const std::vector<std::string>& keys) {
    auto t = Make("Parts.db");
    t->CreateTable(parts);
    t->Open();
    t->StartTransaction();
    for (const std::string& k : keys) {
      t->Append();
      t->FieldByName("Codigo").SetAsString(k);
      t->FieldByName("Nome").SetAsString("n" + k);
      t->Post();
    }
    t->Commit();
    t->Close();
    Sql("Parts.db", "INSERT INTO Parts(Codigo, Nome) VALUES('a\xCE\xB1', 'alpha')");
  }

  // Reparos.db with every maker paired with every model.
  void WriteRepairs(std::initializer_list<const char*> makers, std::initializer_list<const char*> models) {
    auto t = Make("Reparos.db");
    t->CreateTable(repairs);
    t->Open();
    for (const char* f : makers)
      for (const char* m : models) {
        t->Append();
        t->FieldByName("Fabricante").SetAsString(f);
        t->FieldByName("Modelo").SetAsString(m);
        t->Post();
      }
  }

  // A table file and the key columns its order is read by.
  struct FileKey {
    const char* file;
    detail::KeyColumns key;
  };
  static inline const detail::KeyColumns kPartsKey{"\"Parts\"", {"\"Codigo\""}, {FieldType::Alpha}};
  static inline const detail::KeyColumns kRepairsKey{
      "\"Reparos\"", {"\"Fabricante\"", "\"Modelo\""}, {FieldType::Alpha, FieldType::Alpha}};
  static inline const detail::KeyColumns kNoKey{"\"Parts\"", {}, {}};  // rowid order
  std::unique_ptr<detail::Connection> Connect(const char* file) {
    return std::make_unique<detail::Connection>(detail::PathToUtf8(detail::ToPath(dir.text()) / file),
                                                detail::Connection::Mode::ReadOnly);
  }

  void Sql(const std::string& file, const std::string& sql) {
    sqlite3* h = nullptr;
    const std::string path = detail::PathToUtf8(detail::ToPath(dir.text()) / file);
    ASSERT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(h);
  }

  // The keys of a table from First to Eof.
  static std::vector<std::string> Forward(db::Table& t) {
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldAt(0).AsString() + "|" + t.FieldAt(1).AsString());
    return out;
  }

  static std::string Where(db::Table& t) {
    return std::to_string(t.RecNo()) + ":" + (t.RecNo() ? t.FieldAt(0).AsString() : "") + (t.Eof() ? " eof" : "") +
           (t.Bof() ? " bof" : "");
  }
};

// The walk's rows against the whole order, for every number of rows asked.
TEST_F(KeyOrderTest, TheFirstRowsAreTheStartOfTheWholeOrder) {
  WriteParts(kKeys);
  // Several fields: many rows share a first field, in all its letter cases.
  WriteRepairs({"Sony", "sony", "SONY", "Philco", "philips", "Sonyx", ""}, {"KV20", "kv14", "A", "b", "ÁRVORE"});
  const FileKey cases[] = {{"Parts.db", kPartsKey}, {"Reparos.db", kRepairsKey}, {"Parts.db", kNoKey}};
  for (const FileKey& c : cases) {
    const auto conn = Connect(c.file);
    const detail::RowidList whole = detail::WholeOrder(*conn, c.key);
    ASSERT_GT(whole.size(), 30u) << c.file;
    for (std::size_t rows = 0; rows <= whole.size() + 1; ++rows) {
      const auto first = detail::FirstInOrder(*conn, c.key, rows);
      ASSERT_TRUE(first.has_value()) << c.file << " " << rows;
      EXPECT_GE(first->size(), std::min(rows, whole.size())) << c.file << " " << rows;
      ASSERT_LE(first->size(), whole.size());
      for (std::size_t i = 0; i < first->size(); ++i) ASSERT_EQ((*first)[i], whole[i]) << c.file << " " << rows;
    }
  }
}

TEST_F(KeyOrderTest, TheWholeOrderIsTheKeyOrderWhateverTheIndexGives) {
  // Written shuffled; the expected order sorted here with the key rule.
  std::vector<std::string> keys = kKeys;
  std::reverse(keys.begin(), keys.end());
  WriteParts(keys);
  std::vector<std::string> expected;
  for (const std::string& k : kKeys) expected.push_back(k);
  std::stable_sort(expected.begin(), expected.end(),
                   [](const std::string& a, const std::string& b) { return detail::CompareKeyText(a, b) < 0; });
  std::vector<std::string> got;
  auto t = Make("Parts.db");
  t->Open();
  for (t->First(); !t->Eof(); t->Next())
    if (t->FieldAt(1).AsString() != "alpha") got.push_back(t->FieldAt(0).AsString());
  EXPECT_EQ(got, expected);
}

TEST_F(KeyOrderTest, MalformedTextInTheKeyLeavesTheWalkForTheWholeOrder) {
  WriteParts({"b", "c"});
  // A sequence cut short reads as '?' only because of the byte after it.
  Sql("Parts.db", "INSERT INTO Parts(Codigo) VALUES(CAST(x'41E2' AS TEXT)), (CAST(x'41E282AC' AS TEXT))");
  const auto conn = Connect("Parts.db");
  // Read whole, such a group sorts right; walked into, it is not walked.
  EXPECT_TRUE(detail::FirstInOrder(*conn, kPartsKey, 5).has_value());
  EXPECT_FALSE(detail::FirstInOrder(*conn, kPartsKey, 1).has_value());
  const FirstRowsAtOpen small(1);
  auto t = Make("Parts.db");
  t->Open();
  EXPECT_EQ(t->RecordCount(), 5);
  EXPECT_EQ(Forward(*t), (std::vector<std::string>{"A?|", "a?|alpha", "A€|", "b|nb", "c|nc"}));
}

// Every operation, begun on a table just opened (never navigated), gives
// what it gives on a table that read its whole order at open.
TEST_F(KeyOrderTest, ATableOpenedWithItsFirstRowsOnlyBehavesAsOneWithTheWholeOrder) {
  using Step = std::function<std::string(db::Table&)>;
  const auto nearest = [](const char* text) {
    return Step([text](db::Table& t) {
      t.FindNearest({text});
      return Where(t);
    });
  };
  const auto key = [](const char* text) {
    return Step([text](db::Table& t) { return (t.FindKey({text}) ? "found " : "absent ") + Where(t); });
  };
  const std::vector<std::pair<const char*, Step>> steps = {
      {"first rows", [](db::Table& t) { return Where(t) + " of " + std::to_string(t.RecordCount()); }},
      {"nearest a", nearest("a")},
      {"nearest bc10", nearest("bc10")},
      {"nearest past the last", nearest("\xFE\xFE")},
      {"nearest z", nearest("z")},
      {"key É", key("É")},
      {"key bc10a", key("bc10a")},
      {"key absent", key("bc10c")},
      {"key of the first", key("")},
      {"locate", [](db::Table& t) { return (t.Locate("Nome", "NZZ") ? "found " : "absent ") + Where(t); }},
      {"locate absent", [](db::Table& t) { return (t.Locate("Nome", "none") ? "found " : "absent ") + Where(t); }},
      {"last", [](db::Table& t) {
         t.Last();
         return Where(t);
       }},
      {"next", [](db::Table& t) {
         std::string out;
         for (int i = 0; i < 4; ++i) {
           t.Next();
           out += Where(t) + ";";
         }
         return out;
       }},
      {"move to", [](db::Table& t) {
         t.MoveTo(20);
         return Where(t);
       }},
      {"value of a far row", [](db::Table& t) { return t.ValueAt(30, 0) + " " + Where(t); }},
      {"edit the key", [](db::Table& t) {
         t.Edit();
         t.FieldByName("Codigo").SetAsString("zzz");
         t.Post();
         return Where(t) + " " + std::to_string(Forward(t).size());
       }},
      {"edit to a key that exists", [](db::Table& t) {
         t.Edit();
         t.FieldByName("Codigo").SetAsString("BC547");
         std::string out;
         try {
           t.Post();
         } catch (const db::Error&) {
           out = "refused ";
         }
         t.Cancel();
         return out + Where(t);
       }},
      {"append", [](db::Table& t) {
         t.Append();
         t.FieldByName("Codigo").SetAsString("Aa");
         t.Post();
         return Where(t) + " of " + std::to_string(t.RecordCount());
       }},
      {"append a key that exists", [](db::Table& t) {
         t.Append();
         t.FieldByName("Codigo").SetAsString("zz");
         std::string out = "posted";
         try {
           t.Post();
         } catch (const db::Error&) {
           out = "refused";
         }
         t.Cancel();
         return out + " " + std::to_string(t.RecordCount());
       }},
      {"delete", [](db::Table& t) {
         t.Delete();
         return Where(t) + " of " + std::to_string(t.RecordCount());
       }},
      {"appends in a transaction", [](db::Table& t) {
         t.StartTransaction();
         for (const char* k : {"m2", "M1", "m0"}) {
           t.Append();
           t.FieldByName("Codigo").SetAsString(k);
           t.Post();
         }
         t.Commit();
         t.FindNearest({"m"});
         return Where(t);
       }},
      {"written elsewhere", [this](db::Table& t) {
         auto other = Make("Parts.db");
         other->Open();
         other->FindKey({"a"});
         other->Delete();
         t.Refresh();
         return Where(t) + " of " + std::to_string(t.RecordCount());
       }},
  };
  namespace fs = std::filesystem;
  WriteParts(kKeys);
  const fs::path file = detail::ToPath(dir.text()) / "Parts.db", saved = detail::ToPath(dir.text()) / "saved";
  fs::create_directory(saved);
  fs::copy_file(file, saved / "Parts.db");
  // Removed first: MinGW's copy_file does not overwrite.
  const auto restore = [&] {
    fs::remove(file);
    fs::copy_file(saved / "Parts.db", file);
  };
  // The first rows alone, and the same with the rest of the order read
  // ahead in slices of a few rows: part of it, and all of it.
  struct Ahead {
    const char* name;
    std::size_t slice;
    int slices;  // -1: until nothing is left
  };
  for (const std::size_t rows : {0u, 1u, 2u, 3u, 7u, 20u}) {
    for (const Ahead ahead : {Ahead{"", 0, 0}, Ahead{", part read ahead", 3, 4}, Ahead{", all read ahead", 5, -1}}) {
      for (const auto& [name, step] : steps) {
        restore();
        std::string whole, first, wholeOrder, firstOrder;
        {
          const FirstRowsAtOpen all(1000);
          auto t = Make("Parts.db");
          t->Open();
          whole = step(*t);
          wholeOrder = testing::PrintToString(Forward(*t));
        }
        restore();
        {
          const FirstRowsAtOpen few(rows);
          auto t = Make("Parts.db");
          t->Open();
          for (int i = 0; ahead.slices < 0 || i < ahead.slices; ++i)
            if (ahead.slice == 0 || !t->ReadOrderAhead(ahead.slice)) break;
          first = step(*t);
          firstOrder = testing::PrintToString(Forward(*t));
        }
        EXPECT_EQ(first, whole) << name << ", " << rows << " first rows" << ahead.name;
        EXPECT_EQ(firstOrder, wholeOrder) << name << ", " << rows << " first rows" << ahead.name;
      }
    }
  }
}

// The order read in slices of every size is the order read in one go: along
// the index (keys in one letter case, several fields, numbers, no key) and
// with the index out of key order (every key read and sorted).
TEST_F(KeyOrderTest, TheOrderReadInSlicesIsTheWholeOrder) {
  WriteParts(kKeys);
  {
    auto t = Make("Upper.db");
    t->CreateTable(parts);
    t->Open();
    t->StartTransaction();
    for (int i = 0; i < 40; ++i) {
      t->Append();
      t->FieldByName("Codigo").SetAsString("BC" + std::to_string((i * 7) % 40));
      t->Post();
    }
    t->Commit();
  }
  WriteRepairs({"SONY", "PHILCO", "SONYX", ""}, {"KV20", "KV14", "A", "B"});
  {
    auto t = Make("Numeros.db");
    t->CreateTable({{{"N", FieldType::Integer, 0}, {"Nome", FieldType::Alpha, 10}}, {"N"}});
    t->Open();
    for (int i = 0; i < 30; ++i) {
      t->Append();
      t->FieldByName("N").SetAsString(std::to_string((i * 11) % 30 - 5));
      t->Post();
    }
  }
  const FileKey cases[] = {
      {"Parts.db", kPartsKey},
      {"Upper.db", {"\"Upper\"", {"\"Codigo\""}, {FieldType::Alpha}}},
      {"Reparos.db", kRepairsKey},
      {"Numeros.db", {"\"Numeros\"", {"\"N\""}, {FieldType::Integer}}},
      {"Parts.db", kNoKey},
  };
  for (const FileKey& c : cases) {
    const auto conn = Connect(c.file);
    const detail::RowidList whole = detail::WholeOrder(*conn, c.key);
    ASSERT_GE(whole.size(), 16u) << c.file;
    // The whole order is sorted by key, each key once.
    for (std::size_t i = 1; i < whole.size(); ++i) ASSERT_NE(whole[i - 1], whole[i]) << c.file;
    for (std::size_t slice = 1; slice <= whole.size() + 1; ++slice) {
      detail::OrderReader reader(c.key);
      std::size_t slices = 0;
      while (!reader.Read(*conn, slice)) ASSERT_LE(++slices, 2 * whole.size() + 2) << c.file << " never ends";
      const detail::RowidList got = reader.Take();
      ASSERT_EQ(got.size(), whole.size()) << c.file << " slices of " << slice;
      for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], whole[i]) << c.file << " slices of " << slice;
    }
  }
}

// Another program's write between two slices ends the reading ahead; the
// table reads the file again at its next look and can read ahead anew.
TEST_F(KeyOrderTest, AWriteElsewhereBetweenSlicesIsNotMixedIntoTheOrder) {
  WriteParts(kKeys);
  const FirstRowsAtOpen few(3);
  auto t = Make("Parts.db");
  t->Open();
  ASSERT_TRUE(t->ReadOrderAhead(4));
  t->StartTransaction();
  EXPECT_FALSE(t->ReadOrderAhead(4)) << "read inside a transaction of the program's";
  t->Commit();
  ASSERT_TRUE(t->ReadOrderAhead(4));
  Sql("Parts.db", "DELETE FROM Parts WHERE Codigo = 'a'; INSERT INTO Parts(Codigo, Nome) VALUES('AA0', 'novo')");
  EXPECT_FALSE(t->ReadOrderAhead(4)) << "the reading ahead goes on over a file that changed";
  const std::vector<std::string> order = Forward(*t);
  std::vector<std::string> expected;
  {
    const FirstRowsAtOpen all(1000);
    auto fresh = Make("Parts.db");
    fresh->Open();
    expected = Forward(*fresh);
  }
  EXPECT_EQ(order, expected);
  EXPECT_NE(std::find(order.begin(), order.end(), "AA0|novo"), order.end());
  t->Close();
  t->Open();
  int slices = 0;
  while (t->ReadOrderAhead(4)) ASSERT_LT(++slices, 100);
  EXPECT_GT(slices, 3);
  EXPECT_EQ(Forward(*t), expected);
}

// Rowids are kept in 32 bits while they fit; any other rowid SQLite allows
// (given explicitly by another program) widens the list, never truncated.
TEST_F(KeyOrderTest, RowidsBeyond32BitsAreKeptWhole) {
  const std::int64_t big = 2147483648LL, negative = -2147483649LL, huge = 1LL << 40;
  {
    // The list against a plain vector through pushes, inserts and erases
    // on both sides of the widening.
    detail::RowidList list;
    std::vector<std::int64_t> model;
    const auto same = [&](const char* step) {
      ASSERT_EQ(list.size(), model.size()) << step;
      for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(list[i], model[i]) << step << " " << i;
      for (std::size_t i = 0; i < model.size(); ++i) EXPECT_EQ(list.find(model[i]), i) << step;
    };
    for (std::int64_t r : {1LL, 2147483647LL, -2147483648LL}) list.push_back(r), model.push_back(r);
    same("narrow");
    EXPECT_FALSE(list.wide());
    EXPECT_EQ(list.find(big), detail::RowidList::npos);
    EXPECT_EQ(list.find(1LL + (1LL << 32)), detail::RowidList::npos);  // 1 in its low 32 bits
    list.insert(1, big), model.insert(model.begin() + 1, big);
    EXPECT_TRUE(list.wide());
    same("widened by an insert");
    list.push_back(negative), model.push_back(negative);
    list.erase(0), model.erase(model.begin());
    same("wide");
    EXPECT_THROW(list.at(model.size()), std::out_of_range);
  }
  WriteParts({"a", "b", "c"});
  Sql("Parts.db", "INSERT INTO Parts(rowid, Codigo, Nome) VALUES(" + std::to_string(big) + ", 'm', 'big'), (" +
                      std::to_string(negative) + ", 'n', 'negative'), (" + std::to_string(huge) + ", 'o', 'huge')");
  namespace fs = std::filesystem;
  const fs::path file = detail::ToPath(dir.text()) / "Parts.db", saved = detail::ToPath(dir.text()) / "saved.db";
  fs::copy_file(file, saved);
  for (const std::size_t rows : {1u, 1000u}) {
    SCOPED_TRACE(rows);
    fs::remove(file);
    fs::copy_file(saved, file);
    const FirstRowsAtOpen first(rows);
    auto t = Make("Parts.db");
    t->Open();
    EXPECT_EQ(Forward(*t), (std::vector<std::string>{"a|na", "a?|alpha", "b|nb", "c|nc", "m|big",
                                                     "n|negative", "o|huge"}));
    ASSERT_TRUE(t->FindKey({"o"}));
    t->Edit();
    t->FieldByName("Nome").SetAsString("huge" + std::to_string(rows));
    t->Post();
    ASSERT_TRUE(t->FindKey({"m"}));
    t->Delete();
    ASSERT_TRUE(t->FindKey({"n"}));
    EXPECT_EQ(t->FieldByName("Nome").AsString(), "negative");
    t->Append();
    t->FieldByName("Codigo").SetAsString("m");
    t->FieldByName("Nome").SetAsString("again");
    t->Post();
    t->Close();
    t->Open();
    EXPECT_EQ(Forward(*t), (std::vector<std::string>{"a|na", "a?|alpha", "b|nb", "c|nc", "m|again",
                                                     "n|negative", "o|huge" + std::to_string(rows)}));
  }
}

}  // namespace
