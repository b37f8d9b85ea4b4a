#pragma once
// The text section: a paragraph of text with font runs, inline and floating
// images and form controls, broken into lines in the space the indent
// manager leaves, painted with the selection, sub- and superscripts, and
// answering hit tests for links, the caret and searching.
//
// Two bytes of the text stand for objects: kImageChar where an image sits
// (its TImageObj carries the position) and kControlChar where a form
// control sits. The text is always followed by a zero byte.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "velk/htmlview/alignment.h"
#include "velk/htmlview/fonts.h"
#include "velk/htmlview/form_controls.h"
#include "velk/htmlview/images.h"
#include "velk/htmlview/run_pool.h"
#include "velk/htmlview/section.h"
#include "velk/htmlview/section_text.h"
#include "velk/htmlview/small_vector.h"

namespace velk::htmlview {

inline constexpr char kImageChar = 4;
inline constexpr char kControlChar = 2;

// One laid-out line. Positions are from the section's start; X values from
// the cell's left edge.
struct LineRec {
  int Start = 0;
  int SpaceBefore = 0;  // for objects taller than the text
  int SpaceAfter = 0;
  int LineHt = 0;  // height of the text
  int DrawHeight = 0;
  int Ln = 0;  // characters
  int Descent = 0;
  int LineLeftX = 0;
  int DrawX = 0;  // where the last paint put it (the layout's X until then)
  int Height() const { return SpaceBefore + LineHt + SpaceAfter; }
};

class TSection : public TSectionBase {
 public:
  // A section of list level `level` (0 outside lists) and `alignment`,
  // starting in `font` (with the document's forced styles) and `link`.
  // Resets the document's sub/superscript state.
  TSection(TSectionList& document, int level, const TUrlTarget& link, const TMyFont& font, HorzAlign alignment);
  ~TSection() override;

  // Operations the document builder uses.
  // Appends text. Past kMaxText characters nothing more is taken
  // (checked before appending); a blank that would follow a blank, or open
  // a section that holds no text yet, is dropped.
  virtual void AppendText(std::string_view text);
  // The text from now on is in `font` (a run's style gets the forced
  // styles and the sub/superscript state, which draws it at 3/4 size).
  void SetCurrentFont(const TMyFont& font);
  // As SetCurrentFont; the run's link becomes `link` when `tag` is HREF,
  // else none.
  void SetCurrentFontAndLink(Symbol tag, const TMyFont& font, const TUrlTarget& link);
  TImageObj* AddImage(const TAttributeList& attributes, TCell* cell);
  // The control that `tag` (INPUT, SELECT, TEXTAREA) makes, in the
  // document's current form. A hidden input takes no place in the text.
  // The control joins `form`; without one, the document's last form (a
  // silent one is made when there is none).
  TFormControlObj* AddFormControl(Symbol tag, TCell* cell, const TAttributeList& attributes,
                                  ThtmlForm* form = nullptr);
  // CLEAR: "left" 1, "right" 2, anything else 3.
  void SetClear(const TAttributeList& attributes);
  // A section without text gets one blank.
  void EnsureText();

  // The section protocol.
  void CopyToClipboard() override;
  int LayoutSection(Canvas& canvas, int y, int& startIndex, int& maxWidth, IndentManager& indent) override;
  int DrawSection(Canvas& canvas, const Rect& clip, int y, int x, IndentManager& indent) override;
  bool GetUrlAt(Canvas& canvas, int x, int y, TFormControlObj*& control, TUrlTarget& url) override;
  bool GetImageAt(int x, int y, TImageObj*& image, int& imageX, int& imageY) override;
  int FindCharAt(Canvas& canvas, int x, int y, CharHit& hit) override;
  int SearchText(int start, std::string_view text, bool matchCase) override;
  bool CharPosToXY(Canvas& canvas, int index, int& x, int& y) override;
  bool CharAtPos(int index, char& character, TSectionBase*& section) override;
  void RefreshFonts() override;
  void WidthRange(Canvas& canvas, int& minWidth, int& maxWidth) override;
  // The text moves into the document's arena.
  void CloseText() override;

  // Layout pieces, used by the protocol and by tests.
  // Characters from `start` that fit in `width` (at most `count`), counted
  // without placing floats; stops at the first piece that does not fit whole.
  int CharsInWidth(Canvas& canvas, int width, int count, int start);
  // Width of `count` characters from `start`; trailing blanks left out when asked.
  int TextWidth(Canvas& canvas, int start, int count, bool stripTrailingBlanks);
  // WidthRange for text alone in one pass; false (nothing set) for a
  // section with pictures or controls.
  bool PlainTextRange(Canvas& canvas, int& minWidth, int& maxWidth);
  // The space the clear mode needs below `y`.
  int ClearSpace(const IndentManager& indent, int y) const;

  std::string_view Text() const { return Buff; }
  const SmallVector<LineRec, 1>& Lines() const { return Lines_; }
  const SmallVector<TFontObj, 2>& Runs() const { return Fonts; }
  TFontObj& LastRun() { return Fonts.back(); }

  static constexpr int kMaxText = 20000;
  static constexpr int kLevelIndent = 35;

  // The small fields first and as bytes: they fill the base's last word.
  // A result page holds tens of thousands of sections.
  HorzAlign Alignment = HorzAlign::Left;
  std::uint8_t ListKind = 0;   // 0 none, 1 ordered item, 2 unordered item, 3 definition item
  std::uint8_t ClearMode = 0;  // 0 none, 1 left, 2 right, 3 both
  std::int16_t ListLevel = 0;  // nesting is bounded far below its range
  std::int16_t LevelIndent = 0;
  int ItemNumber = 0;
  int FirstLineLeft = 0;  // the first line's left edge, for list markers
  TImageObjList Images;
  TFormControlList FormControls;
  // The font at creation; list numbers use it.
  const TMyFont& BaseFont() const { return *baseFont_; }

 protected:
  // Appends without the leading-blank rule (preformatted text).
  void AppendRaw(std::string_view text);
  // The width lines may take at `y`.
  virtual int AvailableWidth(const IndentManager& indent, int y) const;
  virtual bool ClipsLines() const { return false; }
  // Draws the list marker of the first line (none for plain sections).
  virtual void DrawMarker(Canvas& canvas, int markerX, int baseline, int lineBottom, int lineHeight) {}
  FontCache& Cache() const;
  TSectionList& Document() const { return *ParentSectionList; }

  SectionText Buff;
  // Inline room for what a table cell's text mostly holds: a run and the
  // empty one a closing font tag starts, and one line.
  SmallVector<TFontObj, 2> Fonts;
  SmallVector<LineRec, 1> Lines_;

 private:
  struct LineFit;
  int FitLine(Canvas& canvas, IndentManager& indent, int start, int width, int y, int limit, LineFit& fit);
  void FinishLine(Canvas& canvas, IndentManager& indent, int start, int count, int& y, LineFit& fit);
  void DrawLine(Canvas& canvas, LineRec& line, int x, int sectionY, int lineTop, const IndentManager& indent);
  // The run holding position `pos`, and where the next run starts.
  std::size_t RunIndexAt(int pos) const;
  int NextRunStart(std::size_t run) const;
  // Where the text piece at `pos` ends: the next font change, image or
  // control, or `limit`.
  int PieceEnd(int pos, int limit) const;
  // How many of the `piece` characters at `pos` fit in `room` (extent less
  // the overhang), by a search over the piece; `width` gets their width.
  int FitPiece(Canvas& canvas, int pos, int piece, int room, int& width);
  // The first image or control position at or after `pos`; Length when none.
  int NextObjectPos(int pos) const;
  // Selects the run's font and returns it.
  const CachedFont& UseRun(Canvas& canvas, std::size_t run);
  bool OnlyFloatsSoFar() const;
  int LineAtY(int y, int& lineTop) const;

  // Whether nothing but the edges can shape the lines in `indent`: no
  // float, list indent, clear mode, image or control.
  bool Untouched(const IndentManager& indent) const;
  // Whether the lines of the last layout hold for a layout into `indent`
  // now; Forget drops them (the text, its fonts or objects changed).
  bool LinesStillFit(const IndentManager& indent) const;
  void Forget() { linesGeneration_ = -1; }
  // The run that starts at the text's end with `font` (a new one unless the
  // last starts there); a new run keeps the previous one's link if `keepLink`.
  TFontObj& StartRun(const TMyFont& font, bool keepLink);
  RunPool& Pool() const;

  // The document is ParentSectionList, set at the making; the last layout's
  // Y is Top, which only layout sets here.
  const KeptFont* baseFont_;  // kept by the document's RunPool
  // What the last layout's lines were broken for: the document's layout
  // generation (-1: nothing kept) and the indent's edges and width, kept
  // only when they fit in 16 bits (they are pixels across the page).
  int linesGeneration_ = -1;
  std::int16_t linesLeft_ = 0, linesRight_ = 0, linesWidth_ = 0;
};

}  // namespace velk::htmlview
