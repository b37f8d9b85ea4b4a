/*
 * Stores each section's text, first in a growing heap buffer of its own and then, once Close is
 * called, in a shared TextArena. The arena copies texts into large chunks, and a text too long for
 * a chunk gets a block of its own. A closed text is marked by the kInArena bit in size_. Free
 * releases only heap buffers, and an append after Close copies the text back out into a new heap
 * buffer.
 */
#include "velk/htmlview/section_text.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace velk::htmlview {

const char* TextArena::Keep(std::string_view text) {
  const std::size_t need = text.size() + 1;
  char* at;
  // Here "long" means needing more than a quarter of a chunk.
  if (need > kChunk / 4) {
    // A long text takes a block of its own, kept before the filling chunk.
    auto block = std::make_unique<char[]>(need);
    at = block.get();
    // The block is inserted before the last chunk, so chunks_.back() stays the chunk still being
    // filled.
    chunks_.insert(chunks_.end() - (chunks_.empty() ? 0 : 1), std::move(block));
  } else {
    // A text that does not fit in the rest of the chunk starts a new one; the unused tail is left
    // empty.
    if (used_ + need > kChunk) {
      chunks_.push_back(std::make_unique<char[]>(kChunk));
      used_ = 0;
    }
    at = chunks_.back().get() + used_;
    used_ += need;
  }
  std::memcpy(at, text.data(), text.size());
  at[text.size()] = '\0';
  bytes_ += need;
  return at;
}

void TextArena::Clear() {
  chunks_.clear();
  chunks_.shrink_to_fit();
  // Setting used_ to a full chunk makes the next short text allocate a new one.
  used_ = kChunk;
  bytes_ = 0;
}

std::size_t SectionText::Room(std::size_t size) {
  // Capacity is the smallest power of two from 16 up that holds the text and its terminator.
  // Example: a size of 20 gives 32.
  std::size_t room = 16;
  while (room < size + 1) room *= 2;
  return room;
}

void SectionText::Free() {
  if (!Closed()) delete[] data_;
  data_ = nullptr;
  size_ = 0;
}

void SectionText::append(std::string_view text) {
  if (text.empty()) return;
  const std::size_t old = size();
  const std::size_t now = old + text.size();
  if (now >= kMaxSize) throw std::length_error("SectionText: text too long");
  // Capacity follows from the size, so a new buffer is needed only when Room changes. Example:
  // growing from 15 to 16 characters moves from 16 to 32.
  if (Closed() || !data_ || Room(now) != Room(old)) {
    char* fresh = new char[Room(now)];
    if (old) std::memcpy(fresh, data_, old);
    Free();
    data_ = fresh;
  }
  std::memcpy(data_ + old, text.data(), text.size());
  data_[now] = '\0';
  size_ = static_cast<std::uint32_t>(now);
}

void SectionText::Close(TextArena& arena) {
  if (Closed() || !data_) return;
  const std::size_t n = size();
  const char* kept = arena.Keep(std::string_view(data_, n));
  delete[] data_;
  data_ = const_cast<char*>(kept);
  // The kInArena bit records that the memory belongs to the arena and must not be deleted.
  size_ = static_cast<std::uint32_t>(n) | kInArena;
}

}  // namespace velk::htmlview
