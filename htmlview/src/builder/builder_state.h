#pragma once
// The builder's parser state and its rules, one object per parse. The rules
// are split over builder_body.cpp (the body loop and its block tags),
// builder_inline.cpp (inline tags, fonts, links, maps, scripts),
// builder_blocks.cpp (lists, PRE, forms) and builder_table.cpp (tables).
#include <bitset>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velk/htmlview/alignment.h"
#include "velk/htmlview/builder.h"
#include "velk/htmlview/fonts.h"
#include "velk/htmlview/section_list.h"
#include "velk/htmlview/text_section.h"
#include "velk/text_case.h"

namespace velk::htmlview {

class ThtmlForm;

// The symbols at which a body loop returns without consuming the token.
using TermSet = std::bitset<256>;

class Builder {
 public:
  static constexpr std::size_t kFontStackSize = 25;
  static constexpr int kMaxBlockDepth = 200;  // CENTER/DIV and lists
  static constexpr int kMaxTableDepth = 12;   // each level doubles the layout's work
  static constexpr std::size_t kPreFlush = 200;
  static constexpr std::size_t kScriptBuffer = 32500;
  static constexpr std::size_t kScriptGrowth = 10000;

  Builder(TSectionList& document, AnchorList& anchors, Tokenizer& tokenizer, const BuilderHandlers& handlers);

  // The top level: body loop until the end of input or of BODY.
  void ParseHtml();
  // Plain text: every character is text.
  void ParseText();
  // After the input ended inside a comment: the text run in progress joins
  // the open section.
  void KeepTextRun();
  // Ends the open section into the current cell (also after a failure).
  void Finish();

  ParsedPage Page;

  // Body (builder_body.cpp).
  void BodyLoop(int level, const TermSet& term);
  void DoBody();
  void DoCenterOrDiv(int level, const TermSet& term);
  // A nested list or BLOCKQUOTE (read to its end) or HR, the same wherever
  // the body or a list meets it; false, having read nothing, for any other
  // symbol.
  bool BlockTag(int level, const TermSet& term);

  // Inline rules (builder_inline.cpp). Inline handles the symbol and takes
  // the next token; false when the symbol is not an inline one.
  bool Inline(int level);
  // The action of an inline tag alone, without taking the next token (PRE
  // reads characters after it); false when `sy` is not such a tag.
  bool InlineAction(int level);
  void DoParagraph(int level);
  void DoFont(bool baseFont);
  void DoBigSmall(bool big);
  void DoAnchor(int level);
  void CloseLink();
  void DoMap();
  void DoScript();
  bool SetStyle(Symbol sy);

  // Blocks (builder_blocks.cpp).
  void DoList(int level, Symbol kind, const TermSet& outer);
  void DoPre(int level);
  bool FormAction(int level);
  void DoSelect(int level);
  void DoTextArea(int level);
  // The open form; after a FORM's end the next control makes a silent one.
  ThtmlForm* OpenForm();
  // Tables (builder_table.cpp).
  void DoTable(int level);

  // Sections and fonts.
  void EndSection();
  void OpenSection(int level);  // when none is open
  void NewSection(int level, HorzAlign justify);
  void DiscardSection();
  const TMyFont& Top() const { return fonts_.back(); }
  bool PushFont(const TMyFont& font);  // false when the stack is full
  void PopFont();
  void PopFontsTo(std::size_t depth);
  // The open section takes the top font with the style flags and the
  // sub/sup state.
  void ApplyFont();
  TMyFont PreFont() const;
  // PRE's text gathered so far, appended to the open section and emptied.
  void AppendPreText(std::string& text);
  // The end of PRE: the rest of its text appended, its section closed, the
  // tokenizer out of PRE and the font before it back.
  void EndPre(std::string& text);
  void SyncStyles();

  void Next() { tok_.NextToken(); }
  Symbol Sy() const { return tok_.Sy(); }
  const TAttributeList& Attributes() const { return tok_.Attributes(); }

  TSectionList& doc_;
  AnchorList& anchors_;
  Tokenizer& tok_;
  const BuilderHandlers& handlers_;

  TCell* cell_;
  std::unique_ptr<TSection> section_;
  std::vector<TMyFont> fonts_;
  TUrlTarget link_;
  bool linkOpen_ = false;
  HorzAlign justify_ = HorzAlign::Left;
  FontStyle styles_;
  int subSup_ = 0;
  int baseStep_ = 3;
  ThtmlForm* form_ = nullptr;
  int blockDepth_ = 0;
  int tableDepth_ = 0;
};

// The tag's ALIGN ("left", "center", "right") and VALIGN ("top" or
// "baseline", "middle", "bottom"); nothing when absent or another value.
std::optional<HorzAlign> AlignValue(const TAttributeList& attributes);
std::optional<VertAlign> VAlignValue(const TAttributeList& attributes);

}  // namespace velk::htmlview
