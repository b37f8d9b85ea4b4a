// The text section's painting: lines of runs on their baseline, the
// selection inverted, sub- and superscripts, images, controls and list
// markers.
#include <algorithm>

#include "velk/htmlview/indent.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/text_section.h"

namespace velk::htmlview {

// Returns y plus SectionHeight even when the culling test skips the painting; the culling test
// uses DrawHeight in screen coordinates.
int TSection::DrawSection(Canvas& canvas, const Rect& clip, int y, int x, IndentManager& indent) {
  const int result = y + SectionHeight;
  const int scroll = ParentSectionList->ScrollOffset();
  if (y - scroll > clip.Bottom || y + DrawHeight - scroll < clip.Top) return result;
  canvas.SetTextAlign(TextAlign::LeftBaseline);
  bool markerDrawn = false;
  int lineTop = y;
  for (LineRec& line : Lines_) {
    // The list marker is drawn once, beside the first line holding any characters, on that line's
    // baseline.
    if (!markerDrawn && line.Ln > 0) {
      markerDrawn = true;
      const int textBottom = lineTop + line.SpaceBefore + line.LineHt - scroll;
      DrawMarker(canvas, FirstLineLeft + x, textBottom - line.Descent, textBottom, line.LineHt);
      // The marker may change the text alignment, so baseline alignment is set again before the
      // line is drawn.
      canvas.SetTextAlign(TextAlign::LeftBaseline);
    }
    DrawLine(canvas, line, x, y, lineTop, indent);
    lineTop += line.Height();
  }
  return result;
}

// Walks the line one step at a time: an image, a control, or a piece of text ending at the line's
// end, a change of run or a change of selection state.
void TSection::DrawLine(Canvas& canvas, LineRec& line, int x, int sectionY, int lineTop,
                        const IndentManager& indent) {
  const int scroll = ParentSectionList->ScrollOffset();
  const int textTop = lineTop + line.SpaceBefore;
  const int textBottom = textTop + line.LineHt;
  const int baseline = textBottom - line.Descent;
  const TSectionList& document = *ParentSectionList;
  // The selection bounds are turned into offsets inside this section's buffer.
  const int selStart = document.SelStart - StartIndex, selEnd = document.SelEnd - StartIndex;
  const bool noSelection = document.SelStart >= document.SelEnd;

  int drawX = line.LineLeftX + x;
  // DrawX keeps the x where this line was last drawn.
  line.DrawX = drawX;
  const bool clipped = ClipsLines();
  // The clip is the line's whole box, in screen coordinates.
  if (clipped) canvas.PushClip({indent.LeftEdge, lineTop - scroll, indent.RightEdge, lineTop + line.Height() - scroll});

  const int end = line.Start + line.Ln;
  for (int pos = line.Start; pos < end;) {
    const char c = Buff[static_cast<std::size_t>(pos)];
    if (c == kImageChar) {
      if (TImageObj* image = Images.FindImage(pos)) {
        // A floating image is drawn at its float position, measured from the section's top, and
        // takes no room in the line.
        if (image->IsFloating()) {
          image->Draw(canvas, indent.LeftEdge + image->IndentX, image->FloatY - Top + sectionY);
        } else {
          const int h = image->ImageHeight;
          // Example: a 10-pixel image set Middle in a 20-pixel line is placed 5 pixels below
          // textTop.
          const int top = image->ObjAlign == ImageAlign::Top      ? textTop
                          : image->ObjAlign == ImageAlign::Middle ? textTop + (line.LineHt - h) / 2
                                                                  : baseline - h;
          image->Draw(canvas, drawX, top);
          drawX += image->ImageWidth;
        }
        canvas.SetTextAlign(TextAlign::LeftBaseline);  // an image leaves its own alignment
      }
      ++pos;
      continue;
    }
    if (c == kControlChar) {
      if (TFormControlObj* control = FormControls.FindControl(pos); control && control->GetControl()) {
        PlacedControl& window = *control->GetControl();
        control->ShowIt = true;
        const int bottom = control->OnBaseline ? baseline : textBottom;
        // Control windows are placed in screen coordinates, so the scroll offset is taken off
        // here.
        window.SetBounds(drawX, bottom - window.Height() - scroll, window.Width(), window.Height());
        window.SetVisible(true);
        drawX += window.Width();
      }
      ++pos;
      continue;
    }
    // The selection state of pos and how far it holds.
    bool selected = false;
    // Without a selection boundary ahead, the far-off end lets the piece run to the end of its
    // run. Example: selection 10 to 20 and pos 5 gives plain text up to 10, then selected text up
    // to 20.
    int stateEnd = pos + 32000;
    if (!noSelection && pos < selEnd) {
      if (pos < selStart)
        stateEnd = selStart;
      else {
        selected = true;
        stateEnd = selEnd;
      }
    }
    const std::size_t run = RunIndexAt(pos);
    const int pieceEnd = std::min(PieceEnd(pos, end), stateEnd);
    const std::string_view text = std::string_view(Buff).substr(static_cast<std::size_t>(pos),
                                                                static_cast<std::size_t>(pieceEnd - pos));
    UseRun(canvas, run);
    const TFontObj& font = Fonts[run];
    int textY = baseline - scroll;
    // One kind of script is lowered by half the descent plus 1, the other raised by a third of the
    // line height.
    if (font.SScript == 1) textY += font.Descent() / 2 + 1;
    if (font.SScript == 2) textY -= line.LineHt / 3;
    // The overhang is taken off the width, and the text starts half of it to the left, so the next
    // piece joins this one.
    const int width = canvas.TextExtent(text).Width - font.Overhang();
    if (selected) {
      // Selected text is inverted: the font colour becomes the background, the document background
      // becomes the text colour, and the line's text height is filled behind it.
      canvas.SetBackColor(font.Font().Color);
      canvas.SetTextColor(document.GetBackground());
      canvas.ExtTextOut(drawX - font.Overhang() / 2, textY, kTextOpaque,
                        {drawX, textTop - scroll, drawX + width, textBottom - scroll}, text);
    } else {
      canvas.SetTextColor(font.Font().Color);
      canvas.TextOut(drawX - font.Overhang() / 2, textY, text);
    }
    drawX += width;
    pos = pieceEnd;
  }
  if (clipped) canvas.PopClip();
}

}  // namespace velk::htmlview
