// The body loop and the tags only it reads: TITLE, BODY, BASE, CENTER and
// DIV, BGSOUND, META; and the block tags a list reads the same way: nested
// lists, BLOCKQUOTE, HR.
#include "builder_state.h"
#include "velk/htmlview/block_sections.h"

namespace velk::htmlview {

namespace {

// Returns an empty string when the attribute is absent, so the META handler receives "" for each
// missing attribute.
std::string AttributeText(const TAttributeList& attributes, Symbol code) {
  const TAttribute* a = attributes.FindAttribute(code);
  return a ? a->Text : std::string();
}

}  // namespace

// Stops at the end of input or BODY's end; any symbol in term returns with that token still
// current. Unknown symbols try block tags, then forms, then inline tags, then the terminators, and
// are otherwise skipped.
void Builder::BodyLoop(int level, const TermSet& term) {
  while (Sy() != EofSy && Sy() != BodyEndSy) {
    switch (Sy()) {
      case TitleSy:
        Next();
        // The title is built from consecutive text tokens; the first non-text token ends it and is
        // not consumed.
        while (Sy() == TextSy) {
          Page.Title += tok_.TokenText();
          Next();
        }
        break;
      case BodySy:
        // DoBody reads only the attributes; Next() consumes the BODY tag.
        DoBody();
        Next();
        break;
      case BaseSy:
        if (const TAttribute* a = Attributes().FindAttribute(HrefSy)) Page.Base = a->Text;
        if (const TAttribute* a = Attributes().FindAttribute(TargetSy)) Page.BaseTarget = a->Text;
        Next();
        break;
      case CenterSy:
      case DivSy:
        DoCenterOrDiv(level, term);
        break;
      case BgSoundSy:
        // Only sent when a handler is set and SRC is present; with no LOOP the count is 1.
        if (handlers_.OnSoundRequest)
          if (const TAttribute* src = Attributes().FindAttribute(SrcSy)) {
            const TAttribute* loop = Attributes().FindAttribute(LoopSy);
            handlers_.OnSoundRequest(src->Text, loop ? loop->Value : 1);
          }
        Next();
        break;
      case MetaSy:
        if (handlers_.OnMeta)
          handlers_.OnMeta(AttributeText(Attributes(), HttpEqvSy), AttributeText(Attributes(), NameSy),
                           AttributeText(Attributes(), ContentSy));
        Next();
        break;
      case TableSy:
        // DoTable and DoPre take their own next token, so there is no Next() here.
        DoTable(level);
        break;
      case PreSy:
        DoPre(level);
        break;
      default:
        if (BlockTag(level, term)) break;
        // FormAction does not take the next token, so it is taken here.
        if (FormAction(level)) {
          Next();
          break;
        }
        if (Inline(level)) break;
        if (term[Sy()]) return;
        Next();
        break;
    }
  }
}

bool Builder::BlockTag(int level, const TermSet& term) {
  switch (Sy()) {
    case OLSy:
    case ULSy:
    case DirSy:
    case MenuSy:
    case DLSy:
      // DoList leaves the list's end tag current, and Next() takes it; when the nesting is too
      // deep, Next() skips the opening tag.
      DoList(level + 1, Sy(), term);
      Next();
      return true;
    case BlockQuoteSy:
      EndSection();
      // BLOCKQUOTE is read as a list that is neither OL nor UL, so it has no numbering and no
      // PLAIN, and is indented one level.
      DoList(level + 1, BlockQuoteSy, term);
      Next();
      return true;
    case HRSy:
      EndSection();
      // The rule is only added when there is a cell to hold it.
      if (cell_) cell_->AppendSection(std::make_unique<THorzLine>(Attributes()));
      Next();
      return true;
    default:
      return false;
  }
}

void Builder::DoBody() {
  // BODY counts only while the cell has no sections yet; any later BODY tag changes nothing.
  if (!cell_ || !cell_->Sections.empty()) return;
  // What came before BODY is dropped, with anything pointing into it.
  DiscardSection();
  const TAttributeList& attributes = Attributes();
  for (const TAttribute& a : attributes) {
    const auto colour = ColorFromText(a.Text);
    switch (a.Code) {
      case TextAttrSy:
        if (colour) {
          // TEXT sets both the base font's colour and the document's font colour, each marked
          // kPaletteRelative.
          fonts_.front().Color = *colour | kPaletteRelative;
          doc_.FontColor = *colour | kPaletteRelative;
        }
        break;
      case LinkSy:
        if (colour) doc_.HotSpotColor = *colour | kPaletteRelative;
        break;
      case BgColorSy:
        if (colour) doc_.SetBackground(*colour | kPaletteRelative);
        break;
      case BackgroundSy:
        doc_.BackgroundImageName = a.Text;
        // The background name changes and BackgroundTried is reset, so the new image is tried.
        doc_.BackgroundTried = false;
        break;
      default:
        break;
    }
  }
  SyncStyles();
  // The replacement section uses the base font at level 0 with no link.
  section_ = std::make_unique<TSection>(doc_, 0, TUrlTarget{}, fonts_.front(), justify_);
}

void Builder::DoCenterOrDiv(int level, const TermSet& term) {
  if (blockDepth_ >= kMaxBlockDepth) {  // too deep: the content is read at this level
    Next();
    return;
  }
  ++blockDepth_;
  EndSection();
  const HorzAlign saved = justify_;
  // CENTER always centres; DIV takes its ALIGN, or keeps the current alignment when ALIGN is
  // absent or unknown.
  if (Sy() == CenterSy)
    justify_ = HorzAlign::Center;
  else
    justify_ = AlignValue(Attributes()).value_or(justify_);
  NewSection(level, justify_);
  Next();
  // Either end tag closes either block, since both are added as terminators.
  TermSet inner = term;
  inner.set(CenterEndSy);
  inner.set(DivEndSy);
  BodyLoop(level, inner);
  EndSection();
  // The alignment from before the block comes back, and the text after it starts a new section at
  // that alignment.
  justify_ = saved;
  NewSection(level, justify_);
  // The end tag is consumed only if it stopped the loop; end of input, BODY's end or an outer
  // terminator is left for the caller.
  if (Sy() == CenterEndSy || Sy() == DivEndSy) Next();
  --blockDepth_;
}

}  // namespace velk::htmlview
