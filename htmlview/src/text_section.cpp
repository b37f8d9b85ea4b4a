// The text section's content: building it, and answering for it (hit
// tests, search, copy, fonts). Layout is in line_layout.cpp, painting in
// text_paint.cpp.
#include "velk/htmlview/text_section.h"

#include <algorithm>
#include <string>

#include "velk/htmlview/section_list.h"
#include "velk/text_case.h"

namespace velk::htmlview {

namespace {

// Image and form-control placeholders each take one byte in the text. CopyToClipboard skips these
// bytes, so only real characters reach the clipboard.
bool IsObject(char c) { return c == kImageChar || c == kControlChar; }

}  // namespace

// Starts with one run at position 0 that carries the link. When the document forces any style,
// that run uses the font with the forced styles merged in, while baseFont_ keeps the unforced
// font. SubSupState is reset so a new section begins outside sub- and superscript.
TSection::TSection(TSectionList& document, int level, const TUrlTarget& link, const TMyFont& font, HorzAlign alignment)
    : Alignment(alignment), ListLevel(static_cast<std::int16_t>(level)),
      LevelIndent(static_cast<std::int16_t>(level * kLevelIndent)),
      baseFont_(document.Runs().Font(font)) {
  ParentSectionList = &document;
  TMyFont styled = font;
  styled.Style |= document.ForcedStyles;
  const bool forced = document.ForcedStyles.Bold || document.ForcedStyles.Italic ||
                      document.ForcedStyles.Underline || document.ForcedStyles.StrikeOut;
  Fonts.emplace_back(0, forced ? document.Runs().Font(styled) : baseFont_, document.Runs().Link(link));
  document.SubSupState = 0;
}

TSection::~TSection() = default;

FontCache& TSection::Cache() const { return ParentSectionList->Fonts(); }

RunPool& TSection::Pool() const { return ParentSectionList->Runs(); }

// True when every character so far is an image placeholder whose image floats, and also true on
// empty text. AppendText uses it so that a leading blank after floating images is dropped, as at
// the start of the section.
bool TSection::OnlyFloatsSoFar() const {
  for (int i = 0; i < Length; ++i) {
    if (Buff[static_cast<std::size_t>(i)] != kImageChar) return false;
    const TImageObj* image = Images.FindImage(i);
    if (!image || !image->IsFloating()) return false;
  }
  return true;
}

void TSection::AppendRaw(std::string_view text) {
  // The text grows geometrically: it arrives in short tokens.
  Buff.append(text);
  Length = static_cast<int>(Buff.size());
  Forget();
}

void TSection::AppendText(std::string_view text) {
  // The limit is checked before appending, so the last piece accepted may take the section past
  // kMaxText; later pieces are dropped.
  if (text.empty() || Length > kMaxText) return;
  // A leading blank is dropped at the section's start, after a blank, or after only floating
  // images, so blanks never double. Example: with Buff "ab ", appending " cd" adds "cd".
  if (text.front() == ' ' && (Length == 0 || Buff.back() == ' ' || OnlyFloatsSoFar())) text.remove_prefix(1);
  AppendRaw(text);
}

void TSection::SetCurrentFont(const TMyFont& font) { StartRun(font, true); }

// When no text has come since the last run began (its Pos equals Length), that run is reused, so
// back-to-back font changes leave no empty runs; a reused run keeps its link. Otherwise a run is
// appended at Length, and keepLink decides whether it inherits the previous run's link.
TFontObj& TSection::StartRun(const TMyFont& font, bool keepLink) {
  Forget();
  TMyFont styled = font;
  styled.Style |= ParentSectionList->ForcedStyles;
  const int sscript = ParentSectionList->SubSupState;
  // Inside sub- or superscript the relative size drops to three quarters in integer arithmetic,
  // e.g. 4 becomes 3.
  if (sscript != 0) styled.SetRelativeSize(styled.RelativeSize * 3 / 4, ParentSectionList->FontSize);
  const KeptFont* kept = Pool().Font(styled);
  TFontObj* run = &Fonts.back();
  if (run->Pos == Length) {
    run->SetFont(kept);
  } else {
    const TUrlTarget* link = keepLink ? run->Link() : nullptr;
    run = &Fonts.emplace_back(Length, kept, link);
  }
  run->SScript = static_cast<unsigned>(sscript);
  return *run;
}

void TSection::SetCurrentFontAndLink(Symbol tag, const TMyFont& font, const TUrlTarget& link) {
  TFontObj& run = StartRun(font, false);
  // Only an HREF anchor gives the run a link; any other tag clears it, which also covers a reused
  // run that still held the old link.
  run.SetLink(tag == HrefSy ? Pool().Link(link) : nullptr);
}

TImageObj* TSection::AddImage(const TAttributeList& attributes, TCell* cell) {
  // The image records Length before its placeholder is appended, so images are added in position
  // order, which NextObjectPos relies on.
  TImageObj* image = Images.Add(std::make_unique<TImageObj>(Length, attributes));
  image->Cell = cell;
  AppendRaw(std::string_view(&kImageChar, 1));
  return image;
}

TFormControlObj* TSection::AddFormControl(Symbol tag, TCell* cell, const TAttributeList& attributes,
                                         ThtmlForm* form) {
  TSectionList& document = *ParentSectionList;
  std::unique_ptr<TFormControlObj> made = MakeFormControl(&document, Length, tag, attributes);
  if (!made) return nullptr;
  const int kind = made->Kind;
  if (!form) {
    // A control outside any FORM still belongs to one, so it can be reset.
    if (document.Forms.empty()) document.AddForm(std::make_unique<ThtmlForm>(&document, TAttributeList{}));
    form = document.Forms.back().get();
  }
  TFormControlObj* control = form->AddControl(std::move(made));
  // Hidden controls belong to the form but take no place in the text.
  if (kind == kHiddenControl) return control;
  if (kind == kImageInputControl) {
    // An image input is shown as an image tied to its control through MyFormControl, and it takes
    // the image's placeholder instead of a control one.
    AddImage(attributes, cell)->MyFormControl = control;
    return control;
  }
  // Every other control is listed in FormControls and gets a placeholder byte at its position.
  FormControls.Add(control);
  AppendRaw(std::string_view(&kControlChar, 1));
  return control;
}

// Without a CLEAR attribute ClearMode is left as it was; any value other than left or right, e.g.
// "all" or an empty one, gives 3.
void TSection::SetClear(const TAttributeList& attributes) {
  const TAttribute* clear = attributes.FindAttribute(ClearSy);
  if (!clear) return;
  const std::string value = LowerAscii(clear->Text);
  ClearMode = value == "left" ? 1 : value == "right" ? 2 : 3;
}

void TSection::CloseText() { Buff.Close(ParentSectionList->Texts); }

void TSection::EnsureText() {
  if (Length == 0) AppendRaw(" ");
}

std::size_t TSection::RunIndexAt(int pos) const {
  // The last run starting at or before pos (the first starts at 0).
  auto it = std::upper_bound(Fonts.begin(), Fonts.end(), pos, [](int p, const TFontObj& f) { return p < f.Pos; });
  // A pos before the first run maps to run 0. Example: with runs at 0, 5 and 9 and pos 7,
  // upper_bound finds the run at 9, and one back is index 1.
  return it == Fonts.begin() ? 0 : static_cast<std::size_t>(it - Fonts.begin() - 1);
}

int TSection::NextRunStart(std::size_t run) const {
  // A run ends where the next one starts, or at Length for the last run.
  return run + 1 < Fonts.size() ? Fonts[run + 1].Pos : Length;
}

// Per list, only the first image or control at or after pos is taken, since each list is in
// position order. The earlier of the two is returned, or Length when none remains.
int TSection::NextObjectPos(int pos) const {
  int next = Length;
  for (const auto& image : Images.Items)
    if (image->Pos >= pos) {
      next = std::min(next, image->Pos);
      break;  // in position order
    }
  for (TFormControlObj* control : FormControls.Items)
    if (control->Pos >= pos) {
      next = std::min(next, control->Pos);
      break;
    }
  return next;
}

const CachedFont& TSection::UseRun(Canvas& canvas, std::size_t run) {
  const CachedFont& font = Fonts[run].Resolve(Cache());
  canvas.SelectFont(font);
  return font;
}

void TSection::RefreshFonts() {
  Forget();
  for (TFontObj& run : Fonts) {
    TMyFont font = run.Font();
    font.Refresh(*ParentSectionList, run.HasLink());
    run.SetFont(Pool().Font(font));
  }
  TMyFont base = *baseFont_;
  base.Refresh(*ParentSectionList, false);
  baseFont_ = Pool().Font(base);
}

// y is relative to the section's top. The loop sums line heights from 0 and returns the line's
// index and top, or -1 when y falls outside all lines.
int TSection::LineAtY(int y, int& lineTop) const {
  int top = 0;
  for (std::size_t i = 0; i < Lines_.size(); ++i) {
    const int bottom = top + Lines_[i].Height();
    if (y >= top && y < bottom) {
      lineTop = top;
      return static_cast<int>(i);
    }
    top = bottom;
  }
  return -1;
}

bool TSection::GetUrlAt(Canvas& canvas, int x, int y, TFormControlObj*& control, TUrlTarget& url) {
  TImageObjList::ImageHit hit;
  // Images are tested in document coordinates, hence y + Top. An image with a map asks the map.
  // Otherwise the link of the run holding the image's placeholder applies, and an ISMAP image gets
  // "?x,y" appended, e.g. "?12,40".
  if (Images.PtInImage(x, y + Top, hit)) {
    if (hit.FormControl) {
      control = hit.FormControl;
      return true;
    }
    if (hit.Map) return hit.Map->GetURL(hit.X, hit.Y, url);
    const TFontObj& run = Fonts[RunIndexAt(hit.Pos)];
    if (!run.HasLink()) return false;
    url = run.Url();
    if (hit.IsMap) url.Url.append("?").append(std::to_string(hit.X)).append(",").append(std::to_string(hit.Y));
    return true;
  }
  int lineTop = 0;
  const int i = LineAtY(y, lineTop);
  if (i < 0) return false;
  const LineRec& line = Lines_[static_cast<std::size_t>(i)];
  // Points left of the drawn text, or past the line's last character, have no link.
  if (x < line.DrawX) return false;
  const int at = CharsInWidth(canvas, x - line.DrawX, line.Ln, line.Start);
  if (at >= line.Ln) return false;
  const TFontObj& run = Fonts[RunIndexAt(line.Start + at)];
  if (!run.HasLink()) return false;
  url = run.Url();
  return true;
}

bool TSection::GetImageAt(int x, int y, TImageObj*& image, int& imageX, int& imageY) {
  return Images.PtInObject(x, y + Top, image, imageX, imageY);
}

// Returns a document-wide index (StartIndex plus position), or -1 when y hits no line. A point
// left of the text gives the line's first index and one past its end gives the index after its
// last character; both set InText false.
int TSection::FindCharAt(Canvas& canvas, int x, int y, CharHit& hit) {
  int lineTop = 0;
  const int i = LineAtY(y, lineTop);
  if (i < 0) return -1;
  const LineRec& line = Lines_[static_cast<std::size_t>(i)];
  hit.LineTop = lineTop + line.SpaceBefore;
  hit.LineHeight = line.LineHt;
  int e = 0;
  if (x < line.DrawX) {
    hit.InText = false;
  } else {
    e = CharsInWidth(canvas, x - line.DrawX, line.Ln, line.Start);
    if (e < line.Ln) {
      // Past the middle of character e, the caret goes after it.
      const int before = TextWidth(canvas, line.Start, e, false);
      const int width = TextWidth(canvas, line.Start, e + 1, false) - before;
      // Example: for a character 10 px wide that starts at before = 30, an offset of 35 gives 2*5
      // >= 10 and moves after it, while 34 stays before it.
      if (2 * (x - line.DrawX - before) >= width) ++e;
      hit.InText = true;
    } else {
      hit.InText = false;
    }
  }
  hit.CaretX = line.DrawX + TextWidth(canvas, line.Start, e, false);
  return StartIndex + line.Start + e;
}

// Lines are walked from Top with their heights summed, skipping lines with no characters. x is the
// left edge of the character at index. An index outside the section gives false.
bool TSection::CharPosToXY(Canvas& canvas, int index, int& x, int& y) {
  if (index < StartIndex || index >= StartIndex + Length) return false;
  const int pos = index - StartIndex;
  int top = Top;
  for (const LineRec& line : Lines_) {
    if (line.Ln > 0 && pos >= line.Start && pos < line.Start + line.Ln) {
      x = line.LineLeftX + TextWidth(canvas, line.Start, pos - line.Start, false);
      y = top;
      return true;
    }
    top += line.Height();
  }
  return false;
}

int TSection::SearchText(int start, std::string_view text, bool matchCase) {
  if (text.empty() || Length == 0) return -1;
  // start is document-wide; a start before this section clamps to the section's first character. A
  // match is also returned as a document-wide index.
  const int from = std::max(0, start - StartIndex);
  // The whole text is compared, and a candidate must leave room for it.
  if (from + static_cast<int>(text.size()) > Length) return -1;
  const std::size_t last = Buff.size() - text.size();
  for (std::size_t at = static_cast<std::size_t>(from); at <= last; ++at) {
    std::size_t k = 0;
    if (matchCase) {
      while (k < text.size() && Buff[at + k] == text[k]) ++k;
    } else {
      // Without matchCase, both sides are lowered byte by byte with LowerCp1252 before comparing.
      while (k < text.size() && LowerCp1252(static_cast<unsigned char>(Buff[at + k])) ==
                                    LowerCp1252(static_cast<unsigned char>(text[k])))
        ++k;
    }
    if (k == text.size()) return StartIndex + static_cast<int>(at);
  }
  return -1;
}

bool TSection::CharAtPos(int index, char& character, TSectionBase*& section) {
  if (index < StartIndex || index >= StartIndex + Length) return false;
  character = Buff[static_cast<std::size_t>(index - StartIndex)];
  section = this;
  return true;
}

void TSection::CopyToClipboard() {
  TSectionList& document = *ParentSectionList;
  // The document-wide selection bounds are turned into section positions. Lines wholly outside the
  // selection are skipped, and objects are left out of the copied text.
  const int selStart = document.SelStart - StartIndex, selEnd = document.SelEnd - StartIndex;
  for (const LineRec& line : Lines_) {
    const int begin = line.Start, end = line.Start + line.Ln;
    if (line.Ln == 0 || end <= selStart || begin >= selEnd) continue;
    // Indents (lists, floats) become three blanks per level's width.
    if (selStart <= begin) {
      // Blanks are written only when the selection covers the line's start. Example: a line whose
      // left edge is two indents in gets six blanks, and a negative edge gets none.
      const std::string blanks(static_cast<std::size_t>(3 * std::max(0, line.LineLeftX / kLevelIndent)), ' ');
      document.Clipboard.Write(blanks.data(), blanks.size());
    }
    for (int i = std::max(begin, selStart); i < std::min(end, selEnd); ++i) {
      const char c = Buff[static_cast<std::size_t>(i)];
      if (!IsObject(c)) document.Clipboard.Write(&c, 1);
    }
    // A line end follows only a line the selection runs through to its end, so a selection ending
    // mid-line gets none after its last line.
    if (selEnd >= end) document.Clipboard.WriteLineEnd();
  }
}

}  // namespace velk::htmlview
