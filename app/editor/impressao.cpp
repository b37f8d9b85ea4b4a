// Printing the editor's text: the print dialog with the copies from
// "Cópias", then the pages laid out by the rich edit over the printable
// area, each copy whole before the next. With VELK_PRINT_SINK naming a
// folder, no printer is used: each page becomes an enhanced metafile
// page-001.emf, page-002.emf ... there (for tests, without a spooler).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "comum/copias.h"
#include "editor/editor.h"
#include "velk/scope_guard.h"

using namespace velk::ui;

namespace {

// Where the pages go: a printer's document, or metafiles in a folder.
class Saida {
 public:
  virtual ~Saida() = default;
  virtual HDC ComecaPagina() = 0;
  virtual void TerminaPagina() = 0;
  // The printable area in twips, from the page's printable origin.
  virtual RECT Area() const = 0;
};

class Impressora : public Saida {
 public:
  explicit Impressora(HDC dc) : dc_(dc) {
    DOCINFOA doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = "Velk - Textos técnicos";
    if (StartDocA(dc_, &doc) <= 0) throw std::runtime_error("A impressão não pôde ser iniciada.");
  }
  ~Impressora() override {
    EndDoc(dc_);
    DeleteDC(dc_);
  }
  HDC ComecaPagina() override {
    if (StartPage(dc_) <= 0) throw std::runtime_error("A impressão falhou.");
    return dc_;
  }
  void TerminaPagina() override {
    if (EndPage(dc_) <= 0) throw std::runtime_error("A impressão falhou.");
  }
  RECT Area() const override {
    const int largura = MulDiv(GetDeviceCaps(dc_, HORZRES), 1440, GetDeviceCaps(dc_, LOGPIXELSX));
    const int altura = MulDiv(GetDeviceCaps(dc_, VERTRES), 1440, GetDeviceCaps(dc_, LOGPIXELSY));
    return {0, 0, largura, altura};
  }

 private:
  HDC dc_;
};

// An A4 page with a printable area 1/4 inch inside its edges.
class Sumidouro : public Saida {
 public:
  explicit Sumidouro(std::string pasta) : pasta_(std::move(pasta)) {}
  ~Sumidouro() override {
    if (dc_) DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
  }
  HDC ComecaPagina() override {
    char nome[32];
    std::snprintf(nome, sizeof nome, "\\page-%03d.emf", ++paginas_);
    const RECT folha{0, 0, 21000, 29700};  // 0.01 mm
    dc_ = CreateEnhMetaFileA(nullptr, (pasta_ + nome).c_str(), &folha, "Velk\0Textos\0");
    if (!dc_) throw std::runtime_error("A página " + std::to_string(paginas_) + " não pôde ser gravada.");
    return dc_;
  }
  void TerminaPagina() override {
    DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
    dc_ = nullptr;
  }
  RECT Area() const override { return {360, 360, 11906 - 360, 16838 - 360}; }

 private:
  std::string pasta_;
  HDC dc_ = nullptr;
  int paginas_ = 0;
};

}  // namespace

void Editor::ImprimeTextoClick() {
  int copias = comum::CopiasPedidas(*CopiasTexto);
  std::unique_ptr<Saida> saida;
  if (const char* pasta = std::getenv("VELK_PRINT_SINK"); pasta && *pasta) {
    saida = std::make_unique<Sumidouro>(pasta);
  } else {
    PrintChoice escolha;
    escolha.copies = copias;
    if (!ExecutePrintDialog(escolha)) return;
    copias = escolha.copies;
    saida = std::make_unique<Impressora>(escolha.dc);
  }
  // The rich edit keeps the layout it made for a device until told to drop it.
  const auto solta = velk::OnScopeExit([this] { SendMessageA(Texto->Handle(), EM_FORMATRANGE, FALSE, 0); });
  const int fim = static_cast<int>(SendMessageA(Texto->Handle(), WM_GETTEXTLENGTH, 0, 0));
  for (int copia = 0; copia < copias; ++copia) {
    int inicio = 0;
    do {
      HDC dc = saida->ComecaPagina();
      const int proximo = Texto->FormatRange(dc, saida->Area(), inicio, true);
      saida->TerminaPagina();
      // A page that took nothing would repeat for ever; a blank printout
      // must not pass for a printed text.
      if (proximo <= inicio) throw std::runtime_error("O texto não pôde ser paginado para impressão.");
      inicio = proximo;
    } while (inicio < fim);
  }
}
