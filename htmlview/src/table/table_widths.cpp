// The column ranges (plain and with percentages) and the table's width range.
#include <algorithm>
#include <numeric>

#include "velk/htmlview/helpers.h"
#include "velk/htmlview/html_table.h"
#include "velk/htmlview/section_list.h"

namespace velk::htmlview {

namespace {

// The columns [first, first + span) of `values` gain `amount` in proportion
// to `weights` (the same columns' entries); in equal shares when the weights
// sum to 0, the last column taking the rest, so no share is ever the
// multiply-divide's -1.
void Distribute(std::vector<int>& values, const std::vector<int>& weights, const std::vector<bool>& take,
                std::size_t first, std::size_t span, int amount) {
  // The weights are summed in a long long, so many large weights cannot overflow before the cast
  // back to int.
  long long sum = 0;
  std::size_t count = 0;
  for (std::size_t i = first; i < first + span; ++i)
    if (take[i]) {
      sum += weights[i];
      ++count;
    }
  // When no column in the span may take a share, the amount is dropped.
  if (count == 0) return;
  // Each share is rounded on its own, so the shares can sum to a little more or less than amount.
  if (sum > 0) {
    for (std::size_t i = first; i < first + span; ++i)
      if (take[i]) values[i] += MulDivRound(amount, weights[i], static_cast<int>(sum));
    return;
  }
  // Example: amount 10 over 3 columns gives 3 each, and the last column takes the 1 left over,
  // ending with 4.
  const int share = amount / static_cast<int>(count);
  std::size_t last = first;
  for (std::size_t i = first; i < first + span; ++i)
    if (take[i]) {
      values[i] += share;
      last = i;
    }
  values[last] += amount - share * static_cast<int>(count);
}

// The callers clip span to the columns left, so first + span never passes the end of v.
int SumOf(const std::vector<int>& v, std::size_t first, std::size_t span) {
  return std::accumulate(v.begin() + static_cast<std::ptrdiff_t>(first),
                         v.begin() + static_cast<std::ptrdiff_t>(first + span), 0);
}

ThtmlTable::Ranges ZeroRanges(std::size_t columns) {
  ThtmlTable::Ranges r;
  r.Min.assign(columns, 0);
  r.Max.assign(columns, 0);
  r.Percent.assign(columns, 0);
  return r;
}

// No maximum below its minimum; then the totals.
void CloseRanges(ThtmlTable::Ranges& r) {
  for (std::size_t i = 0; i < r.Min.size(); ++i) r.Max[i] = std::max(r.Max[i], r.Min[i]);
  r.Total();
}

}  // namespace

// Cells are visited in rising ColSpan order, so single-column cells set their columns before wider
// cells spread shortfalls over them; placeholders, with ColSpan 0, are never visited.
template <typename Visit>
void ThtmlTable::EachCellBySpan(Canvas& canvas, Visit visit) {
  const int maxSpan = MaxColSpan();
  for (int s = 1; s <= maxSpan; ++s)
    for (auto& row : Rows)
      for (std::size_t i = 0; i < row->Cells.size(); ++i) {
        TCellObj& cell = *row->Cells[i];
        if (cell.ColSpan != s) continue;
        int low = 0, high = 0;
        cell.Cell.CellWidthRange(canvas, low, high);
        visit(cell, i, s, low, high);
      }
}

void ThtmlTable::Ranges::Total() {
  TotalMin = std::accumulate(Min.begin(), Min.end(), 0);
  TotalMax = std::accumulate(Max.begin(), Max.end(), 0);
  TotalPercent = std::accumulate(Percent.begin(), Percent.end(), 0);
}

ThtmlTable::Ranges ThtmlTable::ColumnWidthRanges(Canvas& canvas) {
  const std::size_t n = static_cast<std::size_t>(NumCols);
  Ranges r = ZeroRanges(n);
  const int extra = 2 * CellPadding + CellSpacing;
  const std::vector<bool> all(n, true);
  EachCellBySpan(canvas, [&](const TCellObj& cell, std::size_t i, int s, int low, int high) {
    if (s == 1) {
      // A pixel width raises both bounds to at least that width.
      if (cell.SpecWidth > 0 && !cell.AsPercent) low = high = std::max(low, cell.SpecWidth);
      r.Min[i] = std::max(r.Min[i], low + extra);
      r.Max[i] = std::max(r.Max[i], high + extra);
      return;
    }
    // The span is cut at the last column, so a span reaching past NumCols counts only the columns
    // that exist.
    const std::size_t span = std::min<std::size_t>(static_cast<std::size_t>(s), n - i);
    const std::vector<int> minWeights = r.Min, maxWeights = r.Max;
    // The shortfall is spread in proportion to the columns' values. Example: minimums 40 and 60
    // under a cell needing 150 lack 50, which gives +20 and +30, ending at 60 and 90.
    if (int shortfall = low + extra - SumOf(r.Min, i, span); shortfall > 0)
      Distribute(r.Min, minWeights, all, i, span, shortfall);
    if (int shortfall = high + extra - SumOf(r.Max, i, span); shortfall > 0)
      Distribute(r.Max, maxWeights, all, i, span, shortfall);
  });
  CloseRanges(r);
  return r;
}

ThtmlTable::Ranges ThtmlTable::ColumnWidthRangesWithPercent(Canvas& canvas, int base) {
  const std::size_t n = static_cast<std::size_t>(NumCols);
  Ranges r = ZeroRanges(n);
  const int extra = 2 * CellPadding + CellSpacing;
  EachCellBySpan(canvas, [&](const TCellObj& cell, std::size_t i, int s, int low, int high) {
    low += extra;
    high += extra;
    int percent = 0;
    if (cell.AsPercent)
      percent = cell.SpecWidth;
    else if (cell.SpecWidth > 0 && base > 0)
      percent = std::min(1000, MulDivRound(cell.SpecWidth, 1000, base));
    if (s == 1) {
      r.Min[i] = std::max(r.Min[i], low);
      r.Max[i] = std::max(r.Max[i], high);
      r.Percent[i] = std::max(r.Percent[i], percent);
      return;
    }
    const std::size_t span = std::min<std::size_t>(static_cast<std::size_t>(s), n - i);
    const int p = SumOf(r.Percent, i, span);
    std::vector<bool> without(n, false);
    int j = 0;
    for (std::size_t k = i; k < i + span; ++k)
      if (r.Percent[k] == 0) {
        without[k] = true;
        ++j;
      }
    const int minShort = low - SumOf(r.Min, i, span);
    const int maxShort = high - SumOf(r.Max, i, span);
    if (percent > 0 || p > 0) {
      // Every spanned column has a percentage but they sum below the cell's, so each is scaled up.
      // Example: 100 and 200 under a cell of 600 become 200 and 400.
      if (j == 0 && p < percent) {
        for (std::size_t k = i; k < i + span; ++k) r.Percent[k] = MulDivRound(r.Percent[k], percent, p);
      } else if (j > 0) {
        // The columns without a percentage split what the cell's percentage exceeds the sum of the
        // others by, in equal parts; they stay at 0 when it exceeds nothing.
        const int share = std::max(0, (percent - p) / j);
        if (share > 0)
          for (std::size_t k = i; k < i + span; ++k)
            if (without[k]) r.Percent[k] = share;
      }
      // With every column holding a percentage, each gets its part of the
      // cell's width; else the columns without one share what is lacking.
      const int total = std::max(p, percent);
      // Each column becomes at least its percentage's part of the cell's width, out of the larger
      // of the two percentage sums.
      const auto byPercent = [&](std::vector<int>& v, int width) {
        for (std::size_t k = i; k < i + span; ++k) v[k] = std::max(v[k], MulDivRound(width, r.Percent[k], total));
      };
      if (minShort > 0) {
        if (j == 0)
          byPercent(r.Min, low);
        else
          Distribute(r.Min, r.Max, without, i, span, minShort);
      }
      if (maxShort > 0) {
        if (j == 0)
          byPercent(r.Max, high);
        else
          Distribute(r.Max, std::vector<int>(n, 0), without, i, span, maxShort);
      }
    } else {
      // Each spanned column becomes its share of the cell's range (the
      // columns' own values as weights).
      const std::vector<bool> all(n, true);
      // This replaces each column's value with its weighted share of the whole width, so the
      // span's sum becomes exactly that width.
      const auto reshare = [&](std::vector<int>& v, int width) {
        const std::vector<int> weights = v;
        for (std::size_t k = i; k < i + span; ++k) v[k] = 0;
        Distribute(v, weights, all, i, span, width);
      };
      if (minShort > 0) reshare(r.Min, low);
      if (maxShort > 0) reshare(r.Max, high);
    }
  });
  CloseRanges(r);
  return r;
}

// A table without a section list answers -1, which the caches never accept, so its ranges and cell
// heights are measured again on every call.
int ThtmlTable::Generation() const { return ParentSectionList ? ParentSectionList->LayoutGeneration : -1; }

void ThtmlTable::WidthRange(Canvas& canvas, int& minWidth, int& maxWidth) {
  // FixColumns must come first: the ranges need NumCols and the placeholders it inserts.
  FixColumns();
  if (rangeGeneration_ >= 0 && rangeGeneration_ == Generation()) {
    minWidth = rangeMin_;
    maxWidth = rangeMax_;
    return;
  }
  // The same choice as in SetColumnWidths; a percentage table width passes base 0, so pixel-width
  // cells then carry no percentage.
  const Ranges r = !HasPixelWidthCells || SpecWidth > 0
                       ? ColumnWidthRangesWithPercent(canvas, AsPercent ? 0 : SpecWidth)
                       : ColumnWidthRanges(canvas);
  minWidth = r.TotalMin + CellSpacing;
  maxWidth = r.TotalMax + CellSpacing;
  if (SpecWidth > 0 && !AsPercent) {
    minWidth = std::max(minWidth, SpecWidth);
    maxWidth = std::max(maxWidth, SpecWidth);
  }
  int captionMin = 0, captionMax = 0;
  Caption.Cell.CellWidthRange(canvas, captionMin, captionMax);
  minWidth = std::max(minWidth, captionMin);
  // The maximum is raised only to the caption's minimum, like the minimum is.
  maxWidth = std::max(maxWidth, captionMin);
  rangeGeneration_ = Generation();
  rangeMin_ = minWidth;
  rangeMax_ = maxWidth;
}

}  // namespace velk::htmlview
