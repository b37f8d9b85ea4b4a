// The program's operator new and delete (app/main/blocos_pequenos.cpp),
// linked into this test as into the program: blocks of every size, the
// pools' edges, reuse, and two threads at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <thread>
#include <vector>

namespace {

struct Block {
  unsigned char* p;
  std::size_t size;
  unsigned char mark;
};

// Each block filled with its own byte, so that two blocks that overlap show.
Block Make(std::size_t size, unsigned char mark) {
  auto* p = static_cast<unsigned char*>(::operator new(size));
  std::memset(p, mark, size);
  return {p, size, mark};
}

bool Intact(const Block& b) {
  for (std::size_t i = 0; i < b.size; ++i)
    if (b.p[i] != b.mark) return false;
  return true;
}

TEST(BlocosPequenos, BlocksOfEverySizeAreAlignedApartAndKeepTheirBytes) {
  std::vector<Block> blocks;
  unsigned char mark = 1;
  // Every size through the largest pool and past it, many of each, and
  // enough of one size to fill several slabs and regions.
  for (int round = 0; round < 40; ++round)
    for (std::size_t size = 0; size <= 600; ++size) blocks.push_back(Make(size, mark++ | 1));
  for (int i = 0; i < 200000; ++i) blocks.push_back(Make(24, mark++ | 1));
  blocks.push_back(Make(1 << 20, 7));
  for (const Block& b : blocks) {
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b.p) % 8, 0u) << b.size;
    ASSERT_TRUE(Intact(b)) << "a block of " << b.size << " bytes was written over";
  }
  for (const Block& b : blocks) ::operator delete(b.p, b.size);
}

TEST(BlocosPequenos, AFreedBlockServesTheNextOfItsSizeAndNoOther) {
  void* first = ::operator new(40);
  ::operator delete(first);
  void* other = ::operator new(100);
  void* again = ::operator new(37);  // 37 and 40 share a pool
  EXPECT_NE(other, first);
  EXPECT_EQ(again, first);
  ::operator delete(again, 37);
  ::operator delete(other);

  // Arrays, the forms that do not throw, and null.
  char* array = new char[200];
  std::memset(array, 1, 200);
  delete[] array;
  void* quiet = ::operator new(16, std::nothrow);
  ASSERT_NE(quiet, nullptr);
  ::operator delete(quiet, std::nothrow);
  ::operator delete(nullptr);
  delete[] static_cast<char*>(nullptr);
}

TEST(BlocosPequenos, TwoThreadsTakeAndGiveBlocksAtOnce) {
  const auto work = [](unsigned char mark, bool& ok) {
    std::vector<Block> mine;
    for (int round = 0; round < 20; ++round) {
      for (int i = 0; i < 5000; ++i) mine.push_back(Make(8 + (i * 13) % 200, mark));
      for (const Block& b : mine) ok = ok && Intact(b);
      for (const Block& b : mine) ::operator delete(b.p);
      mine.clear();
    }
  };
  bool ok1 = true, ok2 = true;
  std::thread a(work, 0x5A, std::ref(ok1));
  std::thread b(work, 0xA5, std::ref(ok2));
  a.join();
  b.join();
  EXPECT_TRUE(ok1);
  EXPECT_TRUE(ok2);
}

}  // namespace
