/*
 * Reads and writes one column of its owner's current-row buffer. Reads convert between numeric
 * cells, kept in `number`, and text cells, kept in `bytes`, according to the field's type. Writes
 * build a Cell checked against that type and pass it to the owner's StoreCell, which needs Edit or
 * Insert, marks the record modified and tells the sources. Errors go through the owner's FailOp,
 * so they name the set.
 */
#include "velk/db/field.h"

#include <cmath>
#include <istream>
#include <iterator>
#include <limits>
#include <ostream>

#include "messages.h"
#include "text.h"
#include "velk/db/dataset.h"
#include "velk/db/error.h"

namespace velk::db {
namespace {

constexpr char kNotInt32[] = " não cabe num número inteiro de -2147483648 a 2147483647";

std::string Quote(std::string_view s) {
  // Cuts to 60 characters plus "...", to keep a quoted value short in a message.
  constexpr std::size_t kMax = 60;
  std::string out = "\"";
  out += s.size() > kMax ? std::string(s.substr(0, kMax)) + "..." : std::string(s);
  out += '"';
  return out;
}

}  // namespace

const Cell& Field::Value() const {
  // The buffer index is checked too, so a closed set throws rather than reads out of range.
  if (!owner_->Active() || index_ >= owner_->buffer_.size())
    owner_->FailOp(detail::ReadFieldAction(def_.name), "ela está fechada");
  return owner_->buffer_[index_];
}

std::string Field::AsString() const { return detail::CellToString(Value(), def_.type); }

void Field::AsString(std::string& out) const {
  const Cell& c = Value();
  // For text, assign reuses the storage already in `out`.
  if (IsNumeric(def_.type))
    out = detail::CellToString(c, def_.type);
  else
    out.assign(c.bytes);
}

double Field::AsFloat() const {
  const Cell& c = Value();
  if (IsNumeric(def_.type)) return c.number;
  // Empty text reads as 0; other text must parse whole as a number or this throws.
  if (c.bytes.empty()) return 0;
  auto v = detail::ParseNumber(c.bytes);
  if (!v) owner_->FailOp(detail::ReadFieldAction(def_.name), Quote(c.bytes) + " não é um número");
  return *v;
}

std::int32_t Field::AsInteger() const {
  const Cell& c = Value();
  // The setters only store whole values in range for Integer, so the number is cast directly.
  if (def_.type == FieldType::Integer) return static_cast<std::int32_t>(c.number);
  double v;
  if (IsNumeric(def_.type)) {
    // nearbyint uses the current rounding mode, by default to nearest with ties to even: 2.5
    // becomes 2.
    v = std::nearbyint(c.number);
  } else {
    if (c.bytes.empty()) return 0;
    auto i = detail::ParseInt32(c.bytes);
    if (!i) owner_->FailOp(detail::ReadFieldAction(def_.name), Quote(c.bytes) + " não é um número inteiro");
    return *i;
  }
  // The negated form also rejects NaN, which fails both comparisons.
  if (!(v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()))
    owner_->FailOp(detail::ReadFieldAction(def_.name), detail::FormatNumber(c.number) + kNotInt32);
  return static_cast<std::int32_t>(v);
}

std::string Field::AsBytes() const {
  const Cell& c = Value();
  return IsNumeric(def_.type) ? detail::CellToString(c, def_.type) : c.bytes;
}

void Field::SaveToStream(std::ostream& out) const {
  const std::string bytes = AsBytes();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Field::SetAsString(std::string_view value) {
  Cell c;
  switch (def_.type) {
    case FieldType::Alpha:
      // Length is counted in bytes: with size 10, a 12-byte text fails.
      if (value.size() > static_cast<std::size_t>(def_.size))
        owner_->FailOp(detail::SetFieldAction(def_.name),
                       "o texto tem " + std::to_string(value.size()) + " caracteres, e o campo aceita no máximo " +
                           std::to_string(def_.size) + ". Encurte o texto");
      c.bytes.assign(value);
      break;
    case FieldType::Memo:
    case FieldType::Blob:
      c.bytes.assign(value);
      break;
    case FieldType::Number:
    case FieldType::Money: {
      // Blank text or text of only spaces and tabs stores 0.
      auto v = value.find_first_not_of(" \t") == std::string_view::npos ? std::optional<double>(0)
                                                                        : detail::ParseNumber(value);
      if (!v) owner_->FailOp(detail::SetFieldAction(def_.name), Quote(value) + " não é um número. Escreva um número");
      c.number = *v;
      break;
    }
    case FieldType::Integer: {
      auto v = value.find_first_not_of(" \t") == std::string_view::npos ? std::optional<std::int32_t>(0)
                                                                        : detail::ParseInt32(value);
      if (!v)
        owner_->FailOp(detail::SetFieldAction(def_.name),
                       Quote(value) + " não é um número inteiro de -2147483648 a 2147483647. Escreva um número inteiro");
      c.number = *v;
      break;
    }
  }
  Store(std::move(c));
}

void Field::SetAsFloat(double value) {
  if (!std::isfinite(value)) owner_->FailOp(detail::SetFieldAction(def_.name), "o valor não é um número finito");
  if (def_.type == FieldType::Integer) {
    // Example: 2.5 stores 2, and 3e9 is out of the 32-bit range, so it throws.
    double r = std::nearbyint(value);
    if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
      owner_->FailOp(detail::SetFieldAction(def_.name), detail::FormatNumber(value) + kNotInt32);
    Cell c;
    c.number = r;
    Store(std::move(c));
  } else if (IsNumeric(def_.type)) {
    Cell c;
    c.number = value;
    Store(std::move(c));
  } else {
    // Going through SetAsString lets the Alpha length check apply to the formatted number.
    SetAsString(detail::FormatNumber(value));
  }
}

void Field::SetAsInteger(std::int32_t value) {
  if (IsNumeric(def_.type)) {
    Cell c;
    c.number = value;
    Store(std::move(c));
  } else {
    SetAsString(std::to_string(value));
  }
}

void Field::SetBytes(std::string_view bytes) { SetAsString(bytes); }

void Field::LoadFromStream(std::istream& in) {
  // Reads the stream to its end, all of it becoming the value.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SetAsString(bytes);
}

// An empty Cell, for text and numbers alike.
void Field::Clear() { Store(Cell{}); }

void Field::Store(Cell value) { owner_->StoreCell(index_, std::move(value)); }

}  // namespace velk::db
