// The metafile text reader that the print tests use, on made-up records:
// one string per page, and damage is an error.
#include "velk/test/emf_text.h"

#include <gtest/gtest.h>

namespace {

void Word(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A text-out record holding `text` (wide or not), its string at `offset`
// (0: right after the fixed part).
std::string TextRecord(const std::string& text, bool wide, std::uint32_t offset = 0, std::uint32_t count = ~0u) {
  std::string r;
  const std::uint32_t fixed = 76;
  const std::uint32_t chars = static_cast<std::uint32_t>(text.size()) * (wide ? 2 : 1);
  const std::uint32_t size = (fixed + chars + 3) / 4 * 4;
  Word(r, wide ? 84 : 83);
  Word(r, size);
  r.append(28, '\0');  // bounds, mode, scales
  Word(r, 0), Word(r, 0);                                        // reference point
  Word(r, count == ~0u ? static_cast<std::uint32_t>(text.size()) : count);
  Word(r, offset ? offset : fixed);
  r.append(fixed - r.size(), '\0');
  for (char c : text) {
    r += c;
    if (wide) r += '\0';
  }
  r.append(size - r.size(), '\0');
  return r;
}

// The header record every metafile begins with (its fields are not read).
std::string Header() {
  std::string r;
  Word(r, 1);
  Word(r, 8);
  return r;
}

std::string Eof() {
  std::string r;
  Word(r, 14);
  Word(r, 20);
  r.append(12, '\0');
  return r;
}

TEST(EmfText, ReadsNarrowAndWideTextInOrderUpToTheEnd) {
  std::string file = Header() + TextRecord("Linha ", true) + TextRecord("um", false) + Eof() + TextRecord("depois", true);
  EXPECT_EQ(velk::test::EmfText(file), "Linha um");
}

TEST(EmfText, RecordsThatPointOutsideThemselvesAreErrors) {
  EXPECT_THROW(velk::test::EmfText(Header() + TextRecord("abc", true, 500) + Eof()), std::out_of_range);
  EXPECT_THROW(velk::test::EmfText(Header() + TextRecord("abc", true, 0, 1000) + Eof()), std::out_of_range);
  std::string cut = Header() + TextRecord("abc", false);
  cut.resize(cut.size() - 4);
  EXPECT_THROW(velk::test::EmfText(cut), std::out_of_range);
  std::string zero = Header();
  Word(zero, 1);
  Word(zero, 0);
  EXPECT_THROW(velk::test::EmfText(zero), std::out_of_range);
}

}  // namespace
