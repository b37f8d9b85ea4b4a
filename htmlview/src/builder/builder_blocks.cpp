// Lists, PRE and forms.
#include <algorithm>

#include "builder_state.h"
#include "velk/htmlview/block_sections.h"
#include "velk/htmlview/errors.h"
#include "velk/htmlview/lists.h"

namespace velk::htmlview {

namespace {

// True for the end tag of any list kind, BLOCKQUOTE's end included, so a `</UL>` also closes an
// open OL; DoList stops at any of these.
bool IsListEnd(Symbol sy) {
  return sy == OLEndSy || sy == ULEndSy || sy == DirEndSy || sy == MenuEndSy || sy == DLEndSy ||
         sy == BlockQuoteEndSy;
}

}  // namespace

// Lists: a list end closes the innermost open list, whatever its kind.
void Builder::DoList(int level, Symbol kind, const TermSet& outer) {
  // Nothing is read here, so BlockTag's Next() then skips just the opening tag, and the list's
  // content is read by the enclosing loop. blockDepth_ counts CENTER/DIV nesting and list nesting
  // together.
  if (blockDepth_ >= kMaxBlockDepth) return;  // too deep: the caller skips the tag
  ++blockDepth_;
  char numberType = '1';
  int number = 1;
  bool plain = false;
  if (kind == OLSy) {
    // START is taken only when non-negative: START=5 numbers the items 5, 6, 7 and so on;
    // otherwise numbering starts at 1.
    if (const TAttribute* start = Attributes().FindAttribute(StartSy); start && start->Value >= 0)
      number = start->Value;
    // Only TYPE's first character is kept, so "A" gives 'A' and "i" gives 'i'; with no TYPE or an
    // empty one it stays '1'.
    if (const TAttribute* type = Attributes().FindAttribute(TypeSy); type && !type->Text.empty())
      numberType = type->Text[0];
  } else if (kind == ULSy) {
    // Only the presence of PLAIN counts, not its value.
    plain = Attributes().FindAttribute(PlainSy) != nullptr;
  }
  // The section before the list is closed, and Next() then consumes the list's own tag.
  EndSection();
  Next();
  while (!IsListEnd(Sy()) && Sy() != EofSy) {
    switch (Sy()) {
      case LISy: {
        EndSection();
        // Each item carries the link open when its LI is read, or an empty target when none is
        // open.
        const TUrlTarget link = linkOpen_ ? link_ : TUrlTarget{};
        SyncStyles();
        std::unique_ptr<TUListItem> item;
        if (kind == OLSy)
          item = std::make_unique<TOListItem>(doc_, level, link, Top(), numberType, number++);
        else
          item = std::make_unique<TUListItem>(doc_, level, link, Top());
        item->Plain = plain;
        section_ = std::move(item);
        tok_.SkipWhiteSpace();
        Next();
        // A P right after LI is consumed here, so it adds no paragraph space before the item's
        // text.
        if (Sy() == PSy) Next();
        break;
      }
      case DDSy:
      case DTSy: {
        EndSection();
        SyncStyles();
        // DD sits at the list's level and DT one level out, never below 0: at level 1 a DT goes to
        // 0, and at level 0 it stays at 0.
        section_ = std::make_unique<TDListItem>(doc_, Sy() == DDSy ? level : std::max(0, level - 1),
                                                linkOpen_ ? link_ : TUrlTarget{}, Top());
        Next();
        break;
      }
      case CenterSy:
      case DivSy: {
        // The rest of the list, up to its end, is read as body content.
        TermSet set = outer;
        // The list ends and EofSy are added, so BodyLoop returns with the end tag still current
        // and this while loop sees it and stops.
        for (Symbol s : {OLEndSy, ULEndSy, DirEndSy, MenuEndSy, DLEndSy, BlockQuoteEndSy, EofSy}) set.set(s);
        BodyLoop(level, set);
        break;
      }
      case TableSy:
        if (section_) section_->EnsureText();
        DoTable(level);
        break;
      default:
        // Nested lists, BLOCKQUOTE and HR come first, then inline tags; each of these takes its
        // own next token.
        if (BlockTag(level, outer) || Inline(level)) break;
        // A terminator of an enclosing loop ends the list without being consumed, so that loop
        // handles it; the depth count is restored first.
        if (outer[Sy()]) {
          EndSection();
          --blockDepth_;
          return;
        }
        // Any other symbol is dropped.
        Next();
        break;
    }
  }
  // At a list end, the end tag is left current; BlockTag's Next() consumes it.
  EndSection();
  --blockDepth_;
}

// PRE reads characters: CR ends a line, long text is flushed in pieces,
// "&" and "<" read an entity or a tag token.
void Builder::DoPre(int level) {
  EndSection();
  // The fixed-pitch font is pushed here and popped by EndPre.
  PushFont(PreFont());
  SyncStyles();
  const TUrlTarget noLink;
  section_ = std::make_unique<TPreFormated>(doc_, level, linkOpen_ ? link_ : noLink, Top(), HorzAlign::Left);
  // The tokenizer stays in PRE mode until EndPre, or until Finish if the parse fails first.
  tok_.InPre = true;
  std::string text;
  const auto flush = [&] { AppendPreText(text); };
  // Each line of PRE becomes its own TPreFormated section, opened with the link and styles in
  // force at that moment.
  const auto lineEnd = [&] {
    flush();
    EndSection();
    SyncStyles();
    section_ = std::make_unique<TPreFormated>(doc_, level, linkOpen_ ? link_ : noLink, Top(), HorzAlign::Left);
  };
  bool done = false;
  // Characters are read one by one through Ch/NextCh, not as tokens; only '&' and '<' call Next().
  while (!done && tok_.Ch() != Tokenizer::kEndOfInput) {
    const int c = tok_.Ch();
    if (c == '\r') {
      lineEnd();
      tok_.NextCh();
    } else if (c == '&') {
      // Next() reads the whole entity as a token, and its text joins the gathered line.
      Next();
      text += tok_.TokenText();
    } else if (c == '<') {
      Next();
      switch (Sy()) {
        case PSy:
        case BRSy:
          lineEnd();
          // After P or BR, a CR straight after the tag is consumed too, so the tag and the line
          // break give one line end, not two.
          if (tok_.Ch() == '\r') tok_.NextCh();
          break;
        case PreEndSy:
        case TDEndSy:
        case THEndSy:
        case EofSy:
          done = true;
          break;
        case ImageSy: case ASy: case AEndSy: case FontSy: case BaseFontSy: case FontEndSy:
          // The gathered text is flushed before each tag's action, so it keeps the font and link
          // that were in force before that tag.
          flush();
          InlineAction(level);
          break;
        case InputSy: case SelectSy: case FormSy: case FormEndSy: case TextAreaSy:
          flush();
          FormAction(level);
          break;
        case MapSy:
          flush();
          DoMap();
          break;
        case ScriptSy:
          flush();
          DoScript();
          break;
        default:
          // SUB and SUP are ignored inside PRE. Any other symbol goes to SetStyle, which returns
          // false for non-style tags, so those change nothing.
          if (Sy() != SubSy && Sy() != SupSy && Sy() != SubEndSy && Sy() != SupEndSy) {
            flush();
            SetStyle(Sy());
          }
          break;  // any other tag, or a "<" that begins none, is dropped
      }
    } else {
      text += static_cast<char>(c);
      // Once the text exceeds kPreFlush (200), for example at 201 characters, it is appended and
      // emptied, so a long line reaches the section in pieces.
      if (text.size() > kPreFlush) flush();
      tok_.NextCh();
    }
  }
  EndPre(text);
  // The end of PRE, or whatever stopped it, is left behind, and the next token is taken.
  Next();
}

void Builder::AppendPreText(std::string& text) {
  // Nothing is appended when the text is empty or no section is open; the text is emptied in both
  // cases.
  if (!text.empty() && section_) section_->AppendText(text);
  text.clear();
}

void Builder::EndPre(std::string& text) {
  // The remaining text must be appended before EndSection closes the section that receives it.
  AppendPreText(text);
  EndSection();
  tok_.InPre = false;
  PopFont();
}

// FORM, end of FORM, INPUT, SELECT (with its options) and TEXTAREA (with
// its text); the caller takes the next token.
bool Builder::FormAction(int level) {
  switch (Sy()) {
    case FormSy:
      // Each FORM makes a new form owned by the document; form_ keeps the pointer AddForm returns
      // for the controls that follow.
      form_ = doc_.AddForm(std::make_unique<ThtmlForm>(&doc_, Attributes()));
      return true;
    case FormEndSy:
      // Controls after a FORM end get a form with no attributes from OpenForm.
      form_ = nullptr;
      return true;
    case InputSy:
      OpenSection(level);
      // INPUT needs an open section: OpenSection makes one only when none is open.
      section_->AddFormControl(InputSy, cell_, Attributes(), OpenForm());
      return true;
    case SelectSy:
      DoSelect(level);
      return true;
    case TextAreaSy:
      DoTextArea(level);
      return true;
    default:
      return false;
  }
}

ThtmlForm* Builder::OpenForm() {
  // The form is made on first use and then reused until a FORM or FORM end replaces form_.
  if (!form_) form_ = doc_.AddForm(std::make_unique<ThtmlForm>(&doc_, TAttributeList{}));
  return form_;
}

void Builder::DoSelect(int level) {
  OpenSection(level);
  // When the returned control is not a select object, control is null, and the options are still
  // read but dropped.
  auto* control =
      dynamic_cast<TSelectFormControlObj*>(section_->AddFormControl(SelectSy, cell_, Attributes(), OpenForm()));
  // An option is pending from its OPTION tag until the next OPTION, its
  // end tag, or the end of the SELECT.
  bool pending = false;
  std::string text, value;
  bool selected = false;
  const auto complete = [&] {
    if (pending && control) control->AddOption(text, value, selected);
    pending = false;
  };
  // The SELECT end is left current; FormAction's caller takes the next token.
  for (Next(); Sy() != SelectEndSy && Sy() != EofSy; Next()) {
    if (Sy() == OptionSy || Sy() == OptionEndSy) {
      complete();
      if (Sy() == OptionSy) {
        pending = true;
        text.clear();
        // SELECTED counts by its presence; VALUE is cut to kMaxOptionText characters, and an
        // option without VALUE gets an empty value.
        selected = Attributes().FindAttribute(SelectedSy) != nullptr;
        const TAttribute* v = Attributes().FindAttribute(ValueSy);
        value = v ? v->Text.substr(0, kMaxOptionText) : std::string();
      }
    } else if (Sy() == TextSy && pending) {
      // Enough for the 80 characters kept, however long the text runs.
      if (text.size() < 4 * kMaxOptionText) text += tok_.TokenText();
    }
  }
  // This adds the last option when the SELECT ends without its OPTION end tag.
  complete();
  // Called only after every option is added.
  if (control) control->ResetToValue();
}

void Builder::DoTextArea(int level) {
  OpenSection(level);
  auto* control =
      dynamic_cast<TTextAreaFormControlObj*>(section_->AddFormControl(TextAreaSy, cell_, Attributes(), OpenForm()));
  std::string line;
  const auto addLine = [&] {
    if (control) control->AddLine(line);
    line.clear();
  };
  // Text-area tokens are read in their own mode; each EolSy closes one line and every other
  // token's text joins the current line.
  for (tok_.NextTextAreaToken(); Sy() != TextAreaEndSy && Sy() != EofSy; tok_.NextTextAreaToken()) {
    if (Sy() == EolSy)
      addLine();
    else
      line += tok_.TokenText();
  }
  // To the end of the closing tag; the end of input stops the search.
  while (tok_.Ch() != '>' && tok_.Ch() != Tokenizer::kEndOfInput) tok_.NextCh();
  // The '>' itself is consumed, so the next token starts after the closing tag.
  if (tok_.Ch() == '>') tok_.NextCh();
  // A last line without a line end is added only when it is not empty.
  if (!line.empty()) addLine();
  if (control) control->ResetToValue();
}

}  // namespace velk::htmlview
