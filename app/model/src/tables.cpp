#include "velk/model/tables.h"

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

std::vector<TableLayout> Build() {
  std::vector<TableLayout> t;
  t.push_back({"Graficos.db", {{A("Identificacao", 20), B("Figura")}, {"Identificacao"}}, true, false});
  t.push_back({"Reparos.db",
               {{A("Fabricante", 15), A("Equipamento", 15), A("Modelo", 15), A("Defeito", 60), B("Descricao")},
                {"Fabricante", "Equipamento", "Modelo", "Defeito"}},
               false, true});
  t.push_back({"Transistores.db",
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
               true, false});
  t.push_back({"DiodosR.db",
               {{A("Identificacao", 20), A("Uso", 26), A("Vrm", 6), N("Vr"), N("Io"), A("Ifsm", 6), N("Pd"),
                 A("Nota", 50), A("Encapsulamento", 20), A("Fabricante", 22)},
                {"Identificacao"}},
               true, false});
  t.push_back({"DiodosZ.db",
               {{A("Identificacao", 20), A("Marca", 6), N("Tn"), N("Iz"), N("Pd"), A("Tj", 5), A("Rij", 4),
                 A("Nota", 50), A("Tolerancia", 3), A("Encapsulamento", 20), A("Fabricante", 22)},
                {"Identificacao"}},
               true, false});
  // No key: the IC search reads the table in the order the records were
  // added, and one part name may come from several makers.
  t.push_back({"Integrados.db",
               {{A("Identificacao", 20), A("Descricao", 120), A("Fabricante", 22)}, {}},
               true, false});
  t.push_back({"Estoque.db",
               {{A("Ordem", 8), A("Ordem1", 2), A("Ordem2", 5), A("Codigo", 20), A("Nome", 20),
                 A("Unidade", 3), A("Descricao", 70), Money("Custo"), Money("Venda"), I("Estoque")},
                {"Ordem"}},
               false, true});
  t.push_back({"OS.db",
               {{A("Serie", 10), A("Cliente", 35), A("Endereco", 35), A("Telefone", 18), A("Equipamento", 35),
                 A("Defeito", 35), A("Maodeobra", 10), A("Data", 10), M("Peca", 100), M("Quantidade", 100),
                 M("Valor", 100)},
                {"Serie"}},
               false, true});
  t.push_back({"ds.db",
               {{A("Original", 25), A("Fabricante", 20), A("Descricao", 50), A("Similar", 240),
                 A("Equivalente", 240)},
                {"Original", "Fabricante"}},
               false, true});
  return t;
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

std::vector<std::string> TableFileNames(bool userMaintainedOnly) {
  std::vector<std::string> out;
  for (const TableLayout& t : TableLayouts())
    if (!userMaintainedOnly || t.userMaintained) out.push_back(t.fileName);
  return out;
}

}  // namespace velk::model
