// The program's operator new and delete: small blocks (up to 512 bytes)
// come from pools of their own size, carved from 64 KB slabs, and go back
// to a free list of that size; larger blocks go to the C heap as before.
//
// Why: under Wine every block from the Windows heap costs a trip through
// its allocator (about 120 ns to take one, 45 to give it back, against
// about 10 here), and a page of search results builds and later frees about
// a million small blocks (the page's lines, the viewer's sections, runs and
// cells; a text section, which keeps its first runs and line inside it, is
// about 430 bytes). A pool also keeps its memory for the next page instead
// of handing it back to the system, so the next page does not fault it in
// again.
//
// A block's size is found from its address: slabs are 64 KB aligned (the
// granularity of VirtualAlloc), and a table with one byte per 64 KB of the
// 32-bit address space holds each slab's size class (0: not a slab, the
// block is the C heap's). One lock guards the pools; the program takes it
// from one thread, where it costs an uncontended exchange.
//
// Blocks are aligned to 8 bytes, as the C heap's are on 32-bit Windows.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

static_assert(sizeof(void*) == 4, "the slab table covers a 32-bit address space");

constexpr std::size_t kSlab = 64 * 1024;
constexpr std::size_t kRegion = 16 * kSlab;  // slabs are taken from the system 1 MB at a time
constexpr std::size_t kGrain = 8;
constexpr std::size_t kLargest = 512;
constexpr std::size_t kClasses = kLargest / kGrain;  // class c holds blocks of c * kGrain bytes, 1..kClasses

struct FreeBlock {
  FreeBlock* next;
};

// Constant-initialized, so they hold before any constructor runs.
unsigned char slabClass[1u << 16];
FreeBlock* freeBlocks[kClasses + 1];
char* carve[kClasses + 1];     // the next block of the class's newest slab
char* carveEnd[kClasses + 1];  // the end of that slab
char* regionNext = nullptr;
char* regionEnd = nullptr;
std::atomic<bool> held{false};

class PoolLock {
 public:
  PoolLock() {
    while (held.exchange(true, std::memory_order_acquire)) SwitchToThread();
  }
  ~PoolLock() { held.store(false, std::memory_order_release); }
  PoolLock(const PoolLock&) = delete;
  PoolLock& operator=(const PoolLock&) = delete;
};

std::size_t SlabIndex(const void* p) { return reinterpret_cast<std::uintptr_t>(p) >> 16; }

// A new slab for class `c`; false when the system has no more memory.
bool NewSlab(std::size_t c) {
  if (regionNext == regionEnd) {
    // VirtualAlloc places regions on 64 KB boundaries, so every slab is aligned.
    regionNext = static_cast<char*>(VirtualAlloc(nullptr, kRegion, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!regionNext) {
      regionEnd = nullptr;
      return false;
    }
    regionEnd = regionNext + kRegion;
  }
  char* slab = regionNext;
  regionNext += kSlab;
  slabClass[SlabIndex(slab)] = static_cast<unsigned char>(c);
  carve[c] = slab;
  carveEnd[c] = slab + kSlab;
  return true;
}

void* TakeSmall(std::size_t c) {
  const PoolLock lock;
  if (FreeBlock* block = freeBlocks[c]) {
    freeBlocks[c] = block->next;
    return block;
  }
  const std::size_t size = c * kGrain;
  if (carveEnd[c] - carve[c] < static_cast<std::ptrdiff_t>(size) && !NewSlab(c)) return nullptr;
  void* block = carve[c];
  carve[c] += size;
  return block;
}

void* Take(std::size_t size) noexcept {
  if (size == 0) size = 1;
  if (size <= kLargest)
    if (void* block = TakeSmall((size + kGrain - 1) / kGrain)) return block;
  return std::malloc(size);
}

void Give(void* p) noexcept {
  if (!p) return;
  const std::size_t c = slabClass[SlabIndex(p)];
  if (c == 0) {
    std::free(p);
    return;
  }
  const PoolLock lock;
  auto* block = static_cast<FreeBlock*>(p);
  block->next = freeBlocks[c];
  freeBlocks[c] = block;
}

void* TakeOrThrow(std::size_t size) {
  void* p = Take(size);
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return TakeOrThrow(size); }
void* operator new[](std::size_t size) { return TakeOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }
