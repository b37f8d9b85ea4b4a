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

// A cell is a varint of (length + 1), 0 for NULL, then the bytes.
void PutLength(std::string& out, std::size_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

std::size_t GetLength(const char*& p) {
  std::size_t value = 0;
  int shift = 0;
  while (static_cast<unsigned char>(*p) & 0x80) {
    value |= static_cast<std::size_t>(static_cast<unsigned char>(*p) & 0x7F) << shift;
    shift += 7;
    ++p;
  }
  value |= static_cast<std::size_t>(static_cast<unsigned char>(*p)) << shift;
  ++p;
  return value;
}

template <class T>
void PutRaw(std::string& out, T value) {
  char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  PutLength(out, sizeof(T) + 1);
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
  std::uint64_t v = (static_cast<std::uint64_t>(rowid) << 1) ^ static_cast<std::uint64_t>(rowid >> 63);
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

std::int64_t GetRowid(const char* p) {
  std::uint64_t v = 0;
  int shift = 0;
  while (static_cast<unsigned char>(*p) & 0x80) {
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(*p) & 0x7F) << shift;
    shift += 7;
    ++p;
  }
  v |= static_cast<std::uint64_t>(static_cast<unsigned char>(*p)) << shift;
  return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// The bytes of a field of the row that starts at p; null tells an SQL NULL.
std::string_view FieldBytes(const char* p, std::size_t field, bool* null) {
  for (std::size_t f = 0;; ++f) {
    const std::size_t stored = GetLength(p);
    if (f == field) {
      if (null) *null = stored == 0;
      return stored == 0 ? std::string_view() : std::string_view(p, stored - 1);
    }
    if (stored) p += stored - 1;
  }
}

}  // namespace

namespace {

constexpr std::size_t kBlock = 1u << 20;

}  // namespace

void RowStore::Add(const Statement& st, std::int64_t rowid) {
  std::string& out = row_;
  out.clear();
  for (std::size_t f = 0; f < types_.size(); ++f) {
    const int col = static_cast<int>(f);
    if (st.IsNull(col)) {
      out += '\0';
      continue;
    }
    switch (types_[f]) {
      case FieldType::Alpha:
      case FieldType::Memo: {
        const std::string_view utf8 = st.Text(col);
        if (IsAscii(utf8)) {  // the same bytes in Windows-1252
          PutLength(out, utf8.size() + 1);
          out += utf8;
        } else {
          const std::string text = Utf8ToCp1252(utf8);
          PutLength(out, text.size() + 1);
          out += text;
        }
        break;
      }
      case FieldType::Blob: {
        const std::string_view blob = st.Blob(col);
        PutLength(out, blob.size() + 1);
        out += blob;
        break;
      }
      case FieldType::Number:
      case FieldType::Money: PutNumber(out, st.Double(col)); break;
      case FieldType::Integer: PutNumber(out, static_cast<double>(st.Int64(col))); break;
    }
  }
  PutRowid(out, rowid);
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < row_.size()) {
    blocks_.emplace_back();
    blocks_.back().reserve(std::max(kBlock, row_.size()));
  }
  std::string& block = blocks_.back();
  const std::size_t at = block.size();
  block += row_;  // within the capacity: the block's bytes stay where they are
  starts_.push_back(block.data() + at);
}

std::string_view RowStore::Raw(std::size_t row, std::size_t field, bool* null) const {
  return FieldBytes(starts_[row], field, null);
}

Cell RowStore::Decode(std::string_view raw, FieldType type) const {
  Cell c;
  if (IsNumeric(type)) c.number = GetNumber(raw);
  else c.bytes.assign(raw);
  return c;
}

Cell RowStore::CellAt(std::size_t row, std::size_t field) const {
  return Decode(Raw(row, field, nullptr), types_[field]);
}

void RowStore::ReadRow(std::size_t row, std::vector<Cell>& out) const {
  out.resize(types_.size());
  const char* p = starts_[row];
  for (std::size_t f = 0; f < types_.size(); ++f) {
    const std::size_t stored = GetLength(p);
    const std::string_view raw = stored == 0 ? std::string_view() : std::string_view(p, stored - 1);
    if (stored) p += stored - 1;
    out[f] = Decode(raw, types_[f]);
  }
}

void RowStore::SortByKey(const std::vector<std::size_t>& keyFields) {
  const std::size_t fields = types_.size();
  // The key cells are read from the packed bytes at each comparison; the
  // rowid (after the last cell) only for equal keys.
  const auto rowid = [&](const char* row) {
    const char* p = row;
    for (std::size_t f = 0; f < fields; ++f) {
      const std::size_t stored = GetLength(p);
      if (stored) p += stored - 1;
    }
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
  std::string().swap(row_);
  std::vector<const char*>().swap(starts_);
}

}  // namespace velk::db::detail
