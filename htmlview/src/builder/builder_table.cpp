// Tables: TABLE to its end, one method per tag the table reads itself.
#include <memory>

#include "builder_state.h"
#include "velk/htmlview/html_table.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"

namespace velk::htmlview {

namespace {

TermSet CellTerminators() {
  TermSet set;
  for (Symbol s : {TableEndSy, TDSy, TDEndSy, TRSy, TREndSy, THSy, THEndSy, CaptionSy, CaptionEndSy}) set.set(s);
  return set;
}

// One table being read. It takes the builder's current cell away for the
// table's own rows and gives it back, with the table in it, when the table
// ends or an exception passes.
class TableBuilder {
 public:
  TableBuilder(Builder& b, int level);
  // From the TABLE tag to its end (or the end of input), which is left as
  // the current token.
  void Read();

 private:
  void Cell();     // TD, TH
  void CellEnd();  // end of TD, TH
  void Row();      // TR
  void RowEnd();   // end of TR
  void Caption();  // CAPTION with its content
  void Text();     // text outside the cells
  void FinishCell();
  void AddRow();
  void ResetStyles();
  void Close();

  Builder& b_;
  const int level_;
  const std::size_t fontDepth_;
  TCell* enclosing_ = nullptr;
  HorzAlign savedJustify_ = HorzAlign::Left;
  FontStyle savedStyles_;
  std::unique_ptr<ThtmlTable> table_;
  std::unique_ptr<TCellList> openRow_;
  std::unique_ptr<TCellObj> openCell_;
  // What a cell of the current row starts with: the row's ALIGN, else
  // centred for TH and left for TD; the row's VALIGN, else middle.
  HorzAlign rowTdAlign_ = HorzAlign::Left, rowThAlign_ = HorzAlign::Center;
  VertAlign rowVAlign_ = VertAlign::Middle;
  // Rows of a table mostly have as many cells as the one before: room for
  // that many at once spares the vector's growth steps.
  std::size_t lastRowCells_ = 0;
  const TermSet cellSet_ = CellTerminators();
};

TableBuilder::TableBuilder(Builder& b, int level) : b_(b), level_(level), fontDepth_(b.fonts_.size()) {
  ++b_.tableDepth_;
  b_.CloseLink();
  b_.EndSection();
  enclosing_ = b_.cell_;
  savedJustify_ = b_.justify_;
  savedStyles_ = b_.styles_;
  b_.cell_ = nullptr;
  table_ = std::make_unique<ThtmlTable>(&b_.doc_, level_, enclosing_, b_.justify_, b_.Attributes());
}

void TableBuilder::Read() {
  // When an exception passes (the input ended inside a comment: the file
  // operations keep what came before) the table still joins the enclosing
  // cell, with the cells read so far.
  auto close = OnScopeExit([this] { Close(); });
  b_.Next();
  while (b_.Sy() != TableEndSy && b_.Sy() != EofSy) {
    switch (b_.Sy()) {
      case TDSy:
      case THSy:
        Cell();
        break;
      case TDEndSy:
      case THEndSy:
        CellEnd();
        break;
      case TRSy:
        Row();
        break;
      case TREndSy:
        RowEnd();
        break;
      case CaptionSy:
        Caption();
        break;
      case TextSy:
        Text();
        break;
      default:
        b_.Next();
        break;
    }
  }
}

void TableBuilder::Cell() {
  ResetStyles();
  FinishCell();
  if (!openRow_) {
    openRow_ = std::make_unique<TCellList>();
    rowTdAlign_ = HorzAlign::Left;
    rowThAlign_ = HorzAlign::Center;
    rowVAlign_ = VertAlign::Middle;
  }
  const bool heading = b_.Sy() == THSy;
  b_.justify_ = AlignValue(b_.Attributes()).value_or(heading ? rowThAlign_ : rowTdAlign_);
  b_.styles_.Bold = heading;
  openCell_ = std::make_unique<TCellObj>(&b_.doc_, VAlignValue(b_.Attributes()).value_or(rowVAlign_), b_.Attributes());
  b_.cell_ = &openCell_->Cell;
  b_.tok_.SkipWhiteSpace();
  b_.Next();
  b_.tok_.ParagraphSpace = true;
  b_.BodyLoop(0, cellSet_);
}

void TableBuilder::CellEnd() {
  FinishCell();
  b_.Next();
}

void TableBuilder::Row() {
  b_.CloseLink();
  if (openRow_) {
    FinishCell();
    AddRow();
  }
  openRow_ = std::make_unique<TCellList>(b_.Attributes());
  openRow_->Cells.reserve(lastRowCells_);
  const auto align = AlignValue(b_.Attributes());
  rowTdAlign_ = align.value_or(HorzAlign::Left);
  rowThAlign_ = align.value_or(HorzAlign::Center);
  rowVAlign_ = VAlignValue(b_.Attributes()).value_or(VertAlign::Middle);
  b_.Next();
}

void TableBuilder::RowEnd() {
  b_.CloseLink();
  FinishCell();
  AddRow();
  b_.Next();
}

void TableBuilder::Caption() {
  ResetStyles();
  FinishCell();
  if (const TAttribute* a = b_.Attributes().FindAttribute(AlignSy)) table_->TopCaption = LowerAscii(a->Text) != "bottom";
  b_.cell_ = &table_->Caption.Cell;
  b_.justify_ = HorzAlign::Center;
  b_.Next();
  b_.BodyLoop(0, cellSet_);
  b_.EndSection();
  b_.cell_ = nullptr;
  if (b_.Sy() == CaptionEndSy) b_.Next();
}

// Text outside the cells belongs to the enclosing cell; inside a cell the
// cell's body loop has read it already.
void TableBuilder::Text() {
  if (openCell_) {
    b_.Next();
    return;
  }
  if (level_ == 0 && !b_.section_ && b_.tok_.TokenText() == " ") {
    // A blank between the table's own tags would open a section there that
    // holds nothing (its leading blank is dropped): one per gap between rows
    // and cells. Such a section lays out to no height at level 0, where the
    // table itself sets the list level next, so it is not made; only the
    // styles it would have synced are.
    b_.Next();
    if (cellSet_[b_.Sy()] || b_.Sy() == EofSy || b_.Sy() == BodyEndSy) {
      b_.SyncStyles();
      b_.doc_.SubSupState = 0;
      return;
    }
    b_.cell_ = enclosing_;
    b_.OpenSection(0);
  } else {
    b_.cell_ = enclosing_;
  }
  b_.BodyLoop(0, cellSet_);
  b_.EndSection();
  b_.cell_ = nullptr;
}

void TableBuilder::FinishCell() {
  if (!openCell_) return;
  b_.EndSection();
  if (!openRow_) openRow_ = std::make_unique<TCellList>();
  openRow_->Cells.push_back(std::move(openCell_));
  b_.cell_ = nullptr;
}

void TableBuilder::AddRow() {
  if (!openRow_) return;
  lastRowCells_ = openRow_->Cells.size();
  table_->AddRow(std::move(openRow_));
}

// A new cell or the caption starts from the table's own fonts and styles.
void TableBuilder::ResetStyles() {
  b_.CloseLink();
  b_.PopFontsTo(fontDepth_);
  b_.styles_ = savedStyles_;
}

// The table joins the enclosing cell, which becomes current again: the
// cells of this table go with it.
void TableBuilder::Close() {
  b_.CloseLink();
  b_.PopFontsTo(fontDepth_);
  FinishCell();
  AddRow();
  b_.cell_ = enclosing_;
  if (b_.cell_) b_.cell_->AppendSection(std::move(table_));
  b_.styles_ = savedStyles_;
  b_.justify_ = savedJustify_;
  --b_.tableDepth_;
}

}  // namespace

void Builder::DoTable(int level) {
  if (tableDepth_ >= kMaxTableDepth) {  // too deep: the tag is skipped, its content read here
    Next();
    return;
  }
  TableBuilder(*this, level).Read();
  Next();
}

}  // namespace velk::htmlview
