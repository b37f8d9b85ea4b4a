#pragma once
// The fixture of the start-up tests: velkapp in a program folder holding a
// copy of the shipped tables, the trace file, and the tables read and
// changed as the program would.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "velk/db/session.h"
#include "velk/db/table.h"
#include "velk/imaging/jpeg.h"
#include "velk/model/tables.h"
#include "velk/probe/client.h"

namespace startup {

using velk::probe::Client;
using velk::probe::Reply;
using velk::probe::Row;
using velk::probe::Rows;


inline constexpr char kTitle[] = "Velk - Eletrônica";
// The question before work not recorded is dropped (closing included).
inline constexpr char kModificacoes[] = "Foram feitas modificações. Deseja grava-las?";

// After a close: work that a test left unsaved is asked about, area by
// area; each question is answered No until the program has ended.
inline void DropUnsavedWork(Client& program) {
  for (int area = 0; area < 4; ++area) {
    bool asked = false;
    program.WaitUntil(
        [&] {
          if (program.WaitExit(0)) return true;
          Reply box = program.Send({"box"});
          asked = !box.rows.empty() && box.rows[0].size() == 5 && box.rows[0][3] == kModificacoes;
          return asked;
        },
        5000);
    if (!asked || !program.Send({"boxpress", "no"})) return;
  }
}

inline std::string Trim(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  size_t start = 0;
  while (start < text.size() && static_cast<unsigned char>(text[start]) <= ' ') ++start;
  return text.substr(start);
}

// The tables of a program folder, read and changed as the program would.
class Tabelas {
 public:
  explicit Tabelas(std::string dados) : dados_(std::move(dados)) { session_.AddPassword(velk::model::kTablePassword); }

  std::unique_ptr<velk::db::Table> Abre(const std::string& nome) {
    auto table = std::make_unique<velk::db::Table>(session_);
    table->SetDatabaseFolder(dados_);
    table->SetTableName(nome);
    table->Open();
    return table;
  }
  int Contagem(const std::string& nome) { return Abre(nome)->RecordCount(); }
  // A field of the n-th record (0-based) in key order.
  std::string Campo(const std::string& nome, int registro, const std::string& campo) {
    auto t = Abre(nome);
    t->MoveTo(registro + 1);
    return t->FieldByName(campo).AsString();
  }
  void Altera(const std::string& nome, int registro, const std::string& campo, const std::string& valor) {
    auto t = Abre(nome);
    t->MoveTo(registro + 1);
    t->Edit();
    t->FieldByName(campo).SetAsString(valor);
    t->Post();
  }
  // The fingerprint of the picture named `figura`, as the program decodes it.
  std::string Impressao(const std::string& figura) {
    auto t = Abre("Graficos.db");
    if (!t->FindKey({figura})) return "none";
    return velk::imaging::Fingerprint(velk::imaging::DecodeJpeg(t->FieldByName("Figura").AsBytes()));
  }
  // The bytes of the picture named `figura` ("" when there is none).
  std::string Figura(const std::string& figura) {
    auto t = Abre("Graficos.db");
    return t->FindKey({figura}) ? t->FieldByName("Figura").AsBytes() : std::string();
  }
  // The picture named `figura` replaced by `bytes`; false if there is none.
  bool TrocaFigura(const std::string& figura, const std::string& bytes) {
    auto t = Abre("Graficos.db");
    if (!t->FindKey({figura})) return false;
    t->Edit();
    t->FieldByName("Figura").SetBytes(bytes);
    t->Post();
    return true;
  }
  void NovaFigura(const std::string& figura, const std::string& bytes) {
    auto t = Abre("Graficos.db");
    t->Append();
    t->FieldByName("Identificacao").SetAsString(figura);
    t->FieldByName("Figura").SetBytes(bytes);
    t->Post();
  }

 private:
  velk::db::Session session_;
  std::string dados_;
};

// A truncated JPEG header: no decoder makes a picture of it.
inline constexpr char kFiguraCortada[] = "\xFF\xD8\xFF\xDB cortada";

// A JPEG file whose frame header (SOF0) claims `largura` x `altura` pixels.
inline std::string ComTamanho(std::string jpeg, unsigned largura, unsigned altura) {
  const size_t sof = jpeg.find("\xFF\xC0");
  if (sof == std::string::npos || sof + 9 > jpeg.size()) return "";
  jpeg[sof + 5] = static_cast<char>(altura >> 8);
  jpeg[sof + 6] = static_cast<char>(altura & 0xFF);
  jpeg[sof + 7] = static_cast<char>(largura >> 8);
  jpeg[sof + 8] = static_cast<char>(largura & 0xFF);
  return jpeg;
}

// The start of the message of a picture that cannot be shown.
inline std::string MensagemDaFigura(const std::string& figura) {
  return "Não foi possível exibir a figura \"" + figura + "\": ";
}

class Inicio : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = e2e::NewProgramFolder();
    trace_ = folder_ + "\\trace.txt";
  }
  void TearDown() override {
    // Closed as a user closes it where it can be, so that the window leaves
    // the clipboard viewer chain that the programs of parallel tests share
    // (a killed viewer cuts the chain for the ones behind it); killed if
    // that does not end it (a box still open, a program that hangs).
    if (app.Send({"ping"})) {
      app.Send({"close"});
      DropUnsavedWork(app);
      app.WaitExit(5000);
    }
    app.Kill();
    e2e::DeleteTree(folder_);
  }

  std::string Dados() const { return folder_ + "\\dados"; }

  void Start() {
    SetEnvironmentVariableA("VELK_TRACE", trace_.c_str());
    bool started = app.Start(velk::probe::WindowsPath(VELKAPP_EXE), folder_);
    SetEnvironmentVariableA("VELK_TRACE", nullptr);
    ASSERT_TRUE(started) << GetLastError();
    ASSERT_TRUE(app.WaitReady()) << "no probe window";
  }
  // Started, and the start-up is over (the notices show at its end).
  void StartAndWait() {
    Start();
    ASSERT_TRUE(app.WaitUntil([&] { return Get("Aviso", "visible") == "1"; }));
  }
  void WaitForBox() { ASSERT_TRUE(app.WaitUntil([&] { return Box().size() == 5; })); }

  std::string Get(const std::string& name, const std::string& property) {
    return app.Send({"get", name, property}).Value();
  }
  std::string Cell(const std::string& grid, int row, int column) {
    return app.Send({"cell", grid, std::to_string(row), std::to_string(column)}).Value();
  }
  Row Box() {
    Reply box = app.Send({"box"});
    return box.rows.empty() ? Row{} : box.rows[0];
  }
  void SelectRow(const std::string& grid, int row) {
    ASSERT_TRUE(app.Command({"selectrow", grid, std::to_string(row)})) << grid << " " << row;
  }
  // The trace's lines of a category, text only.
  std::vector<std::string> TraceLines(const std::string& category) {
    std::vector<std::string> lines;
    std::ifstream in(trace_);
    std::string line;
    while (std::getline(in, line)) {
      size_t space = line.find(' ');
      if (space == std::string::npos) continue;
      std::string rest = line.substr(space + 1);
      if (rest.rfind(category + " ", 0) == 0) lines.push_back(rest.substr(category.size() + 1));
    }
    return lines;
  }

  Client app;
  std::string folder_;
  std::string trace_;
};

// The three semiconductor tabs: the upper grid, the picture boxes, the
// quick-search edit, and whether the package name is trimmed.
struct Semicondutor {
  const char* tabela;
  const char* grade;
  const char* imagem1;
  const char* imagem2;
  const char* buscaRapida;
  bool semBrancos;
};
inline const Semicondutor kSemicondutores[] = {
    {"Transistores.db", "DBGridTO1", "ImagemTransistor1", "ImagemTransistor2", "TBBuscaRapida", true},
    {"DiodosR.db", "DBGridDRO1", "ImagemDiodoR1", "ImagemDiodoR2", "DRBuscaRapida", false},
    {"DiodosZ.db", "DBGridDZO1", "ImagemDiodoZ1", "ImagemDiodoZ2", "DZBuscaRapida", true},
};

}  // namespace startup
