// The builder's entry operations, its set-up, the open section and the font
// stack, and plain text.
#include <algorithm>
#include <stdexcept>

#include "builder_state.h"
#include "velk/htmlview/block_sections.h"
#include "velk/htmlview/errors.h"
#include "velk/htmlview/source.h"
#include "velk/scope_guard.h"

namespace velk::htmlview {

namespace {

// Only one parse at a time: the handlers run inside one, and a second would
// share the document and the tokenizer's flags.
bool parsing = false;

// Set on construction and cleared on destruction, so the flag is cleared even when a parse throws;
// a nested parse gets std::logic_error.
class ParseGuard {
 public:
  ParseGuard() {
    if (parsing) throw std::logic_error("A document is already being parsed: a handler may not start another parse");
    parsing = true;
  }
  ~ParseGuard() { parsing = false; }
  ParseGuard(const ParseGuard&) = delete;
  ParseGuard& operator=(const ParseGuard&) = delete;
};

// Only with keepOnOpenComment is an EParseError absorbed: the text run in progress is kept and the
// page so far is returned. Otherwise it propagates.
ParsedPage RunHtml(InputSource& source, TSectionList& document, AnchorList& anchors, const BuilderHandlers& handlers,
                   bool keepOnOpenComment) {
  ParseGuard guard;
  Tokenizer tokenizer(source, handlers.OnInclude);
  Builder builder(document, anchors, tokenizer, handlers);
  // Declared after builder, so Finish runs before the builder and tokenizer are destroyed, whether
  // the parse returns or throws.
  const auto finish = OnScopeExit([&] { builder.Finish(); });
  try {
    builder.ParseHtml();
  } catch (const EParseError&) {
    if (!keepOnOpenComment) throw;
    builder.KeepTextRun();
  }
  return builder.Page;
}

void RunText(InputSource& source, TSectionList& document, AnchorList& anchors, bool keepOnOpenComment) {
  ParseGuard guard;
  Tokenizer tokenizer(source);
  // A text parse runs with no handlers at all.
  const BuilderHandlers none;
  Builder builder(document, anchors, tokenizer, none);
  const auto finish = OnScopeExit([&] { builder.Finish(); });
  try {
    builder.ParseText();
  } catch (const EParseError&) {
    if (!keepOnOpenComment) throw;
  }
}

}  // namespace

std::optional<HorzAlign> AlignValue(const TAttributeList& attributes) {
  const TAttribute* a = attributes.FindAttribute(AlignSy);
  // Absent ALIGN gives nothing; otherwise the result is whatever HorzAlignOf makes of the text.
  return a ? HorzAlignOf(a->Text) : std::nullopt;
}

std::optional<VertAlign> VAlignValue(const TAttributeList& attributes) {
  const TAttribute* a = attributes.FindAttribute(VAlignSy);
  return a ? VertAlignOf(a->Text) : std::nullopt;
}

ParsedPage ParseHtmlStrings(const std::vector<std::string>& lines, TSectionList& document, AnchorList& anchors,
                            const BuilderHandlers& handlers) {
  LinesSource source(lines);
  // Strings and buffers rethrow a parse error inside a comment; files (below) keep what was read.
  return RunHtml(source, document, anchors, handlers, false);
}

ParsedPage ParseHtmlFile(const std::string& path, TSectionList& document, AnchorList& anchors,
                         const BuilderHandlers& handlers) {
  FileSource source(path);
  return RunHtml(source, document, anchors, handlers, true);
}

ParsedPage ParseHtmlBuffer(std::string_view buffer, TSectionList& document, AnchorList& anchors,
                           const BuilderHandlers& handlers) {
  MemorySource source(buffer);
  return RunHtml(source, document, anchors, handlers, false);
}

void ParseTextStrings(const std::vector<std::string>& lines, TSectionList& document, AnchorList& anchors) {
  LinesSource source(lines);
  RunText(source, document, anchors, false);
}

void ParseTextFile(const std::string& path, TSectionList& document, AnchorList& anchors) {
  FileSource source(path);
  RunText(source, document, anchors, true);
}

Builder::Builder(TSectionList& document, AnchorList& anchors, Tokenizer& tokenizer, const BuilderHandlers& handlers)
    : doc_(document), anchors_(anchors), tok_(tokenizer), handlers_(handlers), cell_(&document) {
  TMyFont base;
  base.Name = document.FontName;
  base.Color = PaletteColour(document.FontColor);
  base.CharSet = document.CharSet;
  base.SetRelativeSize(12, document.FontSize);
  fonts_.push_back(base);
  SyncStyles();
  // A section is open from the start, so text before BODY has a place; DoBody discards it if BODY
  // comes before anything entered the document.
  section_ = std::make_unique<TSection>(doc_, 0, TUrlTarget{}, Top(), HorzAlign::Left);
}

void Builder::ParseHtml() {
  tok_.Start();
  Next();
  // An empty terminator set: only the end of input or BODY's end stops the top loop.
  BodyLoop(0, TermSet{});
}

void Builder::KeepTextRun() {
  // The input ended inside a comment while a text run was read: the part
  // read so far is kept with the rest.
  if (Sy() != TextSy || tok_.TokenText().empty() || !cell_) return;
  OpenSection(0);
  section_->AppendText(tok_.TokenText());
}

void Builder::Finish() {
  // With no cell, the open section is dropped rather than appended.
  if (cell_) {
    EndSection();
  } else {
    section_.reset();
  }
  // The tokenizer flags and the document's forced styles return to their defaults even after a
  // failure.
  tok_.InPre = false;
  tok_.InScript = false;
  doc_.ForcedStyles = FontStyle{};
  doc_.SubSupState = 0;
}

void Builder::ParseText() {
  tok_.Start();
  EndSection();
  PushFont(PreFont());
  section_ = std::make_unique<TPreFormated>(doc_, 0, TUrlTarget{}, Top(), HorzAlign::Left);
  tok_.InPre = true;
  std::string text;
  const auto flush = [&] { AppendPreText(text); };
  while (tok_.Ch() != Tokenizer::kEndOfInput) {
    // A CR closes the current line's section and opens a new one; every character, CR included, is
    // then consumed by NextCh.
    if (tok_.Ch() == '\r') {
      flush();
      EndSection();
      section_ = std::make_unique<TPreFormated>(doc_, 0, TUrlTarget{}, Top(), HorzAlign::Left);
    } else {
      text += static_cast<char>(tok_.Ch());
      if (text.size() > kPreFlush) flush();
    }
    tok_.NextCh();
  }
  EndPre(text);
}

void Builder::EndSection() {
  if (!section_) return;
  // Without a cell, the section is discarded, taking its anchors and form controls with it.
  if (cell_)
    cell_->AppendSection(std::move(section_));
  else
    DiscardSection();
  section_.reset();
}

void Builder::DiscardSection() {
  if (!section_) return;
  // Nothing may keep pointing into it: its anchors and controls go too.
  for (auto it = anchors_.begin(); it != anchors_.end();)
    it = it->second == section_.get() ? anchors_.erase(it) : std::next(it);
  // Controls, including those attached to images, are taken out of their forms so no form keeps a
  // pointer into the freed section.
  for (TFormControlObj* control : section_->FormControls.Items)
    if (ThtmlForm* form = control->MyForm) form->RemoveControl(control);
  for (const auto& image : section_->Images.Items)
    if (TFormControlObj* control = image->MyFormControl; control && control->MyForm)
      control->MyForm->RemoveControl(control);
  section_.reset();
}

void Builder::OpenSection(int level) {
  // An open section is kept as it is; level is used only when a new one is needed.
  if (!section_) NewSection(level, justify_);
}

void Builder::NewSection(int level, HorzAlign justify) {
  // Always closes the open section first, so the new one starts with the current styles, link and
  // top font.
  EndSection();
  SyncStyles();
  const TUrlTarget none;
  section_ = std::make_unique<TSection>(doc_, level, linkOpen_ ? link_ : none, Top(), justify);
}

bool Builder::PushFont(const TMyFont& font) {
  // At kFontStackSize (25) fonts, the push is refused and the stack is left unchanged.
  if (fonts_.size() >= kFontStackSize) return false;
  fonts_.push_back(font);
  return true;
}

void Builder::PopFont() {
  // The base font at the bottom is never popped.
  if (fonts_.size() > 1) fonts_.pop_back();
}

void Builder::PopFontsTo(std::size_t depth) {
  while (fonts_.size() > std::max<std::size_t>(depth, 1)) fonts_.pop_back();
}

void Builder::SyncStyles() {
  // Copied into the document before a section is created or takes a font, since the document holds
  // the styles a section reads.
  doc_.ForcedStyles = styles_;
  doc_.SubSupState = subSup_;
}

void Builder::ApplyFont() {
  if (!section_) return;
  SyncStyles();
  section_->SetCurrentFont(Top());
}

TMyFont Builder::PreFont() const {
  TMyFont font = Top();
  font.Name = doc_.PreFontName;
  // Fixed-pitch, with no face set, at relative size 10 on the document's font size.
  font.Fixed = true;
  font.FaceSet = false;
  font.SetRelativeSize(10, doc_.FontSize);
  return font;
}

}  // namespace velk::htmlview
