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
  long long sum = 0;
  std::size_t count = 0;
  for (std::size_t i = first; i < first + span; ++i)
    if (take[i]) {
      sum += weights[i];
      ++count;
    }
  if (count == 0) return;
  if (sum > 0) {
    for (std::size_t i = first; i < first + span; ++i)
      if (take[i]) values[i] += MulDivRound(amount, weights[i], static_cast<int>(sum));
    return;
  }
  const int share = amount / static_cast<int>(count);
  std::size_t last = first;
  for (std::size_t i = first; i < first + span; ++i)
    if (take[i]) {
      values[i] += share;
      last = i;
    }
  values[last] += amount - share * static_cast<int>(count);
}

int SumOf(const std::vector<int>& v, std::size_t first, std::size_t span) {
  return std::accumulate(v.begin() + static_cast<std::ptrdiff_t>(first),
                         v.begin() + static_cast<std::ptrdiff_t>(first + span), 0);
}

}  // namespace

void ThtmlTable::Ranges::Total() {
  TotalMin = std::accumulate(Min.begin(), Min.end(), 0);
  TotalMax = std::accumulate(Max.begin(), Max.end(), 0);
  TotalPercent = std::accumulate(Percent.begin(), Percent.end(), 0);
}

ThtmlTable::Ranges ThtmlTable::ColumnWidthRanges(Canvas& canvas) {
  const std::size_t n = static_cast<std::size_t>(NumCols);
  Ranges r;
  r.Min.assign(n, 0);
  r.Max.assign(n, 0);
  r.Percent.assign(n, 0);
  const int extra = 2 * CellPadding + CellSpacing;
  const std::vector<bool> all(n, true);
  const int maxSpan = MaxColSpan();
  for (int s = 1; s <= maxSpan; ++s) {
    for (auto& row : Rows) {
      for (std::size_t i = 0; i < row->Cells.size(); ++i) {
        TCellObj& cell = *row->Cells[i];
        if (cell.ColSpan != s) continue;
        int low = 0, high = 0;
        cell.Cell.CellWidthRange(canvas, low, high);
        if (s == 1) {
          if (cell.SpecWidth > 0 && !cell.AsPercent) low = high = std::max(low, cell.SpecWidth);
          r.Min[i] = std::max(r.Min[i], low + extra);
          r.Max[i] = std::max(r.Max[i], high + extra);
          continue;
        }
        const std::size_t span = std::min<std::size_t>(static_cast<std::size_t>(s), n - i);
        const std::vector<int> minWeights = r.Min, maxWeights = r.Max;
        if (int shortfall = low + extra - SumOf(r.Min, i, span); shortfall > 0)
          Distribute(r.Min, minWeights, all, i, span, shortfall);
        if (int shortfall = high + extra - SumOf(r.Max, i, span); shortfall > 0)
          Distribute(r.Max, maxWeights, all, i, span, shortfall);
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) r.Max[i] = std::max(r.Max[i], r.Min[i]);
  r.Total();
  return r;
}

ThtmlTable::Ranges ThtmlTable::ColumnWidthRangesWithPercent(Canvas& canvas, int base) {
  const std::size_t n = static_cast<std::size_t>(NumCols);
  Ranges r;
  r.Min.assign(n, 0);
  r.Max.assign(n, 0);
  r.Percent.assign(n, 0);
  const int extra = 2 * CellPadding + CellSpacing;
  const int maxSpan = MaxColSpan();
  for (int s = 1; s <= maxSpan; ++s) {
    for (auto& row : Rows) {
      for (std::size_t i = 0; i < row->Cells.size(); ++i) {
        TCellObj& cell = *row->Cells[i];
        if (cell.ColSpan != s) continue;
        int low = 0, high = 0;
        cell.Cell.CellWidthRange(canvas, low, high);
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
          continue;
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
          if (j == 0 && p < percent) {
            for (std::size_t k = i; k < i + span; ++k) r.Percent[k] = MulDivRound(r.Percent[k], percent, p);
          } else if (j > 0) {
            const int share = std::max(0, (percent - p) / j);
            if (share > 0)
              for (std::size_t k = i; k < i + span; ++k)
                if (without[k]) r.Percent[k] = share;
          }
          const int total = std::max(p, percent);
          if (minShort > 0) {
            if (j == 0) {
              for (std::size_t k = i; k < i + span; ++k)
                r.Min[k] = std::max(r.Min[k], MulDivRound(low, r.Percent[k], total));
            } else {
              Distribute(r.Min, r.Max, without, i, span, minShort);
            }
          }
          if (maxShort > 0) {
            if (j == 0) {
              for (std::size_t k = i; k < i + span; ++k)
                r.Max[k] = std::max(r.Max[k], MulDivRound(high, r.Percent[k], total));
            } else {
              const std::vector<int> none(n, 0);
              Distribute(r.Max, none, without, i, span, maxShort);
            }
          }
        } else {
          const std::vector<bool> all(n, true);
          // Each spanned column becomes its share of the cell's range (the
          // columns' own values as weights).
          if (minShort > 0) {
            const std::vector<int> weights = r.Min;
            for (std::size_t k = i; k < i + span; ++k) r.Min[k] = 0;
            Distribute(r.Min, weights, all, i, span, low);
          }
          if (maxShort > 0) {
            const std::vector<int> weights = r.Max;
            for (std::size_t k = i; k < i + span; ++k) r.Max[k] = 0;
            Distribute(r.Max, weights, all, i, span, high);
          }
        }
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) r.Max[i] = std::max(r.Max[i], r.Min[i]);
  r.Total();
  return r;
}

int ThtmlTable::Generation() const { return ParentSectionList ? ParentSectionList->LayoutGeneration : -1; }

void ThtmlTable::WidthRange(Canvas& canvas, int& minWidth, int& maxWidth) {
  FixColumns();
  if (rangeGeneration_ >= 0 && rangeGeneration_ == Generation()) {
    minWidth = rangeMin_;
    maxWidth = rangeMax_;
    return;
  }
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
  maxWidth = std::max(maxWidth, captionMin);
  rangeGeneration_ = Generation();
  rangeMin_ = minWidth;
  rangeMax_ = maxWidth;
}

}  // namespace velk::htmlview
