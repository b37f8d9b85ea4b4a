// Measures opening a 5 MB rich-text file in the editor under Wine (not a
// test): the editor's own open (file read, default format, load, the
// markers placed from the first paragraph) against a bare rich edit
// streaming the same bytes.
//   tools/bench/editor.sh [RUNS [KILOBYTES]]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "comum/arquivos.h"
#include "editor/editor.h"
#include "velk/ui/application.h"
#include "velk/ui/form.h"
#include "velk/ui/page_control.h"
#include "velk/ui/rich_edit.h"

using namespace velk::ui;

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return (to.QuadPart - from.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// About `bytes` of rich text: paragraphs with indents of their own and
// bold runs.
std::string RichText(size_t bytes) {
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\n";
  for (int n = 0; rtf.size() < bytes; ++n) {
    rtf += "\\pard\\li" + std::to_string(n % 7 * 240) + "\\fi" + std::to_string(n % 3 * 120) + " Linha " +
           std::to_string(n) + " de um texto t\\'e9cnico com \\b negrito\\b0  e mais palavras de enchimento.\\par\n";
  }
  return rtf + "}";
}

class Janela : public Form {
 public:
  explicit Janela(Component* owner) : Form(owner) {
    SetBounds(0, 0, 900, 700);
    auto* abas = new PageControl(this, this);
    abas->SetAlign(Align::Client);
    aba = new TabSheet(this, abas);
    aba->SetCaption("Textos");
  }
  TabSheet* aba;
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int kb = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5 * 1024;
  Application.Initialize();
  Application.OnException = [](const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    std::exit(1);
  };
  char pasta[MAX_PATH];
  GetTempPathA(MAX_PATH, pasta);
  const std::string arquivo = std::string(pasta) + "velk-bench-editor.rtf";
  LARGE_INTEGER t = Now();
  comum::GravaArquivo(arquivo, RichText(static_cast<size_t>(kb) * 1024));
  std::fprintf(stderr, "file made in %.1f ms\n", Milliseconds(t, Now()));

  Janela* janela = nullptr;
  Application.CreateForm(janela);
  janela->Show();
  Editor editor(*janela, *janela->aba);
  editor.PreparaRegua();
  auto* bare = new RichEdit(janela, janela->aba);
  bare->SetMaxLength(1000000000);

  // Each open is timed up to its return; the layout that the rich edit does
  // when it next paints is timed apart, once the window has let it happen.
  std::vector<double> aberto, puro, pintura;
  auto pinta = [&] {
    const LARGE_INTEGER start = Now();
    RedrawWindow(janela->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Application.ProcessMessages();
    pintura.push_back(Milliseconds(start, Now()));
  };
  for (int i = 0; i < runs; ++i) {
    bare->Hide();
    LARGE_INTEGER start = Now();
    editor.AbreArquivo(arquivo);
    aberto.push_back(Milliseconds(start, Now()));
    pinta();
    LARGE_INTEGER limpa = Now();
    editor.Texto->Clear();
    const double limpeza = Milliseconds(limpa, Now());
    editor.Texto->Hide();
    bare->Show();
    start = Now();
    bare->Load(comum::LeArquivo(arquivo), TextFormat::Rtf);
    puro.push_back(Milliseconds(start, Now()));
    pinta();
    limpa = Now();
    bare->Clear();
    Application.ProcessMessages();
    std::fprintf(stderr, "run %d: Abrir %.1f ms, paint %.1f ms, clear %.1f ms; bare %.1f ms, paint %.1f ms, clear %.1f ms\n",
                 i + 1, aberto.back(), pintura[pintura.size() - 2], limpeza, puro.back(), pintura.back(),
                 Milliseconds(limpa, Now()));
  }
  const double a = Median(aberto), p = Median(puro);
  std::printf("%d KB RTF, %d runs: Abrir (load, markers) median %.1f ms; bare rich edit median %.1f ms; ratio %.2f\n",
              kb, runs, a, p, a / p);
  DeleteFileA(arquivo.c_str());
  return 0;
}
