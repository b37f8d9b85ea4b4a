#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "velk/htmlview/errors.h"
#include "velk/htmlview/source.h"
#include "velk/htmlview/token_text.h"
#include "velk/htmlview/tokenizer.h"
#include "velk/htmlview/vocabulary.h"

namespace {

using namespace velk::htmlview;

enum class Reader { Normal, TextArea, Script };

struct Options {
  Reader reader = Reader::Normal;
  bool pre = false;
  Tokenizer::IncludeHandler onInclude;
};

std::vector<std::string> Lines(InputSource& source, const Options& run = {}) {
  Tokenizer t(source, run.onInclude);
  t.InPre = run.pre;
  t.InScript = run.reader == Reader::Script;
  std::vector<std::string> out;
  t.Start();
  do {
    if (run.reader == Reader::TextArea)
      t.NextTextAreaToken();
    else if (run.reader == Reader::Script)
      t.NextScriptToken();
    else
      t.NextToken();
    out.push_back(TokenLine(t));
  } while (t.Sy() != EofSy);
  return out;
}

std::vector<std::string> Tokens(std::string_view html, const Options& run = {}) {
  MemorySource source(html);
  return Lines(source, run);
}

// The texts of the text tokens only, in order.
std::vector<std::string> Texts(std::string_view html, const Options& run = {}) {
  MemorySource source(html);
  Tokenizer t(source, run.onInclude);
  t.InPre = run.pre;
  std::vector<std::string> out;
  t.Start();
  for (t.NextToken(); t.Sy() != EofSy; t.NextToken())
    if (t.Sy() == TextSy) out.push_back(t.TokenText());
  return out;
}

using V = std::vector<std::string>;

TEST(Tokenizer, EntitiesDecodeByNameWithCaseAndByNumberWithTheirCutOffs) {
  struct Case {
    const char* html;
    V texts;
  } cases[] = {
      {"&amp x", {"&", " x"}},          // no semicolon needed
      {"&ampb;", {"&ampb;"}},           // a longer name is no entity
      {"&AMP;", {"&AMP;"}},             // names compare with case
      {"&lt;&gt;&quot;", {"<", ">", "\""}},
      {"&Ccedil;&ccedil;", {"\xC7", "\xE7"}},
      {"&#65;", {"A"}},
      {"&#9;", {" "}},
      {"&#10;", {"\n"}},
      {"&#255;&#256;", {"\xFF", "&#256;"}},
      {"&#300;", {"&#300;"}},
      {"&#0;&#31;", {"&#0;", "&#31;"}},
      {"&#1234567", {"&#123456", "7"}},  // six digits end the attempt
      {"&#000065;", {"&#000065", ";"}},
      {"&#; &#x", {"&#;", " ", "&#", "x"}},
      {"&abcdefgh;", {"&abcdefg", "h;"}},  // seven letters end the attempt
      {"& b", {"&", " b"}},
      {"&;", {"&;"}},
      {"&nbsp&yuml;", {"\xA0", "\xFF"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(c.html), c.texts) << c.html;
}

TEST(Tokenizer, AllHundredEntitiesFollowTheTableOrder) {
  const auto& table = EntityTable();
  ASSERT_EQ(table.size(), 100u);
  EXPECT_EQ(table[4].name, "nbsp");
  EXPECT_EQ(table[99].name, "yuml");
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (i >= 4) {
      EXPECT_EQ(table[i].character, 160 + (i - 4)) << table[i].name;
    }
    EXPECT_LE(table[i].name.size(), 6u);
    const std::string html = "&" + std::string(table[i].name) + ";";
    EXPECT_EQ(Texts(html), V{std::string(1, static_cast<char>(table[i].character))}) << html;
  }
}

TEST(Tokenizer, TagsHeadingsAndEndForms) {
  EXPECT_EQ(Tokens("<H2>"), (V{"<H> 2 \"\"", "eof 0 \"\""}));
  EXPECT_EQ(Tokens("<h7 x>a"), (V{"<H> 0 \"\"", "text 0 \"a\"", "eof 0 \"\""}));
  EXPECT_EQ(Tokens("</h2>"), (V{"</H> 2 \"\"", "eof 0 \"\""}));
  EXPECT_EQ(Tokens("<h 3>"), (V{"<H> 3 \"\"", "eof 0 \"\""}));
  EXPECT_EQ(Tokens("<Table></TABLE>"), (V{"<TABLE> 0 \"\"", "</TABLE> 0 \"\"", "eof 0 \"\""}));
  // Start-only tags have no end form; unknown names are unlisted.
  EXPECT_EQ(Tokens("</br><blink>"), (V{"unlisted-tag 0 \"\"", "unlisted-tag 0 \"\"", "eof 0 \"\""}));
  EXPECT_EQ(Tokens("</ x>"), (V{"unlisted-tag 0 \"\"", "eof 0 \"\""}));
  // A '<' without a letter or '/' is text; the next character stays.
  EXPECT_EQ(Tokens("< c"), (V{"text 0 \"<\"", "text 0 \" c\"", "eof 0 \"\""}));
  EXPECT_EQ(Tokens("<1>"), (V{"text 0 \"<\"", "text 0 \"1\"", "char 0 \">\"", "eof 0 \"\""}));
  // An unclosed tag ends with the input.
  EXPECT_EQ(Tokens("<b x=1"), (V{"<B> 0 \"\"", "eof 0 \"\""}));
}

TEST(Tokenizer, AttributeValuesQuotedNumberAndBare) {
  EXPECT_EQ(Tokens("<table border width=50% size=+2>")[0],
            "<TABLE> 0 \"\" BORDER=1,\"\" WIDTH=50,\"50%\" SIZE=2,\"+2\"");
  struct Case {
    const char* html;
    const char* line;
  } cases[] = {
      {"<td colspan=3 rowspan=-2>", "<TD> 0 \"\" COLSPAN=3,\"3\" ROWSPAN=-2,\"-2\""},
      {"<td width = 30 %>", "<TD> 0 \"\" WIDTH=30,\"30%\""},
      {"<td width=12px>", "<TD> 0 \"\" WIDTH=0,\"12px\""},                    // not a number
      {"<td width=99999999999>", "<TD> 0 \"\" WIDTH=0,\"99999999999\""},      // overflows
      {"<td width=2147483647>", "<TD> 0 \"\" WIDTH=2147483647,\"2147483647\""},
      {"<td width=-2147483648>", "<TD> 0 \"\" WIDTH=-2147483648,\"-2147483648\""},
      {"<td width=+>", "<TD> 0 \"\" WIDTH=0,\"+\""},
      {"<td align=center valign=TOP>", "<TD> 0 \"\" ALIGN=0,\"center\" VALIGN=0,\"TOP\""},
      {"<td border=yes>", "<TD> 0 \"\" BORDER=1,\"yes\""},
      {"<a href=\"  x&amp;y\r\nz  \">", "<A> 0 \"\" HREF=0,\"x&yz\""},         // CR dropped, trimmed
      {"<a href='it\"s'>", "<A> 0 \"\" HREF=0,\"it\\x22s\""},
      {"<td width=\" 25% \">", "<TD> 0 \"\" WIDTH=25,\"25%\""},
      {"<td width=\"x\">", "<TD> 0 \"\" WIDTH=0,\"x\""},
      {"<meta http-equiv=refresh content=\"5\">", "<META> 0 \"\" HTTP-EQUIV=0,\"refresh\" CONTENT=5,\"5\""},
      {"<p foo=1 align=left>", "<P> 0 \"\" other-attribute=1,\"1\" ALIGN=0,\"left\""},
      {"<input value=a value=b>", "<INPUT> 0 \"\" VALUE=0,\"a\" VALUE=0,\"b\""},
      {"<option selected>", "<OPTION> 0 \"\" SELECTED=0,\"\""},
      {"<img src=\"unclosed>", "<IMG> 0 \"\" SRC=0,\"unclosed>\""},
      // Long values: a tab is a blank, a comment inside vanishes, an entity decodes.
      {"<font face=\"Verdana,\tArial<!-- x -->, Helvetica &amp; sans-serif\">",
       "<FONT> 0 \"\" FACE=0,\"Verdana, Arial, Helvetica & sans-serif\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.html)[0], c.line) << c.html;
}

TEST(Tokenizer, OnlyCollectingTagsReplaceTheAttributeList) {
  const V tokens = Tokens("<font size=3><b x=1></font><i><p align=right><br>");
  EXPECT_EQ(tokens[0], "<FONT> 0 \"\" SIZE=3,\"3\"");
  EXPECT_EQ(tokens[1], "<B> 0 \"\" SIZE=3,\"3\"");  // keeps the previous list
  EXPECT_EQ(tokens[3], "<I> 0 \"\" SIZE=3,\"3\"");
  EXPECT_EQ(tokens[4], "<P> 0 \"\" ALIGN=0,\"right\"");
  EXPECT_EQ(tokens[5], "<BR> 0 \"\"");  // collecting, no attributes: empty list
  // The list's slots are used again tag after tag: no value of an earlier tag shows.
  const V reused = Tokens("<font face=\"Verdana, Arial\" size=-2 color=\"#FFFFFF\"><td width=5><b x=long-value>"
                          "<font size=1 face=x><a href=\"u\">");
  EXPECT_EQ(reused[0], "<FONT> 0 \"\" FACE=0,\"Verdana, Arial\" SIZE=-2,\"-2\" COLOR=0,\"#FFFFFF\"");
  EXPECT_EQ(reused[1], "<TD> 0 \"\" WIDTH=5,\"5\"");
  EXPECT_EQ(reused[2], "<B> 0 \"\" WIDTH=5,\"5\"");
  EXPECT_EQ(reused[3], "<FONT> 0 \"\" SIZE=1,\"1\" FACE=0,\"x\"");
  EXPECT_EQ(reused[4], "<A> 0 \"\" HREF=0,\"u\"");
}

TEST(Tokenizer, TextRunsHoldAtMostHundredCharactersAndFoldBlanks) {
  EXPECT_EQ(Texts(std::string(250, 'x')), (V{std::string(100, 'x'), std::string(100, 'x'), std::string(50, 'x')}));
  EXPECT_EQ(Texts("a  \r\n \t b"), V{"a b"});
  EXPECT_EQ(Texts("a <!-- c --> b"), V{"a b"});  // comments between blanks vanish
  Options pre;
  pre.pre = true;
  EXPECT_EQ(Texts("a  \r\n\tb", pre), V{"a  \r b"});
  // '>' and controls stop a run and come alone as dropped characters.
  EXPECT_EQ(Tokens("a>b\x01"),
            (V{"text 0 \"a\"", "char 0 \">\"", "text 0 \"b\"", "char 0 \"\\x01\"", "eof 0 \"\""}));
}

// A source that hands out its text `size` bytes at a time.
class ChunkedSource : public InputSource {
 public:
  ChunkedSource(std::string_view data, std::size_t size) : data_(data), size_(size) {}
  std::string_view NextChunk() override {
    const std::string_view chunk = data_.substr(0, size_);
    data_.remove_prefix(chunk.size());
    return chunk;
  }

 private:
  std::string_view data_;
  std::size_t size_;
};

// Names and text are taken from the chunk in runs where they can be: a run
// that meets a chunk's end, a comment, a line end or the 100-character cut
// gives the tokens the text gives in one piece.
TEST(Tokenizer, TokensDoNotDependOnWhereTheChunksEnd) {
  const std::string pages[] = {
      "<TaBlE wIdTh=\"95%\" data-x=1><tr><td><font face=\"Verdana, Arial\" size=-2>Regulador de tens\xE3o "
      "&amp; TV</font></td></tr></table>",
      "<p>" + std::string(230, 'y') + " z<b>bold</b>\r\nnext\tline<!-- c --><br>end",
      "<a href=\"x\"\r\nname=n>word<x-y>tail</a\n>",
      // The other quote inside a value, '<' before a blank, a digit and '!'.
      "<font face='Ver\"dana, X' title=\"it's &lt;\tx\r\ny\">a < b <3<!x><<!-- -- -->c</font>",
  };
  for (const std::string& page : pages) {
    const std::vector<std::string> whole = Tokens(page);
    for (std::size_t size : {1, 2, 3, 7, 64}) {
      ChunkedSource source(page, size);
      EXPECT_EQ(Lines(source), whole) << size << " " << page.substr(0, 20);
    }
  }
}

TEST(Tokenizer, EveryLineEndFormIsOneLineEnd) {
  Options textarea;
  textarea.reader = Reader::TextArea;
  EXPECT_EQ(Tokens("a\r\nb\n\rc\rd\ne", textarea),
            (V{"text 0 \"a\"", "eol 0 \"\"", "text 0 \"b\"", "eol 0 \"\"", "text 0 \"c\"", "eol 0 \"\"",
               "text 0 \"d\"", "eol 0 \"\"", "text 0 \"e\"", "eof 0 \"\""}));
  EXPECT_EQ(Tokens("\r\n\r\n\n\n\r", textarea),
            (V{"eol 0 \"\"", "eol 0 \"\"", "eol 0 \"\"", "eol 0 \"\"", "eof 0 \"\""}));
}

TEST(Tokenizer, CommentsAndDeclarationsVanish) {
  struct Case {
    const char* html;
    V texts;
  } cases[] = {
      {"a<!-- x -- y -->b", {"ab"}},
      {"<!DOCTYPE html>c", {"c"}},
      {"a<!---->b", {"ab"}},
      {"a<!-- x --- \r >b", {"ab"}},
      {"a<!-- x -- >b", {"ab"}},
      {"a<!-- <b> -->b", {"ab"}},
      {"a<!->b", {"ab"}},
      {"a<!>b", {"ab"}},
      {"a<b", {"a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(c.html), c.texts) << c.html;
}

TEST(Tokenizer, InputEndingInsideACommentOrDeclarationIsTheOnlyError) {
  for (const char* html : {"a<!-- x", "a<!-- x --", "a<!-- x - ->", "a<!DOCTYPE", "a<!", "a<!-"}) {
    MemorySource source(html);
    try {
      Lines(source);
      ADD_FAILURE() << "no error for " << html;
    } catch (const EParseError& e) {
      EXPECT_STREQ(e.what(), "Open Comment at End of HTML File") << html;
    }
  }
}

TEST(Tokenizer, ServerSideIncludeReadsTheHandlersTextInPlace) {
  std::vector<std::string> calls;
  Options run;
  run.onInclude = [&](const std::string& command, const std::vector<std::string>& params) {
    std::string call = command;
    for (const std::string& p : params) call += " " + p;
    calls.push_back(call);
    return std::string("X");
  };
  EXPECT_EQ(Texts("a<!--#include file=\"f\" Virtual='v w'-->b", run), V{"aXb"});
  EXPECT_EQ(calls, V{"include FILE=\"f\" VIRTUAL=\"v w\""});

  // An include inside an include is a plain comment; the outer text goes on
  // where it stopped.
  calls.clear();
  run.onInclude = [&](const std::string& command, const std::vector<std::string>&) {
    calls.push_back(command);
    return std::string("<b>1<!--#echo-->2");
  };
  EXPECT_EQ(Tokens("a<!--#include-->b", run),
            (V{"text 0 \"a\"", "<B> 0 \"\"", "text 0 \"12b\"", "eof 0 \"\""}));
  EXPECT_EQ(calls, V{"include"});

  // An include opener inside the command's own value is a plain comment.
  calls.clear();
  EXPECT_EQ(Texts("a<!--#include file=\"<!--#x-->y\"-->b", run), (V{"a", "12b"}));
  EXPECT_EQ(calls, V{"include"});

  // An empty answer adds nothing; without a handler it is a comment.
  run.onInclude = [](const std::string&, const std::vector<std::string>&) { return std::string(); };
  EXPECT_EQ(Texts("a<!--#include-->b", run), V{"ab"});
  EXPECT_EQ(Texts("a<!--#include-->b"), V{"ab"});

  // The answer may end inside a comment: that is the open-comment error.
  run.onInclude = [](const std::string&, const std::vector<std::string>&) { return std::string("<!-- x"); };
  EXPECT_THROW(Texts("a<!--#include-->b", run), EParseError);
  // So is an include that never closes.
  EXPECT_THROW(Texts("a<!--#include file=\"f\"", run), EParseError);
}

TEST(Tokenizer, SourcesEndApartFromTheirData) {
  // Lines: one CR after each line; a 26 in a line is a dropped control.
  const std::vector<std::string> lines = {"a", "", "b\x1a" "c"};
  LinesSource fromLines(lines);
  EXPECT_EQ(Lines(fromLines), (V{"text 0 \"a b\"", "char 0 \"\\x1A\"", "text 0 \"c \"", "eof 0 \"\""}));
  // A quoted value runs on across lines, the line breaks left out.
  const std::vector<std::string> valueLines = {"<a href=\"http://a.example/", "b c\">"};
  LinesSource valueSource(valueLines);
  EXPECT_EQ(Lines(valueSource)[0], "<A> 0 \"\" HREF=0,\"http://a.example/b c\"");
  // Memory: the same.
  EXPECT_EQ(Tokens(std::string_view("a\x1a" "b", 3)),
            (V{"text 0 \"a\"", "char 0 \"\\x1A\"", "text 0 \"b\"", "eof 0 \"\""}));
  // A text file ends at its first 26, as text files do.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const std::string bytes = std::string(3000, 'x') + "\x1a" + "more";
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::rewind(file);
  FileSource fromFile(file);
  const V tokens = Lines(fromFile);
  EXPECT_EQ(tokens.size(), 31u);  // 30 runs of 100, then eof
  EXPECT_EQ(tokens.back(), "eof 0 \"\"");
  std::fclose(file);
  EXPECT_THROW(FileSource("/no/such/file.htm"), std::runtime_error);
}

TEST(Tokenizer, SplitLinesTakesEveryLineEndForm) {
  EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (V{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\n\rb\n"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitLines(""), V{});
}

TEST(Tokenizer, TextAreaReader) {
  Options textarea;
  textarea.reader = Reader::TextArea;
  EXPECT_EQ(Tokens("x<b>&lt;\x01>y</TextArea>", textarea),
            (V{"text 0 \"x\"", "unlisted-tag 0 \"<b\"", "text 0 \">\"", "text 0 \"<\"", "text 0 \"\\x01>y\"", "textarea-end 0 \"</TextArea\"", "text 0 \">\"", "eof 0 \"\""}));
  // The tag text stops at the token's 150 characters; the rest reads on.
  const std::string longTag = "<" + std::string(200, 'a') + ">";
  const V tokens = Tokens(longTag, textarea);
  EXPECT_EQ(tokens[0], "unlisted-tag 0 \"<" + std::string(149, 'a') + "\"");
  EXPECT_EQ(tokens[1], "text 0 \"" + std::string(51, 'a') + ">\"");
}

TEST(Tokenizer, ScriptReaderKeepsCommentsAndEndsAtTheEndTag) {
  Options script;
  script.reader = Reader::Script;
  EXPECT_EQ(Tokens("a<!-- b -->\r\n</scr x</SCRIPT>c", script),
            (V{"text 0 \"a\"", "unlisted-tag 0 \"<\"", "text 0 \"!-- b -->\"", "eol 0 \"\"",
               "unlisted-tag 0 \"</scr\"", "text 0 \" x\"", "script-end 0 \"</SCRIPT>\"", "text 0 \"c\"", "eof 0 \"\""}));
  EXPECT_EQ(Tokens("</scripts>", script)[0], "unlisted-tag 0 \"</script\"");
}

TEST(Tokenizer, ContentTokensClearTheParagraphSpaceFlag) {
  struct Case {
    const char* html;
    bool clears;
  } cases[] = {{"<br>", true},  {"<h1>", true},  {"<hr>", true},      {"<img>", true},    {"x", true},
               {"<table>", true}, {"<input>", true}, {"<textarea>", true}, {"<select>", true}, {"<b>", false},
               {"</h1>", false}, {"<p>", false},  {">", false}};
  for (const Case& c : cases) {
    MemorySource source(c.html);
    Tokenizer t(source);
    t.Start();
    t.ParagraphSpace = true;
    t.NextToken();
    EXPECT_EQ(t.ParagraphSpace, !c.clears) << c.html;
  }
}

}  // namespace
