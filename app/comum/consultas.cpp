#include "comum/consultas.h"

#include "velk/trace.h"

namespace comum {

namespace {

// The grids go to 110 pixels and back to 112 around a reopen, so that they
// lay their rows out again. Their windows are moved once, at the end, to
// where they end up: a grid back at its height moves nothing, and a list
// view resized lays out its hidden header over and over.
class AlturaDasGrades {
 public:
  explicit AlturaDasGrades(const std::vector<velk::ui::DBGrid*>& grades) : grades_(grades) {
    for (velk::ui::DBGrid* grade : grades_) grade->SetHeight(110);
  }
  ~AlturaDasGrades() {
    for (velk::ui::DBGrid* grade : grades_) grade->SetHeight(112);
  }

 private:
  velk::ui::DeferBounds adiadas_;
  const std::vector<velk::ui::DBGrid*>& grades_;
};

}  // namespace

void ReabreConsulta(velk::db::Query& consulta, const std::string& nome, const std::string& sql,
                    const std::vector<velk::ui::DBGrid*>& grades) {
  AlturaDasGrades altura(grades);
  consulta.Close();
  consulta.SetSql(sql);
  velk::Trace("sql", nome + " " + sql);
  consulta.Open();
}

void RedimensionaGrades(const std::vector<velk::ui::DBGrid*>& grades) { AlturaDasGrades altura(grades); }

}  // namespace comum
