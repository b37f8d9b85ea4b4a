#pragma once
// A query: one line of local SQL (velk/db/sql.h) over one table of the
// database folder. Open reads the whole result into memory and lets go of
// the file, so no table stays locked by a query. The result is in the key
// order of the table and read-only.
//
// Conditions compare numbers numerically and texts without regard to letter
// case, in the order of the table keys (Windows-1252 folding). A condition on
// an unknown field, text against a numeric field, a number against a text
// field or any blob field is an error quoting the SQL text.
#include <string>
#include <vector>

#include <memory>

#include "velk/db/dataset.h"

namespace velk::db {

namespace detail {
class RowStore;
}

class Query : public DataSet {
 public:
  explicit Query(Session& session);
  ~Query() override;

  void SetDatabaseFolder(std::string folder);
  const std::string& DatabaseFolder() const { return folder_; }
  void SetSql(std::string sql);  // only while closed
  const std::string& Sql() const { return sql_; }

  std::string Describe() const override;

 protected:
  std::vector<FieldDef> DoOpen() override;
  void DoClose() override;
  int DoRowCount() const override;
  void DoReadRow(int pos, std::vector<Cell>& out) override;
  Cell DoReadCell(int pos, std::size_t field) override;

 private:
  std::string folder_;
  std::string sql_;
  std::unique_ptr<detail::RowStore> rows_;  // the result, while open
};

}  // namespace velk::db
