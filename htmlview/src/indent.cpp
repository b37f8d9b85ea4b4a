#include "velk/htmlview/indent.h"

#include <algorithm>

#include "velk/htmlview/images.h"

namespace velk::htmlview {

namespace {

bool Covers(const IndentRec& r, int y) { return r.YT <= y && y < r.YB; }

int LowestFloat(const std::vector<IndentRec>& list) {
  int bottom = 0;
  for (const IndentRec& r : list)
    if (r.Level == 0) bottom = std::max(bottom, r.YB);
  return bottom;
}

}  // namespace

int IndentManager::LeftEdgeAt(int y) const {
  int x = 0;
  for (const IndentRec& r : LeftList)
    if (Covers(r, y)) x = std::max(x, r.X);
  return LeftEdge + x;
}

int IndentManager::RightEdgeAt(int y) const {
  int x = 0;
  for (const IndentRec& r : RightList)
    if (Covers(r, y)) x = std::min(x, r.X);
  return RightEdge + x;
}

int IndentManager::FloatsBottom() const { return std::max(LowestFloat(LeftList), LowestFloat(RightList)); }

void IndentManager::ClearBottoms(int& left, int& right) const {
  const auto past = [](const std::vector<IndentRec>& list) {
    const bool any = std::any_of(list.begin(), list.end(), [](const IndentRec& r) { return r.Level == 0; });
    return any ? LowestFloat(list) + 1 : 0;
  };
  left = past(LeftList);
  right = past(RightList);
}

int IndentManager::ListBottom() const {
  int x0 = 0;
  for (const IndentRec& r : LeftList)
    if (r.Level == CurrentLevel) x0 = r.X;
  int bottom = 0;
  for (const IndentRec& r : LeftList)
    if (r.X > x0) bottom = std::max(bottom, r.YB);
  return bottom + 1;
}

void IndentManager::SetListLevel(int y, int level) {
  if (CurrentLevel < level) {
    for (int n = CurrentLevel + 1; n <= level; ++n)
      LeftList.push_back({LeftEdgeAt(y) - LeftEdge + kListIndent, y, kOpenBottom, n});
  } else if (level < CurrentLevel && CurrentLevel > 0) {
    for (IndentRec& r : LeftList)
      if (r.Level > level) {
        r.Level = 0;
        r.YB = y - 1;
      }
  }
  CurrentLevel = level;
}

void IndentManager::AddFloat(int y, int width, HorzAlign side, int height) {
  if (side == HorzAlign::Left)
    LeftList.push_back({LeftEdgeAt(y) + width - LeftEdge, y, y + height, 0});
  else if (side == HorzAlign::Right)
    RightList.push_back({RightEdgeAt(y) - RightEdge - width, y, y + height, 0});
}

void IndentManager::PlaceFloatingImage(int y, TImageObj& image) {
  if (image.ObjAlign == ImageAlign::Left) {
    image.IndentX = LeftEdgeAt(y) - LeftEdge;
    LeftList.push_back({image.IndentX + image.ImageWidth + image.HSpace, y, y + image.ImageHeight, 0});
  } else if (image.ObjAlign == ImageAlign::Right) {
    const int x = RightEdgeAt(y) - RightEdge - (image.ImageWidth + image.HSpace);
    RightList.push_back({x, y, y + image.ImageHeight, 0});
    image.IndentX = RightEdge + x + image.HSpace;
  } else {
    return;
  }
  image.FloatY = y;
}

}  // namespace velk::htmlview
