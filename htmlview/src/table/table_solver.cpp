// Column widths from the ranges: the table WIDTH's percentage rule, the
// percentage solver for tables without WIDTH, and the spread between the
// minimums and the maximums.
#include <algorithm>
#include <numeric>

#include "velk/htmlview/helpers.h"
#include "velk/htmlview/html_table.h"

namespace velk::htmlview {

namespace {

int Sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }

// a x b / c, 0 when c is 0 (never the multiply-divide's -1).
int Scale(int a, int b, int c) { return c == 0 ? 0 : MulDivRound(a, b, c); }

}  // namespace

std::vector<int> ThtmlTable::Spread(const Ranges& r, int w) {
  if (w < r.TotalMax && r.TotalMax != r.TotalMin) {
    std::vector<int> widths(r.Min.size());
    for (std::size_t i = 0; i < widths.size(); ++i)
      widths[i] = r.Min[i] + Scale(r.Max[i] - r.Min[i], w - r.TotalMin, r.TotalMax - r.TotalMin);
    return widths;
  }
  return r.Max;
}

std::vector<int> ThtmlTable::SolvePercentages(Ranges r, int w) {
  const std::size_t n = r.Min.size();
  const int p = r.TotalPercent;
  if (p > 0 && p <= 1000) {
    int t1 = 0, m = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (r.Percent[i] > 0)
        t1 = std::max(t1, Scale(r.Max[i], 1000, r.Percent[i]));
      else
        m += r.Max[i];
    }
    const int t2 = p >= 1000 ? (m >= 1 ? 30000 : 0) : Scale(m, 1000, 1000 - p);
    const int t = std::max(t1, t2);
    if (w >= t) {
      const int rest = Scale(t, 1000 - p, 1000);
      std::vector<int> widths(n);
      for (std::size_t i = 0; i < n; ++i)
        widths[i] = r.Percent[i] > 0 ? Scale(t, r.Percent[i], 1000) : (m < 1 ? 0 : Scale(r.Max[i], rest, m));
      return widths;
    }
    // Columns whose share falls below their minimum give up their
    // percentage; the others are scaled into the room the rest leaves. Each
    // round drops a column or scales, so a few rounds settle it; the bound
    // keeps rounding from going on forever.
    for (int round = 0; round < 2 * ThtmlTable::kMaxColumns + 2; ++round) {
      int kept = 0, shares = 0, others = 0;
      for (std::size_t i = 0; i < n; ++i) {
        if (r.Percent[i] > 0 && Scale(w, r.Percent[i], 1000) - 1 < r.Min[i]) r.Percent[i] = 0;
        if (r.Percent[i] > 0) {
          ++kept;
          shares += Scale(w, r.Percent[i], 1000);
        } else {
          others += r.Min[i];
        }
      }
      if (kept == 0) break;
      if (w < others + shares) {
        // Multiplied before dividing: (W - F) / S alone is below 1 and would
        // zero every percentage.
        for (std::size_t i = 0; i < n; ++i)
          if (r.Percent[i] > 0) r.Percent[i] = std::max(0, Scale(r.Percent[i], w - others, shares));
        continue;
      }
      for (std::size_t i = 0; i < n; ++i)
        if (r.Percent[i] > 0) r.Min[i] = r.Max[i] = Scale(w, r.Percent[i], 1000);
      r.Total();
      break;
    }
  }
  return Spread(r, w);
}

std::vector<int> ThtmlTable::ApplyPercentWidths(const Ranges& r, int w) const {
  const std::size_t n = r.Min.size();
  std::vector<int> widths(n);
  std::vector<bool> held(n, false);
  int withoutCount = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (r.Percent[i] == 0) {
      widths[i] = r.Min[i];
      ++withoutCount;
      continue;
    }
    const int share = Scale(w, r.Percent[i], 1000);
    held[i] = r.Min[i] > share;
    widths[i] = std::max(share, r.Min[i]);
  }
  int d = Sum(widths) - w;
  if (d < 0) {
    const int room = -d;
    if (withoutCount == 0) {
      int free = 0;
      for (std::size_t i = 0; i < n; ++i)
        if (!held[i]) free += r.Percent[i];
      for (std::size_t i = 0; i < n; ++i)
        if (!held[i]) widths[i] += Scale(room, r.Percent[i], free);
    } else {
      int spread = 0;
      for (std::size_t i = 0; i < n; ++i)
        if (r.Percent[i] == 0) spread += r.Max[i] - r.Min[i];
      for (std::size_t i = 0; i < n; ++i) {
        if (r.Percent[i] != 0) continue;
        widths[i] += spread == 0 ? room / withoutCount : Scale(room, r.Max[i] - r.Min[i], spread);
      }
    }
  } else if (d > 0) {
    for (int round = 0; round < 4; ++round) {
      int free = 0;
      for (std::size_t i = 0; i < n; ++i)
        if (r.Percent[i] > 0 && !held[i]) free += r.Percent[i];
      if (free == 0) break;
      bool changed = false;
      for (std::size_t i = 0; i < n; ++i) {
        if (r.Percent[i] == 0 || held[i]) continue;
        if (widths[i] - Scale(d, r.Percent[i], free) < r.Min[i]) {
          d -= widths[i] - r.Min[i];
          widths[i] = r.Min[i];
          held[i] = true;
          changed = true;
        }
      }
      if (!changed) break;
    }
    int free = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (r.Percent[i] > 0 && !held[i]) free += r.Percent[i];
    if (d > 0)
      for (std::size_t i = 0; i < n; ++i)
        if (r.Percent[i] > 0 && !held[i]) widths[i] -= Scale(d, r.Percent[i], free);
  }
  // The rounding rest: the first column takes what is missing; what is too
  // much comes off the first columns not held, none going below 0.
  int rest = w - Sum(widths);
  if (rest >= 0) {
    if (n > 0) widths[0] += rest;
  } else {
    for (std::size_t i = 0; i < n && rest < 0; ++i) {
      if (held[i]) continue;
      const int take = std::min(widths[i], -rest);
      widths[i] -= take;
      rest += take;
    }
  }
  return widths;
}

}  // namespace velk::htmlview
