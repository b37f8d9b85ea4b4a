// velk-bench-equiv: times the transistor equivalence search through the data
// layer against the same search made in the same process with SQLite called
// directly (the same library, the same collations, the same order of the
// rows) and, where there is one, the sqlite3 command line. Two searches: a
// selective one (every criterion ticked at 0 %, a reference part with 2
// equivalents) and a broad one (only "Pesquisar Pd até" at 500 %, the Pd
// whose result is nearest a third of the table). Runs are interleaved
// (layer, SQLite, command line, layer, ...) so that a busy machine weighs on
// each alike. A measurement, not a test: build it without sanitizers.
//   velk-bench-equiv [--dir DIR] [--transistors N] [--runs N] [--sqlite3 PROGRAM|-] [--references]
// With --references it only prints the two reference parts, the rows each
// search finds, the bytes of the broad result's text (every cell as the
// layer gives it as text) and the two parts the quick search is typed
// between (a third and two thirds down the key order), for the measurements in the workbench
// (tools/bench/scale.sh). Without --dir a synthetic set (50,000 transistors by default) is written to
// a temporary folder first.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "generator.h"
#include "sqlite.h"
#include "velk/app/equivalencias.h"
#include "velk/app/sql_texto.h"
#include "velk/cp1252.h"
#include "velk/db/query.h"
#include "velk/db/session.h"
#include "velk/db/table.h"

namespace {

using Clock = std::chrono::steady_clock;
using velk::app::TipoBusca;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

// One search: the workbench's local SQL, and the same conditions as SQLite
// SQL (with the layer's collation, and with the command line's NOCASE).
struct Search {
  std::string local;
  std::string where;     // for SQLite in this process
  std::string whereCli;  // for the command line
};

Search BuildSearch(velk::db::Table& ref, const std::function<bool(const char*)>& ticked, int percent) {
  velk::app::EntradaBusca entrada{
      ticked,
      [percent](const char*) { return percent; },
      [&ref](const char* campo) { return ref.FieldByName(campo).AsFloat(); },
      [&ref](const char* campo) { return ref.FieldByName(campo).AsString(); },
  };
  Search s{velk::app::MontaSQLEquivalencia(TipoBusca::Transistores, entrada).value(), "", ""};
  const double factor = 1 + 0.01 * percent;
  for (const velk::app::Criterio& c : velk::app::CriteriosDe(TipoBusca::Transistores)) {
    if (!ticked(c.caixa->nome)) continue;
    const bool range = c.caixa->percentual != nullptr;
    const double lower = range ? entrada.numero(c.campo) : 0;
    if (range && c.soPositivo && !(lower > 0)) continue;
    std::string cond = std::string(c.campo);
    std::string tail;
    if (range) {
      cond += " >= " + velk::app::FormataNumeroSQL(lower) + " AND " + c.campo + " <= " +
              velk::app::FormataNumeroSQL(lower * factor);
    } else {
      std::string quoted;
      for (char ch : velk::Cp1252ToUtf8(entrada.texto(c.campo))) {
        quoted += ch;
        if (ch == '\'') quoted += '\'';
      }
      cond += " = '" + quoted + "'";
      tail = " COLLATE ";
    }
    const char* join = s.where.empty() ? " WHERE " : " AND ";
    s.where += join + cond + (tail.empty() ? "" : tail + "VELK_NOCASE");
    s.whereCli += join + cond + (tail.empty() ? "" : tail + "NOCASE");
  }
  return s;
}

// The search with SQLite called directly: every column of every row read, in
// the table's key order (the layer's collation, rowid breaking ties).
int DirectSearch(const std::string& file, const std::string& where) {
  velk::db::detail::Connection db(file, velk::db::detail::Connection::Mode::ReadOnly, velk::db::detail::Connection::Mapping::On);
  const std::string sql = "SELECT * FROM Transistores" + where + " ORDER BY Identificacao COLLATE VELK, rowid";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) db.Throw(sqlite3_errcode(db.get()));
  int rows = 0;
  const int columns = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(st, c) == SQLITE_TEXT) sqlite3_column_text(st, c);
      else sqlite3_column_double(st, c);
    }
    ++rows;
  }
  sqlite3_finalize(st);
  return rows;
}

int Count(const std::string& file, const std::string& where) {
  velk::db::detail::Connection db(file, velk::db::detail::Connection::Mode::ReadOnly, velk::db::detail::Connection::Mapping::On);
  velk::db::detail::Statement st(db, "SELECT count(*) FROM Transistores" + where);
  st.Step();
  const int n = static_cast<int>(st.Int64(0));
  st.Reset();
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, sqlite3Cli = "sqlite3";
  int runs = 7, transistors = 50000;
  bool referencesOnly = false;
  for (int i = 1; i < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--references") {
      referencesOnly = true;
      --i;
    } else if (i + 1 >= argc) {
      std::fprintf(stderr, "velk-bench-equiv: %s needs a value\n", a.c_str());
      return 2;
    } else if (a == "--dir") dir = argv[i + 1];
    else if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--transistors") transistors = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--sqlite3") sqlite3Cli = argv[i + 1];
    else {
      std::fprintf(stderr, "usage: velk-bench-equiv [--dir DIR] [--transistors N] [--runs N] [--sqlite3 PROGRAM|-] [--references]\n");
      return 2;
    }
  }
#ifdef _WIN32
  if (sqlite3Cli == "sqlite3") sqlite3Cli = "-";  // no command line under Windows
#endif
  std::filesystem::path temp;
  try {
    if (dir.empty()) {
      temp = std::filesystem::temp_directory_path() / ("velk-bench-" + std::to_string(std::random_device{}()));
      dir = temp.string();
      std::filesystem::create_directories(temp);
      const auto t0 = Clock::now();
      velk::tablegen::WriteSyntheticTables(dir, transistors, 100);
      if (!referencesOnly)
        std::printf("synthetic set of %d transistors written in %.0f ms\n", transistors, Ms(Clock::now() - t0));
    }
    const std::string file = (std::filesystem::path(dir) / "Transistores.db").string();
    velk::db::Session session;
    session.AddPassword(velk::model::kTablePassword);
    velk::db::Table table(session);
    table.SetDatabaseFolder(dir);
    table.SetTableName("Transistores.db");
    const auto t0 = Clock::now();
    table.Open();
    const double openMs = Ms(Clock::now() - t0);
    const int total = table.RecordCount();
    if (!referencesOnly) std::printf("table open: %.0f ms (%d records)\n", openMs, total);
    if (!referencesOnly) {
      // The rest of the key order past the first rows: read ahead in the
      // workbench's slices (4096 rows), against the one go of a move to the
      // last record; each on a table just opened, the two interleaved.
      std::vector<double> ahead, oneGo, slices;
      for (int r = 0; r < runs; ++r) {
        velk::db::Table t(session);
        t.SetDatabaseFolder(dir);
        t.SetTableName("Transistores.db");
        t.Open();
        int n = 0;
        auto a = Clock::now();
        while (t.ReadOrderAhead(4096)) ++n;
        ahead.push_back(Ms(Clock::now() - a));
        slices.push_back(n + 1);
        t.Close();
        t.Open();
        a = Clock::now();
        t.Last();
        oneGo.push_back(Ms(Clock::now() - a));
      }
      std::printf("key order past the first rows: read ahead in %.0f slices %.1f ms, in one go %.1f ms (medians of %d)\n",
                  Median(slices), Median(ahead), Median(oneGo), runs);
    }

    // Selective: every criterion at 0 %, from the middle of the key order on,
    // the first reference part with exactly 2 equivalents.
    const auto every = [](const char*) { return true; };
    Search selective;
    int selectiveRows = -1;
    std::string selectiveId, broadId;
    for (int at = total / 2; at <= total && selectiveRows != 2; ++at) {
      table.MoveTo(at);
      selective = BuildSearch(table, every, 0);
      selectiveRows = Count(file, selective.where);
      selectiveId = table.FieldByName("Identificacao").AsString();
    }
    // Broad: only Pd at 500 %, the reference whose result is nearest a third.
    const auto onlyPd = [](const char* box) { return std::string(box) == "CBPesquisarTBPd"; };
    Search broad;
    int broadRows = -1;
    for (int at = 1; at <= std::min(total, 400); ++at) {
      table.MoveTo(at);
      const Search s = BuildSearch(table, onlyPd, 500);
      const int n = Count(file, s.where);
      if (broadRows < 0 || std::abs(n - total / 3) < std::abs(broadRows - total / 3)) {
        broad = s;
        broadRows = n;
        broadId = table.FieldByName("Identificacao").AsString();
      }
    }
    // The quick search's keystrokes: the parts a third and two thirds down the
    // key order, at the same places in every table, so that each keystroke
    // takes the grids as far (a page or more) whatever the table's size.
    std::string keyIds[2];
    for (int k = 0; k < 2; ++k) {
      table.MoveTo(std::max(1, total * (k + 1) / 3));
      keyIds[k] = table.FieldByName("Identificacao").AsString();
    }
    if (!referencesOnly) {
      // The quick search's move: from one of those parts to the other, the
      // whole order in memory.
      std::vector<double> nearest;
      for (int r = 0; r < 20 * runs; ++r) {
        const auto a = Clock::now();
        table.FindNearest({keyIds[r % 2]});
        nearest.push_back(Ms(Clock::now() - a));
      }
      std::printf("nearest key (the quick search's move between those parts): %.3f ms (median of %d)\n",
                  Median(nearest), 20 * runs);
    }
    table.Close();
    if (referencesOnly) {
      velk::db::Query q(session);
      q.SetDatabaseFolder(dir);
      q.SetSql(broad.local);
      q.Open();
      std::size_t textBytes = 0;
      for (int r = 1; r <= q.RecordCount(); ++r)
        for (std::size_t f = 0; f < q.FieldCount(); ++f) textBytes += q.ValueAt(r, f).size();
      std::printf("selective %s %d\nbroad %s %d %zu\nkeystrokes %s %s\n", velk::Cp1252ToUtf8(selectiveId).c_str(),
                  selectiveRows, velk::Cp1252ToUtf8(broadId).c_str(), broadRows, textBytes,
                  velk::Cp1252ToUtf8(keyIds[0]).c_str(), velk::Cp1252ToUtf8(keyIds[1]).c_str());
      if (!temp.empty()) std::filesystem::remove_all(temp);
      return 0;
    }

    for (const auto& [name, search, expected] :
         {std::tuple{"selective", &selective, selectiveRows}, std::tuple{"broad", &broad, broadRows}}) {
      std::vector<double> layer, direct, cli;
      const std::string command = sqlite3Cli + " " + ShellQuote(file) + " " +
                                  ShellQuote("SELECT * FROM Transistores" + search->whereCli +
                                             " ORDER BY Identificacao COLLATE NOCASE, rowid") +
                                  " > /dev/null";
      for (int r = 0; r < runs; ++r) {
        auto t = Clock::now();
        velk::db::Query q(session);
        q.SetDatabaseFolder(dir);
        q.SetSql(search->local);
        q.Open();
        const int found = q.RecordCount();
        q.Close();
        layer.push_back(Ms(Clock::now() - t));
        t = Clock::now();
        const int direct_found = DirectSearch(file, search->where);
        direct.push_back(Ms(Clock::now() - t));
        if (found != expected || direct_found != expected) {
          std::fprintf(stderr, "velk-bench-equiv: %s search found %d through the layer, %d directly, %d counted\n", name,
                       found, direct_found, expected);
          return 1;
        }
        if (sqlite3Cli != "-") {
          t = Clock::now();
          if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "velk-bench-equiv: the command failed: %s\n", command.c_str());
            return 1;
          }
          cli.push_back(Ms(Clock::now() - t));
        }
      }
      const double a = Median(layer), b = Median(direct);
      std::printf("%-9s %7d rows  layer %8.1f ms  SQLite in-process %8.1f ms  ratio %.2f", name, expected, a, b, a / b);
      if (!cli.empty()) std::printf("  sqlite3 CLI %8.1f ms  ratio %.2f", Median(cli), a / Median(cli));
      std::printf("  (medians of %d)\n", runs);
    }
    if (!temp.empty()) std::filesystem::remove_all(temp);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velk-bench-equiv: %s\n", velk::Cp1252ToUtf8(e.what()).c_str());
    if (!temp.empty()) std::filesystem::remove_all(temp);
    return 1;
  }
}
