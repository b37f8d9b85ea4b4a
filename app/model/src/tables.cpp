#include "velk/model/tables.h"

#include <algorithm>
#include <stdexcept>

#include "velk/formats/table_list.h"
#include "velk/text_case.h"

namespace velk::model {
namespace {

using db::FieldType;

db::FieldDef A(const char* name, int length) { return {name, FieldType::Alpha, length}; }
db::FieldDef N(const char* name) { return {name, FieldType::Number, 0}; }
db::FieldDef Money(const char* name) { return {name, FieldType::Money, 0}; }
db::FieldDef I(const char* name) { return {name, FieldType::Integer, 0}; }
db::FieldDef M(const char* name, int inRecord) { return {name, FieldType::Memo, inRecord}; }
db::FieldDef B(const char* name) { return {name, FieldType::Blob, 0}; }

// Whether the user maintains a table comes from the list (Build).
TableLayout Table(const char* fileName, db::TableDef def, bool passwordProtected) {
  return {fileName, std::move(def), passwordProtected, false};
}

// Each table's fields, key and password, by file name.
std::vector<TableLayout> Definitions() {
  std::vector<TableLayout> t;
  t.push_back(Table("Graficos.db", {{A("Identificacao", 20), B("Figura")}, {"Identificacao"}}, true));
  t.push_back(Table("Reparos.db",
                    {{A("Fabricante", 15), A("Equipamento", 15), A("Modelo", 15), A("Defeito", 60), B("Descricao")},
                     {"Fabricante", "Equipamento", "Modelo", "Defeito"}},
                    false));
  t.push_back(Table("Transistores.db",
                    {{A("Identificacao", 20), A("Fabricante", 20), A("Uso", 20), A("Polaridade", 6), N("Vceo"),
                      N("Vceosus"), N("Vcev"), N("Vbrceo"), N("Vcbo"), N("Vebo"), N("Ic"), N("Icm"), N("Ib"),
                      N("Ibm"), N("Pd"), A("Tpd", 15), A("Hfe1", 15), A("Ichfe1", 15), A("Hfe2", 15),
                      A("Ichfe2", 15), A("Vcesat", 15), A("Icibvce", 15), A("Vbesat", 15), A("Icibvbe", 15),
                      A("Toff", 15), A("Ictoff", 15), A("Ft", 15), A("Ftip", 15), A("Fftip", 15),
                      A("Encapsulamento", 20), A("Observacoes", 250)},
                     {"Identificacao"},
                     // Every field of the equivalence search's criteria, in its
                     // order: the range is found on the first, and the others are
                     // checked within the index, so a search reads from the table
                     // only the rows that pass (at start-up, on a cold file of
                     // 500,000 parts, a few pages instead of the hundreds of rows
                     // with the reference's Pd, Ic and Icm).
                     {{"Pd", "Ic", "Icm", "Polaridade", "Uso", "Vceo", "Vceosus", "Vcev", "Vbrceo"}}},
                    true));
  t.push_back(Table("DiodosR.db",
                    {{A("Identificacao", 20), A("Uso", 26), A("Vrm", 6), N("Vr"), N("Io"), A("Ifsm", 6), N("Pd"),
                      A("Nota", 50), A("Encapsulamento", 20), A("Fabricante", 22)},
                     {"Identificacao"}},
                    true));
  t.push_back(Table("DiodosZ.db",
                    {{A("Identificacao", 20), A("Marca", 6), N("Tn"), N("Iz"), N("Pd"), A("Tj", 5), A("Rij", 4),
                      A("Nota", 50), A("Tolerancia", 3), A("Encapsulamento", 20), A("Fabricante", 22)},
                     {"Identificacao"}},
                    true));
  // No key: the IC search reads the table in the order the records were
  // added, and one part name may come from several makers.
  t.push_back(Table("Integrados.db",
                    {{A("Identificacao", 20), A("Descricao", 120), A("Fabricante", 22)}, {}},
                    true));
  t.push_back(Table("Estoque.db",
                    {{A("Ordem", 8), A("Ordem1", 2), A("Ordem2", 5), A("Codigo", 20), A("Nome", 20),
                      A("Unidade", 3), A("Descricao", 70), Money("Custo"), Money("Venda"), I("Estoque")},
                     {"Ordem"}},
                    false));
  t.push_back(Table("OS.db",
                    {{A("Serie", 10), A("Cliente", 35), A("Endereco", 35), A("Telefone", 18), A("Equipamento", 35),
                      A("Defeito", 35), A("Maodeobra", 10), A("Data", 10), M("Peca", 100), M("Quantidade", 100),
                      M("Valor", 100)},
                     {"Serie"}},
                    false));
  t.push_back(Table("ds.db",
                    {{A("Original", 25), A("Fabricante", 20), A("Descricao", 50), A("Similar", 240),
                      A("Equivalente", 240)},
                     {"Original", "Fabricante"}},
                    false));
  return t;
}

// The definitions in the order of the shared table list, which also says
// which tables the user maintains; a table listed without a definition, or
// defined without being listed, is a fault of the build.
std::vector<TableLayout> Build() {
  std::vector<TableLayout> definitions = Definitions();
  std::vector<TableLayout> layouts;
  for (const formats::TableFile& file : formats::TableFiles()) {
    auto found = std::find_if(definitions.begin(), definitions.end(),
                              [&](const TableLayout& t) { return EqualNoCase(t.fileName, file.name); });
    if (found == definitions.end()) throw std::logic_error("no layout for the table " + std::string(file.name));
    found->userMaintained = file.userMaintained;
    layouts.push_back(std::move(*found));
    definitions.erase(found);
  }
  if (!definitions.empty()) throw std::logic_error("the table " + definitions.front().fileName + " is not listed");
  return layouts;
}

}  // namespace

const std::vector<TableLayout>& TableLayouts() {
  static const std::vector<TableLayout> layouts = Build();
  return layouts;
}

const TableLayout* FindTableLayout(std::string_view fileName) {
  for (const TableLayout& t : TableLayouts())
    if (EqualNoCase(t.fileName, fileName)) return &t;
  return nullptr;
}

}  // namespace velk::model
