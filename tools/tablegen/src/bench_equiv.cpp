// velk-bench-equiv: times the transistor equivalence search (every criterion
// ticked at 50 %) through the data layer and the same SELECT through the
// sqlite3 command line on the same file, and prints both and their ratio.
//   velk-bench-equiv [--dir DIR] [--runs N] [--sqlite3 PROGRAM]
// Without --dir a synthetic set of 50,000 transistors is written to a
// temporary folder first. Exits with 1 when the layer takes more than twice
// as long as the command line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "generator.h"
#include "velk/app/equivalencias.h"
#include "velk/app/sql_texto.h"
#include "velk/cp1252.h"
#include "velk/db/query.h"
#include "velk/db/session.h"
#include "velk/db/table.h"

namespace {

using Clock = std::chrono::steady_clock;

// The search text as the workbench builds it, and the same conditions as
// plain SQLite SQL for the command line, both from the workbench's criteria.
struct Search {
  std::string local;
  std::string sqlite;
};

Search BuildSearch(velk::db::Table& ref, int percent) {
  using velk::app::TipoBusca;
  velk::app::EntradaBusca entrada{
      [](const char*) { return true; },
      [percent](const char*) { return percent; },
      [&ref](const char* campo) { return ref.FieldByName(campo).AsFloat(); },
      [&ref](const char* campo) { return ref.FieldByName(campo).AsString(); },
  };
  Search s{velk::app::MontaSQLEquivalencia(TipoBusca::Transistores, entrada).value(), ""};

  const double factor = 1 + 0.01 * percent;
  for (const velk::app::Criterio& c : velk::app::CriteriosDe(TipoBusca::Transistores)) {
    const bool range = c.caixa->percentual != nullptr;
    const double lower = range ? entrada.numero(c.campo) : 0;
    if (range && c.soPositivo && !(lower > 0)) continue;
    s.sqlite += s.sqlite.empty() ? "SELECT * FROM Transistores WHERE " : " AND ";
    s.sqlite += c.campo;
    if (range) {
      s.sqlite += " >= " + velk::app::FormataNumeroSQL(lower) + " AND " + c.campo + " <= " +
                  velk::app::FormataNumeroSQL(lower * factor);
      continue;
    }
    std::string quoted;
    for (char ch : velk::Cp1252ToUtf8(entrada.texto(c.campo))) {
      quoted += ch;
      if (ch == '\'') quoted += '\'';
    }
    s.sqlite += " = '" + quoted + "' COLLATE NOCASE";
  }
  return s;
}

std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  std::string dir, sqlite3 = "sqlite3";
  int runs = 15;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--dir") dir = argv[i + 1];
    else if (a == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    else if (a == "--sqlite3") sqlite3 = argv[i + 1];
    else {
      std::fprintf(stderr, "usage: velk-bench-equiv [--dir DIR] [--runs N] [--sqlite3 PROGRAM]\n");
      return 2;
    }
  }
  std::filesystem::path temp;
  try {
    if (dir.empty()) {
      temp = std::filesystem::temp_directory_path() / ("velk-bench-" + std::to_string(std::random_device{}()));
      dir = temp.string();
      const auto t0 = Clock::now();
      velk::tablegen::WriteSyntheticTables(dir, 50000, 20000);
      std::printf("synthetic set written to %s in %.0f ms\n", dir.c_str(), Ms(Clock::now() - t0));
    }
    velk::db::Session session;
    session.AddPassword(velk::model::kTablePassword);

    // The reference part: the record in the middle of the key order.
    velk::db::Table table(session);
    table.SetDatabaseFolder(dir);
    table.SetTableName("Transistores.db");
    table.Open();
    table.MoveTo(table.RecordCount() / 2);
    const Search search = BuildSearch(table, 50);
    std::printf("reference part %s (of %d)\n", table.FieldByName("Identificacao").AsString().c_str(),
                table.RecordCount());
    table.Close();
    std::printf("local SQL: %s\n", velk::Cp1252ToUtf8(search.local).c_str());

    std::vector<double> layer, cli;
    int found = 0;
    for (int r = 0; r < runs; ++r) {
      const auto t0 = Clock::now();
      velk::db::Query q(session);
      q.SetDatabaseFolder(dir);
      q.SetSql(search.local);
      q.Open();
      found = q.RecordCount();
      q.Close();
      layer.push_back(Ms(Clock::now() - t0));
    }
    const std::string file = (std::filesystem::path(dir) / "Transistores.db").string();
    const std::string command =
        sqlite3 + " " + ShellQuote(file) + " " + ShellQuote(search.sqlite) + " > /dev/null";
    for (int r = 0; r < runs; ++r) {
      const auto t0 = Clock::now();
      if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "velk-bench-equiv: the command failed: %s\n", command.c_str());
        return 1;
      }
      cli.push_back(Ms(Clock::now() - t0));
    }
    const double a = Median(layer), b = Median(cli);
    std::printf("records found: %d\n", found);
    std::printf("data layer:   %.2f ms (median of %d)\n", a, runs);
    std::printf("sqlite3 CLI:  %.2f ms (median of %d)\n", b, runs);
    std::printf("ratio:        %.2f\n", a / b);
    if (!temp.empty()) std::filesystem::remove_all(temp);
    return a / b <= 2.0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velk-bench-equiv: %s\n", velk::Cp1252ToUtf8(e.what()).c_str());
    if (!temp.empty()) std::filesystem::remove_all(temp);
    return 1;
  }
}
