// Parser of the one-line local SQL (grammar in velk/db/sql.h).
//
// A hand-written scanner feeds a straight-line parser: the grammar has no
// nesting, so the parser is the sequence
//   SELECT '*' FROM name '.' DB [WHERE cond {AND cond}] <end>
// and every step either consumes the token it expects or throws.
#include "velk/db/sql.h"

#include <charconv>

#include "velk/text_case.h"

namespace velk::db::sql {
namespace {

enum class Tok { End, Word, Number, Text, Star, Dot, Op, Bad };

struct Token {
  Tok kind = Tok::End;
  std::size_t pos = 0;
  std::string_view raw;  // the token's bytes in the input
  std::string text;      // Word: as written; Text: unquoted
  double number = 0;
  Op op = Op::Equal;
  std::string problem;   // Bad: why
};

// Only ASCII letters and the underscore count, so a byte of 0x80 or above, such as an accented
// Windows-1252 letter, scans as a Bad token with "caractere inesperado".
bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// Only Word tokens can match, compared ASCII case-insensitively, so "Select", "select" and
// "SELECT" all pass.
bool KeywordIs(const Token& t, std::string_view kw) {
  return t.kind == Tok::Word && EqualNoCaseAscii(t.text, kw);
}

// The scanner never throws. A malformed piece becomes a Bad token whose problem text the parser
// quotes when it reaches it, and no grammar step accepts Bad.
class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}

  Token Next() {
    while (i_ < s_.size() && IsBlank(static_cast<unsigned char>(s_[i_]))) ++i_;
    Token t;
    t.pos = i_;
    // The End token's pos is the input's size, so an error at the end reports the position one
    // past the last byte.
    if (i_ >= s_.size()) return t;  // End
    const unsigned char c = static_cast<unsigned char>(s_[i_]);
    if (IsLetter(c)) {
      std::size_t j = i_;
      // A word starts with a letter and goes on through letters and digits: "Preco2" is one word,
      // while "2x" starts as a number and turns Bad.
      while (j < s_.size() && (IsLetter(static_cast<unsigned char>(s_[j])) ||
                               IsDigit(static_cast<unsigned char>(s_[j]))))
        ++j;
      t.kind = Tok::Word;
      t.text.assign(s_.substr(i_, j - i_));
      return Take(t, j);
    }
    // A minus always starts a number; a "-" with no digits after it becomes Bad "número
    // malformado".
    if (IsDigit(c) || c == '-') return ScanNumber(t);
    if (c == '"') return ScanText(t);
    if (c == '*') { t.kind = Tok::Star; return Take(t, i_ + 1); }
    if (c == '.') { t.kind = Tok::Dot; return Take(t, i_ + 1); }
    if (c == '=' || c == '<' || c == '>') return ScanOp(t);
    t.kind = Tok::Bad;
    t.problem = "caractere inesperado";
    return Take(t, i_ + 1);
  }

 private:
  // raw views the input itself, so it is valid only while the text given to Parse lives.
  Token& Take(Token& t, std::size_t end) {
    t.raw = s_.substr(t.pos, end - t.pos);
    i_ = end;
    return t;
  }

  std::size_t Digits(std::size_t j) const {
    while (j < s_.size() && IsDigit(static_cast<unsigned char>(s_[j]))) ++j;
    return j;
  }

  // -?digits[.digits]; a letter right after the number is no separate token.
  Token ScanNumber(Token& t) {
    std::size_t j = i_;
    if (s_[j] == '-') ++j;
    const std::size_t intStart = j;
    j = Digits(j);
    bool ok = j > intStart;
    if (ok && j < s_.size() && s_[j] == '.') {
      const std::size_t fracStart = j + 1;
      j = Digits(fracStart);
      ok = j > fracStart;
    }
    if (ok && j < s_.size() && IsLetter(static_cast<unsigned char>(s_[j]))) ok = false;
    if (!ok) {
      t.kind = Tok::Bad;
      t.problem = "número malformado";
      // The Bad token covers the bytes read, or at least one byte, so scanning moves on. For "-",
      // j is i_+1; for "1.", j stops after the point.
      return Take(t, j > i_ ? j : i_ + 1);
    }
    const char* first = s_.data() + i_;
    // from_chars reads the optional minus and a point as the separator whatever the locale. Digits
    // beyond a double's range give result_out_of_range and a Bad token.
    auto r = std::from_chars(first, s_.data() + j, t.number);
    if (r.ec != std::errc() || r.ptr != s_.data() + j) {
      t.kind = Tok::Bad;
      t.problem = "número fora do intervalo";
      return Take(t, j);
    }
    t.kind = Tok::Number;
    return Take(t, j);
  }

  Token ScanText(Token& t) {
    std::size_t j = i_ + 1;
    while (true) {
      if (j >= s_.size()) {
        t.kind = Tok::Bad;
        t.problem = "texto sem as aspas do fim";
        return Take(t, s_.size());
      }
      if (s_[j] == '"') {
        // A doubled quote inside the text stands for one quote: "a""b" yields a"b.
        if (j + 1 < s_.size() && s_[j + 1] == '"') {
          t.text += '"';
          j += 2;
          continue;
        }
        t.kind = Tok::Text;
        return Take(t, j + 1);
      }
      t.text += s_[j];
      ++j;
    }
  }

  Token ScanOp(Token& t) {
    const char c = s_[i_];
    const char d = i_ + 1 < s_.size() ? s_[i_ + 1] : '\0';
    t.kind = Tok::Op;
    // Two-character operators are tried first. "=<" gives "=" and then "<" as the next token,
    // which the parser refuses where a value is due.
    if (c == '<' && d == '>') { t.op = Op::NotEqual; return Take(t, i_ + 2); }
    if (c == '<' && d == '=') { t.op = Op::LessEqual; return Take(t, i_ + 2); }
    if (c == '>' && d == '=') { t.op = Op::GreaterEqual; return Take(t, i_ + 2); }
    t.op = c == '<' ? Op::Less : c == '>' ? Op::Greater : Op::Equal;
    return Take(t, i_ + 1);
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

class Parser {
 public:
  // cur_ always holds the next token not yet consumed, so the constructor reads the first one.
  explicit Parser(std::string_view text) : text_(text), scanner_(text) { Advance(); }

  Select Run() {
    Select out;
    ExpectKeyword("SELECT");
    if (cur_.kind != Tok::Star) Fail("\"*\"");
    Advance();
    ExpectKeyword("FROM");
    if (cur_.kind != Tok::Word) Fail("o nome de uma tabela");
    out.table = cur_.text;
    Advance();
    if (cur_.kind != Tok::Dot) Fail("\".db\" depois do nome da tabela");
    Advance();
    if (!KeywordIs(cur_, "DB")) Fail("\".db\" depois do nome da tabela");
    Advance();
    if (cur_.kind == Tok::End) return out;
    ExpectKeyword("WHERE");
    out.where.push_back(ParseCondition());
    // After the first condition, anything but the end must be "and" followed by another condition.
    while (cur_.kind != Tok::End) {
      ExpectKeyword("AND");
      out.where.push_back(ParseCondition());
    }
    return out;
  }

 private:
  Condition ParseCondition() {
    Condition c;
    // Only "and" and "where" are refused as field names; other keywords, such as "select", pass as
    // fields.
    if (cur_.kind != Tok::Word || KeywordIs(cur_, "AND") || KeywordIs(cur_, "WHERE"))
      Fail("o nome de um campo");
    c.field = cur_.text;
    Advance();
    if (cur_.kind != Tok::Op) Fail("uma comparação (=, <>, <, >, <=, >=)");
    c.op = cur_.op;
    Advance();
    if (cur_.kind == Tok::Number) {
      c.value = cur_.number;
    } else if (cur_.kind == Tok::Text) {
      // Moving the text out is harmless because Advance replaces cur_ right after.
      c.value = std::move(cur_.text);
    } else {
      Fail("um número ou um texto entre aspas");
    }
    Advance();
    return c;
  }

  void ExpectKeyword(std::string_view kw) {
    if (!KeywordIs(cur_, kw)) {
      // The message names the keyword in lower case, e.g. "from".
      Fail("\"" + LowerAscii(kw) + "\"");
    }
    Advance();
  }

  void Advance() { cur_ = scanner_.Next(); }

  [[noreturn]] void Fail(const std::string& expected) const {
    std::string what;
    if (cur_.kind == Tok::Bad) {
      what = cur_.problem;
    } else {
      what = "esperava-se " + expected + ", mas há ";
      what += cur_.kind == Tok::End ? std::string("o fim do texto")
                                    : "\"" + std::string(cur_.raw) + "\"";
    }
    // The message gives a 1-based position, while position() keeps the 0-based offset.
    throw SyntaxError("texto SQL inválido \"" + Quoted() + "\": " + what + " na posição " +
                          std::to_string(cur_.pos + 1),
                      cur_.pos);
  }

  // The text for a message; very long texts are cut so messages stay readable.
  std::string Quoted() const {
    // Texts longer than 400 bytes are cut to 400 bytes followed by "...".
    constexpr std::size_t kMax = 400;
    if (text_.size() <= kMax) return std::string(text_);
    return std::string(text_.substr(0, kMax)) + "...";
  }

  std::string_view text_;
  Scanner scanner_;
  Token cur_;
};

}  // namespace

const char* OpText(Op op) {
  switch (op) {
    case Op::Equal: return "=";
    case Op::NotEqual: return "<>";
    case Op::Less: return "<";
    case Op::Greater: return ">";
    case Op::LessEqual: return "<=";
    case Op::GreaterEqual: return ">=";
  }
  // Reached only for a value outside the enumerators.
  return "=";
}

// A fresh parser reads the whole text and throws SyntaxError at the first token that does not fit.
Select Parse(std::string_view text) { return Parser(text).Run(); }

}  // namespace velk::db::sql
