/*
 * A legend dialog whose rich edit shows legenda.rtf from the program's directory or, when that
 * file is missing or nested too deeply, a plain-text legend built from kSecoes. FormCreate picks
 * the source when the form is created. Legenda1Click creates the dialog, shows it modally only if
 * it reports being loaded, and releases it on every exit. While the dialog is active, its OK
 * button keeps the focus.
 */
#include "legenda/caixa_legenda.h"

#include <initializer_list>
#include <vector>

#include "comum/arquivos.h"
#include "dados/programa.h"
#include "velk/app/texto_rico.h"
#include "velk/lines.h"
#include "velk/scope_guard.h"
#include "velk/ui/application.h"
#include "velk/ui/message_box.h"
#include "velk/ui/modal.h"

using namespace velk::ui;

namespace {

// One legend section: a heading, then its entries in order.
struct Secao {
  const char* titulo;
  std::initializer_list<const char*> entradas;
};

// Order matters: from the third section on, LegendaEmbutida puts an extra empty line before the
// heading.
const Secao kSecoes[] = {
    {"Símbolos",
     {"@ = Relaciona duas colunas. exemplo:", "\tHFE @ Ic (mA)", "\texibe o valor Ic para o qual ocorre HFE.",
      "tip = valor típico", "max = valor máximo", "min = valor mínimo"}},
    {"Transistores",
     {"Identificação = código do componente", "Polaridade = PNP ou NPN", "Vceo = Tensão coletor-emissor",
      "Vceo(sus) = Tensão coletor-emissor constante", "Vce = Tensão coletor-emissor de pico",
      "V(BR)ceo\tTensão coletor-emissor de ruptura", "Vcbo = Tensão coletor-base", "Vebo = Tensão emissor-base",
      "Ic = corrente de coletor, CC", "Icm = corrente de coletor máxima, CC", "Ib = corrente de base, CC",
      "Ibm = corrente de base máxima, CC", "Pd = Potência dissipada", "Tamb = Temperatura do ambiente",
      "Tenc = Temperatura do encapsulamento", "HFE = Ganho de corrente em CC",
      "Hfe = Ganho de corrente em pequeno sinal", "Vcesat = Tensão de saturação coletor-emissor",
      "Vbesat = Tensão de saturação base-emissor", "Ic/Ib = Relação das correntes coletor/base",
      "toff = Tempo para ocorrer o turn-off", "fT = Frequência de transição", "F = Figura de ruído",
      "f = Frequência na qual ocorre F"}},
    {"Diodos retificadores",
     {"Identificação = Código do componente", "Vrm = Tensão reversa de pico", "Vr = Tensão reversa CC",
      "If = Corrente direta CC", "Ifsm = Corrente de surto", "Pd = Potência dissipada"}},
    {"Diodos zener",
     {"Vz = Tensão nominal", "Iz = Corrente zener", "Pd = Potência dissipada", "Tj = Temperatura da junção",
      "Rij = Resistência térmica da junção", "Tolerância = variação para Pd"}},
};

}  // namespace

std::string LegendaEmbutida() {
  // Each heading is followed by two empty lines, each entry by one; the
  // diode headings have one more before them; the last entry nothing.
  std::vector<const char*> linhas;
  for (const Secao& s : kSecoes) {
    // Comparing addresses picks out the third and later sections, the diode ones.
    if (&s >= &kSecoes[2]) linhas.push_back("");
    linhas.insert(linhas.end(), {s.titulo, "", ""});
    for (const char* e : s.entradas) linhas.insert(linhas.end(), {e, ""});
  }
  // This drops the empty line after the last entry. The first section therefore starts "Símbolos",
  // "", "", "@ = Relaciona duas colunas. exemplo:", "".
  linhas.pop_back();
  return velk::JoinLines(linhas);
}

TCaixaLegenda::TCaixaLegenda(Component* owner) : Form(owner) {
  SetName("CaixaLegenda");
  SetCaption("Legenda");
  SetBounds(0, 0, 520, 420);
  Painel = new Panel(this, this);
  Painel->SetName("Painel");
  Painel->SetBevelOuter(Bevel::Lowered);
  // The panel leaves 8 px on the left, top and right, and 44 px below it for the button.
  Painel->SetBounds(8, 8, ClientWidth() - 16, ClientHeight() - 52);
  ExibeLegenda = new RichEdit(this, Painel, true);
  ExibeLegenda->SetName("ExibeLegenda");
  ExibeLegenda->SetAlign(Align::Client);
  OKButton = new Button(this, this);
  OKButton->SetName("OKButton");
  OKButton->SetCaption("OK");
  // A 75 x 25 button centred across the width, 36 px from the bottom edge, which leaves 11 px
  // below it.
  OKButton->SetBounds((ClientWidth() - 75) / 2, ClientHeight() - 36, 75, 25);
  OKButton->OnClick = [this](Component* sender) { OKButtonClick(sender); };
  MakeDialogFrame(*this);
  // Assigned after every control exists, so FormCreate can fill ExibeLegenda.
  OnCreate = [this](Component* sender) { FormCreate(sender); };
}

void TCaixaLegenda::FormCreate(Component*) {
  const std::string arquivo = DiretorioDoPrograma + "\\legenda.rtf";
  // Both a missing file and one nested too deeply fall back to the built-in text, after a message.
  if (comum::ArquivoExiste(arquivo)) {
    const std::string conteudo = comum::LeArquivo(arquivo);
    if (velk::app::ProfundidadeAceitavel(conteudo)) {
      ExibeLegenda->Load(conteudo, TextFormat::Rtf);
      carregada_ = true;
      return;
    }
    // Nested too deep for the control to read safely: the built-in legend,
    // as for a missing file.
    ShowMessageBox(velk::app::MensagemDeGruposDemais(arquivo) + " A legenda auxiliar será exibida.",
                   MessageKind::Warning);
  } else {
    ShowMessageBox("O arquivo Legenda.rtf não foi localizado, carregando o arquivo auxiliar.", MessageKind::Information);
  }
  ExibeLegenda->Clear();
  ExibeLegenda->Load(LegendaEmbutida(), TextFormat::Plain);
  // The flag is set on both paths, so the built-in text counts as loaded too.
  carregada_ = true;
}

void TCaixaLegenda::OKButtonClick(Component*) { Close(); }

LRESULT TCaixaLegenda::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Activation gives the focus to the window itself; it goes on to the
  // button, which has it whenever the dialog is active.
  if (message == WM_SETFOCUS && OKButton && OKButton->Handle()) {
    OKButton->SetFocus();
    return 0;
  }
  return Form::WndProc(message, wParam, lParam);
}

void Legenda1Click(Component*) {
  auto* caixa = NewForm<TCaixaLegenda>(&Application);
  // Each dialog is freed once it is done, so the next one can be found by
  // the same names.
  const auto libera = velk::OnScopeExit([caixa] { caixa->Release(); });
  // A dialog that was not loaded is released without being shown.
  if (!caixa->Carregada()) return;
  ShowModal(*caixa);
}
