// Inline rules: paragraphs, styles, BR, headings, fixed-pitch and address
// fonts, FONT and BASEFONT, BIG and SMALL, links and anchors, text, images,
// image maps and scripts.
#include <algorithm>

#include "builder_state.h"
#include "velk/htmlview/block_sections.h"
#include "velk/htmlview/helpers.h"
#include "velk/htmlview/vocabulary.h"
#include "velk/scope_guard.h"

namespace velk::htmlview {

namespace {

// Indexed by heading level 0 to 6: H1 gives 24 and H6 gives 8, while level 0 keeps 12.
constexpr int kHeadingSizes[] = {12, 24, 18, 15, 12, 10, 8};

}  // namespace

bool Builder::Inline(int level) {
  switch (Sy()) {
    case PSy:
    case PEndSy:
      // DoParagraph reads past the paragraph tags itself, so no Next() follows it.
      DoParagraph(level);
      return true;
    case MapSy:
      DoMap();
      Next();
      return true;
    case ScriptSy:
      DoScript();
      Next();
      return true;
    default:
      break;
  }
  if (!InlineAction(level)) return false;
  Next();
  return true;
}

// Start tags set a flag and end tags clear it, with no nesting count: in `<B><B>x</B>y` the y is
// no longer bold.
bool Builder::SetStyle(Symbol sy) {
  switch (sy) {
    case BSy: case StrongSy: styles_.Bold = true; break;
    case BEndSy: case StrongEndSy: styles_.Bold = false; break;
    case ISy: case EmSy: case CiteSy: case VarSy: styles_.Italic = true; break;
    case IEndSy: case EmEndSy: case CiteEndSy: case VarEndSy: styles_.Italic = false; break;
    case USy: styles_.Underline = true; break;
    case UEndSy: styles_.Underline = false; break;
    case SSy: case StrikeSy: styles_.StrikeOut = true; break;
    case SEndSy: case StrikeEndSy: styles_.StrikeOut = false; break;
    default: return false;
  }
  ApplyFont();
  return true;
}

bool Builder::InlineAction(int level) {
  const Symbol sy = Sy();
  if (SetStyle(sy)) return true;
  switch (sy) {
    case SubSy:
    case SupSy:
      OpenSection(level);
      // 1 for SUB and 2 for SUP; either end tag sets 0, whichever one was open.
      subSup_ = sy == SubSy ? 1 : 2;
      ApplyFont();
      return true;
    case SubEndSy:
    case SupEndSy:
      subSup_ = 0;
      ApplyFont();
      return true;
    case BRSy: {
      // The new section keeps the current section's alignment, or justify_ when none is open, and
      // then takes the BR's CLEAR attribute.
      const HorzAlign justify = section_ ? section_->Alignment : justify_;
      EndSection();
      NewSection(level, justify);
      section_->SetClear(Attributes());
      return true;
    }
    case HeadingSy: {
      // With the font stack full, the heading is ignored entirely.
      if (fonts_.size() >= kFontStackSize) return true;
      EndSection();
      // The level is clamped to 0..6 before indexing kHeadingSizes; every level above 0 is bold.
      const int n = std::clamp(tok_.HeadingLevel(), 0, 6);
      TMyFont font = Top();
      font.SetRelativeSize(kHeadingSizes[n], doc_.FontSize);
      if (n > 0) font.Style.Bold = true;
      PushFont(font);
      // A spacing section with the level goes before the heading, and another one after it at the
      // heading's end.
      if (cell_) cell_->AppendSection(std::make_unique<THeadingSpace>(n));
      NewSection(level, AlignValue(Attributes()).value_or(justify_));
      return true;
    }
    case HeadingEndSy:
      if (fonts_.size() > 1) {
        EndSection();
        if (cell_) cell_->AppendSection(std::make_unique<THeadingSpace>(std::clamp(tok_.HeadingLevel(), 0, 6)));
        PopFont();
      }
      return true;
    case TTSy:
    case CodeSy:
    case KbdSy:
    case SampSy:
      PushFont(PreFont());
      ApplyFont();
      return true;
    case TTEndSy:
    case CodeEndSy:
    case KbdEndSy:
    case SampEndSy:
    case FontEndSy:
    case BigEndSy:
    case SmallEndSy:
      PopFont();
      ApplyFont();
      return true;
    case AddressSy: {
      EndSection();
      TMyFont font = Top();
      font.Style.Italic = true;
      // When the stack is full, the top font is replaced instead of pushed.
      if (!PushFont(font)) fonts_.back() = font;
      NewSection(level, justify_);
      return true;
    }
    case AddressEndSy:
      EndSection();
      PopFont();
      return true;
    case FontSy:
    case BaseFontSy:
      DoFont(sy == BaseFontSy);
      return true;
    case BigSy:
    case SmallSy:
      DoBigSmall(sy == BigSy);
      return true;
    case ASy:
      DoAnchor(level);
      return true;
    case AEndSy:
      CloseLink();
      return true;
    case TextSy:
      OpenSection(level);
      section_->AppendText(tok_.TokenText());
      return true;
    case ImageSy:
      OpenSection(level);
      section_->AddImage(Attributes(), cell_);
      return true;
    // A stray TEXTAREA end tag is taken and ignored.
    case TextAreaEndTagSy:
      return true;
    default:
      return false;
  }
}

void Builder::DoParagraph(int level) {
  EndSection();
  // At most one paragraph space is added while the tokenizer's ParagraphSpace flag is set, so P
  // after P adds no second space.
  if (!tok_.ParagraphSpace && cell_) cell_->AppendSection(std::make_unique<TParagraphSpace>());
  tok_.SkipWhiteSpace();
  HorzAlign justify = Sy() == PSy ? AlignValue(Attributes()).value_or(justify_) : justify_;
  tok_.ParagraphSpace = true;
  Next();
  // A run of P and P-end tags collapses into one paragraph, and the last one decides the
  // alignment: `<P ALIGN=center></P><P>` ends with plain P, so justify_ is used.
  while (Sy() == PSy || Sy() == PEndSy) {
    justify = Sy() == PSy ? AlignValue(Attributes()).value_or(justify_) : justify_;
    tok_.SkipWhiteSpace();
    Next();
  }
  NewSection(level, justify);
}

void Builder::DoFont(bool baseFont) {
  const auto& sizes = tok_.InPre ? kPreFontSizes : kFontSizes;
  TMyFont font = Top();
  bool changed = false;
  for (const TAttribute& a : Attributes()) {
    switch (a.Code) {
      case SizeSy: {
        const std::string_view text = TrimmedView(a.Text);
        // A signed SIZE with more than one character is relative to baseStep_, otherwise absolute.
        // With baseStep_ 3 and a Value of 2 the step is 5; "-5" gives -2, which clamps to 1.
        int step = text.size() > 1 && (text[0] == '+' || text[0] == '-') ? baseStep_ + a.Value : a.Value;
        step = std::clamp(step, 1, 7);
        // BASEFONT sets the base step for later relative sizes even when its font is not pushed.
        if (baseFont) baseStep_ = step;
        font.SetRelativeSize(sizes[static_cast<std::size_t>(step - 1)], doc_.FontSize);
        changed = true;
        break;
      }
      case ColorSy:
        if (baseFont) break;
        if (ReadDocumentColor(a.Text, font.Color, font.ColorSet)) changed = true;
        break;
      case FaceSy: {
        if (baseFont) break;
        // Only the first 50 characters count, and only the first face in them: "Arial, Helvetica"
        // gives "Arial"; an empty first face is ignored.
        std::string_view first = std::string_view(a.Text).substr(0, 50);
        const std::string_view face = TrimmedView(first.substr(0, first.find(',')));
        if (!face.empty()) {
          font.Name = face;
          font.FaceSet = true;
          font.Fixed = false;
          changed = true;
        }
        break;
      }
      default:
        break;
    }
  }
  // BASEFONT's font counts only before anything entered the document.
  if (baseFont && !(cell_ == &doc_ && doc_.Sections.empty())) return;
  // FONT is pushed even when nothing changed, so its end tag pops it; the open section only takes
  // the font when something changed.
  if (!PushFont(font)) return;
  if (changed) ApplyFont();
}

void Builder::DoBigSmall(bool big) {
  TMyFont font = Top();
  // BIG and SMALL move one step along kFontSizes, between steps 0 and 6; a size not in that table
  // is left as it is.
  const auto it = std::find(kFontSizes.begin(), kFontSizes.end(), font.RelativeSize);
  if (it != kFontSizes.end()) {
    std::size_t step = static_cast<std::size_t>(it - kFontSizes.begin());
    if (big && step < 6) ++step;
    if (!big && step > 0) --step;
    font.SetRelativeSize(kFontSizes[step], doc_.FontSize);
  }
  // An unchanged copy is pushed too: the end tag always pops.
  PushFont(font);
  ApplyFont();
}

void Builder::DoAnchor(int level) {
  for (const TAttribute& a : Attributes()) {
    if (a.Code == HrefSy && !a.Text.empty()) {
      // An open link is closed first, which also pops its font.
      if (linkOpen_) CloseLink();
      link_.Clear();
      const TAttribute* target = Attributes().FindAttribute(TargetSy);
      // Assigned in place: link_ keeps its storage from link to link.
      link_.Url.assign(a.Text);
      if (target) link_.Target.assign(target->Text);
      linkOpen_ = true;
      TMyFont font = Top();
      font.Style.Underline = true;
      font.Color = PaletteColour(doc_.HotSpotColor);
      if (!PushFont(font)) fonts_.back() = font;
      if (section_) {
        SyncStyles();
        section_->SetCurrentFontAndLink(HrefSy, Top(), link_);
      }
    } else if (a.Code == NameSy && !a.Text.empty()) {
      // A NAME anchor needs a section to point at, so one is opened if none is; the name is stored
      // upper-cased.
      OpenSection(level);
      anchors_.emplace(UpperAscii(a.Text), section_.get());
    }
  }
}

void Builder::CloseLink() {
  // An A end without an open link is ignored, so it pops no font.
  if (!linkOpen_) return;
  link_.Clear();
  linkOpen_ = false;
  PopFont();
  if (section_) {
    SyncStyles();
    section_->SetCurrentFontAndLink(AEndSy, Top(), link_);
  }
}

void Builder::DoMap() {
  auto map = std::make_unique<TMapItem>();
  // The map name is stored upper-cased.
  if (const TAttribute* name = Attributes().FindAttribute(NameSy)) map->MapName = UpperAscii(name->Text);
  Next();
  while (Sy() != MapEndSy && Sy() != EofSy) {
    if (Sy() == AreaSy) map->AddArea(Attributes());
    Next();
  }
  // The map is kept only when its end tag is reached; at the end of input it is dropped.
  if (Sy() == MapEndSy) doc_.MapList.push_back(std::move(map));
}

void Builder::DoScript() {
  // With no script handler, script tokens are skipped up to the SCRIPT end.
  if (!doc_.OnScript) {
    do tok_.NextScriptToken();
    while (Sy() != ScriptEndSy && Sy() != EofSy);
    return;
  }
  // Comments stay in the script's text.
  tok_.InScript = true;
  // InScript is cleared on leaving, even when the tokenizer or the handler throws.
  const auto clear = OnScopeExit([&] { tok_.InScript = false; });
  const TAttribute* language = Attributes().FindAttribute(LanguageSy);
  const std::string lang = language ? language->Text : std::string();
  std::string buffer;
  buffer.reserve(kScriptBuffer);
  for (tok_.NextScriptToken(); Sy() != ScriptEndSy && Sy() != EofSy; tok_.NextScriptToken()) {
    // Each line end becomes "\r\n" in the script text.
    const std::string_view piece = Sy() == EolSy ? std::string_view("\r\n") : std::string_view(tok_.TokenText());
    // The buffer grows by at least kScriptGrowth (10000) at a time, or by more for a longer piece.
    if (buffer.size() + piece.size() + 1 > buffer.capacity())
      buffer.reserve(buffer.capacity() + std::max(kScriptGrowth, piece.size() + 1));
    buffer += piece;
  }
  // The handler gets the LANGUAGE text ("" when absent) and the whole script text.
  doc_.OnScript(lang, buffer);
}

}  // namespace velk::htmlview
