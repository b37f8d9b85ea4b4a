// Printing the editor's text: the print dialog with the copies from
// "Cópias", then the pages over the printable area, each copy whole before
// the next. The rich edit lays the pages out where it can; where it lays out
// none (some emulated ones take the message and do nothing), the program
// cuts the pages itself at the lines of the text laid out at the page's
// width and draws each line. With VELK_PRINT_SINK naming a folder, no
// printer is used: each page becomes an enhanced metafile page-001.emf,
// page-002.emf ... there (for tests, without a spooler).
#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "comum/copias.h"
#include "comum/impressao.h"
#include "editor/editor.h"
#include "velk/app/paginas.h"
#include "velk/scope_guard.h"
#include "velk/win_handles.h"

using namespace velk::ui;

namespace {

// The rich edit lays pages out in twips; a page's area comes in its device's
// units.
RECT EmTwips(HDC dc, const RECT& area) {
  const int x = GetDeviceCaps(dc, LOGPIXELSX), y = GetDeviceCaps(dc, LOGPIXELSY);
  return {MulDiv(area.left, 1440, x), MulDiv(area.top, 1440, y), MulDiv(area.right, 1440, x),
          MulDiv(area.bottom, 1440, y)};
}

int Comprimento(const RichEdit& texto) {
  GETTEXTLENGTHEX comprimento{GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
  return static_cast<int>(
      SendMessageA(texto.Handle(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&comprimento), 0));
}

// Whether the rich edit lays out a page of its text (a 6 by 9 inch page on
// the screen).
bool PaginaPropria(RichEdit& texto) {
  const velk::win::WindowDC tela(nullptr);
  const velk::win::OwnedDC dc = velk::win::MemoryDC(tela.Get());
  const auto solta = velk::OnScopeExit([&] { SendMessageA(texto.Handle(), EM_FORMATRANGE, FALSE, 0); });
  return texto.FormatRange(dc.Get(), {0, 0, 6 * 1440, 9 * 1440}, 0, false) > 0;
}

// Pages as the rich edit cuts and draws them.
void ImprimePeloControle(RichEdit& texto, comum::SaidaDePaginas& saida, int copias) {
  // The rich edit keeps the layout it made for a device until told to drop it.
  const auto solta = velk::OnScopeExit([&] { SendMessageA(texto.Handle(), EM_FORMATRANGE, FALSE, 0); });
  const int fim = Comprimento(texto);
  for (int copia = 0; copia < copias; ++copia) {
    int inicio = 0;
    do {
      HDC dc = saida.BeginPage();
      const int proximo = texto.FormatRange(dc, EmTwips(dc, saida.PrintableArea()), inicio, true);
      saida.EndPage();
      // A page that took nothing would repeat for ever; a blank printout
      // must not pass for a printed text.
      if (proximo <= inicio) throw std::runtime_error("O texto não pôde ser paginado para impressão.");
      inicio = proximo;
    } while (inicio < fim);
  }
}

// A font of the character attributes at `ppp` dots per inch.
HFONT Fonte(const CharAttributes& a, int ppp) {
  return CreateFontA(-MulDiv(a.size, ppp, 72), 0, 0, 0, a.bold ? FW_BOLD : FW_NORMAL, a.italic, a.underline,
                     a.strikeOut, static_cast<BYTE>(a.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, static_cast<BYTE>(a.pitchAndFamily), a.name.c_str());
}

// One line of the text laid out at the page's width, in the screen's pixels.
struct Linha {
  std::string texto;
  CharAttributes fonte;  // of its first character
  int x = 0, topo = 0;
};

// The text's lines as a hidden copy of the rich edit `largura` pixels wide
// breaks them; `fundo` the bottom of the last line.
std::vector<Linha> LinhasNaLargura(RichEdit& texto, int largura, int& fundo) {
  RichEdit folha(nullptr, texto.Parent());
  folha.Hide();
  folha.SetBounds(0, 0, largura, 1000);
  folha.Load(texto.Save(TextFormat::Rtf), TextFormat::Rtf);
  const int fim = Comprimento(folha);
  const int quantas = static_cast<int>(SendMessageA(folha.Handle(), EM_GETLINECOUNT, 0, 0));
  // A place below the client area comes back clamped to its edge: a line
  // in the lower half of the view is brought to its top first, and its
  // place taken together with how far the copy is scrolled.
  const int metade = folha.ClientHeight() / 2;
  const auto lugar = [&](int primeiro) {
    POINTL ponto{};
    SendMessageA(folha.Handle(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&ponto), primeiro);
    return ponto;
  };
  std::vector<Linha> linhas;
  for (int i = 0; i < quantas; ++i) {
    const int primeiro = folha.LineIndex(i);
    const int proximo = i + 1 < quantas ? folha.LineIndex(i + 1) : fim;
    if (primeiro < 0 || proximo < primeiro) break;
    Linha linha;
    POINTL ponto = lugar(primeiro);
    if (ponto.y < 0 || ponto.y >= metade) {
      const int visivel = static_cast<int>(SendMessageA(folha.Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
      SendMessageA(folha.Handle(), EM_LINESCROLL, 0, i - visivel);
      ponto = lugar(primeiro);
    }
    POINT rolagem{};
    SendMessageA(folha.Handle(), EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&rolagem));
    linha.x = ponto.x;
    linha.topo = ponto.y + rolagem.y;
    std::vector<char> caracteres(static_cast<std::size_t>(proximo - primeiro) + 1);
    TEXTRANGEA faixa{{primeiro, proximo}, caracteres.data()};
    caracteres.resize(
        static_cast<std::size_t>(SendMessageA(folha.Handle(), EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&faixa))));
    linha.texto.assign(caracteres.begin(), caracteres.end());
    while (!linha.texto.empty() && (linha.texto.back() == '\r' || linha.texto.back() == '\n'))
      linha.texto.pop_back();
    folha.SetSelection(primeiro, 1);
    linha.fonte = folha.SelAttributes();
    linhas.push_back(std::move(linha));
  }
  // The last line is as high as its font.
  fundo = 0;
  if (!linhas.empty()) {
    const velk::win::WindowDC tela(nullptr);
    const velk::win::GdiObject<HFONT> fonte(Fonte(linhas.back().fonte, GetDeviceCaps(tela.Get(), LOGPIXELSY)));
    TEXTMETRICA medidas{};
    {
      const velk::win::SelectedObject comFonte(tela.Get(), fonte.Get());
      GetTextMetricsA(tela.Get(), &medidas);
    }
    fundo = linhas.back().topo + medidas.tmHeight;
  }
  return linhas;
}

// Pages the program cuts at the text's lines, each line drawn in the font of
// its first character at its place.
void ImprimePorLinhas(RichEdit& texto, comum::SaidaDePaginas& saida, int copias) {
  const RECT area = saida.PrintableArea();
  int telaX = 0, telaY = 0;
  {
    const velk::win::WindowDC tela(nullptr);
    telaX = GetDeviceCaps(tela.Get(), LOGPIXELSX);
    telaY = GetDeviceCaps(tela.Get(), LOGPIXELSY);
  }
  std::vector<Linha> linhas;
  std::vector<velk::app::PaginaDeLinhas> paginas;
  for (int copia = 0; copia < copias; ++copia) {
    for (std::size_t p = 0;; ++p) {
      HDC dc = saida.BeginPage();
      const int x = GetDeviceCaps(dc, LOGPIXELSX), y = GetDeviceCaps(dc, LOGPIXELSY);
      // The device's resolution is known from its first page on.
      if (paginas.empty()) {
        int fundo = 0;
        linhas = LinhasNaLargura(texto, MulDiv(area.right - area.left, telaX, x), fundo);
        std::vector<int> topos;
        for (const Linha& l : linhas) topos.push_back(l.topo);
        paginas = velk::app::CortaEmPaginas(topos, fundo, MulDiv(area.bottom - area.top, telaY, y));
      }
      SetBkMode(dc, TRANSPARENT);
      const velk::app::PaginaDeLinhas& pagina = paginas[p];
      for (std::size_t i = pagina.primeira; i < pagina.primeira + pagina.quantas; ++i) {
        const Linha& l = linhas[i];
        const velk::win::GdiObject<HFONT> fonte(Fonte(l.fonte, y));
        const velk::win::SelectedObject comFonte(dc, fonte.Get());
        SetTextColor(dc, l.fonte.color);
        const int esquerda = area.left + MulDiv(l.x, x, telaX);
        TabbedTextOutA(dc, esquerda, area.top + MulDiv(l.topo - linhas[pagina.primeira].topo, y, telaY),
                       l.texto.data(), static_cast<int>(l.texto.size()), 0, nullptr, esquerda);
      }
      saida.EndPage();
      if (p + 1 == paginas.size()) break;
    }
  }
}

}  // namespace

void Editor::ImprimeTextoClick() {
  int copias = comum::CopiasPedidas(*CopiasTexto);
  const std::unique_ptr<comum::SaidaDePaginas> saida = comum::AbreImpressao(copias, "Velk - Textos técnicos");
  if (!saida) return;
  if (PaginaPropria(*Texto))
    ImprimePeloControle(*Texto, *saida, copias);
  else
    ImprimePorLinhas(*Texto, *saida, copias);
}
