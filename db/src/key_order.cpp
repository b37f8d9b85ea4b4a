#include "key_order.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>

#include "schema.h"
#include "sqlite.h"
#include "text.h"
#include "velk/cp1252.h"
#include "velk/text_case.h"

namespace velk::db::detail {

namespace {

// Bounds of the walk: a walk that would take more queries, or a group of
// keys with one first field larger than this, is left for the whole order.
constexpr int kMaxQueries = 20000;
constexpr std::size_t kMaxGroup = 1u << 16;

std::string ColumnsText(const KeyColumns& key) {
  std::string out;
  for (const std::string& c : key.columns) out += ", " + c;
  return out;
}

void ReadKeyInto(const Statement& st, int first, const std::vector<FieldType>& types, std::vector<Cell>& cells) {
  cells.resize(types.size());
  for (std::size_t k = 0; k < types.size(); ++k) cells[k] = ReadCell(st, first + static_cast<int>(k), types[k]);
}

std::vector<Cell> ReadKey(const Statement& st, int first, const std::vector<FieldType>& types) {
  std::vector<Cell> cells;
  ReadKeyInto(st, first, types, cells);
  return cells;
}

// ---- the whole order --------------------------------------------------------

// Keys packed one after another in one block of bytes (text and blobs as a
// 32-bit length and the bytes, numbers as 8 bytes), for sorting many keys
// without an allocation per key.
void PackKey(std::string& out, const std::vector<Cell>& key, const std::vector<FieldType>& types) {
  for (std::size_t k = 0; k < types.size(); ++k) {
    if (IsNumeric(types[k])) {
      out.append(reinterpret_cast<const char*>(&key[k].number), sizeof(double));
    } else {
      const std::uint32_t n = static_cast<std::uint32_t>(key[k].bytes.size());
      out.append(reinterpret_cast<const char*>(&n), sizeof n);
      out += key[k].bytes;
    }
  }
}

int ComparePacked(const char* a, const char* b, const std::vector<FieldType>& types) {
  for (FieldType type : types) {
    if (IsNumeric(type)) {
      double x, y;
      std::memcpy(&x, a, sizeof x);
      std::memcpy(&y, b, sizeof y);
      a += sizeof x;
      b += sizeof y;
      if (x != y) return x < y ? -1 : 1;
      continue;
    }
    std::uint32_t n, m;
    std::memcpy(&n, a, sizeof n);
    std::memcpy(&m, b, sizeof m);
    const std::string_view x(a + sizeof n, n), y(b + sizeof m, m);
    a += sizeof n + n;
    b += sizeof m + m;
    const int c = type == FieldType::Blob ? x.compare(y) : CompareKeyText(x, y);
    if (c) return c < 0 ? -1 : 1;
  }
  return 0;
}

// A LIMIT of -1 reads every row left.
std::int64_t Limit(std::size_t rows) { return rows == OrderReader::kAll ? -1 : static_cast<std::int64_t>(rows); }

void ReserveRows(const Connection& db, const KeyColumns& key, RowidList& order) {
  // The largest rowid bounds the number of rows, unless rowids were given
  // sparsely (then the vector just grows).
  Statement last(db, "SELECT max(rowid) FROM " + key.table);
  const std::int64_t rows = last.Step() ? last.Int64(0) : 0;
  last.Reset();
  if (rows > 0 && rows <= 4'000'000) {
    try {
      order.reserve(static_cast<std::size_t>(rows));
    } catch (const std::bad_alloc&) {
    }
  }
}

// ---- the first rows -----------------------------------------------------------

// Text bounds as UTF-8 bytes. The rows whose first key field starts with the
// bytes u are those in [u, Bump(u)); no value means no upper bound.
std::optional<std::string> Bump(std::string u) {
  while (!u.empty() && static_cast<unsigned char>(u.back()) == 0xFF) u.pop_back();
  if (u.empty()) return std::nullopt;
  u.back() = static_cast<char>(static_cast<unsigned char>(u.back()) + 1);
  return u;
}

// The walk: the keys under a prefix of folded text come in key order as
// those equal to it, then, for each folded next character in turn, those
// going on with it. The index (plain bytes) holds every way of writing the
// prefix in letter case as its own ranges, so a node of the walk is the list
// of those ranges; the next characters under each are found by jumping from
// one to the next along the index. A group of keys that fits in the rows
// still wanted is read whole and sorted here; a larger one is walked into.
class Walk {
 public:
  Walk(const Connection& db, const KeyColumns& key, std::size_t rows)
      : types_(key.types),
        want_(rows),
        next_(db, "SELECT " + key.columns[0] + " FROM " + key.table + " WHERE " + key.columns[0] + " >= ?1 AND " +
                      key.columns[0] + " < ?2 ORDER BY " + key.columns[0] + " LIMIT 1"),
        count_(db, "SELECT count(*) FROM (SELECT 1 FROM " + key.table + " WHERE " + key.columns[0] + " >= ?1 AND " +
                       key.columns[0] + " < ?2 LIMIT ?3)"),
        range_(db, "SELECT rowid" + ColumnsText(key) + " FROM " + key.table + " WHERE " + key.columns[0] +
                       " >= ?1 AND " + key.columns[0] + " < ?2"),
        exact_(db, "SELECT rowid" + ColumnsText(key) + " FROM " + key.table + " WHERE " + key.columns[0] + " = ?1") {}

  bool Run() { return Visit({std::string()}); }
  RowidList& Rows() { return out_; }

 private:
  struct Row {
    std::int64_t rowid;
    std::vector<Cell> key;
  };

  bool Full() const { return out_.size() >= want_; }

  static void BindRange(Statement& st, const std::string& lo, const std::optional<std::string>& hi) {
    st.BindText(1, lo);
    // Every text value is below a blob: no upper bound.
    if (hi) st.BindText(2, *hi);
    else st.BindBlob(2, {});
  }

  bool Read(Statement& st, std::vector<Row>& rows) {
    while (st.Step()) {
      if (rows.size() >= kMaxGroup) {
        st.Reset();
        return false;
      }
      rows.push_back({st.Int64(0), ReadKey(st, 1, types_)});
    }
    st.Reset();
    return true;
  }

  void Emit(std::vector<Row>& rows) {
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
      const int c = CompareKeys(a.key, b.key, types_.size(), types_, false);
      return c ? c < 0 : a.rowid < b.rowid;
    });
    for (const Row& r : rows) out_.push_back(r.rowid);
  }

  // Rows under the prefixes, counted up to `limit`.
  std::size_t Count(const std::vector<std::string>& prefixes, std::size_t limit) {
    std::size_t n = 0;
    for (const std::string& u : prefixes) {
      if (n >= limit) break;
      BindRange(count_, u, Bump(u));
      count_.BindInt64(3, static_cast<std::int64_t>(limit - n));
      if (count_.Step()) n += static_cast<std::size_t>(count_.Int64(0));
      count_.Reset();
    }
    return n;
  }

  bool Visit(const std::vector<std::string>& prefixes) {
    std::vector<Row> rows;
    for (const std::string& u : prefixes) {
      exact_.BindText(1, u);
      if (!Read(exact_, rows)) return false;
    }
    Emit(rows);
    if (Full()) return true;

    std::map<unsigned char, std::vector<std::string>> children;  // by folded next character
    for (const std::string& u : prefixes) {
      const std::optional<std::string> hi = Bump(u);
      std::string lo = u + '\0';  // the least text longer than u
      for (;;) {
        if (++queries_ > kMaxQueries) return false;
        BindRange(next_, lo, hi);
        if (!next_.Step()) break;
        const std::string text(next_.Text(0));
        next_.Reset();
        const Utf8Char c = NextUtf8Char(text, u.size());
        if (c.truncated) return false;
        std::string child = text.substr(0, u.size() + c.length);
        const std::optional<std::string> after = Bump(child);
        children[UpperCp1252(c.byte)].push_back(std::move(child));
        if (!after) break;
        lo = *after;
      }
    }
    for (const auto& [folded, kids] : children) {
      const std::size_t room = want_ - out_.size();
      if (Count(kids, room + 1) <= room) {
        rows.clear();
        for (const std::string& u : kids) {
          BindRange(range_, u, Bump(u));
          if (!Read(range_, rows)) return false;
        }
        Emit(rows);
      } else if (!Visit(kids)) {
        return false;
      }
      if (Full()) return true;
    }
    return true;
  }

  const std::vector<FieldType>& types_;
  const std::size_t want_;
  Statement next_, count_, range_, exact_;
  RowidList out_;
  int queries_ = 0;
};

}  // namespace

int CompareKeys(const std::vector<Cell>& a, const std::vector<Cell>& b, std::size_t n,
                const std::vector<FieldType>& types, bool foldOnly) {
  for (std::size_t i = 0; i < n; ++i) {
    const int c = foldOnly && IsText(types[i]) ? CompareNoCase(a[i].bytes, b[i].bytes)
                                               : CompareCells(a[i], b[i], types[i]);
    if (c) return c;
  }
  return 0;
}

RowidList WholeOrder(const Connection& db, const KeyColumns& key) {
  OrderReader reader(key);
  while (!reader.Read(db, OrderReader::kAll)) {
  }
  return reader.Take();
}

OrderReader::OrderReader(KeyColumns key) : key_(std::move(key)) {}

bool OrderReader::Read(const Connection& db, std::size_t rows) {
  if (rows == 0) rows = 1;
  if (!started_ && phase_ == Phase::Along) ReserveRows(db, key_, order_);
  if (phase_ == Phase::Along) ReadAlong(db, rows);
  else if (phase_ == Phase::Keys) ReadKeys(db, rows);
  return Done();
}

void OrderReader::ReadAlong(const Connection& db, std::size_t rows) {
  // Without a key the order is the rowids'; with one, the index's order,
  // taken on after the last key read (the key is unique in the file).
  std::string order, after;
  if (key_.columns.empty()) {
    order = "rowid";
    after = "rowid > ?2";
  } else {
    for (std::size_t k = 0; k < key_.columns.size(); ++k) {
      order += (k ? ", " : "") + key_.columns[k];
      after += (k ? ", ?" : "?") + std::to_string(k + 2);
    }
    after = "(" + order + ") > (" + after + ")";
  }
  Statement st(db, "SELECT rowid" + ColumnsText(key_) + " FROM " + key_.table + (started_ ? " WHERE " + after : "") +
                       " ORDER BY " + order + " LIMIT ?1");
  st.BindInt64(1, Limit(rows));
  if (started_)
    for (std::size_t k = 0; k < last_.size(); ++k) st.Bind(static_cast<int>(k + 2), last_[k]);
  started_ = true;
  const int saved = key_.columns.empty() ? 1 : static_cast<int>(key_.columns.size());
  const int first = key_.columns.empty() ? 0 : 1;  // the first column of the key in the row
  std::size_t read = 0;
  while (st.Step()) {
    const std::int64_t rowid = st.Int64(0);
    ReadKeyInto(st, 1, key_.types, cells_);
    if (!order_.empty()) {
      const int c = CompareKeys(before_, cells_, key_.types.size(), key_.types, false);
      if (c > 0 || (c == 0 && lastRowid_ > rowid)) {
        // The index's order is not the key order: every key is read and sorted.
        st.Reset();
        order_.clear();
        before_.clear();
        last_.clear();
        phase_ = Phase::Keys;
        started_ = false;
        return;
      }
    }
    order_.push_back(rowid);
    before_.swap(cells_);
    lastRowid_ = rowid;
    if (++read == rows) {
      last_.clear();
      for (int k = 0; k < saved; ++k) last_.push_back(st.Save(first + k));
      st.Reset();
      return;
    }
  }
  phase_ = Phase::Done;
}

void OrderReader::ReadKeys(const Connection& db, std::size_t rows) {
  Statement st(db, "SELECT rowid" + ColumnsText(key_) + " FROM " + key_.table + (started_ ? " WHERE rowid > ?2" : "") +
                       " ORDER BY rowid LIMIT ?1");
  st.BindInt64(1, Limit(rows));
  if (started_) st.BindInt64(2, lastRowid_);
  started_ = true;
  std::size_t read = 0;
  while (st.Step()) {
    lastRowid_ = st.Int64(0);
    items_.push_back({lastRowid_, keys_.size()});
    ReadKeyInto(st, 1, key_.types, cells_);
    PackKey(keys_, cells_, key_.types);
    if (++read == rows) {
      st.Reset();
      return;
    }
  }
  std::sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
    const int c = ComparePacked(keys_.data() + a.at, keys_.data() + b.at, key_.types);
    return c ? c < 0 : a.rowid < b.rowid;
  });
  std::string().swap(keys_);
  order_.reserve(items_.size());
  for (const Item& i : items_) order_.push_back(i.rowid);
  std::vector<Item>().swap(items_);
  phase_ = Phase::Done;
}

std::optional<RowidList> FirstInOrder(const Connection& db, const KeyColumns& key, std::size_t rows) {
  if (key.columns.empty()) {
    Statement st(db, "SELECT rowid FROM " + key.table + " ORDER BY rowid LIMIT ?1");
    st.BindInt64(1, static_cast<std::int64_t>(rows));
    RowidList order;
    while (st.Step()) order.push_back(st.Int64(0));
    return order;
  }
  if (key.types[0] != FieldType::Alpha) return std::nullopt;
  Walk walk(db, key, rows);
  if (!walk.Run()) return std::nullopt;
  return std::move(walk.Rows());
}

std::size_t& FirstRowsAtOpen() {
  static std::size_t rows = 256;
  return rows;
}

}  // namespace velk::db::detail
