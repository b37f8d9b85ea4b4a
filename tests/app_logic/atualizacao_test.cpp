// The update check's verdict on the published version text.
#include <gtest/gtest.h>

#include "velk/app/atualizacao.h"

namespace {

using namespace velk::app;

// Blanks around the text, a leading plus and a trailing point are accepted ("+2." reads as 2),
// while a comma, a second point, an exponent, a trailing letter, a lone point or an empty text are
// refused; the value is checked only when the text is accepted.
TEST(LeVersao, OnlyDigitsWithOnePoint) {
  struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{"2.5", true, 2.5},   {"  1.3 \t", true, 1.3}, {"0", true, 0},     {"10", true, 10},
               {"2,5", false, 0},    {"", false, 0},         {"1.2.3", false, 0}, {"abc", false, 0},
               {"2.5x", false, 0},   {".", false, 0},        {"1e3", false, 0},   {"+2.", true, 2}};
  for (const auto& c : cases) {
    double value = -1;
    EXPECT_EQ(LeVersao(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
  // A text that LeVersao refuses comes back as 0.
  EXPECT_EQ(VersaoOuZero("n/a"), 0);
}

TEST(VerificaVersoes, TheVerdictsAndTheirTexts) {
  // The arguments are the installed software and database versions, then the server's text, whose
  // first line is the software and whose second is the database: 2.5 beats 2.4, and 1.3 equals
  // 1.3.
  ResultadoDaVerificacao r = VerificaVersoes("2.4", "1.3", "2.5\r\n1.3");
  EXPECT_EQ(r.veredito, Veredito::Atualizacoes);
  EXPECT_EQ(r.mensagem,
            "Existem atualizações no Servidor:\r\n\r\nA versão do software no site da Web é mais recente.\r\n"
            "Sua cópia do Banco de Dados já está atualizada.");
  EXPECT_EQ(r.versaoDisponivel, "2.5");
  EXPECT_EQ(r.versaoDisponivelBD, "1.3");

  // Blanks and bare newlines are read as well; here only 1.3 over 1.2 is newer.
  r = VerificaVersoes("2.5", "1.2", " 2.5 \n 1.3 \n");
  EXPECT_EQ(r.mensagem,
            "Existem atualizações no Servidor:\r\n\r\nSua cópia do software já está atualizada.\r\n"
            "A versão do Banco de Dados no site da Web é mais recente.");
  EXPECT_EQ(r.versaoDisponivelBD, "1.3");

  // A published zero on either line gives the no-update text, even when the other line is newer
  // (2.5 over 2.4).
  for (const char* semAtualizacao : {"0\n1.3", "2.5\n0.0"})
    EXPECT_EQ(VerificaVersoes("2.4", "1.3", semAtualizacao).mensagem, std::string(kSemAtualizacoes));
  // Fewer than two lines, a decimal comma, a word: the server's error.
  for (const char* erro : {"2.5", "", "2,5\n1.3", "2.5\nversão", "\n1.3"}) {
    r = VerificaVersoes("2.4", "1.3", erro);
    EXPECT_EQ(r.veredito, Veredito::ErroDoServidor) << erro;
    EXPECT_EQ(r.mensagem, std::string(kErroDoServidorDeAtualizacao)) << erro;
  }
}

}  // namespace
