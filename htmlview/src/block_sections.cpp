/*
 * Implements the fixed-height block sections (paragraph space, heading space and the horizontal
 * rule) and the preformatted text section. Space and rule heights scale with the document's
 * FontSize against a base of 12, and 12 is used when there is no document. Each fixed section
 * copies just a line end to the document's clipboard. The rule reads its attributes once, when it
 * is made, and paints inside the indent's edges at draw time. Preformatted text lays out through
 * TSection with a swapped indent width and reports its unwrapped width.
 */
#include "velk/htmlview/block_sections.h"

#include <string>

#include "velk/htmlview/alignment.h"
#include "velk/htmlview/draw_helpers.h"
#include "velk/htmlview/helpers.h"
#include "velk/htmlview/indent.h"
#include "velk/htmlview/section_list.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"

namespace velk::htmlview {

namespace {

int BaseSize(const TSectionBase& section) {
  return section.ParentSectionList ? section.ParentSectionList->FontSize : 12;
}

void CopyLineEnd(const TSectionBase& section) {
  if (section.ParentSectionList) section.ParentSectionList->Clipboard.WriteLineEnd();
}

}  // namespace

// For example, FontSize 16 gives 14 * 16 / 12 = 18.67, which rounds to 19.
void TParagraphSpace::ComputeFixedHeight() { SectionHeight = MulDivRound(14, BaseSize(*this), 12); }
void TParagraphSpace::CopyToClipboard() { CopyLineEnd(*this); }

// Heading levels 1, 2, 3, 5 and 6 get 16, 12, 10, 6 and 4; level 4 and any other level get 8. The
// result is scaled like paragraph space.
void THeadingSpace::ComputeFixedHeight() {
  int n = 8;
  switch (Level) {
    case 1: n = 16; break;
    case 2: n = 12; break;
    case 3: n = 10; break;
    case 5: n = 6; break;
    case 6: n = 4; break;
    default: break;
  }
  SectionHeight = MulDivRound(n, BaseSize(*this), 12);
}
void THeadingSpace::CopyToClipboard() { CopyLineEnd(*this); }

THorzLine::THorzLine(const TAttributeList& attributes) {
  for (const TAttribute& a : attributes) {
    switch (a.Code) {
      case SizeSy:
        // A SIZE outside 1..20 keeps the default thickness.
        if (a.Value >= 1 && a.Value <= 20) VSize = a.Value;
        break;
      case WidthSy:
        if (a.Value <= 0) break;
        // A WIDTH without '%' is pixels. With '%' only 1..100 counts, and UseDefault marks it as a
        // percentage of the indent width, worked out at draw time.
        if (a.Text.find('%') == std::string::npos) {
          Width = a.Value;
        } else if (a.Value <= 100) {
          Width = a.Value;
          UseDefault = true;
        }
        break;
      case AlignSy: {
        // Only a side moves the rule off the centre.
        const auto value = HorzAlignOf(a.Text);
        if (value && *value != HorzAlign::Center) Align = *value;
        break;
      }
      case ColorSy:
        if (auto colour = ColorFromText(a.Text)) {
          Color = *colour;
          HasColor = true;
        }
        break;
      case NoShadeSy:
        NoShade = true;
        break;
      default:
        break;
    }
  }
}

// The base height is 20 scaled, plus whatever thickness exceeds 2.
void THorzLine::ComputeFixedHeight() { SectionHeight = MulDivRound(20, BaseSize(*this), 12) + VSize - 2; }
void THorzLine::CopyToClipboard() { CopyLineEnd(*this); }

int THorzLine::DrawSection(Canvas& canvas, const Rect& clip, int y, int x, IndentManager& indent) {
  Top = y;
  const int result = y + SectionHeight;
  const int scroll = ParentSectionList ? ParentSectionList->ScrollOffset() : 0;
  // A rule outside the clip still records Top and returns its bottom, so the sections after it are
  // placed.
  if (y - scroll > clip.Bottom || result - scroll < clip.Top) return result;
  const int top = y - scroll + (SectionHeight - VSize) / 2;
  const int l = indent.LeftEdgeAt(y), r = indent.RightEdgeAt(y);
  // Without a width the rule spans the indent, inset 10 pixels on each side.
  int left = l + 10, right = r - 10;
  if (Width >= 0) {
    const int w = UseDefault ? MulDivRound(r - l, Width, 100) : Width;
    // For example, with centre alignment, l 0, r 400 and WIDTH="50%": w is 200, so the rule spans
    // 100..300.
    left = Align == HorzAlign::Left ? l : Align == HorzAlign::Right ? r - w : l + (r - l - w) / 2;
    right = left + w;
  }
  if (HasColor) {
    // A COLOR draws a solid bar with no bevel.
    canvas.FillRect({left, top, right, top + VSize}, Color | kPaletteRelative);
    return result;
  }
  const bool white = ParentSectionList && IsWhiteBackground(*ParentSectionList, canvas);
  // The bevel has shadow on the left and top and highlight on the right and bottom (silver on a
  // white background). NOSHADE draws both in black.
  canvas.SetPen(NoShade ? clBlack : clBtnShadow);
  canvas.MoveTo(left, top + VSize);
  canvas.LineTo(left, top);
  canvas.LineTo(right, top);
  canvas.SetPen(NoShade ? clBlack : white ? clSilver : clBtnHighlight);
  canvas.LineTo(right, top + VSize);
  canvas.LineTo(left, top + VSize);
  return result;
}

void TPreFormated::AppendText(std::string_view text) {
  // No blank is dropped here, unlike in TSection::AppendText. Text stops being taken once Length
  // passes kMaxText.
  if (text.empty() || Length > kMaxText) return;
  AppendRaw(text);
}

int TPreFormated::LayoutSection(Canvas& canvas, int y, int& startIndex, int& maxWidth, IndentManager& indent) {
  const int width = indent.Width;
  // Lines are broken against kPreWidth. The scope guard puts the caller's width back even when
  // layout throws.
  indent.Width = kPreWidth;
  int height = 0;
  {
    const auto restore = OnScopeExit([&] { indent.Width = width; });
    height = TSection::LayoutSection(canvas, y, startIndex, maxWidth, indent);
  }
  int low = 0;
  // Replaces layout's maxWidth with the section's full unwrapped width; the minimum is discarded.
  WidthRange(canvas, low, maxWidth);
  return height;
}

void TPreFormated::WidthRange(Canvas& canvas, int& minWidth, int& maxWidth) {
  // The width of all the text with trailing blanks kept, plus the list indent. The minimum is
  // capped at 500.
  maxWidth = TextWidth(canvas, 0, Length, false) + LevelIndent;
  minWidth = std::min(500, maxWidth);
}

}  // namespace velk::htmlview
