#include "velk/db/query.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "layout_cache.h"
#include "messages.h"
#include "row_store.h"
#include "schema.h"
#include "sqlite.h"
#include "text.h"
#include "velk/cp1252.h"
#include "velk/scope_guard.h"
#include "velk/text_case.h"
#include "velk/db/error.h"
#include "velk/db/session.h"
#include "velk/db/sql.h"

namespace velk::db {

using detail::Connection;
using detail::SqliteError;
using detail::Statement;
using namespace detail::action;

Query::Query(Session& session) : DataSet(session) {}

Query::~Query() { Close(); }

void Query::SetDatabaseFolder(std::string folder) {
  if (Active()) FailOp("mudar a pasta da", kIsOpen);
  folder_ = std::move(folder);
}

void Query::SetSql(std::string sql) {
  if (Active()) FailOp("mudar o texto da", kIsOpen);
  sql_ = std::move(sql);
}

std::string Query::Describe() const { return QuerySubject(sql_); }

namespace {

// The parses of the last texts opened: a search run again (the same part,
// the same criteria) is not parsed again.
std::shared_ptr<const sql::Select> Parsed(const std::string& text) {
  constexpr std::size_t kKept = 8;
  static std::mutex lock;
  static std::vector<std::pair<std::string, std::shared_ptr<const sql::Select>>> kept;
  {
    const std::lock_guard<std::mutex> guard(lock);
    for (const auto& [t, select] : kept)
      if (t == text) return select;
  }
  auto select = std::make_shared<const sql::Select>(sql::Parse(text));  // throws for a text it refuses
  const std::lock_guard<std::mutex> guard(lock);
  if (kept.size() >= kKept) kept.erase(kept.begin());
  kept.emplace_back(text, select);
  return select;
}

}  // namespace

namespace {

// Pages a query reads before it goes on through a mapping of the file (4 MB).
constexpr int kPagesUnmapped = 1024;

// Stops a statement once the connection has read more than kPagesUnmapped
// pages since `before`.
struct PageWatch {
  const Connection* db;
  int before;
  bool over = false;
  static int Check(void* self) {
    auto* w = static_cast<PageWatch*>(self);
    w->over = w->db->PagesRead() - w->before > kPagesUnmapped;
    return w->over ? 1 : 0;
  }
};

}  // namespace

std::vector<FieldDef> Query::DoOpen() {
  std::shared_ptr<const sql::Select> parsed;
  try {
    parsed = Parsed(sql_);
  } catch (const sql::SyntaxError& e) {
    // The parser's message quotes the text already.
    throw Error(std::string("Não foi possível abrir a consulta: ") + e.what() + ".");
  }
  const sql::Select& select = *parsed;
  const std::string fileName = select.table + ".db";
  auto path = detail::FindTableFile(folder_, fileName);
  if (!path) FailOp(kOpen, "não há a tabela \"" + fileName + "\": " + detail::NoTableFile(folder_));

  detail::RowStore rows;
  std::shared_ptr<const detail::Layout> layout;
  try {
    // Read-only, and closed again before returning: the result lives in memory.
    const std::string file = detail::PathToUtf8(*path);
    Connection db(file, Connection::Mode::ReadOnly);
    // The layout and the rows from one state of the file, under one lock.
    const detail::ReadScope read(db);
    layout = detail::LayoutOf(db, file);
    const detail::Schema& schema = layout->schema;
    if (!schema.password.empty())
      GetSession().Unlock(kOpen, TableSubject(fileName), [&](std::string_view pw) {
        return detail::PasswordMatches(schema.password, pw);
      });
    const TableDef& def = schema.def;

    // Each condition checked against the layout, then turned into SQL with
    // its value bound. A closed range whose two bounds are one number (a
    // search at 0 %) is asked as that value: SQLite then seeks the index on
    // the field and the next fields of the index, rather than walking every
    // row in the range of the first one.
    std::string where;
    std::vector<const sql::Condition*> bound;
    std::vector<bool> folded(select.where.size(), false);
    for (std::size_t i = 0; i < select.where.size(); ++i) {
      const sql::Condition& c = select.where[i];
      const FieldDef* field = nullptr;
      for (const FieldDef& f : def.fields)
        if (EqualNoCase(f.name, c.field)) field = &f;
      if (!field) FailOp(kOpen, "a tabela \"" + fileName + "\" não tem o campo \"" + c.field + "\"");
      const bool text = std::holds_alternative<std::string>(c.value);
      if (field->type == FieldType::Blob)
        FailOp(kOpen, "na tabela \"" + fileName + "\", " + detail::BlobNotSearched(field->name));
      if (text && IsNumeric(field->type))
        FailOp(kOpen, "o campo \"" + field->name + "\" da tabela \"" + fileName + "\" é numérico e é comparado com um texto");
      if (!text && IsText(field->type))
        FailOp(kOpen, "o campo \"" + field->name + "\" da tabela \"" + fileName + "\" é um texto e é comparado com um número");
      if (folded[i]) continue;
      const char* op = sql::OpText(c.op);
      if (!text && c.op == sql::Op::GreaterEqual) {
        for (std::size_t j = i + 1; j < select.where.size(); ++j) {
          const sql::Condition& d = select.where[j];
          if (!folded[j] && d.op == sql::Op::LessEqual && EqualNoCase(d.field, c.field) && d.value == c.value) {
            folded[j] = true;
            op = "=";
            break;
          }
        }
      }
      bound.push_back(&c);
      where += bound.size() > 1 ? " AND " : " WHERE ";
      where += detail::QuoteName(field->name) + " " + op + " ?" + std::to_string(bound.size());
      if (text) where += " COLLATE VELK_NOCASE";
    }
    // Sorted here, not by SQLite: sorting with the key collation inside
    // SQLite spills to temporary files on large results.
    Statement st(db, "SELECT " + layout->columns + ", rowid FROM " + layout->quotedTable + where);
    for (std::size_t i = 0; i < bound.size(); ++i) {
      const auto& v = bound[i]->value;
      if (const double* d = std::get_if<double>(&v)) st.BindDouble(static_cast<int>(i + 1), *d);
      else st.BindText(static_cast<int>(i + 1), Cp1252ToUtf8(std::get<std::string>(v)));
    }
    // Read, not mapped, while the query reads few pages: a mapping has the
    // pages around each one touched read as well (under Wine the whole file),
    // which a search that fetches a few rows of a large file not in the page
    // cache pays for in megabytes. Past kPagesUnmapped pages the query starts
    // again through a mapping, which reads many pages far faster (under Wine
    // each read is a call to the server).
    const int rowidColumn = static_cast<int>(def.fields.size());
    for (bool mapped = false;;) {
      rows = detail::RowStore(layout->types);
      PageWatch watch{&db, db.PagesRead()};
      if (!mapped) db.SetProgress(1000, &PageWatch::Check, &watch);
      const auto unwatch = velk::OnScopeExit([&] { db.SetProgress(0, nullptr, nullptr); });
      try {
        while (st.Step()) rows.Add(st, st.Int64(rowidColumn));
        break;
      } catch (const SqliteError&) {
        if (!watch.over) throw;
      }
      // The statement was reset with its values bound.
      db.Map();
      mapped = true;
    }
    rows.SortByKey(layout->keyFields);
  } catch (const SqliteError& e) {
    FailOp(kOpen, "tabela \"" + fileName + "\": " + detail::Cause(e, folder_));
  }
  rows_ = std::make_unique<detail::RowStore>(std::move(rows));
  return layout->schema.def.fields;
}

void Query::DoClose() { rows_.reset(); }

int Query::DoRowCount() const { return rows_ ? static_cast<int>(rows_->Size()) : 0; }

void Query::DoReadRow(int pos, std::vector<Cell>& out) { rows_->ReadRow(static_cast<std::size_t>(pos), out); }

Cell Query::DoReadCell(int pos, std::size_t field) { return rows_->CellAt(static_cast<std::size_t>(pos), field); }

}  // namespace velk::db
