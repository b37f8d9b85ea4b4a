#include "row_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "sqlite.h"
#include "text.h"
#include "velk/cp1252.h"

namespace velk::db::detail {

namespace {

// Unsigned numbers of 7 bits a byte, low bits first, the high bit set on
// every byte but the last.
void PutVarint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

std::uint64_t GetVarint(const char*& p) {
  std::uint64_t value = 0;
  int shift = 0;
  while (static_cast<unsigned char>(*p) & 0x80) {
    value |= static_cast<std::uint64_t>(static_cast<unsigned char>(*p) & 0x7F) << shift;
    shift += 7;
    ++p;
  }
  value |= static_cast<std::uint64_t>(static_cast<unsigned char>(*p)) << shift;
  ++p;
  return value;
}

// A cell is a varint: 0 for NULL; 2 * length + 1 followed by the bytes; or
// 2 * number + 2 for the field's shared text of that number.
void PutLength(std::string& out, std::size_t value) { PutVarint(out, value); }

std::size_t GetLength(const char*& p) { return static_cast<std::size_t>(GetVarint(p)); }

template <class T>
void PutRaw(std::string& out, T value) {
  char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  PutLength(out, 2 * sizeof(T) + 1);
  out.append(raw, sizeof(T));
}

template <class T>
T GetRaw(std::string_view raw) {
  T value;
  std::memcpy(&value, raw.data(), sizeof(T));
  return value;
}

// Numbers in 1, 2, 4 (a float that holds the value exactly) or 8 bytes.
void PutNumber(std::string& out, double v) {
  const bool integral = std::isfinite(v) && v == std::floor(v) && !(v == 0 && std::signbit(v));
  if (integral && v >= -128 && v <= 127) return PutRaw(out, static_cast<std::int8_t>(v));
  if (integral && v >= -32768 && v <= 32767) return PutRaw(out, static_cast<std::int16_t>(v));
  if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max() &&
      static_cast<double>(static_cast<float>(v)) == v)
    return PutRaw(out, static_cast<float>(v));
  PutRaw(out, v);
}

double GetNumber(std::string_view raw) {
  switch (raw.size()) {
    case 1: return GetRaw<std::int8_t>(raw);
    case 2: return GetRaw<std::int16_t>(raw);
    case 4: return GetRaw<float>(raw);
    case 8: return GetRaw<double>(raw);
  }
  return 0;
}

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// After the cells, the row's rowid: a varint of its zigzag form (small
// negative and positive rowids both short).
void PutRowid(std::string& out, std::int64_t rowid) {
  PutVarint(out, (static_cast<std::uint64_t>(rowid) << 1) ^ static_cast<std::uint64_t>(rowid >> 63));
}

std::int64_t GetRowid(const char* p) {
  const std::uint64_t v = GetVarint(p);
  return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

void PutInline(std::string& out, std::string_view bytes) {
  PutLength(out, 2 * bytes.size() + 1);
  out += bytes;
}

constexpr std::size_t kFirstBlock = 1u << 14;
constexpr std::size_t kBlock = 1u << 20;
// Texts shared: up to this long, and this many per field (a field of
// unique values stops being looked up once that many are kept and most
// were not found again).
constexpr std::size_t kSharedLength = 32;
constexpr std::size_t kSharedTexts = 256;

}  // namespace

std::string_view RowStore::Next(const char*& p, std::size_t field, bool* null) const {
  const std::size_t stored = GetLength(p);
  if (null) *null = stored == 0;
  if (stored == 0) return {};
  if (stored & 1) {
    const std::string_view bytes(p, (stored - 1) / 2);
    p += bytes.size();
    return bytes;
  }
  return *shared_[field].texts[(stored - 2) / 2];
}

std::string_view RowStore::FieldBytes(const char* p, std::size_t field, bool* null) const {
  for (std::size_t f = 0; f < field; ++f) Next(p, f, nullptr);
  return Next(p, field, null);
}

void RowStore::PutText(std::string& out, std::size_t field, std::string_view text) {
  Shared& s = shared_[field];
  const bool full = s.texts.size() >= kSharedTexts;
  if (text.empty() || text.size() > kSharedLength || (full && s.found * 2 < s.looked)) return PutInline(out, text);
  ++s.looked;
  const auto it = s.numbers.find(text);
  if (it != s.numbers.end()) {
    ++s.found;
    return PutLength(out, 2 * static_cast<std::size_t>(it->second) + 2);
  }
  if (full) return PutInline(out, text);
  const std::uint32_t number = static_cast<std::uint32_t>(s.texts.size());
  const std::string& kept = texts_.emplace_back(text);
  s.texts.push_back(&kept);
  s.numbers.emplace(kept, number);
  PutLength(out, 2 * static_cast<std::size_t>(number) + 2);
}

void RowStore::Add(const Statement& st, std::int64_t rowid) {
  // The row's bytes as SQLite holds them, for a bound of its packed size: a
  // cell takes at most a length of 10 bytes and its bytes (Windows-1252 text
  // is never longer than its UTF-8), a number 9, the rowid 10.
  raw_.resize(types_.size());
  std::size_t bound = 10;
  for (std::size_t f = 0; f < types_.size(); ++f) {
    const int col = static_cast<int>(f);
    Raw& r = raw_[f];
    r.null = st.IsNull(col);
    r.bytes = {};
    if (!r.null && (types_[f] == FieldType::Alpha || types_[f] == FieldType::Memo)) r.bytes = st.Text(col);
    else if (!r.null && types_[f] == FieldType::Blob) r.bytes = st.Blob(col);
    bound += 10 + r.bytes.size();
  }
  // The row is packed where it stays: the block has room for the bound, so
  // appending never moves the block's bytes. Blocks grow from small ones, so
  // a result of a few rows takes a few kilobytes.
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < bound) {
    const std::size_t size = blocks_.empty() ? kFirstBlock : std::min(kBlock, blocks_.back().capacity() * 2);
    blocks_.emplace_back();
    blocks_.back().reserve(std::max(size, bound));
  }
  std::string& out = blocks_.back();
  const std::size_t at = out.size();
  for (std::size_t f = 0; f < types_.size(); ++f) {
    const int col = static_cast<int>(f);
    const Raw& r = raw_[f];
    if (r.null) {
      out += '\0';
      continue;
    }
    switch (types_[f]) {
      case FieldType::Alpha:
      case FieldType::Memo: {
        if (IsAscii(r.bytes)) {
          PutText(out, f, r.bytes);  // the same bytes in Windows-1252
        } else {
          Utf8ToCp1252(r.bytes, text_);
          PutText(out, f, text_);
        }
        break;
      }
      case FieldType::Blob: PutInline(out, r.bytes); break;
      case FieldType::Number:
      case FieldType::Money: PutNumber(out, st.Double(col)); break;
      case FieldType::Integer: PutNumber(out, static_cast<double>(st.Int64(col))); break;
    }
  }
  PutRowid(out, rowid);
  starts_.push_back(out.data() + at);
}

Cell RowStore::Decode(std::string_view raw, FieldType type) const {
  Cell c;
  if (IsNumeric(type)) c.number = GetNumber(raw);
  else c.bytes.assign(raw);
  return c;
}

Cell RowStore::CellAt(std::size_t row, std::size_t field) const {
  return Decode(FieldBytes(starts_[row], field, nullptr), types_[field]);
}

void RowStore::ReadRow(std::size_t row, std::vector<Cell>& out) const {
  out.resize(types_.size());
  const char* p = starts_[row];
  for (std::size_t f = 0; f < types_.size(); ++f) out[f] = Decode(Next(p, f, nullptr), types_[f]);
}

void RowStore::SortByKey(const std::vector<std::size_t>& keyFields) {
  const std::size_t fields = types_.size();
  // The key cells are read from the packed bytes at each comparison; the
  // rowid (after the last cell) only for equal keys.
  const auto rowid = [&](const char* row) {
    const char* p = row;
    for (std::size_t f = 0; f < fields; ++f) Next(p, f, nullptr);
    return GetRowid(p);
  };
  std::sort(starts_.begin(), starts_.end(), [&](const char* a, const char* b) {
    for (std::size_t field : keyFields) {
      bool nullA = false, nullB = false;
      const std::string_view x = FieldBytes(a, field, &nullA);
      const std::string_view y = FieldBytes(b, field, &nullB);
      if (nullA != nullB) return nullA;
      if (nullA) continue;
      const FieldType type = types_[field];
      int c;
      if (IsNumeric(type)) {
        const double u = GetNumber(x), v = GetNumber(y);
        c = u < v ? -1 : u > v ? 1 : 0;
      } else if (type == FieldType::Blob) {
        c = x.compare(y);
      } else {
        c = CompareKeyText(x, y);
      }
      if (c) return c < 0;
    }
    return rowid(a) < rowid(b);
  });
}

void RowStore::Clear() {
  std::vector<std::string>().swap(blocks_);
  std::vector<Raw>().swap(raw_);
  std::string().swap(text_);
  std::vector<const char*>().swap(starts_);
  std::vector<Shared>(types_.size()).swap(shared_);
  std::deque<std::string>().swap(texts_);
}

}  // namespace velk::db::detail
