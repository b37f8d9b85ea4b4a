#include "velk/htmlview/indent.h"

#include <algorithm>
#include <vector>

#include "velk/htmlview/images.h"

namespace velk::htmlview {

namespace {

// One side's entries.
struct Side {
  std::vector<IndentRec> All;  // every entry, in the order made
  std::vector<int> Live;       // indexes of the entries that may cover the lines to come
  int FloatBottom = 0;         // the lowest bottom of the level-0 entries (at least 0)
  bool HasFloat = false;
  bool Passed = false;  // when set, every entry that left Live ends above PassedY
  int PassedY = 0;

  void Add(const IndentRec& r) {
    Live.push_back(static_cast<int>(All.size()));
    All.push_back(r);
    if (r.Level == 0) Closed(r.YB);
  }
  void Closed(int bottom) {
    FloatBottom = std::max(FloatBottom, bottom);
    HasFloat = true;
  }

  // Hands the entries that cover `y` to `take`: the live ones when `y` is
  // not above the last Y asked, and then those that end above `y` leave the
  // live list (they can cover neither `y` nor any later line); otherwise all.
  template <class Take>
  void Covering(int y, Take take) {
    const auto covers = [y](const IndentRec& r) { return r.YT <= y && y < r.YB; };
    if (Passed && y < PassedY) {
      for (const IndentRec& r : All)
        if (covers(r)) take(r);
      return;
    }
    std::size_t kept = 0;
    for (const int i : Live) {
      const IndentRec& r = All[static_cast<std::size_t>(i)];
      if (r.YB < y) continue;
      Live[kept++] = i;
      if (covers(r)) take(r);
    }
    Live.resize(kept);
    Passed = true;
    PassedY = y;
  }
};

}  // namespace

struct IndentManager::Entries {
  Side Left, Right;
  std::vector<int> Open;  // indexes of the left entries of open list levels, in the order made
};

IndentManager::IndentManager() = default;
IndentManager::~IndentManager() = default;
IndentManager::IndentManager(IndentManager&&) noexcept = default;
IndentManager& IndentManager::operator=(IndentManager&&) noexcept = default;

IndentManager::Entries& IndentManager::Made() {
  if (!entries_) entries_ = std::make_unique<Entries>();
  return *entries_;
}

void IndentManager::ClearFloats() { entries_.reset(); }

bool IndentManager::Empty() const { return !entries_ || (entries_->Left.All.empty() && entries_->Right.All.empty()); }

int IndentManager::LeftEdgeAt(int y) const {
  int x = 0;
  if (entries_) entries_->Left.Covering(y, [&](const IndentRec& r) { x = std::max(x, r.X); });
  return LeftEdge + x;
}

int IndentManager::RightEdgeAt(int y) const {
  int x = 0;
  if (entries_) entries_->Right.Covering(y, [&](const IndentRec& r) { x = std::min(x, r.X); });
  return RightEdge + x;
}

int IndentManager::FloatsBottom() const {
  return entries_ ? std::max(entries_->Left.FloatBottom, entries_->Right.FloatBottom) : 0;
}

void IndentManager::ClearBottoms(int& left, int& right) const {
  left = entries_ && entries_->Left.HasFloat ? entries_->Left.FloatBottom + 1 : 0;
  right = entries_ && entries_->Right.HasFloat ? entries_->Right.FloatBottom + 1 : 0;
}

int IndentManager::ListBottom(int atLeast) const {
  if (!entries_) return std::max(atLeast, 1);
  const Side& left = entries_->Left;
  const std::vector<IndentRec>& all = left.All;
  // The X of the current level's indent: the last entry of that level.
  int x0 = 0;
  if (CurrentLevel > 0) {
    for (auto i = entries_->Open.rbegin(); i != entries_->Open.rend(); ++i)
      if (all[static_cast<std::size_t>(*i)].Level == CurrentLevel) {
        x0 = all[static_cast<std::size_t>(*i)].X;
        break;
      }
  } else {
    for (auto r = all.rbegin(); r != all.rend(); ++r)
      if (r->Level == 0) {
        x0 = r->X;
        break;
      }
  }
  int bottom = 0;
  const auto take = [&](const IndentRec& r) {
    if (r.X > x0) bottom = std::max(bottom, r.YB);
  };
  // The entries that left the live list end above PassedY: no higher than
  // `atLeast`, they can raise nothing.
  if (!left.Passed || left.PassedY <= atLeast) {
    for (const int i : left.Live) take(all[static_cast<std::size_t>(i)]);
  } else {
    for (const IndentRec& r : all) take(r);
  }
  return std::max(atLeast, bottom + 1);
}

void IndentManager::SetListLevel(int y, int level) {
  if (CurrentLevel < level) {
    Entries& e = Made();
    for (int n = CurrentLevel + 1; n <= level; ++n) {
      const int x = LeftEdgeAt(y) - LeftEdge + kListIndent;
      e.Open.push_back(static_cast<int>(e.Left.All.size()));
      e.Left.Add({x, y, kOpenBottom, n});
    }
  } else if (level < CurrentLevel && CurrentLevel > 0 && entries_) {
    Entries& e = *entries_;
    std::size_t kept = 0;
    for (const int i : e.Open) {
      IndentRec& r = e.Left.All[static_cast<std::size_t>(i)];
      if (r.Level > level) {
        r.Level = 0;
        r.YB = y - 1;
        e.Left.Closed(r.YB);
      } else {
        e.Open[kept++] = i;
      }
    }
    e.Open.resize(kept);
  }
  CurrentLevel = level;
}

void IndentManager::AddFloat(int y, int width, HorzAlign side, int height) {
  if (side == HorzAlign::Left) {
    const int x = LeftEdgeAt(y) + width - LeftEdge;
    Made().Left.Add({x, y, y + height, 0});
  } else if (side == HorzAlign::Right) {
    const int x = RightEdgeAt(y) - RightEdge - width;
    Made().Right.Add({x, y, y + height, 0});
  }
}

void IndentManager::PlaceFloatingImage(int y, TImageObj& image) {
  if (image.ObjAlign == ImageAlign::Left) {
    image.IndentX = LeftEdgeAt(y) - LeftEdge;
    Made().Left.Add({image.IndentX + image.ImageWidth + image.HSpace, y, y + image.ImageHeight, 0});
  } else if (image.ObjAlign == ImageAlign::Right) {
    const int x = RightEdgeAt(y) - RightEdge - (image.ImageWidth + image.HSpace);
    Made().Right.Add({x, y, y + image.ImageHeight, 0});
    image.IndentX = RightEdge + x + image.HSpace;
  } else {
    return;
  }
  image.FloatY = y;
}

}  // namespace velk::htmlview
