// The translator's languages: the line parser and its errors, the lists of
// lines, the lookups, the shipped English and Portuguese strings, and the
// translated exceptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "velk/installer/exceptions.h"
#include "velk/installer/language.h"
#include "velk/installer/translator.h"
#include "velk/test/files.h"
#include "velk/test/fuzz_entry.h"


namespace {

using namespace velk::installer;

// Renders each byte as two uppercase hex digits and a space, then drops the final space, so the
// bytes 0x01 0xFF give "01 FF" and no bytes give an empty result; the 4-char buffer fits the two
// digits, the space and the terminator.
std::string Hex(const std::string& bytes) {
  std::string out;
  char buffer[4];
  // Reading bytes as unsigned char keeps values above 0x7F from being sign-extended, so each still
  // prints as exactly two digits.
  for (unsigned char c : bytes) {
    std::snprintf(buffer, sizeof(buffer), "%02X ", c);
    out += buffer;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

TEST(LanguageParser, StringsAndMemos) {
  const ParsedLanguage parsed = ParseLanguageLines({
      "* a comment",
      "  5;Next >  ",
      "4; < Previous;third field",
      "",
      "#12;",
      "first line",
      "  * a comment inside",
      "  second line  ",
      "#",
      "12;twelve",
      "#13",
      "left open",
  });
  ASSERT_EQ(parsed.strings.size(), 3u);
  EXPECT_EQ(parsed.strings[0].GLID, 5);
  EXPECT_EQ(parsed.strings[0].Text, "Next >");
  EXPECT_EQ(parsed.strings[0].index, 1);
  EXPECT_EQ(parsed.strings[1].Text, " < Previous");  // the leading blank stays, the third field goes
  EXPECT_EQ(parsed.strings[2].index, 9);
  ASSERT_EQ(parsed.memos.size(), 1u);  // memo 13 was still open at the end
  EXPECT_EQ(parsed.memos[0].GLID, 12);
  EXPECT_EQ(parsed.memos[0].index, 4);
  EXPECT_EQ(parsed.memos[0].Lines, (std::vector<std::string>{"first line", "second line"}));
}

TEST(LanguageParser, MalformedLinesNameTheirIndexAndText) {
  // Each case fails at its first bad line, whose zero-based index the exception reports. A
  // non-numeric GLID or one past the int range gives the message that ends "or .GLID;"; an empty
  // GLID, empty or blank text, or no semicolon gives the shorter one; a "#" outside a memo gets
  // its own message.
  const struct {
    std::vector<std::string> lines;
    int index;
    std::string message;
  } cases[] = {
      {{"#", "1;x"}, 0, "Found the end of memo marker # at line 0. Was not in a memo however"},
      {{"1;x", " x1;text "}, 1, "The 1'th string (x1;text) does not have the proper format of GLID;Text or .GLID;"},
      {{"#ab;", "x", "#"}, 0, "The 0'th string (#ab;) does not have the proper format of GLID;Text or .GLID;"},
      {{"", "7;"}, 1, "The 1'th string (7;) does not have the proper format of GLID;Text"},
      {{"7; ;x"}, 0, "The 0'th string (7; ;x) does not have the proper format of GLID;Text"},
      {{";text"}, 0, "The 0'th string (;text) does not have the proper format of GLID;Text"},
      {{"no semicolon"}, 0, "The 0'th string (no semicolon) does not have the proper format of GLID;Text"},
      {{"#;", "x", "#"}, 0, "The 0'th string (#;) does not have the proper format of GLID;Text"},
      {{"2147483648;big"}, 0, "The 0'th string (2147483648;big) does not have the proper format of GLID;Text or .GLID;"},
  };
  for (const auto& c : cases) {
    try {
      ParseLanguageLines(c.lines);
      // Reached only if the parser accepted the lines.
      ADD_FAILURE() << c.message << ": parsed";
    } catch (const ELanguageFormat& e) {
      EXPECT_EQ(e.Line(), c.index);
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(Language, EveryChangeReparsesAndAnErrorLeavesNoElements) {
  // Each edit of the lines reparses them, so indexes follow current positions: the lines go from
  // [1,2] to [3,1,2] after Insert, [1,2,3] after Move and [2,3] after Delete.
  TLanguage language(qlEnglish);
  auto& lines = language.Strings();
  lines.Add("1;one");
  lines.Add("2;two");
  ASSERT_NE(language.FindString(2), nullptr);
  lines.Insert(0, "3;three");
  EXPECT_EQ(language.FindString(1)->index, 1);
  lines.Move(0, 2);
  EXPECT_EQ(language.FindString(3)->index, 2);
  // A deleted string no longer translates, and later lines keep true indexes.
  lines.Delete(0);
  EXPECT_EQ(language.FindString(1), nullptr);
  EXPECT_EQ(language.FindString(3)->index, 1);
  // A malformed line raises and no half-parsed language remains.
  EXPECT_THROW(lines.Add("#"), ELanguageFormat);
  EXPECT_EQ(lines.Count(), 3);
  EXPECT_TRUE(language.StringElements().empty());
  EXPECT_EQ(language.FindString(2), nullptr);
  // Deleting the stray "#" at index 2 leaves a list that parses again, so string 2 is found.
  lines.Delete(2);
  EXPECT_EQ(language.FindString(2)->Text, "two");
  lines.Clear();
  EXPECT_TRUE(language.StringElements().empty());
}

TEST(Language, BulkChangesParseOnceAndAFailedLoadChangesNothing) {
  // Assign replaces every line with one parse, and parsing is enabled afterwards.
  TLanguage language(qlPortugese);
  auto& lines = language.Strings();
  lines.Assign({"1;um", "#2", "a", "#"});
  EXPECT_TRUE(language.ParseEnabled());
  EXPECT_EQ(language.FindMemo(2)->Lines, std::vector<std::string>{"a"});
  // "\r\n", "\n" and a lone "\r" each end a line, giving 3 lines with no trailing carriage return
  // on "sete".
  std::istringstream stream("5;cinco\r\n6;seis\n7;sete\r");
  lines.LoadFromStream(stream);
  EXPECT_EQ(lines.Count(), 3);
  EXPECT_EQ(language.FindString(7)->Text, "sete");
  // A file that cannot be opened throws std::runtime_error and leaves both the lines and the
  // parsed elements as they were.
  EXPECT_THROW(lines.LoadFromFile("no such folder/no such file.txt"), std::runtime_error);
  EXPECT_EQ(lines.Count(), 3);
  EXPECT_EQ(language.FindString(6)->Text, "seis");
  // A throwing Assign still leaves parsing enabled, but with no elements.
  EXPECT_THROW(lines.Assign({"x;y"}), ELanguageFormat);
  EXPECT_TRUE(language.ParseEnabled());
  EXPECT_TRUE(language.StringElements().empty());
  // While parsing is off, new lines are stored but not parsed, so string 9 is not found until
  // Parse runs.
  language.SetParseEnabled(false);
  lines.Assign({"9;nove"});
  EXPECT_EQ(language.FindString(9), nullptr);
  language.SetParseEnabled(true);
  language.Parse();
  EXPECT_EQ(language.FindString(9)->Text, "nove");
}

TEST(Language, LookupsByTextIgnoreCaseOfAccentedLettersAndKeepLongTexts) {
  // Text lookup ignores case, accented letters included, but does not fold accents: "édition"
  // matches GLIDs 1 and 2, the first in line order wins, and "edition" matches nothing.
  TLanguage language(qlPortugese);
  const std::string longText(300, 'x');
  language.Strings().Assign({"1;Édition", "2;édition", "3;" + longText, "#4", "Line A", "Line B", "#"});
  EXPECT_EQ(language.FindStringByText("éDITION")->GLID, 1);  // the first in line order
  EXPECT_EQ(language.FindStringByText("edition"), nullptr);
  EXPECT_EQ(language.FindString(3)->Text, longText);
  EXPECT_EQ(language.FindMemoByLines({"Line A", "Line B"})->GLID, 4);
  EXPECT_EQ(language.FindMemoByLines({"line a", "Line B"}), nullptr);  // memos compare exactly
  // Replacing the comparison with plain equality turns off the case-insensitive match.
  language.SetComparison([](std::string_view a, std::string_view b) { return a == b; });
  EXPECT_EQ(language.FindStringByText("éDITION"), nullptr);
}

// ---- The translator -----------------------------------------------------------

std::string TextsDir() { return VELK_TRANSLATOR_TEXTS; }

// Each test gets a fresh Translator, loads both shipped language files from the texts directory
// under their own file names, and translates into Portuguese; being the only Translator made, it
// is the global one that the exception tests use.
class ShippedTranslator : public ::testing::Test {
 protected:
  void SetUp() override {
    for (TQvrlLanguage ident : {qlEnglish, qlPortugese}) {
      TLanguage& language = translator.Language(ident);
      language.Strings().LoadFromFile(TextsDir() + "/" + language.FileName());
    }
    translator.SetTranslateIntoLanguage(qlPortugese);
  }
  Translator translator;
};

std::set<int> GLIDsOf(const TLanguage& language) {
  std::set<int> glids;
  // The EXPECT flags any GLID that appears twice in the list.
  for (const auto& element : language.StringElements()) EXPECT_TRUE(glids.insert(element.GLID).second) << element.GLID;
  return glids;
}

TEST_F(ShippedTranslator, BothListsHoldTheAgreedGLIDs) {
  std::set<int> agreed;
  // The agreed numbers are 1 to 87 without six gaps, plus 100 to 116: 81 + 17 = 98 GLIDs, which
  // must match in both languages.
  for (int g = 1; g <= 87; ++g)
    if (!(g == 35 || g == 36 || g == 50 || g == 73 || g == 74 || g == 77)) agreed.insert(g);
  // Our own lines for the engine's messages a user can meet.
  for (int g = 100; g <= 116; ++g) agreed.insert(g);
  EXPECT_EQ(GLIDsOf(translator.lgEnglish()), agreed);
  EXPECT_EQ(GLIDsOf(translator.lgPortugese()), agreed);
  EXPECT_TRUE(translator.lgEnglish().MemoElements().empty());
  const auto& english = translator.lgEnglish().Strings().Lines();
  // Lines starting with '*' are comments, so this counts comment lines and not strings.
  EXPECT_GE(std::count_if(english.begin(), english.end(), [](const std::string& l) { return !l.empty() && l[0] == '*'; }), 17);
}

// The engine's errors arrive formatted in English: the user reads them in
// Portuguese, with the same file names, or inside the listed lead.
TEST_F(ShippedTranslator, EngineMessagesReachTheUserInPortuguese) {
  const struct {
    const char* message;
    const char* expected;
  } cases[] = {
      {"The disk is full", "O disco está cheio. Libere espaço no disco e rode a instalação novamente."},
      {"The file <C:\\a\\velkapp.exe> was not found in the archive <C:\\Download\\setup.exe>",
       "O arquivo C:\\a\\velkapp.exe não foi encontrado no arquivo de instalação C:\\Download\\setup.exe, que está "
       "danificado ou incompleto. Baixe-o novamente."},
      {"Could not read the file headers for the compressed file. The Archive file could possible be corrupt",
       "O arquivo de instalação está danificado ou incompleto. Baixe-o novamente."},
      {"Cannot write the file C:\\P\\leiame.txt: x: y", "Não foi possível gravar o arquivo C:\\P\\leiame.txt: x: y."},
      {"Something new", "A instalação não pôde continuar: Something new"},
  };
  // TranslateMessage is a free function, so it goes through the global translator the fixture
  // made. The cases show angle brackets around file names being dropped, a tail after a colon kept
  // with a period added, and an unknown message placed after a generic Portuguese lead.
  for (const auto& c : cases) EXPECT_EQ(TranslateMessage(c.message), c.expected) << c.message;
}

TEST_F(ShippedTranslator, TranslatesEnglishTextsIntoPortuguese) {
  // Lookup ignores case, and the result is compared as hex bytes so the check does not depend on
  // how this source file is encoded.
  EXPECT_EQ(Hex(translator.TranslateByText(qlEnglish, "next >")), "50 72 F3 78 69 6D 6F 3E");
  const struct {
    const char* english;
    const char* portuguese;
  } cases[] = {
      {"Next >", "Próximo>"},
      {"< Previous", "<Anterior"},
      {"CANCEL", "Cancelar"},
      {"Finish", "Terminar"},
      {"&Finish", "&Terminar"},
      {"Installing ODBC drivers...", "Installing drivers ODBC..."},
      {"Could not reboot windows. Please manually reboot windows.",
       "Não foi possível reiniciar o Windows.  Esta operação deverá ser feita manualmente."},
      {"Please read the information below before you install this software on your computer.",
       "Solicitamos ler as informações abaixo antes de instalar o  software em seu computador."},
      {"Not a string of the list", "Not a string of the list"},
      {"", ""},
  };
  // "CANCEL" matches despite case, "&Finish" keeps its '&', and a text with no entry, or an empty
  // one, comes back unchanged.
  for (const auto& c : cases) EXPECT_EQ(translator.TranslateByText(qlEnglish, c.english), c.portuguese) << c.english;
  // The longest page text is kept whole.
  const std::string reboot = translator.TranslateByGLID(52, "");
  // The size of a std::string counts bytes, so 288 is the full stored text, checked again by its
  // ending.
  EXPECT_EQ(reboot.size(), 288u);
  const std::string end = "software não funcione corretamente.";
  EXPECT_EQ(reboot.substr(reboot.size() - end.size()), end);
  // The two blanks before %d are kept as stored.
  EXPECT_EQ(translator.TranslateByGLID(45, ""), "Favor inserir o disquete número  %d");
  // A GLID with no entry returns the default passed as the second argument.
  EXPECT_EQ(translator.TranslateByGLID(999, "kept"), "kept");
}

TEST_F(ShippedTranslator, SourceAndTargetLanguages) {
  // Adding "#90" alone reparses with a memo left open, which the parser drops without an error, so
  // the lines that follow complete memo 90.
  translator.lgPortugese().Strings().Add("#90");
  translator.lgPortugese().Strings().AddStrings({"Linha um", "Linha dois", "#"});
  translator.lgEnglish().Strings().AddStrings({"#90", "Line one", "Line two", "#"});
  EXPECT_EQ(translator.TranslateLines(qlEnglish, {"Line one", "Line two"}),
            (std::vector<std::string>{"Linha um", "Linha dois"}));
  // A memo translates only when all its lines match; one line of the two comes back unchanged.
  EXPECT_EQ(translator.TranslateLines(qlEnglish, {"Line one"}), std::vector<std::string>{"Line one"});
  // From Portuguese back into English.
  translator.SetTranslateIntoLanguage(qlEnglish);
  EXPECT_EQ(translator.TranslateByText(qlPortugese, "cancelar"), "Cancel");
  // An empty target leaves texts as they are and reports the source.
  translator.SetTranslateIntoLanguage(qlGerman);
  // German has no lines loaded, so text is returned unchanged and TranslatedLanguage reports the
  // source language.
  EXPECT_EQ(translator.TranslateByText(qlEnglish, "Cancel"), "Cancel");
  EXPECT_EQ(translator.TranslatedLanguage(qlEnglish), qlEnglish);
  translator.SetTranslateIntoLanguage(qlPortugese);
  EXPECT_EQ(translator.TranslatedLanguage(qlEnglish), qlPortugese);
  // qlUser is the user's Windows language; none without a source of it.
  translator.SetTranslateIntoLanguage(qlUser);
  EXPECT_EQ(translator.TargetLanguage(), nullptr);
  EXPECT_EQ(translator.TranslateByText(qlEnglish, "Cancel"), "Cancel");
  // With a source that yields 0x0416, which LanguageFromLangID maps to qlPortugese, the user
  // language resolves to the Portuguese list.
  translator.SetUserLangIdSource([] { return std::optional<std::uint16_t>(0x0416); });
  EXPECT_EQ(translator.TargetLanguage(), &translator.lgPortugese());
  EXPECT_EQ(translator.TranslateByText(qlEnglish, "Cancel"), "Cancelar");
  // A source that throws yields no user language rather than passing the exception on.
  translator.SetUserLangIdSource([]() -> std::optional<std::uint16_t> { throw std::runtime_error("no"); });
  EXPECT_EQ(translator.UserLanguage(), nullptr);
}

TEST(Translator, TheFirstMadeIsGlobalUntilFreed) {
  // No Translator exists yet, so TranslateText returns its input unchanged.
  ASSERT_EQ(Translator::Global(), nullptr);
  EXPECT_EQ(TranslateText("Cancel"), "Cancel");
  {
    Translator first;
    Translator second;
    // The first Translator made becomes global; making a second does not replace it.
    EXPECT_EQ(Translator::Global(), &first);
    int changes = 0;
    first.OnTranslateIntoLanguageChanged = [&] { ++changes; };
    first.lgEnglish().Strings().Add("6;Cancel");
    first.lgPortugese().Strings().Add("6;Cancelar");
    // A new translator targets qlUser until one is set.
    EXPECT_EQ(first.TranslateIntoLanguage(), qlUser);
    first.SetTranslateIntoLanguage(qlPortugese);
    // The callback runs once for the single change of target.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(TranslateText("cancel"), "Cancelar");
  }
  // Once both translators are destroyed at the end of the block, no global remains.
  EXPECT_EQ(Translator::Global(), nullptr);
}

TEST(Languages, NamesOrderWindowsIdentifiersAndFonts) {
  EXPECT_EQ(LanguageAt(18), qlSpanish);
  EXPECT_EQ(LanguageAt(19), qlVietnamese);
  EXPECT_EQ(LanguageFileName(qlPortugese), "qvriPortugese.txt");
  EXPECT_EQ(LanguageBitmapName(qlChineseSimplified), "BM_LANG_SIMPCHINESE");
  const struct {
    std::uint16_t id;
    TQvrlLanguage language;
  } ids[] = {{0x0416, qlPortugese}, {0x0816, qlPortugese}, {0x0404, qlChineseTraditional},
             {0x0804, qlChineseSimplified}, {0x0414, qlNorwegianBokmal}, {0x0814, qlNorwegianNynorsk},
             {0x040D, qlHebrew}, {0x042A, qlVietnamese}, {0x0409, qlEnglish}, {0x041F, qlEnglish},
             {0x0C0A, qlSpanish}, {0x0415, qlPolish}};
  // Both 0x0416 and 0x0816 map to qlPortugese, and both 0x0409 and 0x041F give qlEnglish.
  for (const auto& c : ids) EXPECT_EQ(LanguageFromLangID(c.id), c.language) << std::hex << c.id;
  const struct {
    TQvrlLanguage language;
    int charset;
    std::string face;
    int minimum;
  } fonts[] = {{qlPortugese, 0, "Arial", 8},  {qlCzech, 238, "Arial", 8},   {qlPolish, 238, "Arial", 8},
               {qlGreek, 0, "SGreek", 8},     {qlGerman, 0, "MS Sans Serif", 8},
               {qlHebrew, 177, "Arial", 8},   {qlRussian, 204, "Arial", 8}, {qlVietnamese, 163, "Arial", 8},
               {qlKorean, 129, "\xB9\xD9\xC5\xC1", 9},
               {qlChineseTraditional, 136, "\xB7\x73\xB2\xD3\xA9\xFA\xC5", 9}};
  for (const auto& c : fonts) {
    const LanguageFontRule rule = LanguageFontRuleFor(c.language);
    EXPECT_EQ(rule.charset, c.charset) << c.language;
    EXPECT_EQ(rule.face, c.face) << c.language;
    EXPECT_EQ(rule.minimumSize, c.minimum) << c.language;
  }
  // Only the byte length of the Japanese face is checked.
  EXPECT_EQ(LanguageFontRuleFor(qlJapanese).face.size(), 15u);
  // qlUser and values cast outside the enumerators all throw std::runtime_error with the same
  // message.
  for (TQvrlLanguage bad : {qlUser, static_cast<TQvrlLanguage>(21), static_cast<TQvrlLanguage>(-1)}) {
    try {
      LanguageFontRuleFor(bad);
      ADD_FAILURE() << bad;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Unrecognized language");
    }
  }
}

// ---- Translated exceptions ----------------------------------------------------

TEST_F(ShippedTranslator, ExceptionsTranslateBeforeFormatting) {
  // IEInstall looks up its format string, translates it, and only then fills in the arguments;
  // IException translates a plain message.
  ASSERT_EQ(Translator::Global(), &translator);
  EXPECT_STREQ(IEInstall("Please insert disk number %d", {3}).what(), "Favor inserir o disquete número  3");
  EXPECT_STREQ(IException("Cancel").what(), "Cancelar");
  // A translation with other placeholders is not used.
  translator.lgEnglish().Strings().Add("200;Cannot copy %s to %s");
  // The Portuguese line has other placeholders than the English format, so the English format is
  // used.
  translator.lgPortugese().Strings().Add("200;Não foi possível copiar %d");
  EXPECT_STREQ(IEInstall("Cannot copy %s to %s", {"a", "b"}).what(), "Cannot copy a to b");
  // Removes the last Portuguese line, the mismatched string 200, before adding one whose
  // placeholders agree.
  translator.lgPortugese().Strings().Delete(translator.lgPortugese().Strings().Count() - 1);
  translator.lgPortugese().Strings().Add("200;Não foi possível copiar %s para %s");
  EXPECT_STREQ(IEInstall("Cannot copy %s to %s", {"a", "b"}).what(), "Não foi possível copiar a para b");
  // Arguments are data: a placeholder inside one stays as it is.
  EXPECT_STREQ(IEInstall("Cannot copy %s to %s", {"%d", "%s"}).what(), "Não foi possível copiar %d para %s");
  // A format that does not fit its arguments still gives a message.
  EXPECT_STREQ(IEInstall("Cannot copy %s to %s", {1}).what(), "Não foi possível copiar %s para %s");
  // Plain exceptions are not translated.
  EXPECT_STREQ(EAI("Cancel").what(), "Cancel");
  EXPECT_STREQ(EAIUserAbort().what(), "Installation aborted by the user");
  EXPECT_STREQ(EAPIRoutines(messages::kNoSystemDirectory).what(), "Could not retrieve the system directroy from windows");
}

TEST(Exceptions, TheTreeCatchesByParent) {
  // Each throw is caught as its parent type, showing the exception tree.
  EXPECT_THROW(throw IEBDEDLLMissing("x %s", {"y"}), IEInstallBDE);
  EXPECT_THROW(throw IEInstallNetLocNil("x"), IEInstall);
  EXPECT_THROW(throw IEfcDuplicateFile("x"), IEFileContainer);
  EXPECT_THROW(throw IERegistryEntry("x"), ECustomQuorvelAbnormal);
  EXPECT_THROW(throw EqcAborted("x"), EQuorvelAbnormal);
  EXPECT_THROW(throw EAPIRoutines("x"), EQuorvelAbnormal);
  EXPECT_THROW(throw EAIUserAbort(), EAI);
}

// The parser's fuzz entry over its corpus, so the target never goes stale.
TEST(LanguageParser, FuzzCorpusReplays) {
  // ReplayCorpus calls the lambda once for each corpus file and returns how many it replayed; each
  // input must make FuzzInput return 0, and at least one file must exist.
  const int replayed = velk::test::ReplayCorpus(
      VELK_LANGUAGE_PARSER_CORPUS, [](const std::filesystem::path& path, const std::string& bytes) {
        EXPECT_EQ(velk::test::FuzzInput(bytes), 0) << path;
      });
  EXPECT_GT(replayed, 0);
  // The shipped language files are fed to the same entry as the corpus.
  for (const char* name : {"qvriEnglish.txt", "qvriPortugese.txt"}) {
    EXPECT_EQ(velk::test::FuzzInput(velk::test::FileBytes(TextsDir() + "/" + name).value_or("")), 0) << name;
  }
}

}  // namespace
