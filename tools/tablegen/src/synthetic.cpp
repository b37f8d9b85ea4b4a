// A large, plausible and reproducible set of transistors and ICs for
// measuring the data layer. The generator is SplitMix64 (velk/split_mix.h), so the
// same seed gives the same tables on every platform.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "generator.h"
#include "velk/cp1252.h"
#include "velk/db/session.h"
#include "velk/db/table.h"
#include "velk/split_mix.h"

namespace velk::tablegen {
namespace {

using Random = velk::SplitMix64;

// The name pools rnd.Pick draws from; a record takes one entry from each pool it uses.
const char* const kMakers[] = {"Philips", "Motorola", "Toshiba", "Sanyo", "NEC", "Fairchild", "Siemens", "Hitachi",
                               "Rohm", "SGS-Thomson"};
const char* const kUses[] = {"Uso geral", "Chaveamento", "Áudio", "RF", "Saída horizontal", "Potência", "Darlington",
                             "Vídeo"};
const char* const kPackages[] = {"TO-92", "TO-220", "TO-3", "TO-126", "SOT-23", "TO-3P", "TO-18", "SOT-32"};
const char* const kPrefixes[] = {"BC", "BD", "BF", "BU", "2N", "2SC", "2SA", "2SD", "TIP", "MJ", "MJE", "KSC"};
// The rating ladders: each numeric rating is one of these values or derived from one, so many
// records share the same ratings.
const double kVolts[] = {12, 15, 20, 25, 30, 32, 40, 45, 50, 60, 80, 100, 120, 150, 160, 200, 250, 300, 400, 500,
                         600, 800, 1500};
const double kAmps[] = {0.05, 0.1, 0.15, 0.2, 0.5, 0.8, 1, 1.5, 2, 3, 4, 5, 6, 8, 10, 12, 15, 20, 25};
const double kWatts[] = {0.3, 0.35, 0.5, 0.625, 0.8, 1, 1.25, 1.5, 2, 5, 10, 12.5, 20, 25, 30, 40, 50, 60, 65, 75,
                         80, 90, 100, 115, 125, 150, 200};
const char* const kIcPrefixes[] = {"LM", "CD40", "74LS", "74HC", "TL0", "NE5", "UA7", "TDA", "MC14", "LA", "STK",
                                   "AN"};
const char* const kIcKinds[] = {"Amplificador operacional", "Regulador de tensão", "Contador binário",
                                "Porta lógica NAND", "Amplificador de áudio", "Temporizador", "Comparador",
                                "Decodificador BCD", "Processador de vídeo", "Driver de motor"};

// Formats with a fixed number of decimals: Fixed(0.5, 1) gives "0.5" and Fixed(150, 0) gives
// "150".
std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// `count` records appended in one transaction, the i-th filled by `fill(i)`.
template <class Fill>
void AppendRecords(db::Table& t, int count, Fill fill) {
  // The table must already exist, as CreateEmpty leaves it. A count of 0 commits an empty
  // transaction and leaves the table empty.
  t.Open();
  t.StartTransaction();
  for (int i = 0; i < count; ++i) {
    t.Append();
    fill(i);
    t.Post();
  }
  t.Commit();
  t.Close();
}

// Unlike Create in generator.cpp, this leaves the table closed; AppendRecords opens it, and tables
// that get no records are never opened.
void CreateEmpty(const model::TableLayout& layout, const std::string& outFolder, db::Table& table) {
  table.SetDatabaseFolder(outFolder);
  table.SetTableName(layout.fileName);
  table.CreateTable(layout.def, layout.passwordProtected ? model::kTablePassword : "");
}

// The draws happen in a fixed order within each record, so adding, removing or moving one rnd call
// changes this record and every later one for the same seed.
void WriteTransistors(db::Table& t, int count, Random& rnd) {
  AppendRecords(t, count, [&](int i) {
    // Unique by the running number; the prefixes spread the names over the key order.
    t.FieldByName("Identificacao").SetAsString(std::string(rnd.Pick(kPrefixes)) + std::to_string(100 + i));
    t.FieldByName("Fabricante").SetAsString(rnd.Pick(kMakers));
    t.FieldByName("Uso").SetAsString(rnd.Pick(kUses));
    t.FieldByName("Polaridade").SetAsString(rnd.Below(2) ? "NPN" : "PNP");
    const double vceo = rnd.Pick(kVolts);
    t.FieldByName("Vceo").SetAsFloat(vceo);
    // Data sheets give the other voltage ratings only now and then (0 = not given).
    t.FieldByName("Vceosus").SetAsFloat(rnd.Below(4) == 0 ? vceo : 0);
    // Vcev is either 0 or half as much again as Vceo: Vceo 100 gives 150.
    t.FieldByName("Vcev").SetAsFloat(rnd.Below(3) == 0 ? vceo * 1.5 : 0);
    t.FieldByName("Vbrceo").SetAsFloat(rnd.Below(5) == 0 ? vceo : 0);
    // Vcbo is Vceo scaled by 1 plus half the draw: a draw of 2 with Vceo 100 gives 200.
    t.FieldByName("Vcbo").SetAsFloat(vceo * (1 + rnd.Below(3) * 0.5));
    t.FieldByName("Vebo").SetAsFloat(5 + rnd.Below(3));
    const double ic = rnd.Pick(kAmps);
    t.FieldByName("Ic").SetAsFloat(ic);
    t.FieldByName("Icm").SetAsFloat(rnd.Below(3) ? ic * 2 : 0);
    t.FieldByName("Ib").SetAsFloat(ic / 10);
    t.FieldByName("Ibm").SetAsFloat(rnd.Below(2) ? ic / 5 : 0);
    t.FieldByName("Pd").SetAsFloat(rnd.Pick(kWatts));
    t.FieldByName("Tpd").SetAsString(rnd.Below(2) ? "25" : "**25");
    // hfe is 20 plus ten times the draw; Hfe1 is the range "hfe-3hfe" and Hfe2 is half of hfe, so
    // hfe 50 gives "50-150" and "25".
    const int hfe = 20 + rnd.Below(20) * 10;
    t.FieldByName("Hfe1").SetAsString(std::to_string(hfe) + "-" + std::to_string(hfe * 3));
    // The test currents follow from Ic: Ic 1.5 gives Ichfe1 "150", Ichfe2 "750" and Icibvce
    // "1500/150".
    t.FieldByName("Ichfe1").SetAsString(Fixed(ic * 100, 0));
    t.FieldByName("Hfe2").SetAsString(std::to_string(hfe / 2));
    t.FieldByName("Ichfe2").SetAsString(Fixed(ic * 500, 0));
    t.FieldByName("Vcesat").SetAsString(Fixed(0.2 + rnd.Below(10) * 0.1, 1));
    t.FieldByName("Icibvce").SetAsString(Fixed(ic * 1000, 0) + "/" + Fixed(ic * 100, 0));
    t.FieldByName("Vbesat").SetAsString(Fixed(0.7 + rnd.Below(8) * 0.1, 1));
    t.FieldByName("Icibvbe").SetAsString(Fixed(ic * 1000, 0) + "/" + Fixed(ic * 100, 0));
    // "-" marks a value that is not given in these text fields, as 0 does in the number fields.
    t.FieldByName("Toff").SetAsString(rnd.Below(2) ? std::to_string(100 + rnd.Below(20) * 50) : "-");
    t.FieldByName("Ictoff").SetAsString(rnd.Below(2) ? Fixed(ic * 1000, 0) : "-");
    t.FieldByName("Ft").SetAsString(std::to_string(1 + rnd.Below(300)));
    t.FieldByName("Ftip").SetAsString(rnd.Below(4) == 0 ? Fixed(1 + rnd.Below(40) * 0.1, 1) : "-");
    t.FieldByName("Fftip").SetAsString(rnd.Below(4) == 0 ? std::to_string(1 + rnd.Below(900)) : "-");
    t.FieldByName("Encapsulamento").SetAsString(rnd.Pick(kPackages));
    t.FieldByName("Observacoes").SetAsString(rnd.Below(5) == 0 ? "Complementar disponível; ver folha de dados." : "");
  });
}

void WriteIcs(db::Table& t, int count, Random& rnd) {
  AppendRecords(t, count, [&](int i) {
    t.FieldByName("Identificacao").SetAsString(std::string(rnd.Pick(kIcPrefixes)) + std::to_string(100 + i));
    t.FieldByName("Descricao").SetAsString(rnd.Pick(kIcKinds));
    t.FieldByName("Fabricante").SetAsString(rnd.Pick(kMakers));
  });
}

const char* const kStockNames[] = {"Resistor", "Capacitor", "Transistor", "Diodo", "CI", "Fusível", "Conector",
                                   "Potenciômetro", "Bobina", "Cristal"};
const char* const kUnits[] = {"Pç", "m", "cx.", "cj."};

// Order numbers unique by the running number: its remainder by 676 picks
// the two letters (scattered over the alphabet, 7919 being prime to 676),
// the quotient the five digits. One item in ten is out of stock, as a
// shop's table has them.
void WriteStock(db::Table& t, int count, Random& rnd) {
  AppendRecords(t, count, [&](int i) {
    // Multiplying by 7919, which shares no factor with 676, maps each remainder to a different
    // pair. For example, i = 1 gives 7919 % 676 = 483, which is "SP" (483 / 26 = 18, 483 % 26 =
    // 15). i = 0 gives "AA" and i = 676 gives "AA" again, but with "00001".
    const int par = static_cast<int>((static_cast<long long>(i % 676) * 7919) % 676);
    const std::string ordem1{static_cast<char>('A' + par / 26), static_cast<char>('A' + par % 26)};
    char numero[16];
    // The number is the quotient, so the "AA.00000" pattern repeats only after 676 * 100000
    // records.
    std::snprintf(numero, sizeof numero, "%05d", (i / 676) % 100000);
    t.FieldByName("Ordem").SetAsString(ordem1 + "." + numero);
    t.FieldByName("Ordem1").SetAsString(ordem1);
    t.FieldByName("Ordem2").SetAsString(numero);
    const char* nome = rnd.Pick(kStockNames);
    t.FieldByName("Codigo").SetAsString(std::string(rnd.Pick(kPrefixes)) + std::to_string(100 + i));
    t.FieldByName("Nome").SetAsString(nome);
    t.FieldByName("Unidade").SetAsString(rnd.Pick(kUnits));
    t.FieldByName("Descricao").SetAsString(std::string(nome) + " de reposição");
    // The cost is always a multiple of 0.05: a draw of 19 gives 1.00, and Venda is 2.5 times that,
    // 2.50.
    const double custo = 0.05 * (1 + rnd.Below(2000));
    t.FieldByName("Custo").SetAsFloat(custo);
    t.FieldByName("Venda").SetAsFloat(custo * 2.5);
    // A draw of 0 leaves the item out of stock; any other draw stores at least 1.
    t.FieldByName("Estoque").SetAsInteger(rnd.Below(10) == 0 ? 0 : 1 + rnd.Below(500));
  });
}

}  // namespace

// Every layout gets a table, even one with no records; only Transistores, Integrados and Estoque
// get records. The file names are compared exactly, letter case included.
void WriteSyntheticTables(const std::string& outFolder, int transistors, int ics, std::uint64_t seed, int stock) {
  std::error_code ec;
  const std::string utf8 = Cp1252ToUtf8(outFolder);
  std::filesystem::create_directories(std::filesystem::path(std::u8string(utf8.begin(), utf8.end())), ec);
  db::Session session;
  session.AddPassword(model::kTablePassword);
  // All tables draw from one generator in TableLayouts order. A later table's records therefore
  // depend on the counts of the earlier ones, and the same seed repeats a table only with the same
  // counts before it.
  Random rnd(seed);
  for (const model::TableLayout& layout : model::TableLayouts()) {
    db::Table table(session);
    CreateEmpty(layout, outFolder, table);
    if (layout.fileName == "Transistores.db") WriteTransistors(table, transistors, rnd);
    if (layout.fileName == "Integrados.db") WriteIcs(table, ics, rnd);
    if (layout.fileName == "Estoque.db") WriteStock(table, stock, rnd);
  }
}

}  // namespace velk::tablegen
