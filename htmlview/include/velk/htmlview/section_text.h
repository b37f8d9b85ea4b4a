#pragma once
// A text section's characters. While the builder appends, they grow in a
// heap block of their own; once the section is closed they move into the
// document's TextArena, packed one after another without block headers or
// spare room. A result page holds tens of thousands of short texts, for
// which a std::string costs more than the characters. The text is always
// followed by a zero byte.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace velk::htmlview {

// Closed texts of one document, freed all at once when the document is
// cleared (after its sections).
class TextArena {
 public:
  // A copy of `text` followed by a zero byte, valid until Clear.
  const char* Keep(std::string_view text);
  void Clear();
  std::size_t Bytes() const { return bytes_; }

 private:
  static constexpr std::size_t kChunk = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> chunks_;
  std::size_t used_ = kChunk;  // in the last chunk; full when there is none
  std::size_t bytes_ = 0;
};

class SectionText {
 public:
  SectionText() = default;
  ~SectionText() { Free(); }
  SectionText(const SectionText&) = delete;
  SectionText& operator=(const SectionText&) = delete;

  std::size_t size() const { return size_ & kSizeMask; }
  bool empty() const { return size() == 0; }
  const char* data() const { return data_ ? data_ : ""; }
  char operator[](std::size_t i) const { return data_[i]; }
  char back() const { return data_[size() - 1]; }
  operator std::string_view() const { return {data(), size()}; }

  // Font runs keep positions in 30 bits.
  static constexpr std::size_t kMaxSize = std::size_t{1} << 29;

  // Appends; a closed text moves back into a block of its own first.
  void append(std::string_view text);
  // Moves the text into `arena`; appending afterwards still works.
  void Close(TextArena& arena);
  bool Closed() const { return (size_ & kInArena) != 0; }

 private:
  static constexpr std::uint32_t kInArena = 0x80000000u;
  static constexpr std::uint32_t kSizeMask = ~kInArena;
  // A block's room follows from its size (powers of two from 16), so it
  // needs no field.
  static std::size_t Room(std::size_t size);
  void Free();

  char* data_ = nullptr;     // a heap block, or text kept by an arena
  std::uint32_t size_ = 0;   // with kInArena when data_ is the arena's
};

}  // namespace velk::htmlview
