#pragma once
// What the tests of the workbench's areas share on top of the start-up
// fixture: the SQL texts set on a query (from the trace), clicks, typing,
// choices and the answers to message boxes.
#include <algorithm>
#include <string>
#include <vector>

#include "startup_fixture.h"
#include "velk/text_case.h"

namespace areas {

using namespace startup;

inline bool Contem(const std::vector<std::string>& lista, const std::string& item) {
  return std::find(lista.begin(), lista.end(), item) != lista.end();
}

class Areas : public Inicio {
 protected:
  // The SQL texts set on one query so far, in order.
  std::vector<std::string> Sql(const std::string& consulta) {
    std::vector<std::string> textos;
    for (const std::string& linha : TraceLines("sql"))
      if (linha.rfind(consulta + " ", 0) == 0) textos.push_back(linha.substr(consulta.size() + 1));
    return textos;
  }
  std::string UltimoSql(const std::string& consulta) {
    std::vector<std::string> textos = Sql(consulta);
    return textos.empty() ? "" : textos.back();
  }
  void Clica(const std::string& nome) { ASSERT_TRUE(app.Command({"click", nome})) << nome; }
  void Escolhe(const std::string& controle, const std::string& item) {
    ASSERT_TRUE(app.Command({"select", controle, item})) << controle << " " << item;
  }
  void Digita(const std::string& edit, const std::string& texto) {
    ASSERT_TRUE(app.Command({"settext", edit, texto})) << edit;
  }
  // The text of one column of every row of a grid.
  std::vector<std::string> Coluna(const std::string& grade, int coluna = 0) {
    std::vector<std::string> valores;
    const int linhas = std::stoi(Get(grade, "rows"));
    for (int r = 0; r < linhas; ++r) valores.push_back(Cell(grade, r, coluna));
    return valores;
  }
  std::string Altura(const std::string& controle) {
    Reply r = app.Send({"get", controle, "bounds"});
    return r.rows.empty() || r.rows[0].size() < 4 ? "" : r.rows[0][3];
  }
  // The open box (caption, kind, text, buttons), once it is there.
  Row EsperaCaixa() {
    WaitForBox();
    Row box = Box();
    return box.size() == 5 ? Row(box.begin() + 1, box.end()) : Row{};
  }
  // Presses a button of the open box and waits until it has gone.
  void Responde(const std::string& botao) {
    ASSERT_TRUE(app.Send({"boxpress", botao}));
    ASSERT_TRUE(app.WaitUntil([&] { return Box().at(0) == "none"; }));
  }
  // The open box, once it is there, checked to be of kind `tipo` (any when
  // empty) with `trecho` in its text, then answered with `botao`; the box
  // (caption, kind, text, buttons) as it was.
  Row RespondeCaixa(const std::string& tipo, const std::string& trecho, const std::string& botao) {
    Row caixa = EsperaCaixa();
    EXPECT_EQ(caixa.size(), 4u) << "no box";
    if (caixa.size() == 4) {
      if (!tipo.empty()) {
        EXPECT_EQ(caixa[1], tipo) << caixa[2];
      }
      EXPECT_NE(caixa[2].find(trecho), std::string::npos) << caixa[2];
    }
    Responde(botao);
    return caixa;
  }
  std::string Caixas() { return app.Send({"boxcount"}).Value(); }
};

}  // namespace areas
