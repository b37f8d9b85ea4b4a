#pragma once
// A vector that costs one pointer while it is empty: the block of a
// std::vector is made with the first element. A text section keeps its
// images and its form controls in these, and on most pages (a result
// table's tens of thousands of cells among them) nearly every section has
// neither.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace velk::htmlview {

template <typename T>
class ThinVector {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  bool empty() const { return !items_ || items_->empty(); }
  std::size_t size() const { return items_ ? items_->size() : 0; }
  iterator begin() { return items_ ? items_->data() : nullptr; }
  iterator end() { return items_ ? items_->data() + items_->size() : nullptr; }
  const_iterator begin() const { return items_ ? items_->data() : nullptr; }
  const_iterator end() const { return items_ ? items_->data() + items_->size() : nullptr; }
  T& operator[](std::size_t i) { return (*items_)[i]; }
  const T& operator[](std::size_t i) const { return (*items_)[i]; }
  T& at(std::size_t i) {
    if (i >= size()) throw std::out_of_range("ThinVector::at");
    return (*items_)[i];
  }
  const T& at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("ThinVector::at");
    return (*items_)[i];
  }
  T& back() { return items_->back(); }
  const T& back() const { return items_->back(); }
  void push_back(T value) {
    if (!items_) items_ = std::make_unique<std::vector<T>>();
    items_->push_back(std::move(value));
  }
  void clear() { items_.reset(); }

 private:
  std::unique_ptr<std::vector<T>> items_;
};

}  // namespace velk::htmlview
