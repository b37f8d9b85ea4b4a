/*
 * Creates, reads and checks the layout that each table file keeps next to its data, and turns
 * values and errors between SQLite's form and the layer's own. CreateSchema writes the layout
 * tables, the data table, its indexes, the row count with its triggers and a random stamp, all
 * inside one BEGIN/COMMIT. ReadSchema reads them back inside one read transaction and rejects any
 * file that differs from what CreateSchema makes, so the rest of the layer may rely on the
 * definition it returns. CheckDefinition is shared by both: it vets a new layout, and it vets one
 * read from disk. The layer's text is Windows-1252, and it is converted to UTF-8 at each point
 * where it meets SQL.
 */
#include "schema.h"

#include <sqlite3.h>

#include <algorithm>
#include <system_error>

#include "files.h"
#include "messages.h"
#include "text.h"
#include "velk/cp1252.h"
#include "velk/text_case.h"
#include "velk/db/sha256.h"

namespace velk::db::detail {
namespace {

constexpr char kFormat[] = "1";
constexpr char kRestore[] = "Restaure a tabela de uma cópia de segurança ou reinstale o programa";

// A name is 1 to 64 ASCII letters, digits or underscores and must not start with a digit; for
// example, "_a1" passes and "1a" fails. Names that pass can be quoted into SQL without any
// conversion.
bool IsName(std::string_view s) {
  if (s.empty() || s.size() > 64) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    bool digit = c >= '0' && c <= '9';
    if (!(letter || (digit && i > 0))) return false;
  }
  return true;
}

// Each byte becomes two lowercase hex digits, high nibble first; for example, 0xA7 becomes "a7".
std::string Hex(const unsigned char* p, std::size_t n) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    out += kDigits[p[i] >> 4];
    out += kDigits[p[i] & 15];
  }
  return out;
}

// Hashes the salt's hex text followed by the password, so PasswordMatches must hash the same hex
// text and not the raw salt bytes.
std::string Digest(std::string_view salt, std::string_view password) {
  std::string data(salt);
  data += password;
  auto d = Sha256(data);
  return Hex(d.data(), d.size());
}

// Every column is NOT NULL with a default, so a row inserted by another tool without all columns
// still reads back as empty text or zero. Alpha also gets a CHECK on its length in characters,
// taken from f.size.
std::string ColumnDecl(const FieldDef& f) {
  std::string q = QuoteName(f.name);
  switch (f.type) {
    case FieldType::Alpha:
      return q + " TEXT NOT NULL DEFAULT '' CHECK(length(" + q + ") <= " + std::to_string(f.size) + ")";
    case FieldType::Memo: return q + " TEXT NOT NULL DEFAULT ''";
    case FieldType::Number:
    case FieldType::Money: return q + " REAL NOT NULL DEFAULT 0";
    case FieldType::Integer: return q + " INTEGER NOT NULL DEFAULT 0";
    case FieldType::Blob: return q + " BLOB NOT NULL DEFAULT x''";
  }
  return q;
}

// The triggers that keep velk_count. (A writer that replaces a row through
// INSERT OR REPLACE without recursive triggers skips the delete trigger; the
// count is then too high until the whole key order is read, which corrects it
// in memory.)
std::string CountTrigger(const std::string& table, bool insert) {
  // ReadSchema compares the stored trigger SQL against this exact text, so any change to the
  // wording here makes files made earlier count as not counted.
  return std::string("CREATE TRIGGER ") + (insert ? "velk_count_insert AFTER INSERT" : "velk_count_delete AFTER DELETE") +
         " ON " + QuotedTable(table) + " BEGIN UPDATE velk_count SET rows = rows " + (insert ? "+" : "-") +
         " 1; END";
}

// A file that is no sound table of this layer; `what` says what is wrong.
[[noreturn]] void Corrupt(const std::string& what) { throw SqliteError(what, SQLITE_CORRUPT, true); }

}  // namespace

// The file name must have a nonempty stem before the extension; ".db" alone is rejected by the
// size test. For example, "Cli.DB" gives "Cli" because the extension is compared without regard to
// case, and "1x.db" gives an empty result because of IsName.
std::string TableNameOfFile(std::string_view fileName) {
  if (fileName.size() < 4) return {};
  std::string_view ext = fileName.substr(fileName.size() - 3);
  if (!EqualNoCase(ext, ".db")) return {};
  std::string_view stem = fileName.substr(0, fileName.size() - 3);
  return IsName(stem) ? std::string(stem) : std::string();
}

// An exact match costs one file test; otherwise the folder is scanned for a name equal to fileName
// without regard to case. Any error in listing the folder ends the scan, and the result is then
// nullopt, the same as for no match.
std::optional<std::filesystem::path> FindTableFile(std::string_view folder, std::string_view fileName) {
  namespace fs = std::filesystem;
  const fs::path dir = ToPath(folder);
  std::error_code ec;
  const fs::path exact = dir / ToPath(fileName);
  if (fs::is_regular_file(exact, ec)) return exact;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualNoCase(PathToText(it->path().filename()), fileName) && it->is_regular_file(ec))
      return it->path();
  }
  return std::nullopt;
}

// Each message is Portuguese Windows-1252 text that a caller can show directly; the first problem
// found is the one returned.
std::string CheckDefinition(const TableDef& def) {
  if (def.fields.empty()) return "o layout não tem campos";
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    const FieldDef& f = def.fields[i];
    if (!IsName(f.name)) return "o nome de campo \"" + f.name + "\" não é válido (use letras, algarismos e _)";
    if (!FieldTypeFromCode(static_cast<char>(f.type)))
      return "o campo \"" + f.name + "\" tem um tipo desconhecido";
    // The Alpha range is checked before the general negative test, so a negative Alpha size
    // reports the 1 to 255 message.
    if (f.type == FieldType::Alpha && (f.size < 1 || f.size > 255))
      return "o campo alfanumérico \"" + f.name + "\" precisa de um tamanho de 1 a 255";
    if (f.size < 0) return "o campo \"" + f.name + "\" tem tamanho negativo";
    // Duplicates are compared without regard to case, so "Nome" and "NOME" count as the same
    // field, matching how the other name lookups compare.
    for (std::size_t j = 0; j < i; ++j)
      if (EqualNoCase(def.fields[j].name, f.name)) return "o campo \"" + f.name + "\" aparece duas vezes";
  }
  for (std::size_t k = 0; k < def.key.size(); ++k) {
    const FieldDef* found = nullptr;
    for (const FieldDef& f : def.fields)
      if (EqualNoCase(f.name, def.key[k])) found = &f;
    if (!found) return "o campo de chave \"" + def.key[k] + "\" não é um campo da tabela";
    // Memo and Blob fields cannot be part of the unique key.
    if (found->type == FieldType::Memo || found->type == FieldType::Blob)
      return "o campo de chave \"" + def.key[k] + "\" é um memo ou um campo binário";
    for (std::size_t j = 0; j < k; ++j)
      if (EqualNoCase(def.key[j], def.key[k])) return "o campo de chave \"" + def.key[k] + "\" aparece duas vezes";
  }
  for (const std::vector<std::string>& index : def.indexes) {
    if (index.empty()) return "um índice não tem campos";
    for (const std::string& name : index) {
      const FieldDef* found = nullptr;
      for (const FieldDef& f : def.fields)
        if (EqualNoCase(f.name, name)) found = &f;
      if (!found) return "o campo de índice \"" + name + "\" não é um campo da tabela";
      // Memo fields are allowed in an index; only Blob fields are refused.
      if (found->type == FieldType::Blob) return "o campo de índice \"" + name + "\" é um campo binário";
    }
  }
  return {};
}

// The names are not converted from Windows-1252, because CheckDefinition has limited them to
// ASCII.
std::string ColumnList(const TableDef& def) {
  std::string out;
  for (const FieldDef& f : def.fields) {
    if (!out.empty()) out += ',';
    out += QuoteName(f.name);
  }
  return out;
}

// The table name is stored in Windows-1252, so it is converted to UTF-8 before it is quoted for
// SQL.
std::string QuotedTable(const std::string& table) { return QuoteName(Cp1252ToUtf8(table)); }

void CreateSchema(Connection& db, const std::string& table, const TableDef& def,
                  std::string_view password) {
  // The journal mode is set before BEGIN, so the whole layout is then written by one transaction
  // that commits only at the end.
  db.Exec("PRAGMA journal_mode=DELETE");
  db.Exec("BEGIN");
  db.Exec("CREATE TABLE velk_meta(name TEXT PRIMARY KEY, value TEXT NOT NULL)");
  db.Exec(
      "CREATE TABLE velk_fields(position INTEGER PRIMARY KEY, name TEXT NOT NULL, "
      "type TEXT NOT NULL, size INTEGER NOT NULL, key_position INTEGER)");
  {
    // One prepared statement is reused for every row. Run resets it and clears its bindings after
    // each row, so each row binds both of its parameters again.
    Statement meta(db, "INSERT INTO velk_meta(name, value) VALUES(?1, ?2)");
    meta.BindText(1, "format");
    meta.BindText(2, kFormat);
    meta.Run();
    meta.BindText(1, "table");
    meta.BindText(2, Cp1252ToUtf8(table));
    meta.Run();
    if (!password.empty()) {
      // 16 random bytes give a 32-digit hex salt, so the record is "sha256:" followed by 32 hex
      // digits, a colon and the 64-digit digest.
      unsigned char salt[16];
      sqlite3_randomness(sizeof salt, salt);
      const std::string saltHex = Hex(salt, sizeof salt);
      meta.BindText(1, "password");
      meta.BindText(2, "sha256:" + saltHex + ":" + Digest(saltHex, password));
      meta.Run();
    }
    Statement field(db,
                    "INSERT INTO velk_fields(position, name, type, size, key_position) "
                    "VALUES(?1, ?2, ?3, ?4, ?5)");
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
      const FieldDef& f = def.fields[i];
      field.BindInt64(1, static_cast<std::int64_t>(i + 1));
      field.BindText(2, f.name);
      field.BindText(3, std::string(1, static_cast<char>(f.type)));
      field.BindInt64(4, f.size);
      // Parameter 5 is bound only for a key field. The previous Run cleared all bindings, so a
      // field that is not part of the key stores NULL in key_position, which ReadSchema reads as
      // "not in the key".
      for (std::size_t k = 0; k < def.key.size(); ++k)
        if (EqualNoCase(def.key[k], f.name)) field.BindInt64(5, static_cast<std::int64_t>(k + 1));
      field.Run();
    }
  }
  std::string create = "CREATE TABLE " + QuotedTable(table) + "(";
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    if (i) create += ", ";
    create += ColumnDecl(def.fields[i]);
  }
  create += ")";
  db.Exec(create);
  if (!def.key.empty()) {
    std::string cols;
    for (const std::string& k : def.key) {
      if (!cols.empty()) cols += ',';
      cols += QuoteName(k);
    }
    // For example, a table "Cli" gets the key index "Cli_key".
    db.Exec("CREATE UNIQUE INDEX " + QuotedTable(table + "_key") + " ON " + QuotedTable(table) + "(" +
            cols + ")");
  }
  // The count row is inserted before the triggers exist, and the data table is still empty, so the
  // count starts at 0, which matches the data.
  db.Exec("CREATE TABLE velk_count(rows INTEGER NOT NULL)");
  db.Exec("INSERT INTO velk_count(rows) VALUES(0)");
  db.Exec(CountTrigger(table, true));
  db.Exec(CountTrigger(table, false));
  // Plain columns with their own collation (binary), which every SQLite tool knows.
  for (std::size_t i = 0; i < def.indexes.size(); ++i) {
    std::string cols;
    for (const std::string& f : def.indexes[i]) cols += (cols.empty() ? "" : ",") + QuoteName(f);
    // The indexes are named after their position in the layout: "Cli_1", "Cli_2", and so on.
    db.Exec("CREATE INDEX " + QuotedTable(table + "_" + std::to_string(i + 1)) + " ON " + QuotedTable(table) + "(" +
            cols + ")");
  }
  // Clearing the sign bit keeps the stamp positive, and the loop draws again whenever the result
  // is 0. A stamp of 0 would not distinguish a new file.
  int stamp = 0;
  while (stamp == 0) {
    sqlite3_randomness(sizeof stamp, &stamp);
    stamp &= 0x7FFFFFFF;
  }
  db.Exec("PRAGMA user_version = " + std::to_string(stamp));
  db.Exec("COMMIT");
}

Schema ReadSchema(Connection& db) {
  // Every layout query below then reads the same snapshot. If the caller already has a transaction
  // open, that transaction is used instead.
  const ReadScope read(db);  // one lock for the layout's statements
  Schema s;
  std::string format;
  std::string insertTrigger, deleteTrigger;
  bool countTable = false;
  {
    int layout = 0;
    // One query records which parts of the layout exist and keeps the SQL text of both triggers
    // for the check on s.counted.
    Statement has(db,
                  "SELECT type, name, sql FROM sqlite_master WHERE name IN "
                  "('velk_meta', 'velk_fields', 'velk_count', 'velk_count_insert', 'velk_count_delete')");
    while (has.Step()) {
      const std::string_view type = has.Text(0), name = has.Text(1);
      if (type == "table" && (name == "velk_meta" || name == "velk_fields")) ++layout;
      else if (type == "table" && name == "velk_count") countTable = true;
      else if (type == "trigger" && name == "velk_count_insert") insertTrigger = has.Text(2);
      else if (type == "trigger" && name == "velk_count_delete") deleteTrigger = has.Text(2);
    }
    // Both velk_meta and velk_fields must be present as tables; velk_count may be missing, in
    // which case only s.counted becomes false.
    if (layout != 2) Corrupt("não há nele o layout da tabela");
  }
  {
    Statement meta(db, "SELECT name, value FROM velk_meta");
    while (meta.Step()) {
      std::string_view name = meta.Text(0);
      if (name == "format") format = meta.Text(1);
      else if (name == "table") s.table = Utf8ToCp1252(meta.Text(1));
      else if (name == "password") s.password = meta.Text(1);
    }
  }
  // A missing "format" row leaves format empty, and that also fails this test.
  if (format != kFormat) Corrupt("o formato \"" + format + "\" é desconhecido");
  if (!IsName(s.table)) Corrupt("o nome da tabela guardado nele não é válido");
  // Trusted only as made: the table and both triggers, on this data table.
  s.counted = countTable && insertTrigger == CountTrigger(s.table, true) &&
              deleteTrigger == CountTrigger(s.table, false);
  std::vector<std::pair<std::int64_t, std::string>> key;
  {
    // Fields come back in their stored order, and key positions are gathered separately so that
    // the key order can be rebuilt.
    Statement fields(db, "SELECT name, type, size, key_position FROM velk_fields ORDER BY position");
    while (fields.Step()) {
      FieldDef f;
      f.name = Utf8ToCp1252(fields.Text(0));
      std::string_view type = fields.Text(1);
      // The type must be a single code character that FieldTypeFromCode accepts; anything else
      // rejects the file.
      auto t = type.size() == 1 ? FieldTypeFromCode(type[0]) : std::nullopt;
      if (!t) Corrupt("o campo \"" + f.name + "\" tem um tipo desconhecido");
      f.type = *t;
      std::int64_t size = fields.Int64(2);
      // A size outside 0 to 1000000 becomes -1, which CheckDefinition below then rejects, so such
      // a file is reported as corrupt. The narrowing to int cannot overflow because of this range.
      f.size = size < 0 || size > 1000000 ? -1 : static_cast<int>(size);
      if (!fields.IsNull(3)) key.emplace_back(fields.Int64(3), f.name);
      s.def.fields.push_back(std::move(f));
    }
  }
  // After sorting, the positions must be exactly 1, 2, …, n. For example, {1, 3} fails at the
  // second entry, and {1, 1} fails because of the duplicate.
  std::sort(key.begin(), key.end());
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i].first != static_cast<std::int64_t>(i + 1)) Corrupt("as posições da chave estão erradas");
    s.def.key.push_back(key[i].second);
  }
  // A layout read from the file passes the same checks as a new one, so the rest of the layer can
  // rely on valid names and types.
  if (std::string why = CheckDefinition(s.def); !why.empty()) Corrupt(why);
  // Every column the layout lists must be in the data table: a query naming
  // a missing one would fail later, or (with SQLite's old double-quote
  // fallback) read the column's name as its value.
  {
    // The table name is bound as a parameter rather than quoted. An empty result means there is no
    // data table by that name.
    Statement columns(db, "SELECT name FROM pragma_table_info(?1)");
    columns.BindText(1, Cp1252ToUtf8(s.table));
    std::vector<std::string> present;
    while (columns.Step()) present.push_back(Utf8ToCp1252(columns.Text(0)));
    if (present.empty()) Corrupt("não há nele a tabela de dados \"" + s.table + "\"");
    for (const FieldDef& f : s.def.fields) {
      if (std::none_of(present.begin(), present.end(), [&](const std::string& c) { return EqualNoCase(c, f.name); }))
        Corrupt("falta a coluna \"" + f.name + "\", que o layout da tabela lista");
    }
  }
  return s;
}

// Requests at most two rows so that a second row can be detected; no rows, more than one row, or a
// negative value all give nullopt.
std::optional<std::int64_t> StoredRowCount(const Connection& db) {
  Statement st(db, "SELECT rows FROM velk_count LIMIT 2");
  std::optional<std::int64_t> rows;
  if (st.Step()) rows = st.Int64(0);
  if (st.Step()) rows.reset();
  // Reset leaves the statement finished even when a row was left unread.
  st.Reset();
  if (rows && *rows < 0) rows.reset();
  return rows;
}

// Returns false for any record not of the form "sha256:<salt>:<digest>". The stored hex salt text
// is hashed again with the password, just as Digest did at creation.
bool PasswordMatches(std::string_view record, std::string_view password) {
  // "sha256:<salt>:<digest>"
  constexpr std::string_view kPrefix = "sha256:";
  if (record.substr(0, kPrefix.size()) != kPrefix) return false;
  std::string_view rest = record.substr(kPrefix.size());
  std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return false;
  return Digest(rest.substr(0, colon), password) == rest.substr(colon + 1);
}

// SQLite's message turned into the cause of a layer error: what happened,
// SQLite's error code in parentheses (its own text is English, and the user
// reads Portuguese), and what to do.
std::string Cause(const SqliteError& e, std::string_view folder) {
  // SQLite's texts are UTF-8; the layer's own are Windows-1252 already.
  const std::string msg = e.ours() ? std::string(e.what()) : Utf8ToCp1252(e.what());
  // The layer's own errors already carry Portuguese text, and only the corrupt one gets the
  // damaged-file wording and the advice to restore.
  if (e.ours()) {
    if (e.code() != SQLITE_CORRUPT) return msg;
    return "o arquivo está danificado ou não é uma tabela deste programa: " + msg + ". " + kRestore;
  }
  // For example, code 5 (busy) produces "(código 5 do SQLite)" in the middle of the message.
  const std::string code = "código " + std::to_string(e.code()) + " do SQLite";
  const std::string detail = " (" + code + ")";
  switch (e.code()) {
    case SQLITE_CONSTRAINT:
      // A constraint error whose message names UNIQUE is reported as a key that already exists;
      // every other constraint error is reported as a refused value.
      if (msg.find("UNIQUE") != std::string::npos)
        return "já existe um registro com essa chave" + detail + ". Use outra chave ou cancele a alteração";
      return "a tabela não aceita o valor" + detail;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "a tabela está em uso por outro programa" + detail + ". Espere que ele termine e tente de novo";
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
      // A folder that takes no new file (the journal of a write, a new
      // table) comes back as a file that cannot be written or opened (on
      // Windows always): the folder is tried.
      if (!folder.empty() && !FolderWritable(ToPath(folder)))
        return FolderNotWritable(folder, code);
      // This point is reached only when the folder can be written or no folder was given, so the
      // fault is attributed to the file.
      if (e.code() == SQLITE_READONLY)
        return "o arquivo da tabela não pode ser gravado" + detail +
               ". Verifique se ele não está marcado como somente leitura";
      return "o arquivo da tabela não pode ser aberto" + detail +
             ". Verifique se outro programa não o está usando e tente de novo";
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return "o arquivo está danificado ou não é uma tabela deste programa" + detail + ". " + kRestore;
    case SQLITE_FULL: return "o disco está cheio" + detail + ". Libere espaço e tente de novo";
    case SQLITE_IOERR: return "houve um erro de leitura ou gravação no disco" + detail;
    case SQLITE_NOMEM: return "falta memória" + detail + ". Feche outros programas e tente de novo";
    default: return "o banco de dados informou um erro" + detail;
  }
}

// The cell is cleared first, so a NULL column reads as empty bytes and 0, the same as the column
// defaults. Reusing the cell keeps the storage its text already holds.
void ReadCell(const Statement& st, int col, FieldType type, Cell& c) {
  c.bytes.clear();
  c.number = 0;
  if (st.IsNull(col)) return;
  switch (type) {
    case FieldType::Alpha:
    // Text is stored as UTF-8 and converted to Windows-1252 for the cell.
    case FieldType::Memo: Utf8ToCp1252(st.Text(col), c.bytes); break;
    case FieldType::Blob: c.bytes.assign(st.Blob(col)); break;
    case FieldType::Number:
    case FieldType::Money: c.number = st.Double(col); break;
    // An Integer is held as a double in the cell.
    case FieldType::Integer: c.number = static_cast<double>(st.Int64(col)); break;
  }
}

Cell ReadCell(const Statement& st, int col, FieldType type) {
  Cell c;
  ReadCell(st, col, type, c);
  return c;
}

// The type chooses both the binding call and the conversion; text goes back to UTF-8 before it
// reaches SQLite.
void BindCell(Statement& st, int i, const Cell& c, FieldType type) {
  switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo: st.BindText(i, Cp1252ToUtf8(c.bytes)); break;
    case FieldType::Blob: st.BindBlob(i, c.bytes); break;
    case FieldType::Number:
    case FieldType::Money: st.BindDouble(i, c.number); break;
    // The Integer case truncates toward zero, so 2.9 is bound as 2.
    case FieldType::Integer: st.BindInt64(i, static_cast<std::int64_t>(c.number)); break;
  }
}

}  // namespace velk::db::detail
