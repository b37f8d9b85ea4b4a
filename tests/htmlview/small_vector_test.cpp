#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "velk/htmlview/small_vector.h"

namespace {

using velk::htmlview::SmallVector;

// Counts live objects, and throws from its constructor when asked.
struct Tracked {
  static inline int live = 0;
  explicit Tracked(std::string v, bool fail = false) : value(std::move(v)) {
    if (fail) throw std::runtime_error("refused");
    ++live;
  }
  Tracked(const Tracked& other) : value(other.value) { ++live; }
  Tracked(Tracked&& other) noexcept : value(std::move(other.value)) { ++live; }
  Tracked& operator=(const Tracked&) = default;
  Tracked& operator=(Tracked&&) noexcept = default;
  ~Tracked() { --live; }
  std::string value;
};

std::vector<std::string> Values(const SmallVector<Tracked, 2>& v) {
  std::vector<std::string> out;
  for (const Tracked& t : v) out.push_back(t.value);
  return out;
}

// Long enough to live on the heap, so a lost or doubled move shows.
std::string Name(int i) { return "element number " + std::to_string(i) + " of the list"; }

TEST(SmallVector, KeepsOrderAndObjectsAcrossTheMoveToTheHeap) {
  Tracked::live = 0;
  {
    SmallVector<Tracked, 2> v;
    std::vector<std::string> expected;
    for (int i = 0; i < 9; ++i) {
      v.emplace_back(Name(i));
      expected.push_back(Name(i));
      EXPECT_EQ(Values(v), expected);
      EXPECT_EQ(Tracked::live, i + 1);
      EXPECT_EQ(v.OnHeap(), i >= 2) << i;
      EXPECT_GE(v.capacity(), v.size());
    }
    EXPECT_EQ(v.front().value, Name(0));
    EXPECT_EQ(v.back().value, Name(8));
    v.pop_back();
    EXPECT_EQ(Tracked::live, 8);
    v.clear();
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(Tracked::live, 0);
    v.emplace_back(Name(20));  // the heap block is used again
    EXPECT_EQ(Values(v), std::vector<std::string>{Name(20)});
  }
  EXPECT_EQ(Tracked::live, 0);
}

// An element appended from the vector itself when it is full, inline or on
// the heap: the copy is made before the old places are given up.
TEST(SmallVector, AppendsACopyOfItsOwnElementWhileGrowing) {
  for (int size : {2, 4, 8}) {
    SmallVector<Tracked, 2> v;
    for (int i = 0; i < size; ++i) v.emplace_back(Name(i));
    ASSERT_EQ(v.size(), v.capacity());
    v.push_back(v.front());
    v.emplace_back(v[1]);
    ASSERT_EQ(v.size(), static_cast<std::size_t>(size + 2));
    EXPECT_EQ(v[static_cast<std::size_t>(size)].value, Name(0)) << size;
    EXPECT_EQ(v[static_cast<std::size_t>(size) + 1].value, Name(1)) << size;
  }
}

// A constructor that throws leaves the vector as it was: inline, full
// inline, and full on the heap.
TEST(SmallVector, AFailedAppendChangesNothing) {
  Tracked::live = 0;
  for (int size : {0, 1, 2, 4}) {
    SmallVector<Tracked, 2> v;
    std::vector<std::string> expected;
    for (int i = 0; i < size; ++i) {
      v.emplace_back(Name(i));
      expected.push_back(Name(i));
    }
    const std::size_t capacity = v.capacity();
    const Tracked* data = v.data();
    EXPECT_THROW(v.emplace_back("x", true), std::runtime_error);
    EXPECT_EQ(Values(v), expected) << size;
    EXPECT_EQ(v.capacity(), capacity) << size;
    EXPECT_EQ(v.data(), data) << size;
    EXPECT_EQ(Tracked::live, size);
  }
  EXPECT_EQ(Tracked::live, 0);
}

// Inline and on the heap, at the front, inside and at the end.
TEST(SmallVector, InsertsBeforeThePlaceGiven) {
  struct Case {
    int size;
    std::size_t at;
  } cases[] = {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {3, 0}, {3, 2}, {3, 3}, {6, 4}};
  for (const Case& c : cases) {
    SmallVector<Tracked, 2> v;
    std::vector<std::string> expected;
    for (int i = 0; i < c.size; ++i) {
      v.emplace_back(Name(i));
      expected.push_back(Name(i));
    }
    const auto placed = v.insert(v.begin() + c.at, Tracked("new"));
    expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(c.at), "new");
    EXPECT_EQ(Values(v), expected) << c.size << " " << c.at;
    EXPECT_EQ(placed - v.begin(), static_cast<std::ptrdiff_t>(c.at));
  }
  SmallVector<Tracked, 2> v;
  v.emplace_back("a");
  EXPECT_THROW(v.insert(v.end() + 1, Tracked("b")), std::out_of_range);
  EXPECT_EQ(Values(v), std::vector<std::string>{"a"});
}

TEST(SmallVector, AtChecksTheIndexAndReserveKeepsTheElements) {
  SmallVector<std::unique_ptr<int>, 1> v;
  EXPECT_THROW(v.at(0), std::out_of_range);
  v.push_back(std::make_unique<int>(7));
  EXPECT_EQ(*v.at(0), 7);
  EXPECT_THROW(v.at(1), std::out_of_range);
  const int* kept = v[0].get();
  v.reserve(5);
  EXPECT_TRUE(v.OnHeap());
  EXPECT_EQ(v.capacity(), 5u);
  EXPECT_EQ(v[0].get(), kept);
  v.reserve(2);  // never shrinks
  EXPECT_EQ(v.capacity(), 5u);
  const SmallVector<std::unique_ptr<int>, 1>& view = v;
  EXPECT_THROW(view.at(1), std::out_of_range);
}

}  // namespace
