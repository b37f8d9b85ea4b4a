// The rich-text editor of "Textos técnicos". All of its handlers work on the
// rich edit through the framework's RichEdit; indents are points there.
#include "editor/editor.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "comum/arquivos.h"
#include "comum/copias.h"
#include "comum/gravacao.h"
#include "velk/app/texto_rico.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"
#include "velk/ui/common_dialogs.h"
#include "velk/ui/font.h"
#include "velk/ui/message_box.h"

using namespace velk::ui;

namespace {

// This is shown as the document's name while the text has no file. GravarClick recognises a new
// text by an empty caminhoCorrente_, not by this name.
constexpr char kSemNome[] = "Sem nome";
constexpr char kFiltro[] = "Todos os arquivos|*.txt;*.rtf|Arquivos RTF|*.rtf|Arquivos texto|*.txt";
// The usable range of the ruler, in pixels.
constexpr int kMinimoDaRegua = 60;
// These bounds are checked only when a marker is dropped or a file is opened. TextoSelectionChange
// places the markers without bounds.
constexpr int kMaximoDaRegua = 730;

// The symbol charset makes the one-byte captions of the buttons and ruler markers select the
// font's symbols.
Font Wingdings() {
  Font f;
  f.Name = "Wingdings";
  f.Size = 10;
  f.Charset = SYMBOL_CHARSET;
  return f;
}

// The character attributes the font dialog edits, in one list for both
// ways: `passa` gets each dialog field with the text's matching field.
template <typename Passa>
void CamposDaFonte(Font& dialogo, CharAttributes& texto, Passa passa) {
  passa(dialogo.Name, texto.name);
  passa(dialogo.Size, texto.size);
  passa(dialogo.Bold, texto.bold);
  passa(dialogo.Italic, texto.italic);
  passa(dialogo.Underline, texto.underline);
  passa(dialogo.FontColor, texto.color);
  passa(dialogo.Charset, texto.charset);
}
// The mask names exactly the seven attributes that CamposDaFonte passes. SetSelAttributes
// therefore changes only those, and strikeout, for example, stays as it is.
constexpr DWORD kMascaraDaFonte =
    CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR | CFM_CHARSET;

// The last four characters are compared without regard to ASCII case, so "NOTA.RTF" counts. A name
// shorter than four characters is never RTF.
bool ExtensaoRtf(const std::string& caminho) {
  return caminho.size() >= 4 && velk::EqualNoCaseAscii(std::string_view(caminho).substr(caminho.size() - 4), ".rtf");
}

}  // namespace

Editor::Editor(Form& form, TabSheet& aba) : form_(form) {
  // The toolbar and the ruler are created first, each aligned to the top. Then come the status bar
  // and the client-aligned rich edit that fills the rest; Realign lays them out once all of them
  // exist.
  CriaBarra(form, aba);
  CriaRegua(form, aba);
  StatusBar = new velk::ui::StatusBar(&form, &aba);
  StatusBar->SetName("StatusBar");
  StatusBar->SetPanels({{120}, {70, PanelAlignment::Center}, {400}});
  Texto = new RichEdit(&form, &aba);
  Texto->SetName("Texto");
  Texto->SetAlign(Align::Client);
  // Raises the text limit far above the control's default, so long files are not cut short.
  Texto->SetMaxLength(1000000000);
  // Rich text pasted is held to the nesting a file is held to.
  Texto->AcceptRichText = [](std::string_view rtf) {
    if (velk::app::ProfundidadeAceitavel(rtf)) return true;
    ShowMessageBox(velk::app::MensagemDeGruposDemaisAoColar(), MessageKind::Error);
    return false;
  };
  SendMessageA(Texto->Handle(), EM_SETTARGETDEVICE, 0, 0);  // lines wrap at the window
  // Both handlers capture this; the destructor clears them.
  Texto->OnChange = [this](Component*) { TextoChange(); };
  Texto->OnSelectionChange = [this](Component*) { TextoSelectionChange(); };
  aba.Realign();
  SendMessageA(Texto->Handle(), EM_EMPTYUNDOBUFFER, 0, 0);  // nothing typed yet to undo
}

Editor::~Editor() {
  // Freeing the form's controls after the editor can still move the text's
  // selection or size the ruler (focus passing on, windows destroyed).
  Texto->OnChange = nullptr;
  Texto->OnSelectionChange = nullptr;
  Ruler->OnResize = nullptr;
}

void Editor::CriaBarra(Form& form, TabSheet& aba) {
  BarraDeFerramentas = new ToolBar(&form, &aba);
  BarraDeFerramentas->SetName("BarraDeFerramentas");
  BarraDeFerramentas->SetAlign(Align::Top);
  ToolBar& b = *BarraDeFerramentas;
  // Pictures: glyphs of the symbol fonts and letters of the ordinary one.
  Font simbolos = Wingdings();
  // The toolbar's symbols are two points larger than the 10-point symbol font of the ruler
  // markers.
  simbolos.Size = 12;
  Font letras;
  letras.Name = "Arial";
  letras.Size = 10;
  Font negrito = letras, italico = letras, sublinhado = letras;
  negrito.Bold = true;
  italico.Italic = true;
  sublinhado.Underline = true;
  // Each button's picture is one character drawn in the given font.
  auto botao = [&](const char* nome, const char* dica, const Font& fonte, char glifo,
                   ToolStyle estilo = ToolStyle::Button) {
    return b.AddButton(nome, dica, b.AddGlyph(fonte, glifo), estilo);
  };
  Abrir = botao("Abrir", "Abre arquivo", simbolos, '\x31');
  Gravar = botao("Gravar", "Grava alterações", simbolos, '\x3C');
  Limpar = botao("Limpar", "Limpa campo de edição", simbolos, '\x32');
  b.AddSeparator();
  Desfazer = botao("Desfazer", "Desfaz alterações", simbolos, '\xD5');
  Recortar = botao("Recortar", "Recortar", simbolos, '\x22');
  Copiar = botao("Copiar", "Copiar", simbolos, '\x34');
  Colar = botao("Colar", "Colar", simbolos, '\x33');
  b.AddSeparator();
  Fontes = botao("Fontes", "Fontes", letras, 'A');
  Negrito = botao("Negrito", "Negrito", negrito, 'N', ToolStyle::Toggle);
  Italico = botao("Italico", "Itálico", italico, 'I', ToolStyle::Toggle);
  Sublinhado = botao("Sublinhado", "Sublinhado", sublinhado, 'S', ToolStyle::Toggle);
  b.AddSeparator();
  AlinharAEsquerda = botao("AlinharAEsquerda", "Alinhar à esquerda", simbolos, '\xEF', ToolStyle::GroupMember);
  Centralizar = botao("Centralizar", "Centralizar", simbolos, '\xF2', ToolStyle::GroupMember);
  AlinharADireita = botao("AlinharADireita", "Alinhar à direita", simbolos, '\xF0', ToolStyle::GroupMember);
  b.AddSeparator();
  Numeracao = botao("Numeracao", "Numerar parágrafo", simbolos, '\x9F', ToolStyle::Toggle);
  ImprimeTexto = botao("ImprimeTexto", "Imprimir", simbolos, '\x37');
  // AlignButtonClick turns the tag straight into a ParaAlignment, so each tag must equal the enum
  // value of its button's alignment. That is why Centralizar holds 2 and AlinharADireita holds 1.
  AlinharAEsquerda->SetTag(0);
  Centralizar->SetTag(2);
  AlinharADireita->SetTag(1);
  // The left button starts pressed. TextoSelectionChange sets the real alignment from the text
  // once the page is prepared.
  AlinharAEsquerda->SetDown(true);
  // These start disabled. TextoChange enables Desfazer, AtualizaPosicaoCursor enables cutting and
  // copying while there is a selection, and AtualizaColar enables Colar.
  for (ToolButton* t : {Desfazer, Recortar, Copiar, Colar}) t->SetEnabled(false);

  Abrir->OnClick = [this](Component*) { AbrirClick(); };
  Gravar->OnClick = [this](Component*) { GravarClick(); };
  Limpar->OnClick = [this](Component*) { LimparClick(); };
  Desfazer->OnClick = [this](Component*) {
    // Undo runs only once the rich edit has a window.
    if (Texto->Handle()) Texto->Undo();
  };
  Recortar->OnClick = [this](Component*) { Texto->CutToClipboard(); };
  Copiar->OnClick = [this](Component*) { Texto->CopyToClipboard(); };
  Colar->OnClick = [this](Component*) { Texto->PasteFromClipboard(); };
  Fontes->OnClick = [this](Component*) { FontesClick(); };
  auto estilo = [this](ToolButton* t, DWORD mascara) {
    t->OnClick = [this, t, mascara](Component*) {
      // AtualizandoControles is set while the buttons are being set to match the text, so a button
      // changed that way does not write its state back into the text.
      if (AtualizandoControles) return;
      CharAttributes a;
      // All three flags take the button's state, but the mask lets through only that button's
      // attribute. Pressing Italico with CFM_ITALIC makes the selection italic and leaves its bold
      // and underline alone.
      a.bold = a.italic = a.underline = t->Down();
      Texto->SetSelAttributes(a, mascara);
    };
  };
  estilo(Negrito, CFM_BOLD);
  estilo(Italico, CFM_ITALIC);
  estilo(Sublinhado, CFM_UNDERLINE);
  for (ToolButton* t : {AlinharAEsquerda, Centralizar, AlinharADireita})
    t->OnClick = [this, t](Component*) { AlignButtonClick(*t); };
  Numeracao->OnClick = [this](Component*) {
    if (AtualizandoControles) return;
    ParaAttributes p;
    // With the numbering mask, the bullet flag turns the paragraph's list marker on or off.
    p.bullet = Numeracao->Down();
    Texto->SetParagraph(p, PFM_NUMBERING);
  };
  ImprimeTexto->OnClick = [this](Component*) { ImprimeTextoClick(); };

  // The copies label and edit sit on the toolbar itself, 12 pixels after its last button.
  const int x = b.ButtonsRight() + 12;
  auto* rotulo = new Label(&form, &b);
  rotulo->SetCaption("Cópias");
  rotulo->SetBounds(x, 8, rotulo->Width(), rotulo->Height());
  CopiasTexto = new Edit(&form, &b);
  CopiasTexto->SetName("CopiasTexto");
  CopiasTexto->SetBounds(x + rotulo->Width() + 4, 4, 32, 21);
  CopiasTexto->SetText("1");
  comum::LigaEditDeCopias(*CopiasTexto);
}

void Editor::CriaRegua(Form& form, TabSheet& aba) {
  Ruler = new velk::ui::Ruler(&form, &aba);
  Ruler->SetName("Ruler");
  Ruler->SetAlign(Align::Top);
  Ruler->SetHeight(26);
  Font arial;
  arial.Name = "Arial";
  arial.Size = 8;
  Ruler->SetFont(arial);
  RulerLine = new Panel(&form, Ruler);
  RulerLine->SetName("RulerLine");
  RulerLine->SetBevelOuter(Bevel::Lowered);
  // RulerResize widens the line to the ruler, keeping the same 4-pixel margin on each side.
  RulerLine->SetBounds(4, 12, 400, 2);
  auto marcador = [&](const char* nome, const char* glifo, int topo) {
    auto* m = new RulerMarker(&form, Ruler);
    m->SetName(nome);
    m->SetFont(Wingdings());
    m->SetCaption(glifo);
    m->SetTop(topo);
    // Each marker is captured, so one pair of down and move functions serves all three markers.
    // Only the drop has a handler of its own per marker.
    m->OnMouseDown = [this, m](Component*, int x, int) { RulerItemMouseDown(*m, x); };
    m->OnMouseMove = [this, m](Component*, int x, int) { RulerItemMouseMove(*m, x); };
    return m;
  };
  // The first-line marker sits on the top row; the left and right markers share the lower row, 13
  // pixels down.
  FirstInd = marcador("FirstInd", "\xEA", 0);
  LeftInd = marcador("LeftInd", "\xE9", 13);
  RightInd = marcador("RightInd", "\xE9", 13);
  FirstInd->OnMouseUp = [this](Component*, int, int) { FirstIndMouseUp(); };
  LeftInd->OnMouseUp = [this](Component*, int, int) { LeftIndMouseUp(); };
  RightInd->OnMouseUp = [this](Component*, int, int) { RightIndMouseUp(); };
  Ruler->OnResize = [this](Component*) { RulerResize(); };
}

// ---- start-up ----

void Editor::DefineNomeDoDocumento() {
  ArquivoCorrente = kSemNome;
  StatusBar->SetPanelText(2, "Editando: " + ArquivoCorrente);
}

void Editor::DefineDiretorioDeAbertura(const char* pasta) { pastaDeAbertura_ = pasta; }

void Editor::PreparaRegua() {
  std::string regua;
  for (int i = 0; i < 100; ++i) regua += "\t|";
  Ruler->SetCaption(regua);
}

void Editor::PreparaPagina() {
  // Sets the text's margins first, then brings the markers, buttons and status bar into line with
  // the caret.
  AjustaAreaDeEdicao();
  TextoSelectionChange();
}

void Editor::AbaAtivada() {
  Texto->SetFocus();
  // The first visit shows the text as unmodified whatever the control's flag says after set-up.
  // Later visits show the control's own flag.
  if (primeiraVisita_) {
    primeiraVisita_ = false;
    MarcaModificado(false);
  } else {
    MarcaModificado(Texto->Modified());
  }
}

void Editor::AjustaAreaDeEdicao() {
  // Leaves 6 pixels on each side and starts the text 80 pixels down, measured from the control's
  // current client size.
  const RECT r{6, 80, Texto->ClientWidth() - 6, Texto->ClientHeight()};
  Texto->SetFormattingRect(r);
}

// ---- bringing the controls into line ----

void Editor::PosicionaMarcadores(const ParaAttributes& p, int minimo, int maximo) {
  // Points become pixels at 4/3, plus a 2-pixel margin. The left marker stands at firstIndent +
  // leftIndent, because the offset is measured from the first line. For example, a first indent of
  // 36 points gives 36*4/3+2 = 50 pixels.
  FirstInd->SetLeft(std::max(p.firstIndent * 4 / 3 + 2, minimo));
  LeftInd->SetLeft(std::max((p.leftIndent + p.firstIndent) * 4 / 3 + 2, minimo));
  // The right marker is measured back from the ruler's right end. A right indent of 0 on a ruler
  // 600 pixels wide gives 600 − 8 − 6 = 586.
  RightInd->SetLeft(std::min(Ruler->ClientWidth() - (p.rightIndent + 6) * 4 / 3 - 6, maximo));
}

void Editor::TextoSelectionChange() {
  // The flag is held for the whole method, so the SetDown calls below do not apply their state to
  // the text.
  const auto atualizando = velk::Temporarily(AtualizandoControles, true);
  const ParaAttributes p = Texto->Paragraph();
  PosicionaMarcadores(p, INT_MIN, INT_MAX);
  const CharAttributes c = Texto->SelAttributes();
  Negrito->SetDown(c.bold);
  Italico->SetDown(c.italic);
  Sublinhado->SetDown(c.underline);
  Numeracao->SetDown(p.bullet);
  switch (p.alignment) {
    case ParaAlignment::Left: AlinharAEsquerda->SetDown(true); break;
    case ParaAlignment::Right: AlinharADireita->SetDown(true); break;
    case ParaAlignment::Center: Centralizar->SetDown(true); break;
  }
  AtualizaPosicaoCursor();
}

void Editor::AtualizaPosicaoCursor() {
  // Line and column are taken from the start of the selection and shown from 1. A caret 5
  // characters into the third line reads "Linha: 3 Col: 6".
  const int inicio = Texto->SelStart();
  const int linha = Texto->LineFromChar(inicio);
  const int coluna = inicio - Texto->LineIndex(linha);
  char texto[64];
  std::snprintf(texto, sizeof texto, "Linha: %3d   Col: %3d", linha + 1, coluna + 1);
  StatusBar->SetPanelText(0, texto);
  const bool selecao = Texto->SelLength() > 0;
  Copiar->SetEnabled(selecao);
  Recortar->SetEnabled(selecao);
}

void Editor::TextoChange() {
  // The status follows the control's own Modified flag rather than keeping a count of its own.
  MarcaModificado(Texto->Modified());
  Desfazer->SetEnabled(Texto->CanUndo());
}

void Editor::MarcaModificado(bool modificado) {
  StatusBar->SetPanelText(1, modificado ? "Modificado" : "");
  // TextoGravado is the opposite of the mark. ConfirmaDescarte asks nothing while it is true.
  TextoGravado = !modificado;
}

void Editor::AtualizaColar() {
  // Asked format by format, in the clipboard's own order.
  bool pode = false;
  if (OpenClipboard(form_.Handle())) {
    // The clipboard is closed on scope exit, even if CanPaste throws.
    const auto fecha = velk::OnScopeExit([] { CloseClipboard(); });
    // Stops at the first format the edit can paste. EnumClipboardFormats returns 0 after the last
    // format, which also ends the loop.
    for (UINT formato = EnumClipboardFormats(0); formato && !pode; formato = EnumClipboardFormats(formato))
      pode = Texto->CanPaste(formato);
  } else {
    pode = Texto->CanPaste(0);  // the clipboard is busy: any format the edit takes
  }
  Colar->SetEnabled(pode);
}

void Editor::AlignButtonClick(ToolButton& botao) {
  if (AtualizandoControles) return;
  ParaAttributes p;
  p.alignment = static_cast<ParaAlignment>(botao.Tag());
  Texto->SetParagraph(p, PFM_ALIGNMENT);
}

// ---- the ruler ----

void Editor::RulerResize() { RulerLine->SetWidth(Ruler->ClientWidth() - 2 * RulerLine->Left()); }

void Editor::RulerItemMouseDown(RulerMarker& m, int x) {
  // The starting place is kept so that a drop outside the range can put the marker back. x is
  // relative to the marker, so subtracting half its width centres the marker on the pointer. For
  // example, Left 100, width 10 and a click at x = 3 give 98.
  PosicaoOriginalMarcador = m.Left();
  MeiaLarguraMarcador = m.Width() / 2;
  m.SetLeft(x + m.Left() - MeiaLarguraMarcador);
  ArrastandoMarcador = true;
}

void Editor::RulerItemMouseMove(RulerMarker& m, int x) {
  // The marker follows the pointer only between a press and its release. Each release handler
  // clears the flag.
  if (ArrastandoMarcador) m.SetLeft(x + m.Left() - MeiaLarguraMarcador);
}

void Editor::FirstIndMouseUp() {
  ArrastandoMarcador = false;
  // A first-line marker dropped left of the range goes back to where it was, and the indent is not
  // changed.
  if (FirstInd->Left() < kMinimoDaRegua) {
    FirstInd->SetLeft(PosicaoOriginalMarcador);
    return;
  }
  ParaAttributes p;
  // Pixels become points at 3/4, taken from the marker's centre less 6 pixels. A marker at Left 50
  // with a half-width of 5 gives (50+5−6)*0.75 = 36.75, stored as 36.
  p.firstIndent = static_cast<int>((FirstInd->Left() + MeiaLarguraMarcador - 6) * 0.75);
  Texto->SetParagraph(p, PFM_STARTINDENT);
  // The left indent is an offset from the first line, so it is written again from where the left
  // marker stands. That keeps the left marker in place on the ruler.
  SoltaRecuoEsquerdo(false);
}

void Editor::LeftIndMouseUp() { SoltaRecuoEsquerdo(true); }

void Editor::SoltaRecuoEsquerdo(bool arrastado) {
  ArrastandoMarcador = false;
  if (LeftInd->Left() < kMinimoDaRegua) {
    // The drag's starting place is that of the marker dragged: after a
    // first-line drop the left marker was not moved, and only follows.
    if (arrastado) LeftInd->SetLeft(PosicaoOriginalMarcador);
    else TextoSelectionChange();
    return;
  }
  ParaAttributes p;
  // This reverses the sum in PosicionaMarcadores: the marker's place in points, less the
  // paragraph's current first indent.
  p.leftIndent = static_cast<int>((LeftInd->Left() + MeiaLarguraMarcador - 6) * 0.75) - Texto->Paragraph().firstIndent;
  Texto->SetParagraph(p, PFM_OFFSET);
  TextoSelectionChange();
}

void Editor::RightIndMouseUp() {
  ArrastandoMarcador = false;
  // A right marker dropped past kMaximoDaRegua goes back to where its drag began.
  if (RightInd->Left() > kMaximoDaRegua) {
    RightInd->SetLeft(PosicaoOriginalMarcador);
    return;
  }
  ParaAttributes p;
  // This reverses the right marker's placement. With ClientWidth 600, a half-width of 5 and the
  // marker at 586, (600+5−586−2)*0.75 gives 12, and less 12 that is an indent of 0.
  p.rightIndent = static_cast<int>((Ruler->ClientWidth() + MeiaLarguraMarcador - RightInd->Left() - 2) * 0.75) - 12;
  Texto->SetParagraph(p, PFM_RIGHTINDENT);
  TextoSelectionChange();
}

// ---- formats ----

void Editor::RestauraFormatoPadrao() {
  // Bold, italic, underline and strikeout are in the mask, so they get the default values of a
  // fresh CharAttributes.
  CharAttributes c;
  c.name = "MS Sans Serif";
  c.size = 10;
  c.charset = DEFAULT_CHARSET;
  c.pitchAndFamily = DEFAULT_PITCH;
  c.color = RGB(0, 0, 0);
  Texto->SetSelAttributes(c, CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE |
                                 CFM_STRIKEOUT);
  // A default ParaAttributes under all five masks resets numbering, alignment and the three
  // indents.
  ParaAttributes p;
  Texto->SetParagraph(p, PFM_NUMBERING | PFM_ALIGNMENT | PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT);
}

void Editor::FontesClick() {
  // The dialog starts from the selection's attributes. If it is cancelled nothing changes, but
  // focus still returns to the text.
  CharAttributes atual = Texto->SelAttributes();
  Font f;
  CamposDaFonte(f, atual, [](auto& dialogo, const auto& texto) { dialogo = texto; });
  if (ExecuteFontDialog(f)) {
    CharAttributes novo;
    CamposDaFonte(f, novo, [](const auto& dialogo, auto& texto) { texto = dialogo; });
    Texto->SetSelAttributes(novo, kMascaraDaFonte);
  }
  Texto->SetFocus();
}

// ---- clearing, saving, opening ----

bool Editor::ConfirmaDescarte(bool marcaGravado) {
  if (TextoGravado) return true;
  // The first callback saves through GravarClick. The second clears the Modified mark only when
  // marcaGravado is set: LimparClick asks for that, and AbrirClick does not.
  return comum::ConfirmaDescarte([this] { return GravarClick(); }, [&] {
    if (marcaGravado) MarcaModificado(false);
  });
}

void Editor::LimparClick() {
  if (ConfirmaDescarte(true)) LimparTexto();
}

void Editor::LimparTexto() {
  // The text, Modified flag, formats and file name are all reset, so the next save asks for a name
  // and writes RTF.
  Texto->Clear();
  Texto->SetModified(false);
  RestauraFormatoPadrao();
  MarcaModificado(false);
  StatusBar->SetPanelText(1, "");
  caminhoCorrente_.clear();
  formatoCorrente_ = TextFormat::Rtf;
  DefineNomeDoDocumento();
}

void Editor::MostraArquivo(const std::string& caminho) {
  caminhoCorrente_ = caminho;
  ArquivoCorrente = comum::NomeSemPasta(caminho);
  StatusBar->SetPanelText(2, "Editando: " + ArquivoCorrente);
}

bool Editor::GravarClick() {
  // A text that was opened or saved before is written back to its file in its own format. A new
  // text asks for a name.
  std::string caminho = caminhoCorrente_;
  TextFormat formato = formatoCorrente_;
  if (caminho.empty()) {
    FileDialogOptions d;
    d.initialDir = pastaDeAbertura_;
    d.filter = kFiltro;
    d.defaultExt = "rtf";
    d.overwritePrompt = true;
    if (!ExecuteSaveDialog(d)) return false;
    caminho = d.fileName;
    // The format is RTF for a ".rtf" name or for a name with no dot anywhere in the path; any
    // other name is plain text.
    formato = ExtensaoRtf(caminho) || caminho.find('.') == std::string::npos ? TextFormat::Rtf : TextFormat::Plain;
  }
  try {
    comum::GravaArquivo(caminho, Texto->Save(formato));
  } catch (const std::exception& erro) {
    ShowMessageBox(erro.what(), MessageKind::Error);
    return false;
  }
  // The format and path are recorded only after the write has succeeded.
  formatoCorrente_ = formato;
  Texto->SetModified(false);
  MarcaModificado(false);
  MostraArquivo(caminho);
  return true;
}

void Editor::AbrirClick() {
  // Unsaved text is not given up without the clearing question.
  if (!ConfirmaDescarte(false)) return;
  FileDialogOptions d;
  d.initialDir = pastaDeAbertura_;
  d.filter = kFiltro;
  d.defaultExt = "rtf";
  d.fileName = "*.*";
  d.mustExist = true;
  d.hideReadOnly = true;
  if (!ExecuteOpenDialog(d)) return;
  AbreArquivo(d.fileName);
}

void Editor::AbreArquivo(const std::string& caminho) {
  if (!comum::ArquivoExiste(caminho)) {
    ShowMessageBox("Arquivo inexistente.", MessageKind::Information);
    return;
  }
  // Read before anything changes: a file that can't be read leaves the text.
  const std::string conteudo = comum::LeArquivo(caminho);
  // Only the extension decides the format: ".rtf" is loaded as rich text, anything else as plain
  // text.
  const TextFormat formato = ExtensaoRtf(caminho) ? TextFormat::Rtf : TextFormat::Plain;
  // Nesting the control can't read safely is refused before the text goes.
  if (formato == TextFormat::Rtf && !velk::app::ProfundidadeAceitavel(conteudo)) {
    ShowMessageBox(velk::app::MensagemDeGruposDemais(caminho), MessageKind::Error);
    return;
  }
  // The edit is hidden while it is cleared and loaded. The guard shows it again if any later step
  // throws.
  Texto->Hide();
  const auto mostra = velk::OnScopeExit([this] { Texto->Show(); });
  Texto->Clear();
  RestauraFormatoPadrao();
  Texto->Load(conteudo, formato);
  // Plain text is then selected whole and given the default character and paragraph format.
  if (formato == TextFormat::Plain) {
    Texto->SelectAll();
    RestauraFormatoPadrao();
  }
  formatoCorrente_ = formato;
  MostraArquivo(caminho);
  // The markers show the first paragraph's indents within the ruler's
  // range; every paragraph keeps its own.
  Texto->SetSelection(0, 0);
  {
    const auto atualizando = velk::Temporarily(AtualizandoControles, true);
    PosicionaMarcadores(Texto->Paragraph(), kMinimoDaRegua, kMaximoDaRegua);
  }
  // The flag is cleared after loading, so the newly loaded file does not count as an unsaved
  // change.
  Texto->SetModified(false);
  MarcaModificado(false);
  // Shown here so it can take focus. The guard's later Show finds it already visible.
  Texto->Show();
  Texto->SetFocus();
}
