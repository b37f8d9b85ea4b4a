// The rich-text editor through the probe: the tool bar's states, the status
// panels, the clipboard, clearing, opening and saving through the real
// dialogs, the ruler's markers, a paragraph's indents through saving and
// opening again, printing into the page sink, and a file nested too deep for
// the control refused.
#include <fstream>
#include <map>
#include <regex>

#include "areas_fixture.h"
#include "auxiliar.h"
#include "velk/test/emf_text.h"
#include "velk/test/files.h"

#include <richedit.h>

namespace {

using namespace startup;

std::string LeTudo(const std::string& caminho) { return velk::test::FileBytes(caminho).value_or(""); }

void Grava(const std::string& caminho, const std::string& conteudo) {
  std::ofstream(caminho, std::ios::binary) << conteudo;
}

std::string SemBrancos(const std::string& texto) {
  std::string out;
  for (char c : texto)
    if (static_cast<unsigned char>(c) > ' ') out += c;
  return out;
}

// Items of the system dialogs.
constexpr int kOk = 1, kCancelar = 2;

class EditorDeTextos : public areas::Areas {
 protected:
  std::string Biblioteca() const { return folder_ + "\\biblioteca"; }
  void SetUp() override {
    Areas::SetUp();
    CreateDirectoryA(Biblioteca().c_str(), nullptr);
  }
  void Inicia() {
    StartAndWait();
    Escolhe("PageControl1", "Textos técnicos");
  }
  std::string Painel(int n) { return Get("StatusBar", "panel" + std::to_string(n)); }
  void Digita(const std::string& texto) { ASSERT_TRUE(app.Command({"keys", "Texto", texto})); }
  void Seleciona(int inicio, int tamanho) {
    ASSERT_TRUE(app.Command({"setsel", "Texto", std::to_string(inicio), std::to_string(tamanho)}));
  }
  std::string Texto() { return Get("Texto", "plaintext"); }
  Row Paragrafo(int n) {
    Reply r = app.Send({"get", "Texto", "para:" + std::to_string(n)});
    return r.rows.empty() ? Row{} : r.rows[0];
  }
  Row Caracteres(int inicio, int tamanho) {
    Reply r = app.Send({"get", "Texto", "char:" + std::to_string(inicio) + ":" + std::to_string(tamanho)});
    return r.rows.empty() ? Row{} : r.rows[0];
  }
  int Esquerda(const std::string& c) { return std::stoi(app.Send({"get", c, "bounds"}).rows.at(0).at(0)); }
  int Largura(const std::string& c) { return std::stoi(app.Send({"get", c, "bounds"}).rows.at(0).at(2)); }

  // The open system dialog, once it is there.
  Rows EsperaDialogo() {
    Rows d;
    EXPECT_TRUE(app.WaitUntil([&] {
      d = app.Send({"dialog"}).rows;
      return !d.empty() && d[0].at(0) == "open";
    }));
    return d;
  }
  void SemDialogo() {
    ASSERT_TRUE(app.WaitUntil([&] {
      Rows d = app.Send({"dialog"}).rows;
      return !d.empty() && d[0].at(0) == "none";
    }));
    ASSERT_TRUE(app.Settle());
  }
  // The file dialog's name box (a combo in the explorer style, else an edit).
  std::string CaixaDoNome(const Rows& d) {
    for (const Row& r : d)
      if (r.size() >= 4 && (r[0] == "1148" || r[0] == "1152") && r[3] == "1") return r[0];
    return "1152";
  }
  // Answers the open file dialog with `caminho`.
  void EscolheArquivo(const std::string& caminho) {
    Rows d = EsperaDialogo();
    ASSERT_TRUE(app.Send({"dialogset", CaixaDoNome(d), caminho}));
    ASSERT_TRUE(app.Send({"dialogpress", std::to_string(kOk)}));
    SemDialogo();
  }
  void Abre(const std::string& caminho) {
    ASSERT_TRUE(app.Send({"click", "Abrir"}));
    EscolheArquivo(caminho);
    ASSERT_EQ(Painel(2), "Editando: " + caminho.substr(caminho.find_last_of('\\') + 1));
  }
};

TEST_F(EditorDeTextos, StartStateButtonsPanelsAndClipboard) {
  Inicia();
  EXPECT_EQ(Painel(0), "Linha:   1   Col:   1");
  EXPECT_EQ(Painel(1), "");
  EXPECT_EQ(Painel(2), "Editando: Sem nome");
  const struct {
    const char* botao;
    const char* dica;
  } botoes[] = {{"Abrir", "Abre arquivo"},         {"Gravar", "Grava alterações"},
                {"Limpar", "Limpa campo de edição"}, {"Desfazer", "Desfaz alterações"},
                {"Recortar", "Recortar"},            {"Copiar", "Copiar"},
                {"Colar", "Colar"},                  {"Fontes", "Fontes"},
                {"Negrito", "Negrito"},              {"Italico", "Itálico"},
                {"Sublinhado", "Sublinhado"},        {"AlinharAEsquerda", "Alinhar à esquerda"},
                {"Centralizar", "Centralizar"},      {"AlinharADireita", "Alinhar à direita"},
                {"Numeracao", "Numerar parágrafo"},  {"ImprimeTexto", "Imprimir"}};
  for (const auto& b : botoes) EXPECT_EQ(Get(b.botao, "tooltip"), b.dica) << b.botao;
  for (const char* b : {"Desfazer", "Recortar", "Copiar"}) EXPECT_EQ(Get(b, "enabled"), "0") << b;
  EXPECT_EQ(Get("AlinharAEsquerda", "down"), "1");
  EXPECT_EQ(Get("CopiasTexto", "text"), "1");
  std::string regua;
  for (int i = 0; i < 100; ++i) regua += "\t|";
  EXPECT_EQ(Get("Ruler", "caption"), regua);

  Digita("abc def\nsegunda");
  EXPECT_EQ(Painel(1), "Modificado");
  EXPECT_EQ(Get("Desfazer", "enabled"), "1");
  EXPECT_EQ(Painel(0), "Linha:   2   Col:   8");
  Seleciona(1, 3);
  EXPECT_EQ(Get("Copiar", "enabled"), "1");
  EXPECT_EQ(Get("Recortar", "enabled"), "1");
  EXPECT_EQ(Painel(0), "Linha:   1   Col:   2");
  Seleciona(2, 0);
  EXPECT_EQ(Get("Copiar", "enabled"), "0");
  EXPECT_EQ(Get("Recortar", "enabled"), "0");

  // Another program puts text on the clipboard: the chain tells the window.
  ASSERT_TRUE(auxiliar::PoeNaAreaDeTransferencia("colado"));
  EXPECT_TRUE(app.WaitUntil([&] { return Get("Colar", "enabled") == "1"; }));
  Clica("Colar");
  EXPECT_EQ(Trim(Texto()).substr(0, 10), "abcoladoc ");
}

TEST_F(EditorDeTextos, StylesAlignmentBulletsAndTheFontDialog) {
  Inicia();
  Digita("um dois tres");
  Seleciona(3, 4);
  Clica("Negrito");
  EXPECT_EQ(Caracteres(3, 4).at(2), "1");
  EXPECT_EQ(Caracteres(0, 2).at(2), "0");
  // Each toggle stands alone; the selection brings them into line.
  Clica("Italico");
  EXPECT_EQ(Get("Negrito", "down"), "1");
  EXPECT_EQ(Caracteres(3, 4).at(3), "1");
  Seleciona(0, 2);
  EXPECT_EQ(Get("Negrito", "down"), "0");
  EXPECT_EQ(Get("Italico", "down"), "0");
  Seleciona(4, 1);
  EXPECT_EQ(Get("Negrito", "down"), "1");

  const struct {
    const char* botao;
    const char* alinhamento;
  } alinhamentos[] = {{"Centralizar", "center"}, {"AlinharADireita", "right"}, {"AlinharAEsquerda", "left"}};
  for (const auto& a : alinhamentos) {
    Clica(a.botao);
    EXPECT_EQ(Paragrafo(0).at(0), a.alinhamento) << a.botao;
    for (const char* b : {"AlinharAEsquerda", "Centralizar", "AlinharADireita"})
      EXPECT_EQ(Get(b, "down"), b == std::string(a.botao) ? "1" : "0") << a.botao << " " << b;
  }
  Clica("Numeracao");
  EXPECT_EQ(Paragrafo(0).at(4), "1");
  Clica("Numeracao");
  EXPECT_EQ(Paragrafo(0).at(4), "0");

  // The font dialog applies the choice to the selection, and starts from
  // the selection's attributes (face 1136, size 1138, underline 1041).
  Seleciona(0, 2);
  auto dialogoDeFontes = [&] {
    EXPECT_TRUE(app.Send({"click", "Fontes"}));
    std::map<std::string, std::string> itens;
    for (const Row& r : EsperaDialogo())
      if (r.size() >= 3) itens[r[0]] = r[2];
    return itens;
  };
  std::map<std::string, std::string> itens = dialogoDeFontes();
  ASSERT_TRUE(app.Send({"dialogset", "1136", "Arial"}));
  ASSERT_TRUE(app.Send({"dialogset", "1138", "14"}));
  ASSERT_TRUE(app.Send({"dialogpress", std::to_string(kOk)}));
  SemDialogo();
  EXPECT_EQ(Caracteres(0, 2).at(0), "Arial");
  EXPECT_EQ(Caracteres(0, 2).at(1), "14");
  EXPECT_EQ(Caracteres(3, 4).at(0), "MS Sans Serif");
  itens = dialogoDeFontes();
  EXPECT_EQ(itens["1136"], "Arial");
  EXPECT_EQ(itens["1138"], "14");
  ASSERT_TRUE(app.Send({"dialogpress", std::to_string(kCancelar)}));
  SemDialogo();
  EXPECT_EQ(Caracteres(0, 2).at(1), "14");
}

TEST_F(EditorDeTextos, CopiesTakeOnlyDigitsOneToNineAndComeBackToOne) {
  Inicia();
  Digita("x");
  ASSERT_TRUE(app.Command({"settext", "CopiasTexto", ""}));
  ASSERT_TRUE(app.Command({"keys", "CopiasTexto", "0a5-9"}));
  EXPECT_EQ(Get("CopiasTexto", "text"), "59");
  ASSERT_TRUE(app.Command({"settext", "CopiasTexto", "  "}));
  ASSERT_TRUE(app.Command({"focus", "CopiasTexto"}));
  ASSERT_TRUE(app.Command({"focus", "Texto"}));
  EXPECT_EQ(Get("CopiasTexto", "text"), "1");
}

TEST_F(EditorDeTextos, ClearingAsksAndRestoresTheDefaultFormat) {
  Inicia();
  Digita("texto a limpar");
  Seleciona(0, 5);
  Clica("Negrito");
  ASSERT_TRUE(app.Send({"click", "Limpar"}));
  Row caixa = EsperaCaixa();
  ASSERT_EQ(caixa.size(), 4u);
  EXPECT_EQ(caixa[1], "question");
  EXPECT_EQ(caixa[2], "Foram feitas modificações. Deseja grava-las?");
  EXPECT_EQ(caixa[3], "yesnocancel");
  Responde("cancel");
  ASSERT_TRUE(app.Settle());
  EXPECT_EQ(Trim(Texto()), "texto a limpar");
  EXPECT_EQ(Painel(1), "Modificado");

  ASSERT_TRUE(app.Send({"click", "Limpar"}));
  EsperaCaixa();
  Responde("no");
  ASSERT_TRUE(app.Settle());
  EXPECT_EQ(Trim(Texto()), "");
  EXPECT_EQ(Painel(1), "");
  EXPECT_EQ(Painel(2), "Editando: Sem nome");
  const Row formato = Caracteres(0, 0);
  ASSERT_EQ(formato.size(), 5u);
  EXPECT_EQ(formato[0], "MS Sans Serif");
  EXPECT_EQ(formato[1], "10");
  EXPECT_EQ(formato[2], "0");
}

TEST_F(EditorDeTextos, OpeningAsksFirstAndACancelledDialogKeepsTheTextModified) {
  const std::string leiame = Biblioteca() + "\\leiame.rtf";
  Grava(leiame, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Leia-me\\par}");
  Grava(Biblioteca() + "\\notas.txt", "linha um\r\nlinha dois");
  Inicia();
  Digita("rascunho");
  ASSERT_TRUE(app.Send({"click", "Abrir"}));
  EsperaCaixa();
  Responde("no");
  EsperaDialogo();
  ASSERT_TRUE(app.Send({"dialogpress", std::to_string(kCancelar)}));
  SemDialogo();
  EXPECT_EQ(Trim(Texto()), "rascunho");
  EXPECT_EQ(Painel(1), "Modificado");
  // Still unsaved: clearing asks again.
  ASSERT_TRUE(app.Send({"click", "Limpar"}));
  EsperaCaixa();
  Responde("cancel");

  ASSERT_TRUE(app.Send({"click", "Abrir"}));
  EsperaCaixa();
  Responde("no");
  EscolheArquivo(leiame);
  EXPECT_EQ(Painel(2), "Editando: leiame.rtf");
  EXPECT_EQ(Painel(1), "");
  EXPECT_EQ(Trim(Texto()), "Leia-me");
  EXPECT_EQ(Caracteres(0, 3).at(0), "Arial");
  EXPECT_EQ(Caixas(), "3");

  Abre(Biblioteca() + "\\notas.txt");
  EXPECT_EQ(Trim(Texto()), "linha um\r\nlinha dois");
  const Row formato = Caracteres(0, 18);
  EXPECT_EQ(formato.at(0), "MS Sans Serif");
  EXPECT_EQ(formato.at(1), "10");
}

TEST_F(EditorDeTextos, OpenAndSaveKeepEveryParagraphsIndentsAndTheMarkersShowTheFirst) {
  // Twips: first paragraph first line 720, others 1440; second 0 and 2880.
  const std::string arquivo = Biblioteca() + "\\recuos.rtf";
  Grava(arquivo,
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20"
        "\\pard\\li1440\\fi-720\\ri600 primeiro\\par"
        "\\pard\\li2880\\fi-2880\\ri0 segundo\\par}");
  Inicia();
  Abre(arquivo);
  const Row p0 = Paragrafo(0), p1 = Paragrafo(1);
  ASSERT_EQ(p0.size(), 5u);
  EXPECT_EQ(p0[1], "720");  // first line
  EXPECT_EQ(p0[2], "720");  // the other lines, from the first
  EXPECT_EQ(p0[3], "600");
  EXPECT_EQ(p1[1], "0");
  EXPECT_EQ(p1[2], "2880");
  EXPECT_EQ(p1[3], "0");
  // Markers: first 36 pt (50 px, shown at the ruler's least, 60), left
  // 72 pt, right 30 pt.
  EXPECT_EQ(Esquerda("FirstInd"), 60);
  EXPECT_EQ(Esquerda("LeftInd"), 72 * 4 / 3 + 2);
  const int regua = std::stoi(app.Send({"get", "Ruler", "bounds"}).rows.at(0).at(2));
  EXPECT_EQ(Esquerda("RightInd"), std::min(regua - (30 + 6) * 4 / 3 - 6, 730));

  // Saving writes what the edit holds: every paragraph as it was stored.
  Seleciona(0, 1);
  Digita("P");
  EXPECT_EQ(Painel(1), "Modificado");
  Clica("Gravar");
  EXPECT_EQ(Painel(1), "");
  EXPECT_EQ(Painel(2), "Editando: recuos.rtf");
  EXPECT_EQ(Paragrafo(0), p0);
  EXPECT_EQ(Paragrafo(1), p1);
  const std::string gravado = LeTudo(arquivo);
  ASSERT_NE(gravado.find("Primeiro"), std::string::npos);
  // Read back, the paragraphs still differ: the second did not take the
  // first one's indents. (The exact twips depend on the platform's rich
  // text writer, which under Wine writes \li and \fi its own way.)
  Clica("Limpar");
  Abre(arquivo);
  const Row q0 = Paragrafo(0), q1 = Paragrafo(1);
  ASSERT_EQ(q1.size(), 5u);
  EXPECT_NE(q0[1], q1[1]);
  EXPECT_NE(q0[2], q1[2]);
  EXPECT_NE(q0[3], q1[3]);
  EXPECT_EQ(q1[3], "0");
  EXPECT_EQ(Esquerda("LeftInd"), std::max((std::stoi(q0[1]) + std::stoi(q0[2])) / 20 * 4 / 3 + 2, 60));
}

TEST_F(EditorDeTextos, DroppingAMarkerSetsTheIndentOrPutsItBack) {
  Inicia();
  Digita("um paragrafo");
  const int meia = Largura("LeftInd") / 2;
  auto arrasta = [&](const std::string& marcador, int para) {
    const int de = Esquerda(marcador);
    ASSERT_TRUE(app.Command({"mouse", marcador, "down", std::to_string(meia), "5"}));
    ASSERT_TRUE(app.Command({"mouse", marcador, "move", std::to_string(para - de + meia), "5"}));
    ASSERT_TRUE(app.Command({"mouse", marcador, "up", std::to_string(meia), "5"}));
  };
  arrasta("LeftInd", 150);
  const int primeiro = std::stoi(Paragrafo(0).at(1)) / 20;
  EXPECT_EQ(std::stoi(Paragrafo(0).at(2)), (static_cast<int>((150 + meia - 6) * 0.75) - primeiro) * 20);
  EXPECT_EQ(Esquerda("LeftInd"), (std::stoi(Paragrafo(0).at(2)) / 20 + primeiro) * 4 / 3 + 2);

  // A first-line drop sets the first indent, then the left one again from
  // where the left marker stands (both with the dragged marker's half width).
  const int meiaPrimeiro = Largura("FirstInd") / 2;
  const int marcadorEsquerdo = Esquerda("LeftInd");
  {
    const int de = Esquerda("FirstInd");
    ASSERT_TRUE(app.Command({"mouse", "FirstInd", "down", std::to_string(meiaPrimeiro), "5"}));
    ASSERT_TRUE(app.Command({"mouse", "FirstInd", "move", std::to_string(100 - de + meiaPrimeiro), "5"}));
    ASSERT_TRUE(app.Command({"mouse", "FirstInd", "up", std::to_string(meiaPrimeiro), "5"}));
  }
  const int novoPrimeiro = static_cast<int>((100 + meiaPrimeiro - 6) * 0.75);
  EXPECT_EQ(std::stoi(Paragrafo(0).at(1)), novoPrimeiro * 20);
  EXPECT_EQ(std::stoi(Paragrafo(0).at(2)),
            (static_cast<int>((marcadorEsquerdo + meiaPrimeiro - 6) * 0.75) - novoPrimeiro) * 20);

  const Row antes = Paragrafo(0);
  const int esquerda = Esquerda("LeftInd");
  arrasta("LeftInd", 40);  // below 60
  EXPECT_EQ(Esquerda("LeftInd"), esquerda);
  EXPECT_EQ(Paragrafo(0), antes);
  const int direita = Esquerda("RightInd");
  arrasta("RightInd", 740);  // beyond 730
  EXPECT_EQ(Esquerda("RightInd"), direita);
  EXPECT_EQ(Paragrafo(0), antes);
  arrasta("FirstInd", 30);
  EXPECT_EQ(Paragrafo(0), antes);

  arrasta("RightInd", 600);
  const int regua = std::stoi(app.Send({"get", "Ruler", "bounds"}).rows.at(0).at(2));
  EXPECT_EQ(std::stoi(Paragrafo(0).at(3)), (static_cast<int>((regua + meia - 600 - 2) * 0.75) - 12) * 20);
}

TEST_F(EditorDeTextos, SavingWritesEachFormatAndAFailedSaveKeepsTheOldFile) {
  Inicia();
  Digita("um dois tres");
  Seleciona(3, 4);
  Clica("Negrito");
  const std::string novo = Biblioteca() + "\\novo.rtf";
  ASSERT_TRUE(app.Send({"click", "Gravar"}));
  EscolheArquivo(novo);
  EXPECT_EQ(Painel(2), "Editando: novo.rtf");
  EXPECT_EQ(Painel(1), "");
  EXPECT_EQ(LeTudo(novo).rfind("{\\rtf", 0), 0u);
  Clica("Limpar");  // saved: no question
  EXPECT_EQ(Caixas(), "0");
  EXPECT_EQ(Trim(Texto()), "");
  Abre(novo);
  EXPECT_EQ(Trim(Texto()), "um dois tres");
  EXPECT_EQ(Caracteres(3, 4).at(2), "1");
  EXPECT_EQ(Caracteres(0, 2).at(2), "0");
  EXPECT_EQ(Caracteres(8, 4).at(2), "0");

  // A text file is saved back as plain text.
  const std::string notas = Biblioteca() + "\\notas.txt";
  Grava(notas, "linha um\r\nlinha dois");
  Abre(notas);
  Seleciona(0, 0);
  Digita("X");
  Clica("Gravar");
  EXPECT_EQ(Trim(LeTudo(notas)), "Xlinha um\r\nlinha dois");

  // Held open by another program: the old file stays, the text stays unsaved.
  Digita("Y");
  {
    auxiliar::ArquivoSeguro seguro(notas);
    ASSERT_TRUE(seguro.Seguro());
    ASSERT_TRUE(app.Send({"click", "Gravar"}));
    RespondeCaixa("error", notas, "ok");
    ASSERT_TRUE(app.Settle());
  }
  EXPECT_EQ(Trim(LeTudo(notas)), "Xlinha um\r\nlinha dois");
  EXPECT_EQ(Painel(1), "Modificado");
  // Limpar -> Yes runs the save; cancelling its dialog would keep the text,
  // and here the save works again, so the text goes.
  ASSERT_TRUE(app.Send({"click", "Limpar"}));
  EsperaCaixa();
  Responde("yes");
  ASSERT_TRUE(app.Settle());
  EXPECT_EQ(Trim(LeTudo(notas)), "XYlinha um\r\nlinha dois");
  EXPECT_EQ(Trim(Texto()), "");
}

TEST_F(EditorDeTextos, ACancelledSaveFromLimparKeepsTheText) {
  Inicia();
  Digita("nao gravado");
  ASSERT_TRUE(app.Send({"click", "Limpar"}));
  EsperaCaixa();
  Responde("yes");
  EsperaDialogo();
  ASSERT_TRUE(app.Send({"dialogpress", std::to_string(kCancelar)}));
  SemDialogo();
  EXPECT_EQ(Trim(Texto()), "nao gravado");
  EXPECT_EQ(Painel(1), "Modificado");
}

DWORD CALLBACK JuntaRtf(DWORD_PTR destino, LPBYTE bytes, LONG n, LONG* feitos) {
  reinterpret_cast<std::string*>(destino)->append(reinterpret_cast<char*>(bytes), static_cast<std::size_t>(n));
  *feitos = n;
  return 0;
}

// Whether this system's rich-text writer writes a paragraph's indents as
// the control holds them: first line 1800 twips, the others 360 left of it
// must come out as \li1440\fi360. (Wine's writer swaps the two values.)
bool EscritorDeRecuosFiel() {
  LoadLibraryA("riched20.dll");
  HWND edit = CreateWindowExA(0, "RichEdit20A", "texto", WS_POPUP | ES_MULTILINE, 0, 0, 200, 200, nullptr, nullptr,
                              nullptr, nullptr);
  CHARRANGE tudo{0, -1};
  SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&tudo));
  PARAFORMAT2 pf{};
  pf.cbSize = sizeof pf;
  pf.dwMask = PFM_STARTINDENT | PFM_OFFSET;
  pf.dxStartIndent = 1800;
  pf.dxOffset = -360;
  SendMessageA(edit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  std::string rtf;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&rtf), 0, JuntaRtf};
  SendMessageA(edit, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&es));
  DestroyWindow(edit);
  return rtf.find("\\li1440") != std::string::npos && rtf.find("\\fi360") != std::string::npos;
}

// The number of the first control word `palavra` (e.g. "li") of a rich
// text; 0 when there is none, as the format has it.
int ValorRtf(const std::string& rtf, const std::string& palavra) {
  std::smatch m;
  return std::regex_search(rtf, m, std::regex(R"(\\)" + palavra + R"((-?\d+))")) ? std::stoi(m[1]) : 0;
}

// Whether this system's rich edit lays pages out (EM_FORMATRANGE); some
// emulated ones take the message and lay out nothing.
bool RichEditPagina() {
  LoadLibraryA("riched20.dll");
  HWND edit = CreateWindowExA(0, "RichEdit20A", "texto", WS_POPUP | ES_MULTILINE, 0, 0, 200, 200, nullptr, nullptr,
                              nullptr, nullptr);
  HDC tela = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(tela);
  FORMATRANGE fr{dc, dc, {0, 0, 1440 * 4, 1440 * 4}, {0, 0, 1440 * 4, 1440 * 4}, {0, -1}};
  const LRESULT fim = SendMessageA(edit, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&fr));
  SendMessageA(edit, EM_FORMATRANGE, FALSE, 0);
  DeleteDC(dc);
  ReleaseDC(nullptr, tela);
  DestroyWindow(edit);
  return fim > 0;
}

TEST_F(EditorDeTextos, PrintingTwoCopiesGivesThePagesTwiceInOrder) {
  std::string texto;
  for (int i = 1; i <= 150; ++i) texto += "Linha " + std::to_string(i) + " do texto de teste para imprimir\r\n";
  Grava(Biblioteca() + "\\longo.txt", texto);
  const std::string paginas = folder_ + "\\paginas";
  CreateDirectoryA(paginas.c_str(), nullptr);
  SetEnvironmentVariableA("VELK_PRINT_SINK", paginas.c_str());
  Inicia();
  SetEnvironmentVariableA("VELK_PRINT_SINK", nullptr);
  Abre(Biblioteca() + "\\longo.txt");
  ASSERT_TRUE(app.Command({"settext", "CopiasTexto", "2"}));
  if (!RichEditPagina()) {
    // Nothing can be laid out: the command says so instead of printing
    // blank pages.
    ASSERT_TRUE(app.Send({"click", "ImprimeTexto"}));
    Row caixa = EsperaCaixa();
    ASSERT_EQ(caixa.size(), 4u);
    EXPECT_EQ(caixa[2], "O texto não pôde ser paginado para impressão.");
    Responde("ok");
    GTEST_SKIP() << "this system's rich edit lays out no pages (EM_FORMATRANGE)";
  }
  Clica("ImprimeTexto");
  std::vector<std::string> lidas;
  for (int n = 1;; ++n) {
    char nome[32];
    std::snprintf(nome, sizeof nome, "\\page-%03d.emf", n);
    const std::string pagina = LeTudo(paginas + nome);
    if (pagina.empty()) break;
    lidas.push_back(velk::test::EmfText(pagina));
  }
  ASSERT_EQ(lidas.size() % 2, 0u);
  const size_t porCopia = lidas.size() / 2;
  EXPECT_GE(porCopia, 2u);
  EXPECT_LE(porCopia, 4u);
  std::string impresso;
  for (size_t i = 0; i < porCopia; ++i) {
    EXPECT_EQ(lidas[i], lidas[i + porCopia]) << i;
    EXPECT_FALSE(lidas[i].empty()) << i;
    impresso += lidas[i];
  }
  EXPECT_EQ(SemBrancos(impresso), SemBrancos(texto));
}

TEST_F(EditorDeTextos, AParagraphsIndentsSurviveSavingAndOpeningAgain) {
  // Left 1440 twips, first line 360 further in: the control holds the first
  // line at 1800 and the other lines 360 left of it.
  const std::string arquivo = Biblioteca() + "\\recuo.rtf";
  Grava(arquivo, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\\pard\\li1440\\fi360 recuado\\par}");
  const bool fiel = EscritorDeRecuosFiel();
  Inicia();
  Abre(arquivo);
  const Row aberto = Paragrafo(0);
  ASSERT_EQ(aberto.size(), 5u);
  EXPECT_EQ(aberto[1], "1800");
  EXPECT_EQ(aberto[2], "-360");
  // The markers read the same values: first line 90 pt, the others 72 pt.
  EXPECT_EQ(Esquerda("FirstInd"), 90 * 4 / 3 + 2);
  EXPECT_EQ(Esquerda("LeftInd"), 72 * 4 / 3 + 2);

  Seleciona(0, 0);
  Digita("X");
  Clica("Gravar");
  EXPECT_EQ(Painel(1), "");
  // Saving hands the control's values to its writer untouched.
  EXPECT_EQ(Paragrafo(0), aberto);
  const std::string gravado = LeTudo(arquivo);
  ASSERT_NE(gravado.find("Xrecuado"), std::string::npos) << gravado;
  const int li = ValorRtf(gravado, "li"), fi = ValorRtf(gravado, "fi");
  if (fiel) {
    EXPECT_EQ(li, 1440) << gravado;
    EXPECT_EQ(fi, 360) << gravado;
  }
  // Otherwise the bytes are not compared: they are the platform writer's
  // (Wine's writes \li-360\fi1800 for these values), not this program's;
  // what is checked is that the program hands the control the right values
  // and reads back exactly what the file says.

  Clica("Limpar");
  Abre(arquivo);
  const Row reaberto = Paragrafo(0);
  ASSERT_EQ(reaberto.size(), 5u);
  EXPECT_EQ(reaberto[1], std::to_string(li + fi)) << gravado;
  EXPECT_EQ(reaberto[2], std::to_string(-fi)) << gravado;
  if (fiel) {
    EXPECT_EQ(reaberto, aberto);
  }
  const int primeira = (li + fi) / 20, outras = li / 20;
  EXPECT_EQ(Esquerda("FirstInd"), std::max(primeira * 4 / 3 + 2, 60));
  EXPECT_EQ(Esquerda("LeftInd"), std::max(outras * 4 / 3 + 2, 60));
}

TEST_F(EditorDeTextos, AFileNestedTooDeepIsRefusedByNameAndTheTextStays) {
  // 20,000 nested groups: the system's rich edit would fault reading them.
  const std::string hostil = Biblioteca() + "\\hostil.rtf";
  Grava(hostil, "{\\rtf1" + std::string(20000, '{') + "x" + std::string(20001, '}'));
  Inicia();
  Digita("minhas notas");
  ASSERT_TRUE(app.Send({"click", "Abrir"}));
  EsperaCaixa();
  Responde("no");
  EscolheArquivo(hostil);
  RespondeCaixa("error", "\"" + hostil + "\"", "ok");
  EXPECT_EQ(Trim(Texto()), "minhas notas");
  EXPECT_EQ(Painel(1), "Modificado");
  EXPECT_EQ(Painel(2), "Editando: Sem nome");
}

// Rich text nested as deep as no file is let in, pasted: refused with the
// same words, the text kept; rich text within the limit is pasted as before.
TEST_F(EditorDeTextos, PastedRichTextNestedTooDeepIsRefusedAndTheTextStays) {
  // 40 nested groups in 89 bytes.
  const std::string hostil = "{\\rtf1 " + std::string(40, '{') + "x" + std::string(41, '}');
  ASSERT_EQ(hostil.size(), 89u);
  Inicia();
  Digita("minhas notas");
  ASSERT_TRUE(auxiliar::PoeTextoRicoNaAreaDeTransferencia(hostil));
  ASSERT_TRUE(app.WaitUntil([&] { return Get("Colar", "enabled") == "1"; }));
  ASSERT_TRUE(app.Send({"click", "Colar"}));
  RespondeCaixa("error", "seus grupos de formatação estão aninhados em mais de 32 níveis", "ok");
  EXPECT_EQ(Trim(Texto()), "minhas notas");
  EXPECT_EQ(Painel(1), "Modificado");
  EXPECT_EQ(app.Send({"ping"}).rows.at(0).at(1), "1");

  ASSERT_TRUE(auxiliar::PoeTextoRicoNaAreaDeTransferencia("{\\rtf1 {{{\\b colado}}}}"));
  Seleciona(0, 0);
  ASSERT_TRUE(app.Command({"click", "Colar"}));
  EXPECT_EQ(Trim(Texto()), "coladominhas notas");
  EXPECT_EQ(Caracteres(0, 6).at(2), "1");  // bold, as rich text
}

}  // namespace
