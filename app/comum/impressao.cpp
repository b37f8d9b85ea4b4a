/*
 * Sends pages either to a printer chosen in the print dialog or, when VELK_PRINT_SINK names a
 * folder, to one metafile per page. Both outputs answer the same three calls: BeginPage hands out
 * a device context, EndPage closes that page, and PrintableArea gives the drawing rectangle.
 * ImprimeTabela asks for the area once, then draws every copy. On each copy's first page it splits
 * the rows into pages, because only then is a context there to measure the font's height. It draws
 * the title with the page count, the captions in bold and the rows, and every column gets its
 * weight's share of the width. Each BeginPage must be matched by its EndPage before the next page.
 */
#include "comum/impressao.h"

#include <commdlg.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "velk/app/paginas.h"
#include "velk/trace.h"
#include "velk/ui/common_dialogs.h"
#include "velk/ui/message_box.h"
#include "velk/ui/system_function.h"
#include "velk/win_handles.h"

using namespace velk::ui;

namespace comum {

namespace {

class Impressora : public SaidaDePaginas {
 public:
  // The context from the print dialog is owned from here on. If StartDocA fails, the constructor
  // throws and dc_, already built, releases the context itself.
  Impressora(HDC dc, const char* documento) : dc_(dc) {
    DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = documento;
    if (StartDocA(dc_.Get(), &doc) <= 0) throw std::runtime_error("A impressão não pôde ser iniciada.");
  }
  // EndDoc also runs when a page failed midway, once the unique_ptr that holds this output is
  // destroyed during unwinding.
  ~Impressora() override { EndDoc(dc_.Get()); }
  HDC BeginPage() override {
    if (::StartPage(dc_.Get()) <= 0) throw std::runtime_error("A impressão falhou.");
    return dc_.Get();
  }
  void EndPage() override {
    if (::EndPage(dc_.Get()) <= 0) throw std::runtime_error("A impressão falhou.");
  }
  RECT PrintableArea() const override {
    // HORZRES and VERTRES give the printable width and height in device pixels, measured from the
    // top-left corner.
    return {0, 0, GetDeviceCaps(dc_.Get(), HORZRES), GetDeviceCaps(dc_.Get(), VERTRES)};
  }

 private:
  velk::win::OwnedDC dc_;  // the print dialog's, ours to delete
};

// An A4 page in the screen's units, with a quarter-inch margin.
class Sumidouro : public SaidaDePaginas {
 public:
  // Each page's description names the program and the document.
  Sumidouro(std::string pasta, const char* documento)
      : pasta_(std::move(pasta)), descricao_(std::string("Velk") + '\0' + documento + '\0' + '\0') {
    ppp_ = GetDeviceCaps(velk::win::WindowDC(nullptr).Get(), LOGPIXELSX);
  }
  ~Sumidouro() override {
    // A page that was begun but never ended, for instance because drawing threw, is closed and
    // released here.
    if (dc_) DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
  }
  HDC BeginPage() override {
    char nome[32];
    // Pages are numbered from 1 with three digits: the first is "\page-001.emf" under pasta_. The
    // leading backslash joins the name to a folder given without a trailing one.
    std::snprintf(nome, sizeof nome, "\\page-%03d.emf", ++paginas_);
    // The frame is A4, 210 by 297 mm, given in hundredths of a millimetre.
    const RECT folha{0, 0, 21000, 29700};  // 0.01 mm
    // descricao_ holds two strings, each ended by a null, and then one extra null, as the metafile
    // description format requires.
    dc_ = CreateEnhMetaFileA(nullptr, (pasta_ + nome).c_str(), &folha, descricao_.c_str());
    if (!dc_) throw std::runtime_error("A página " + std::to_string(paginas_) + " não pôde ser gravada.");
    return dc_;
  }
  void EndPage() override {
    // Closing the metafile writes the file to disk. Only the handle it returns is deleted; the
    // file stays.
    DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
    dc_ = nullptr;
  }
  RECT PrintableArea() const override {
    const int margem = ppp_ / 4;
    // At 96 dpi: the margin is 24, the right edge is MulDiv(21000,96,2540) = 794 − 24 = 770 and
    // the bottom is 1123 − 24 = 1099, giving {24,24,770,1099}.
    return {margem, margem, MulDiv(21000, ppp_, 2540) - margem, MulDiv(29700, ppp_, 2540) - margem};
  }

 private:
  std::string pasta_;
  std::string descricao_;
  HDC dc_ = nullptr;
  int paginas_ = 0;
  int ppp_ = 96;
};

// Asks for the default printer without showing anything.
bool HaImpressora() {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_RETURNDEFAULT;
  // PD_RETURNDEFAULT returns the default printer without showing a dialog and fails when there is
  // none. Only that answer is needed, so the handles it allocates are freed.
  if (!velk::ui::SystemFunction<decltype(&PrintDlgA)>("comdlg32.dll", "PrintDlgA")(&pd)) return false;
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  return true;
}

}  // namespace

std::unique_ptr<SaidaDePaginas> AbreImpressao(int& copias, const char* documento) {
  // A non-empty VELK_PRINT_SINK skips both the printer check and the dialog, and `copias` stays as
  // the caller gave it.
  if (const char* pasta = std::getenv("VELK_PRINT_SINK"); pasta && *pasta)
    return std::make_unique<Sumidouro>(pasta, documento);
  if (!HaImpressora()) {
    ShowMessageBox(kSemImpressora, MessageKind::Information);
    return nullptr;
  }
  PrintChoice escolha;
  escolha.copies = copias;
  if (!ExecutePrintDialog(escolha)) return nullptr;
  // A count below 1 from the dialog is taken as 1.
  copias = escolha.copies < 1 ? 1 : escolha.copies;
  return std::make_unique<Impressora>(escolha.dc, documento);
}

void ImprimeTabela(SaidaDePaginas& saida, const std::string& titulo, const std::vector<ColunaImpressa>& colunas,
                   const std::vector<std::vector<std::string>>& linhas, int copias) {
  const RECT area = saida.PrintableArea();
  int pesos = 0;
  for (const ColunaImpressa& c : colunas) pesos += c.peso;
  // When the weights add up to zero, 1 becomes the divisor, so MulDiv never divides by zero.
  if (pesos <= 0) pesos = 1;
  for (int copia = 0; copia < copias; ++copia) {
    std::vector<velk::app::PaginaDeLinhas> paginas;
    // The loop has no bound of its own: the page plan exists only after the first page is begun.
    // It stops after the plan's last page.
    for (size_t p = 0;; ++p) {
      HDC dc = saida.BeginPage();
      const int ppp = GetDeviceCaps(dc, LOGPIXELSY);
      // The font is sized for each page's own context: 9 pt at 600 dpi is −MulDiv(9,600,72) = −75,
      // and the negative value asks for character height.
      const velk::win::GdiObject<HFONT> fonte(
          CreateFontA(-MulDiv(9, ppp, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
      const velk::win::GdiObject<HFONT> negrito(
          CreateFontA(-MulDiv(9, ppp, 72), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
      {
        // The page's context gets its own font back before the page ends.
        const velk::win::SelectedObject comFonte(dc, fonte.Get());
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        const int altura = tm.tmHeight + tm.tmExternalLeading + 2;
        // The title, a blank line and the captions head every page.
        if (paginas.empty())
          paginas = velk::app::DivideEmPaginas(linhas.size(), area.bottom - area.top, altura, 3 * altura);
        SetBkMode(dc, TRANSPARENT);
        auto escreve = [&](int x, int y, int largura, const std::string& texto) {
          // The clip rectangle ends 4 pixels short of the column's edge, leaving a gap before the
          // next column.
          RECT r{x, y, x + largura - 4, y + altura};
          ExtTextOutA(dc, x, y, ETO_CLIPPED, &r, texto.data(), static_cast<UINT>(texto.size()), nullptr);
        };
        auto colunasDaLinha = [&](int y, auto&& texto) {
          int x = area.left;
          for (size_t c = 0; c < colunas.size(); ++c) {
            // Each column gets its share of the width: weights 2 and 1 on 900 pixels give 600 and
            // 300. The rounding is per column, so the sum may be a pixel off.
            const int largura = MulDiv(area.right - area.left, colunas[c].peso, pesos);
            escreve(x, y, largura, texto(c));
            x += largura;
          }
        };
        SelectObject(dc, negrito.Get());
        escreve(area.left, area.top, area.right - area.left,
                titulo + " - página " + std::to_string(p + 1) + " de " + std::to_string(paginas.size()));
        int y = area.top + 2 * altura;
        colunasDaLinha(y, [&](size_t c) { return std::string(colunas[c].titulo); });
        SelectObject(dc, fonte.Get());
        y += altura;
        for (size_t i = paginas[p].primeira; i < paginas[p].primeira + paginas[p].quantas; ++i, y += altura)
          colunasDaLinha(y, [&](size_t c) { return c < linhas[i].size() ? linhas[i][c] : std::string(); });
      }
      saida.EndPage();
      if (p + 1 == paginas.size()) break;
    }
  }
  velk::Trace("impressao", titulo + " " + std::to_string(linhas.size()) + " linhas, " + std::to_string(copias) +
                               " cópias");
}

}  // namespace comum
