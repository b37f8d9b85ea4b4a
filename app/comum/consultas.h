#pragma once
// Reopening a query with a new SQL text, the way every search of the
// workbench does it.
#include <string>
#include <vector>

#include "velk/db/query.h"
#include "velk/ui/db_grid.h"

namespace comum {

// The grids bound to the query go to 110 pixels, the query is closed, its
// SQL replaced by `sql` and opened, and the grids go to 112 pixels, so that
// they lay their rows out again. The text goes to the trace ("sql", the
// query's name and the text) before the query opens. The grids get their
// height back also when the open fails.
void ReabreConsulta(velk::db::Query& consulta, const std::string& nome, const std::string& sql,
                    const std::vector<velk::ui::DBGrid*>& grades);

// The same change of height with nothing between: grids on data sets that
// are already open lay their rows out again.
void RedimensionaGrades(const std::vector<velk::ui::DBGrid*>& grades);

}  // namespace comum
