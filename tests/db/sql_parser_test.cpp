/*
 * Tests for the SQL parser. Parse turns a select text into a table name, with ".db" dropped, and a
 * list of where conditions, each with a field, an operator and a value that is either a double or
 * a string. A text it refuses throws SyntaxError, whose message quotes the whole text and names
 * what was expected, and whose position() points at the fault. The fuzz entry must return 0 over a
 * corpus of good and bad texts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "velk/db/sql.h"
#include "velk/test/fuzz_entry.h"

namespace {

using velk::db::sql::Op;
using velk::db::sql::Parse;
using velk::db::sql::SyntaxError;

// std::get throws if the condition holds the other alternative, so a number read as text, or text
// read as a number, fails the test rather than passing quietly.
double Num(const velk::db::sql::Condition& c) { return std::get<double>(c.value); }
const std::string& Text(const velk::db::sql::Condition& c) { return std::get<std::string>(c.value); }

TEST(SqlParser, ReadsTableConditionsOperatorsAndValues) {
  // One text covers every operator: the leading zeros of "007" still give 7, and "-0.5" keeps its
  // sign.
  auto s = Parse(
      "select * from transistores.db where pd >= 1.250 and pd <= 1.875 and ic > -0.5 and icm < 007 "
      "and polaridade = \"NPN\" and uso <> \"Uso geral\"");
  EXPECT_EQ(s.table, "transistores");
  ASSERT_EQ(s.where.size(), 6u);
  EXPECT_EQ(s.where[0].field, "pd");
  EXPECT_EQ(s.where[0].op, Op::GreaterEqual);
  EXPECT_DOUBLE_EQ(Num(s.where[0]), 1.25);
  EXPECT_EQ(s.where[1].op, Op::LessEqual);
  EXPECT_DOUBLE_EQ(Num(s.where[1]), 1.875);
  EXPECT_EQ(s.where[2].op, Op::Greater);
  EXPECT_DOUBLE_EQ(Num(s.where[2]), -0.5);
  EXPECT_EQ(s.where[3].op, Op::Less);
  EXPECT_DOUBLE_EQ(Num(s.where[3]), 7);
  EXPECT_EQ(s.where[4].op, Op::Equal);
  EXPECT_EQ(Text(s.where[4]), "NPN");
  EXPECT_EQ(s.where[5].op, Op::NotEqual);
  EXPECT_EQ(Text(s.where[5]), "Uso geral");
}

TEST(SqlParser, KeywordsIgnoreCaseAndBlanksAreFree) {
  // Tabs and runs of blanks separate tokens, and keywords match in any case, while field and table
  // names keep the case they were written in.
  auto s = Parse("  SELECT\t*   FROM DS.DB   WHERE Original=\"x\"   AND\tfabricante<>\"y\"  ");
  EXPECT_EQ(s.table, "DS");
  ASSERT_EQ(s.where.size(), 2u);
  EXPECT_EQ(s.where[0].field, "Original");
  EXPECT_EQ(s.where[1].op, Op::NotEqual);
  // Without a where clause the condition list is empty, not an error.
  EXPECT_TRUE(Parse("select * from ds.db").where.empty());
}

TEST(SqlParser, TextKeepsDoubledQuotesAccentsAndOperatorsInside) {
  // Inside quotes a doubled quote stands for one quote, and "and", "<=" and accented bytes are
  // kept as they are.
  auto s = Parse("select * from ds.db where original = \"say \"\"hi\"\" and <= ção\"");
  ASSERT_EQ(s.where.size(), 1u);
  EXPECT_EQ(Text(s.where[0]), "say \"hi\" and <= ção");
  EXPECT_EQ(Text(Parse("select * from ds.db where original = \"\"").where[0]), "");
  // Four quotes are an opening quote, one doubled quote and a closing quote, which gives a
  // one-character text.
  EXPECT_EQ(Text(Parse("select * from ds.db where original = \"\"\"\"").where[0]), "\"");
}

TEST(SqlParser, RefusesOtherTextsQuotingThemAndPointingAtTheFault) {
  struct Case {
    const char* text;
    std::size_t position;
    const char* says;
  };
  // Positions count bytes from 0. In "original == \"x\"" the first "=" is taken at byte 35 as the
  // comparison, so the value is expected at byte 36, where the second "=" stands.
  const std::vector<Case> cases = {
      {"", 0, "esperava-se \"select\", mas há o fim do texto"},
      {"delete from ds.db", 0, "esperava-se \"select\""},
      {"select original from ds.db", 7, "esperava-se \"*\""},
      {"select * form ds.db", 9, "esperava-se \"from\""},
      {"select * from", 13, "o nome de uma tabela"},
      {"select * from ds", 16, "\".db\""},
      {"select * from ds.txt", 17, "\".db\""},
      {"select * from ds.db;", 19, "caractere inesperado"},
      {"select * from ds.db order by original", 20, "esperava-se \"where\""},
      {"select * from ds.db where", 25, "o nome de um campo"},
      {"select * from ds.db where original", 34, "uma comparação"},
      {"select * from ds.db where original = ", 37, "um número ou um texto"},
      {"select * from ds.db where original == \"x\"", 36, "um número ou um texto"},
      {"select * from ds.db where original = \"BC547", 37, "sem as aspas do fim"},
      {"select * from ds.db where original = 'BC547'", 37, "caractere inesperado"},
      {"select * from ds.db where a = 1 or b = 2", 32, "esperava-se \"and\""},
      {"select * from ds.db where a = 1 and", 35, "o nome de um campo"},
      {"select * from estoque.db where estoque < 5,5", 42, "caractere inesperado"},
      {"select * from transistores.db where pd >= 1.", 42, "número malformado"},
      {"select * from transistores.db where pd >= 1e5", 42, "número malformado"},
      {"select * from transistores.db where pd >= -", 42, "número malformado"},
      {"select * from ds.db\nwhere original = \"x\"", 19, "caractere inesperado"},
      {"select * from ds.db where and = 1", 26, "o nome de um campo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      Parse(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const SyntaxError& e) {
      const std::string what = e.what();
      // The whole input must appear quoted in the message, not just the token at fault.
      EXPECT_NE(what.find("texto SQL inválido \"" + std::string(c.text) + "\""), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
      EXPECT_EQ(e.position(), c.position) << what;
    }
  }
}

TEST(SqlParser, FuzzEntryHoldsOverACorpusOfGoodAndBadTexts) {
  // The corpus includes unclosed quotes, numbers far too large for a double, 1000 quotes, a byte
  // 0xFF, no blanks around "*", and an embedded NUL that the explicit length keeps in the string.
  const std::vector<std::string> corpus = {
      "select * from transistores.db where pd >= 1.250 and pd <= 1.875",
      "select * from ds.db where original = \"a\"\"b\"",
      "select * from ds.db where original = \"",
      "select * from x.db where a = 99999999999999999999999999999999999999.5",
      "select * from x.db where a = " + std::string(400, '9'),
      "select * from x.db where a = -0",
      std::string("select * from ds.db where original = \"\0\"", 41),
      std::string(1000, '"'),
      "select * from \xff.db",
      "select*from a.db where b<>\"\"and c<=-1.0",
      "\"\"\"",
      "select * from a.db where b = \"" + std::string(5000, 'x'),
  };
  for (const std::string& t : corpus) EXPECT_EQ(velk::test::FuzzInput(t), 0) << t;
}

}  // namespace
