#pragma once
// Small sections of fixed height (space between paragraphs, space around
// headings, horizontal rules) and preformatted text. The fixed heights
// scale with the document's base font size; each copies as one line end.
#include "velk/htmlview/alignment.h"
#include "velk/htmlview/attributes.h"
#include "velk/htmlview/text_section.h"

namespace velk::htmlview {

class TParagraphSpace : public TSectionBase {
 public:
  void ComputeFixedHeight() override;
  void CopyToClipboard() override;
};

class THeadingSpace : public TSectionBase {
 public:
  explicit THeadingSpace(int level) : Level(level) {}
  void ComputeFixedHeight() override;
  void CopyToClipboard() override;
  int Level;  // 1 to 6
};

class THorzLine : public TSectionBase {
 public:
  // SIZE (1-20), WIDTH (pixels, or a percentage up to 100; a larger
  // percentage is ignored), ALIGN, COLOR, NOSHADE.
  explicit THorzLine(const TAttributeList& attributes);
  void ComputeFixedHeight() override;
  void CopyToClipboard() override;
  int DrawSection(Canvas& canvas, const Rect& clip, int y, int x, IndentManager& indent) override;

  int VSize = 2;      // thickness
  int Width = -1;     // -1: not given
  HorzAlign Align = HorzAlign::Center;
  TColor Color = 0;
  bool HasColor = false;
  bool NoShade = false;
  bool UseDefault = false;  // Width is a percentage
};

class TPreFormated : public TSection {
 public:
  using TSection::TSection;
  // Appends every blank as written (the length limit holds).
  void AppendText(std::string_view text) override;
  // An empty preformatted section holds one blank.
  void CloseText() override {
    EnsureText();
    TSection::CloseText();
  }
  // Lines break only where the text ends: they may be 32000 pixels wide.
  int LayoutSection(Canvas& canvas, int y, int& startIndex, int& maxWidth, IndentManager& indent) override;
  // At most the text's width; at least that or 500, whichever is smaller.
  void WidthRange(Canvas& canvas, int& minWidth, int& maxWidth) override;

  static constexpr int kPreWidth = 32000;

 protected:
  int AvailableWidth(const IndentManager& indent, int y) const override { return kPreWidth; }
  bool ClipsLines() const override { return true; }
};

}  // namespace velk::htmlview
