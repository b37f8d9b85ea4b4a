#include "semicondutores/busca.h"

#include <exception>
#include <stdexcept>

#include "comum/consultas.h"
#include "dados/modulo_de_dados.h"
#include "dados/programa.h"
#include "velk/app/sql_texto.h"
#include "velk/scope_guard.h"
#include "velk/trace.h"
#include "velk/ui/image.h"
#include "velk/ui/message_box.h"

using namespace velk::ui;

namespace semicondutores {

namespace {

const char kNenhumCriterio[] = "Pelo menos um tipo de pesquisa deve estar selecionado.";

}  // namespace

void BuscaEquivalentes(const Pesquisa& p) {
  velk::Trace("equivalencias", std::string("inicio ") + p.nomeDaConsulta);
  velk::db::Table& tabela = *p.tabela;
  if (!SistemaInicializando) {
    const auto suspensa = velk::Temporarily(*p.buscaRapidaAtiva, false);
    p.vista->EscreveBusca(tabela.FieldByName("Identificacao").AsString());
  }
  const Vista& vista = *p.vista;
  const velk::app::EntradaBusca entrada{
      [&](const char* caixa) { return vista.Marcado(caixa); },
      [&](const char* combo) { return vista.Percentual(combo); },
      [&](const char* campo) { return tabela.FieldByName(campo).AsFloat(); },
      [&](const char* campo) { return tabela.FieldByName(campo).AsString(); },
  };
  const std::optional<std::string> sql = velk::app::MontaSQLEquivalencia(p.tipo, entrada);
  if (!sql) {
    ShowMessageBox(kNenhumCriterio, MessageKind::Information);
    return;
  }
  comum::ReabreConsulta(*p.consulta, p.nomeDaConsulta, *sql, p.gradesEquivalentes);
  velk::Trace("equivalencias",
              std::string("fim ") + p.nomeDaConsulta + " " + std::to_string(p.consulta->RecordCount()));
}

void MostraNaBuscaRapida(const Pesquisa& p) {
  if (!*p.buscaRapidaAtiva) return;
  const auto suspensa = velk::Temporarily(*p.buscaRapidaAtiva, false);
  p.vista->EscreveBusca(p.tabela->FieldByName("Identificacao").AsString());
}

void BuscaRapida(const Pesquisa& p) {
  if (!*p.buscaRapidaAtiva) return;
  const long long inicio = velk::TraceMicros();
  const std::string texto = p.vista->TextoDaBusca();
  velk::Trace("busca-rapida", p.vista->NomeDaBusca() + " " + texto);
  // Every step runs even when one fails (a package picture that cannot be
  // decoded); the first error is raised at the end, once.
  std::exception_ptr erro;
  auto passo = [&](auto&& acao) {
    try {
      acao();
    } catch (...) {
      if (!erro) erro = std::current_exception();
    }
  };
  {
    // The flag is clear while the table moves, so its scroll handler leaves
    // the edit with the text being typed.
    const auto suspensa = velk::Temporarily(*p.buscaRapidaAtiva, false);
    passo([&] { p.tabela->FindNearest({velk::app::SemBrancos(texto)}); });
  }
  passo([&] {
    const std::string pacote = velk::app::SemBrancos(p.tabela->FieldByName("Encapsulamento").AsString());
    p.vista->ExibeFigura(*p.dados, Vista::Figura::Original, pacote);
  });
  p.vista->LimpaFigura(Vista::Figura::Equivalente);
  passo([&] { p.consulta->Close(); });
  // The time it took and when it began, in microseconds on the trace's clock
  // (its lines count milliseconds), so a measurement can find the repaints
  // that follow it.
  velk::Trace("busca-rapida-fim", p.vista->NomeDaBusca() + " " + std::to_string(velk::TraceMicros() - inicio) +
                                      " " + std::to_string(inicio));
  if (erro) std::rethrow_exception(erro);
}

}  // namespace semicondutores
