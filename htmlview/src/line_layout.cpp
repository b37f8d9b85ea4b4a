// The text section's layout: lines fitted to the space the indent manager
// leaves, words never split; widths for tables.
#include <algorithm>
#include <cstdint>

#include "velk/htmlview/indent.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/text_section.h"

namespace velk::htmlview {

namespace {

bool IsBreak(char c) { return c == ' ' || c == kImageChar || c == kControlChar; }

// The largest k in [0, length] with fits(k), fits being monotone and
// fits(0) true. Starts from a guess (the width over the average character
// width) and gallops from it, so a line of a long piece costs a few short
// measurements instead of halving the whole piece.
template <class Fits>
int LargestFitting(int length, int guess, Fits fits) {
  if (length <= 0) return 0;
  int lo = 0, hi = length + 1;  // fits(lo); hi is known not to fit (or past the end)
  guess = std::clamp(guess, 1, length);
  if (fits(guess)) {
    lo = guess;
    for (int step = 1; lo < length; step *= 2) {
      const int probe = std::min(length, lo + step);
      if (!fits(probe)) {
        hi = probe;
        break;
      }
      lo = probe;
    }
    if (lo == length) return length;
  } else {
    hi = guess;
    for (int step = 1;; step *= 2) {
      const int probe = hi - step;
      if (probe <= lo) break;
      if (fits(probe)) {
        lo = probe;
        break;
      }
      hi = probe;
    }
  }
  while (hi - lo > 1) {
    const int mid = lo + (hi - lo) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

}  // namespace

// What fitting a line found besides the count: the height of the floats
// placed at its start, and the floats met later, placed when it is finished.
struct TSection::LineFit {
  int FloatHeight = 0;
  std::vector<TImageObj*> SetAside;
};

int TSection::AvailableWidth(const IndentManager& indent, int y) const {
  return indent.RightEdgeAt(y) - indent.LeftEdgeAt(y);
}

int TSection::ClearSpace(const IndentManager& indent, int y) const {
  if (ClearMode == 0) return 0;
  int left = 0, right = 0;
  indent.ClearBottoms(left, right);
  const int bottom = ClearMode == 1 ? left : ClearMode == 2 ? right : std::max(left, right);
  return std::max(0, bottom - y - 1);
}

// A table lays each cell out twice in one layout of the document (for the
// row heights, then in place) at the same width. A section that no float,
// list indent, clear mode, image or control can touch breaks into the same
// lines each time, so the second layout keeps them and only moves.
bool TSection::Untouched(const IndentManager& indent) const {
  return Length > 0 && ListLevel == 0 && ClearMode == 0 && Images.Items.empty() && FormControls.Items.empty() &&
         indent.CurrentLevel == 0 && indent.Empty();
}

bool TSection::LinesStillFit(const IndentManager& indent) const {
  return linesGeneration_ >= 0 && linesGeneration_ == ParentSectionList->LayoutGeneration && Untouched(indent) &&
         linesLeft_ == indent.LeftEdge && linesRight_ == indent.RightEdge && linesWidth_ == indent.Width;
}

namespace {

bool FitsShort(int v) { return v >= INT16_MIN && v <= INT16_MAX; }
}

int TSection::LayoutSection(Canvas& canvas, int y, int& startIndex, int& maxWidth, IndentManager& indent) {
  Top = y;
  StartIndex = startIndex;
  if (LinesStillFit(indent)) {
    FirstLineLeft = indent.LeftEdge;
    maxWidth = indent.Width;
    SectionHeight = 0;
    for (LineRec& line : Lines_) {
      line.DrawX = line.LineLeftX;
      SectionHeight += line.Height();
    }
    startIndex = StartIndex + Length;
    DrawHeight = std::max(SectionHeight, indent.FloatsBottom() - Top);
    return SectionHeight;
  }
  Forget();
  const bool untouched = Untouched(indent);
  SectionHeight = 0;
  Lines_.clear();
  indent.SetListLevel(y, ListLevel);
  if (Length == 0) {
    SectionHeight = DrawHeight = ClearSpace(indent, y);
    maxWidth = 0;
    return SectionHeight;
  }
  FirstLineLeft = indent.LeftEdgeAt(y);
  maxWidth = indent.Width;
  for (auto& image : Images.Items) {
    const bool inLink = Fonts[RunIndexAt(image->Pos)].HasLink();
    image->DrawLogic(ParentSectionList, canvas, indent.RightEdgeAt(y) - indent.LeftEdgeAt(y), inLink);
    maxWidth = std::max(maxWidth, image->ImageWidth + LevelIndent);
  }
  for (TFormControlObj* control : FormControls.Items)
    if (PlacedControl* window = control->GetControl()) maxWidth = std::max(maxWidth, window->Width() + LevelIndent);

  if (const int clear = ClearSpace(indent, y); clear > 0) {
    LineRec gap;
    gap.LineHt = gap.DrawHeight = clear;
    gap.LineLeftX = gap.DrawX = indent.LeftEdgeAt(y);
    Lines_.push_back(gap);
    SectionHeight += clear;
    y += clear;
  }
  for (int pos = 0; pos < Length;) {
    const int remaining = Length - pos;
    LineFit fit;
    int n = std::max(1, FitLine(canvas, indent, pos, AvailableWidth(indent, y), y, remaining, fit));
    if (n < remaining) {
      const auto at = [&](int i) { return Buff[static_cast<std::size_t>(i)]; };
      const int next = pos + n;
      if (at(next - 1) == ' ') {
        while (pos + n < Length && at(pos + n) == ' ') ++n;
      } else if (at(next) != kImageChar && at(next) != kControlChar) {
        int k = next - 1;
        while (k > pos && !IsBreak(at(k))) --k;
        if (k > pos) {
          n = k + 1 - pos;
        } else {
          // One word longer than the line: it stays whole and overflows.
          int end = next;
          while (end < Length && !IsBreak(at(end))) ++end;
          while (end < Length && at(end) == ' ') ++end;
          n = end - pos;
        }
      }
    }
    FinishLine(canvas, indent, pos, n, y, fit);
    pos += n;
  }
  startIndex = StartIndex + Length;
  if (ListLevel > 0) SectionHeight = indent.ListBottom(Top + SectionHeight) - Top;
  DrawHeight = std::max(SectionHeight, indent.FloatsBottom() - Top);
  // Edges past the short range are not kept: such a section is broken
  // again each time.
  if (!untouched || !FitsShort(indent.LeftEdge) || !FitsShort(indent.RightEdge) || !FitsShort(indent.Width))
    return SectionHeight;
  linesGeneration_ = ParentSectionList->LayoutGeneration;
  linesLeft_ = static_cast<std::int16_t>(indent.LeftEdge);
  linesRight_ = static_cast<std::int16_t>(indent.RightEdge);
  linesWidth_ = static_cast<std::int16_t>(indent.Width);
  return SectionHeight;
}

int TSection::PieceEnd(int pos, int limit) const {
  return std::min({NextRunStart(RunIndexAt(pos)), NextObjectPos(pos), limit});
}

int TSection::FitPiece(Canvas& canvas, int pos, int piece, int room, int& width) {
  const std::size_t run = RunIndexAt(pos);
  const CachedFont& font = UseRun(canvas, run);
  const int overhang = Fonts[run].Overhang();
  const std::string_view text = std::string_view(Buff).substr(static_cast<std::size_t>(pos));
  width = 0;
  const auto fits = [&](int k) {
    const int w = canvas.TextExtent(text.substr(0, static_cast<std::size_t>(k))).Width - overhang;
    if (w <= room) width = std::max(width, w);
    return w <= room;
  };
  return LargestFitting(piece, room / std::max(1, font.Metrics().AveCharWidth) + 1, fits);
}

int TSection::FitLine(Canvas& canvas, IndentManager& indent, int start, int width, int y, int limit, LineFit& fit) {
  int count = 0, used = 0;
  bool atStart = true;
  while (count < limit && used <= width) {
    const int pos = start + count;
    const char c = Buff[static_cast<std::size_t>(pos)];
    if (c == kImageChar) {
      if (TImageObj* image = Images.FindImage(pos)) {
        if (!image->IsFloating()) {
          used += image->ImageWidth;
          atStart = false;
        } else if (atStart) {
          indent.PlaceFloatingImage(y, *image);
          fit.FloatHeight = std::max(fit.FloatHeight, image->ImageHeight);
          used += image->ImageWidth + image->HSpace;
        } else {
          fit.SetAside.push_back(image);
        }
      }
      ++count;
      continue;
    }
    if (c == kControlChar) {
      if (TFormControlObj* control = FormControls.FindControl(pos); control && control->GetControl())
        used += control->GetControl()->Width();
      atStart = false;
      ++count;
      continue;
    }
    const int piece = PieceEnd(pos, start + limit) - pos;
    int pieceWidth = 0;
    const int k = FitPiece(canvas, pos, piece, width - used, pieceWidth);
    count += k;
    if (k < piece) return count;  // a piece that does not fit whole ends the line
    used += pieceWidth;
    atStart = false;
  }
  return std::min(count, limit);
}

void TSection::FinishLine(Canvas& canvas, IndentManager& indent, int start, int count, int& y, LineFit& fit) {
  LineRec line;
  line.Start = start;
  line.Ln = count;
  const int end = start + count;
  const std::string_view text = std::string_view(Buff).substr(static_cast<std::size_t>(start),
                                                             static_cast<std::size_t>(count));
  if (text.find_first_not_of(std::string_view("\x02\x04", 2)) != std::string_view::npos) {
    for (std::size_t run = RunIndexAt(start); run < Fonts.size() && Fonts[run].Pos < end; ++run) {
      if (NextRunStart(run) == Fonts[run].Pos) continue;  // an empty run holds no character
      Fonts[run].Resolve(Cache());
      line.LineHt = std::max(line.LineHt, Fonts[run].LineHeight());
      line.Descent = std::max(line.Descent, Fonts[run].Descent());
    }
  }
  for (const auto& image : Images.Items) {
    if (image->Pos < start || image->Pos >= end || image->IsFloating()) continue;
    const int h = image->ImageHeight, d = h - line.LineHt;
    switch (image->ObjAlign) {
      case ImageAlign::Top:
        line.SpaceAfter = std::max(line.SpaceAfter, d);
        break;
      case ImageAlign::Middle:
        line.SpaceAfter = std::max(line.SpaceAfter, d / 2);
        line.SpaceBefore = std::max(line.SpaceBefore, d - d / 2);
        break;
      default:
        line.SpaceBefore = std::max(line.SpaceBefore, h + line.Descent - line.LineHt);
        break;
    }
  }
  for (TFormControlObj* control : FormControls.Items) {
    if (control->Pos < start || control->Pos >= end || !control->GetControl()) continue;
    const int h = control->GetControl()->Height();
    line.SpaceBefore = std::max(line.SpaceBefore, h - line.LineHt + (control->OnBaseline ? line.Descent : 0));
    control->YValue = y;
  }

  const int left = indent.LeftEdgeAt(y), right = indent.RightEdgeAt(y);
  line.LineLeftX = left;
  // A line wider than its space starts at the left edge, whatever its alignment.
  if (Alignment == HorzAlign::Center)
    line.LineLeftX = std::max(left, (left + right - TextWidth(canvas, start, count, true)) / 2);
  else if (Alignment == HorzAlign::Right)
    line.LineLeftX = std::max(left, right - TextWidth(canvas, start, count, true) - 1);
  line.DrawX = line.LineLeftX;

  const int height = line.Height();
  SectionHeight += height;
  y += height;
  line.DrawHeight = std::max(height, fit.FloatHeight);
  for (TImageObj* image : fit.SetAside) {
    if (image->Pos >= end) continue;  // the line ended before it
    indent.PlaceFloatingImage(y, *image);
    line.DrawHeight = std::max(line.DrawHeight, height + image->ImageHeight);
  }
  Lines_.push_back(line);
}

int TSection::CharsInWidth(Canvas& canvas, int width, int count, int start) {
  int n = 0, used = 0;
  while (n < count) {
    const int pos = start + n;
    const char c = Buff[static_cast<std::size_t>(pos)];
    if (c == kImageChar || c == kControlChar) {
      int w = 0;
      if (c == kImageChar) {
        if (const TImageObj* image = Images.FindImage(pos); image && !image->IsFloating()) w = image->ImageWidth;
      } else if (TFormControlObj* control = FormControls.FindControl(pos); control && control->GetControl()) {
        w = control->GetControl()->Width();
      }
      if (used + w > width) return n;  // objects count only whole
      used += w;
      ++n;
      continue;
    }
    const int piece = PieceEnd(pos, start + count) - pos;
    int pieceWidth = 0;
    const int k = FitPiece(canvas, pos, piece, width - used, pieceWidth);
    n += k;
    if (k < piece) return n;
    used += pieceWidth;
  }
  return n;
}

int TSection::TextWidth(Canvas& canvas, int start, int count, bool stripTrailingBlanks) {
  if (stripTrailingBlanks)
    while (count > 0 && Buff[static_cast<std::size_t>(start + count - 1)] == ' ') --count;
  int width = 0;
  const int end = start + count;
  for (int pos = start; pos < end;) {
    const char c = Buff[static_cast<std::size_t>(pos)];
    if (c == kImageChar) {
      if (const TImageObj* image = Images.FindImage(pos); image && !image->IsFloating()) width += image->ImageWidth;
      ++pos;
      continue;
    }
    if (c == kControlChar) {
      if (TFormControlObj* control = FormControls.FindControl(pos); control && control->GetControl())
        width += control->GetControl()->Width();
      ++pos;
      continue;
    }
    const std::size_t run = RunIndexAt(pos);
    const int pieceEnd = PieceEnd(pos, end);
    UseRun(canvas, run);
    width += canvas.TextExtent(std::string_view(Buff).substr(static_cast<std::size_t>(pos),
                                                            static_cast<std::size_t>(pieceEnd - pos)))
                 .Width -
             Fonts[run].Overhang();
    pos = pieceEnd;
  }
  return width;
}

void TSection::WidthRange(Canvas& canvas, int& minWidth, int& maxWidth) {
  if (PlainTextRange(canvas, minWidth, maxWidth)) return;
  int floats = 0;
  minWidth = 0;
  for (auto& image : Images.Items) {
    if (image->ImageWidth == 0) image->DrawLogic(ParentSectionList, canvas, 0, Fonts[RunIndexAt(image->Pos)].HasLink());
    if (image->IsFloating())
      floats += image->ImageWidth + image->HSpace;
    else
      minWidth = std::max(minWidth, image->ImageWidth);
  }
  maxWidth = floats + TextWidth(canvas, 0, Length, false) + LevelIndent;
  int widest = 0;
  for (int pos = 0; pos < Length;) {
    int end = pos;
    while (end < Length && Buff[static_cast<std::size_t>(end)] != ' ' && Buff[static_cast<std::size_t>(end)] != kImageChar)
      ++end;
    if (end > pos) widest = std::max(widest, TextWidth(canvas, pos, end - pos, false));
    pos = end + 1;
  }
  minWidth = std::max(minWidth, widest) + floats + LevelIndent;
}

// Text alone (no picture or control, nor their marks): the runs are walked
// once in order, each run's font chosen once for the whole text and once
// for its words, and every piece measured as TextWidth would measure it (a
// run's text whole, a word inside one run whole, a word across runs piece
// by piece), so the widths are the same. A table asks this of every cell.
bool TSection::PlainTextRange(Canvas& canvas, int& minWidth, int& maxWidth) {
  const std::string_view text(Buff.data(), static_cast<std::size_t>(std::max(Length, 0)));
  if (Fonts.empty() || !Images.Items.empty() || !FormControls.Items.empty()) return false;
  if (text.find(kImageChar) != std::string_view::npos || text.find(kControlChar) != std::string_view::npos)
    return false;
  const auto piece = [&](int start, int end) { return text.substr(static_cast<std::size_t>(start), end - start); };
  // The run whose font the canvas holds (none yet): a word in the same run
  // as the one before is measured without choosing the font again.
  std::size_t selected = Fonts.size();
  const auto select = [&](std::size_t r) {
    if (r != selected) UseRun(canvas, r);
    selected = r;
  };
  int total = 0, widest = 0;
  std::size_t run = 0;
  for (std::size_t r = 0; r < Fonts.size(); ++r) {
    const int start = r == 0 ? 0 : Fonts[r].Pos, end = std::min(NextRunStart(r), Length);
    if (end <= start) continue;
    select(r);
    total += canvas.TextExtent(piece(start, end)).Width - Fonts[r].Overhang();
  }
  for (int pos = 0; pos < Length;) {
    const std::size_t blank = text.find(' ', static_cast<std::size_t>(pos));
    const int end = blank == std::string_view::npos ? Length : static_cast<int>(blank);
    if (end > pos) {
      while (run + 1 < Fonts.size() && Fonts[run + 1].Pos <= pos) ++run;
      if (end <= NextRunStart(run)) {
        select(run);
        widest = std::max(widest, canvas.TextExtent(piece(pos, end)).Width - Fonts[run].Overhang());
      } else {
        widest = std::max(widest, TextWidth(canvas, pos, end - pos, false));
        selected = Fonts.size();  // TextWidth chose its own fonts
      }
    }
    pos = end + 1;
  }
  maxWidth = total + LevelIndent;
  minWidth = widest + LevelIndent;
  return true;
}

}  // namespace velk::htmlview
