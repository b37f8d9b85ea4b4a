#pragma once
// A list of rowids (a table's key order) in 4 bytes each while every rowid
// fits in 32 bits, which is what files numbered from 1 hold: half the memory
// of 64-bit rowids for a large table. A rowid beyond 32 bits (SQLite allows
// any 64-bit one, given explicitly) turns the list to 8 bytes each, once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace velk::db::detail {

class RowidList {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  std::size_t size() const { return wide_ ? wides_.size() : narrows_.size(); }
  bool empty() const { return size() == 0; }
  bool wide() const { return wide_; }
  std::size_t capacity() const { return wide_ ? wides_.capacity() : narrows_.capacity(); }

  std::int64_t operator[](std::size_t i) const { return wide_ ? wides_[i] : narrows_[i]; }
  std::int64_t at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("RowidList::at");
    return (*this)[i];
  }

  void reserve(std::size_t n) {
    if (wide_) wides_.reserve(n);
    else narrows_.reserve(n);
  }
  void shrink_to_fit() {
    if (wide_) wides_.shrink_to_fit();
    else narrows_.shrink_to_fit();
  }
  void clear() {
    std::vector<std::int32_t>().swap(narrows_);
    std::vector<std::int64_t>().swap(wides_);
    wide_ = false;
  }

  void push_back(std::int64_t rowid) {
    Fit(rowid);
    if (wide_) wides_.push_back(rowid);
    else narrows_.push_back(static_cast<std::int32_t>(rowid));
  }
  void insert(std::size_t at, std::int64_t rowid) {
    Fit(rowid);
    if (wide_) wides_.insert(wides_.begin() + static_cast<std::ptrdiff_t>(at), rowid);
    else narrows_.insert(narrows_.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::int32_t>(rowid));
  }
  void erase(std::size_t at) {
    if (wide_) wides_.erase(wides_.begin() + static_cast<std::ptrdiff_t>(at));
    else narrows_.erase(narrows_.begin() + static_cast<std::ptrdiff_t>(at));
  }

  // Where the rowid stands; npos when it is not there.
  std::size_t find(std::int64_t rowid) const {
    if (wide_) {
      for (std::size_t i = 0; i < wides_.size(); ++i)
        if (wides_[i] == rowid) return i;
      return npos;
    }
    if (!Narrow(rowid)) return npos;
    const auto r = static_cast<std::int32_t>(rowid);
    for (std::size_t i = 0; i < narrows_.size(); ++i)
      if (narrows_[i] == r) return i;
    return npos;
  }

 private:
  static bool Narrow(std::int64_t rowid) {
    return rowid >= std::numeric_limits<std::int32_t>::min() && rowid <= std::numeric_limits<std::int32_t>::max();
  }
  void Fit(std::int64_t rowid) {
    if (wide_ || Narrow(rowid)) return;
    wides_.reserve(std::max(narrows_.capacity(), narrows_.size() + 1));
    wides_.assign(narrows_.begin(), narrows_.end());
    std::vector<std::int32_t>().swap(narrows_);
    wide_ = true;
  }

  bool wide_ = false;
  std::vector<std::int32_t> narrows_;
  std::vector<std::int64_t> wides_;
};

}  // namespace velk::db::detail
