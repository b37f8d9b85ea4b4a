#pragma once
// A vector whose first N elements live inside it. A result page makes tens
// of thousands of cells, each with one text section of one line and one or
// two font runs: a heap block for each of those short lists cost more to
// get and give back than the content itself. Past N the elements go to the
// heap as a std::vector's would. The heap block's address shares the
// inline room (it is in use only when the elements are not), so the vector
// costs its elements and two counts.
//
// Growing gives the strong guarantee: the new element is made in the new
// block before the old ones move (moves may not throw), so an element
// passed by reference from the vector itself stays valid, and a failure
// leaves the vector as it was. Neither copied nor moved: its owners
// (sections, cells) are not either, and the inline elements' addresses stay
// put for the owner's life. at() checks its index like std::vector's; so
// does operator[] in the sanitizer builds, where a stray index into the
// inline elements would otherwise go unseen.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace velk::htmlview {

template <typename T, std::size_t N>
class SmallVector {
  static_assert(N > 0, "at least one element inline");
  static_assert(std::is_nothrow_move_constructible_v<T>, "growing moves the elements and must not fail halfway");

 public:
  using value_type = T;
  using size_type = std::size_t;
  using reference = T&;
  using const_reference = const T&;
  using iterator = T*;
  using const_iterator = const T*;

  SmallVector() = default;
  ~SmallVector() {
    clear();
    FreeHeap();
  }
  SmallVector(const SmallVector&) = delete;
  SmallVector& operator=(const SmallVector&) = delete;

  size_type size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_type capacity() const { return capacity_; }
  // Every block on the heap is larger than the inline room.
  bool OnHeap() const { return capacity_ > N; }
  T* data() { return OnHeap() ? heap_ : Inline(); }
  const T* data() const { return OnHeap() ? heap_ : Inline(); }

  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }

  T& operator[](size_type i) {
    Check(i);
    return data()[i];
  }
  const T& operator[](size_type i) const {
    Check(i);
    return data()[i];
  }
  T& at(size_type i) {
    if (i >= size_) throw std::out_of_range("SmallVector::at");
    return data()[i];
  }
  const T& at(size_type i) const {
    if (i >= size_) throw std::out_of_range("SmallVector::at");
    return data()[i];
  }
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }

  template <typename... Args>
  T& emplace_back(Args&&... args) {
    if (size_ < capacity_) {
      T* made = ::new (static_cast<void*>(data() + size_)) T(std::forward<Args>(args)...);
      ++size_;
      return *made;
    }
    const size_type wanted = Grown(size_ + 1);
    T* fresh = std::allocator<T>().allocate(wanted);
    T* made;
    try {
      made = ::new (static_cast<void*>(fresh + size_)) T(std::forward<Args>(args)...);
    } catch (...) {
      std::allocator<T>().deallocate(fresh, wanted);
      throw;
    }
    Adopt(fresh, wanted);
    ++size_;
    return *made;
  }
  void push_back(const T& value) { emplace_back(value); }
  void push_back(T&& value) { emplace_back(std::move(value)); }
  // Before `at` (end() appends); the value is appended, then turned into
  // place, which cannot fail once it is in.
  iterator insert(const_iterator at, T value) {
    static_assert(std::is_nothrow_move_assignable_v<T>, "turning the value into place must not fail halfway");
    if (at < begin() || at > end()) throw std::out_of_range("SmallVector::insert");
    const std::size_t index = static_cast<std::size_t>(at - begin());
    emplace_back(std::move(value));
    std::rotate(begin() + index, end() - 1, end());
    return begin() + index;
  }

  void reserve(size_type wanted) {
    if (wanted <= capacity_) return;
    if (wanted > MaxSize()) throw std::length_error("SmallVector::reserve");
    Adopt(std::allocator<T>().allocate(wanted), wanted);
  }
  void pop_back() {
    Check(size_ - 1);
    data()[--size_].~T();
  }
  // Keeps the capacity, as std::vector does: a section laid out again
  // breaks into about as many lines as before.
  void clear() {
    std::destroy(begin(), end());
    size_ = 0;
  }

 private:
  static constexpr size_type MaxSize() { return static_cast<size_type>(-1) / 2 / sizeof(T); }
  T* Inline() { return reinterpret_cast<T*>(inline_); }
  const T* Inline() const { return reinterpret_cast<const T*>(inline_); }
  void Check(size_type i) const {
#if defined(__SANITIZE_ADDRESS__)
    if (i >= size_) std::abort();
#endif
  }
  size_type Grown(size_type needed) const {
    if (needed > MaxSize()) throw std::length_error("SmallVector: too many elements");
    return std::max(needed, capacity_ > MaxSize() / 2 ? MaxSize() : 2 * capacity_);
  }
  // Moves the elements into `fresh` (of `count` places) and lets the old
  // block go; nothing here can fail.
  void Adopt(T* fresh, size_type count) noexcept {
    std::uninitialized_move(begin(), end(), fresh);
    std::destroy(begin(), end());
    FreeHeap();
    heap_ = fresh;
    capacity_ = count;
  }
  void FreeHeap() noexcept {
    if (OnHeap()) std::allocator<T>().deallocate(heap_, capacity_);
  }

  union {
    alignas(T) unsigned char inline_[N * sizeof(T)];
    T* heap_;
  };
  size_type size_ = 0;
  size_type capacity_ = N;
};

}  // namespace velk::htmlview
